// SPDX-License-Identifier: MIT
#pragma once

#include <xcb/xcb.h>

class QWidget;

// A window manager gives a newly started program's window the keyboard;
// without one (a kiosk session, xinit, a bare remote display) the window
// would be shown and never made active, and its access keys would go
// nowhere. There the window asks for the keyboard itself when it first
// appears, on the X server it is shown on. Under a window manager nothing changes.
void takeKeyboardWhenShown(QWidget *window, xcb_connection_t *connection);
