// SPDX-License-Identifier: MIT
#pragma once

#include <xcb/xcb.h>

class QWidget;

// Keys typed at a prompt that the program reads only after the prompt has
// closed come addressed to the prompt's X window, which Qt destroys as the
// dialog closes (QDialog::done() closes its QWindow, and QWindow::close()
// destroys the native window). Qt's xcb plugin drops a key for a window it
// no longer has before any Qt event exists, so no Qt-level filter can see
// it. Here the X events themselves are watched: a key for a closed prompt's
// window is readdressed to the window the prompt was opened over, where the
// program's input order takes it like any key typed there.
void readdressKeysOfClosedPrompts(QWidget *window);

// A prompt over that window was shown in this X window.
void promptWindowShown(QWidget *window, xcb_window_t prompt);
