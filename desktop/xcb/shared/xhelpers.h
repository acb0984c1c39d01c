// SPDX-License-Identifier: MIT
#pragma once

#include <xcb/xcb.h>

#include <string>

// The X server's atom for a name, or XCB_ATOM_NONE when it cannot be had;
// with onlyIfExists, also when no client has named it yet.
xcb_atom_t internAtom(xcb_connection_t *connection, const char *name, bool onlyIfExists = false);

// The window that owns a selection, or XCB_NONE.
xcb_window_t selectionOwner(xcb_connection_t *connection, xcb_atom_t selection);

// The window a window manager that follows the desktop conventions names on
// the root (_NET_SUPPORTING_WM_CHECK), or XCB_NONE where none runs.
xcb_window_t windowManagerCheck(xcb_connection_t *connection);

// A window's _NET_WM_NAME, empty when it has none.
std::string windowName(xcb_connection_t *connection, xcb_window_t window);

// Whether two windows were made by the same client.
bool sameClient(xcb_connection_t *connection, xcb_window_t a, xcb_window_t b);
