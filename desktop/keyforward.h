// SPDX-License-Identifier: MIT
#pragma once

// Keys typed while a prompt opens, where they reach the program as Qt's
// events alone (Wayland): the keys typed ahead, and those that reach a
// closing prompt, are handed to the prompt's entry as Qt key events, in
// order. Install once.
void forwardKeysToPrompts();

// Called just before a prompt opens: takes the keys typed so far that Qt
// has read but not delivered yet, for the prompt.
void takeKeysTypedAhead();
