// SPDX-License-Identifier: MIT
#pragma once

#include <xcb/xcb.h>

// Keys typed while a prompt opens, on X11. The window system gives a new
// prompt the keyboard a moment after it is shown; until then the keys still
// go to the window the prompt blocks, and Qt drops them there (it only
// offers a press to the shortcuts first). This notes every key as the X
// server delivers it and sends the dropped ones again, in order, once the
// prompt has the keyboard, so a name typed straight after the press lands
// whole in the prompt. Keys an input method takes as they are read (a dead
// key, what it composes) stay where the input method put them. Install once.
void handKeysToPromptsOnX11(xcb_connection_t *connection);
