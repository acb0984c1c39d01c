// SPDX-License-Identifier: MIT
#pragma once

// Keys typed while a prompt opens. The window system gives a new prompt the
// keyboard a moment after it is shown; until then the keys still go to the
// window the prompt blocks, and Qt drops them there (it only offers a press
// to the shortcuts first). On X11 this notes every key as the X server
// delivers it and sends the dropped ones again, in order, once the prompt
// has the keyboard, so a name typed straight after the press lands whole in
// the prompt. Keys an input method takes as they are read (a dead key, what
// it composes) stay where the input method put them. Elsewhere (Wayland) the
// keys typed ahead, and those that reach a closing prompt, are handed to the
// prompt's entry as Qt key events, in order.
void handKeysToPrompts();

// Called just before a prompt opens: takes the keys typed so far that Qt
// has read but not delivered yet, for the prompt. Does nothing on X11.
void takeKeysTypedAhead();
