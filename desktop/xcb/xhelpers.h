// SPDX-License-Identifier: MIT
#pragma once

#include <xcb/xcb.h>

// The X server's atom for a name, or XCB_ATOM_NONE when it cannot be had;
// with onlyIfExists, also when no client has named it yet.
xcb_atom_t internAtom(xcb_connection_t *connection, const char *name, bool onlyIfExists = false);

// The window that owns a selection, or XCB_NONE.
xcb_window_t selectionOwner(xcb_connection_t *connection, xcb_atom_t selection);
