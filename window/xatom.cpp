// SPDX-License-Identifier: MIT
#include "xatom.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name, bool onlyIfExists)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, onlyIfExists, std::uint16_t(std::strlen(name)), name);
    // Waits for the server's answer; null on failure, with the error details dropped.
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    // xcb allocates the reply with malloc and the caller owns it; free accepts null.
    std::free(reply);
    return atom;
}
