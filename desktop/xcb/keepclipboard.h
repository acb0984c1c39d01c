// SPDX-License-Identifier: MIT
#pragma once

// On X11 the clipboard lives in the program that copied, so a statement
// copied and then left for after the quit would be lost. Called once after
// the application exists: as it quits owning the clipboard with text, and
// no clipboard manager is there to take the text (Qt hands it to one itself),
// the keeper program is started to go on serving it. Nothing is started on
// Wayland, where the compositor decides what outlives a client.
void keepClipboardAfterQuit();
