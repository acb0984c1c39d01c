// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

// Any client of the X server may destroy another's window (xdotool's
// windowclose, a session tool). Qt tells nothing of it: the program would run
// on with no window and no way left to end it. The main window destroyed so
// ends the program as any quit does, with status 0 and the copy kept.
void quitWhenDestroyed(QWidget *window);
