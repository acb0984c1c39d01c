// SPDX-License-Identifier: MIT
#include "modalhint.h"
#include "xhelpers.h"

namespace {

struct StateAtoms {
    xcb_connection_t *connection = nullptr;
    xcb_atom_t state = XCB_ATOM_NONE;
    xcb_atom_t modal = XCB_ATOM_NONE;
    xcb_atom_t attention = XCB_ATOM_NONE;
};

// Looked up once per connection: each lookup is a round trip to the server,
// and a prompt is shown for every question.
const StateAtoms &stateAtoms(xcb_connection_t *connection)
{
    static StateAtoms atoms;
    if (atoms.connection != connection)
        atoms = {connection, internAtom(connection, "_NET_WM_STATE"), internAtom(connection, "_NET_WM_STATE_MODAL"),
                 internAtom(connection, "_NET_WM_STATE_DEMANDS_ATTENTION")};
    return atoms;
}

// A mapped window's state is changed by asking the window manager (EWMH).
void addState(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t state, xcb_atom_t added)
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (state == XCB_ATOM_NONE || added == XCB_ATOM_NONE || !screen)
        return;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = state;
    message.data.data32[0] = 1; // add
    message.data.data32[1] = added;
    message.data.data32[3] = 1; // from an application
    xcb_send_event(connection, false, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
}

} // namespace

void markModal(xcb_connection_t *connection, xcb_window_t window)
{
    const StateAtoms &atoms = stateAtoms(connection);
    addState(connection, window, atoms.state, atoms.modal);
}

void askForAttention(xcb_connection_t *connection, xcb_window_t window)
{
    const StateAtoms &atoms = stateAtoms(connection);
    addState(connection, window, atoms.state, atoms.attention);
}
