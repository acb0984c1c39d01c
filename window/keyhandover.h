// SPDX-License-Identifier: MIT
#pragma once

// Keys typed while a prompt opens. The window system gives a new prompt the
// keyboard a moment after it is shown; until then the keys still go to the
// window the prompt blocks, and Qt drops them there before any widget or
// event filter could pass them on. On X11 this holds such keys as the X
// server delivered them and sends them again, in order, once the prompt has
// the keyboard, so a name typed straight after the press lands whole in the
// prompt. Elsewhere it does nothing (Qt shows no public way in).
void handKeysToPrompts();
