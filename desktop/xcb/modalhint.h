// SPDX-License-Identifier: MIT
#pragma once

#include <xcb/xcb.h>

// Tells the window manager that a shown window is modal (_NET_WM_STATE_MODAL),
// so that it keeps the keyboard on it and not on the window it covers. Qt
// sets this only for a window shown with Qt's own modality, which blocks the
// window under it; a prompt whose input is handed over by the program is
// shown without, and marked here.
void markModal(xcb_connection_t *connection, xcb_window_t window);

// Asks the window manager to draw the user's attention to a shown window
// (_NET_WM_STATE_DEMANDS_ATTENTION); it takes the state off once the window
// has the keyboard. QApplication::alert() asks nothing while Qt still takes
// the window for the active one, and Qt learns only late that another
// program has the keyboard.
void askForAttention(xcb_connection_t *connection, xcb_window_t window);
