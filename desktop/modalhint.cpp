// SPDX-License-Identifier: MIT
#include "modalhint.h"
#include "xhelpers.h"

namespace {

struct ModalAtoms {
    xcb_connection_t *connection = nullptr;
    xcb_atom_t state = XCB_ATOM_NONE;
    xcb_atom_t modal = XCB_ATOM_NONE;
};

// Looked up once per connection: each lookup is a round trip to the server,
// and a prompt is shown for every question.
const ModalAtoms &modalAtoms(xcb_connection_t *connection)
{
    static ModalAtoms atoms;
    if (atoms.connection != connection)
        atoms = {connection, internAtom(connection, "_NET_WM_STATE"), internAtom(connection, "_NET_WM_STATE_MODAL")};
    return atoms;
}

} // namespace

void markModal(xcb_connection_t *connection, xcb_window_t window)
{
    const ModalAtoms &atoms = modalAtoms(connection);
    const xcb_atom_t state = atoms.state;
    const xcb_atom_t modal = atoms.modal;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (state == XCB_ATOM_NONE || modal == XCB_ATOM_NONE || !screen)
        return;
    // A mapped window's state is changed by asking the window manager (EWMH).
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = state;
    message.data.data32[0] = 1; // add
    message.data.data32[1] = modal;
    message.data.data32[3] = 1; // from an application
    xcb_send_event(connection, false, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
}
