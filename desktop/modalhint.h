// SPDX-License-Identifier: MIT
#pragma once

#include <xcb/xcb.h>

// Tells the window manager that a shown window is modal (_NET_WM_STATE_MODAL),
// so that it keeps the keyboard on it and not on the window it covers. Qt
// sets this only for a window shown with Qt's own modality, which blocks the
// window under it; a prompt whose input is handed over by the program is
// shown without, and marked here.
void markModal(xcb_connection_t *connection, xcb_window_t window);
