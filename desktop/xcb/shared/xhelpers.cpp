// SPDX-License-Identifier: MIT
#include "xhelpers.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

// Blocking queries to the X server: a request goes out, the caller waits for its reply, and a null
// reply becomes NONE or an empty string. windowManagerCheck() and windowName() look up their atoms
// first, then read through property(), whose reply frees itself. sameClient() needs no round trip,
// as it works from the connection's setup data.
xcb_atom_t internAtom(xcb_connection_t *connection, const char *name, bool onlyIfExists)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, onlyIfExists, std::uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

xcb_window_t selectionOwner(xcb_connection_t *connection, xcb_atom_t selection)
{
    if (selection == XCB_ATOM_NONE)
        return XCB_NONE;
    xcb_get_selection_owner_reply_t *reply =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    const xcb_window_t owner = reply ? reply->owner : xcb_window_t(XCB_NONE);
    std::free(reply);
    return owner;
}

namespace {

using PropertyReply = std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)>;

// The limit `longest` counts 32-bit units, so 1 covers a single window id and 256 up to 1024 bytes
// of a name.
PropertyReply property(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t name, xcb_atom_t type,
                       std::uint32_t longest)
{
    return {xcb_get_property_reply(connection, xcb_get_property(connection, false, window, name, type, 0, longest),
                                   nullptr),
            &std::free};
}

} // namespace

xcb_window_t windowManagerCheck(xcb_connection_t *connection)
{
    const xcb_atom_t atom = internAtom(connection, "_NET_SUPPORTING_WM_CHECK", true);
    if (atom == XCB_ATOM_NONE)
        return XCB_NONE;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const PropertyReply reply = property(connection, root, atom, XCB_ATOM_WINDOW, 1);
    // A property that is absent or of another type still gets a reply, with a value length of 0,
    // so the length is checked before an id is read from it.
    if (!reply || xcb_get_property_value_length(reply.get()) < int(sizeof(xcb_window_t)))
        return XCB_NONE;
    return *static_cast<const xcb_window_t *>(xcb_get_property_value(reply.get()));
}

std::string windowName(xcb_connection_t *connection, xcb_window_t window)
{
    const xcb_atom_t name = internAtom(connection, "_NET_WM_NAME", true);
    const xcb_atom_t utf8 = internAtom(connection, "UTF8_STRING", true);
    if (name == XCB_ATOM_NONE || utf8 == XCB_ATOM_NONE)
        return {};
    const PropertyReply reply = property(connection, window, name, utf8, 256);
    if (!reply)
        return {};
    return std::string(static_cast<const char *>(xcb_get_property_value(reply.get())),
                       std::size_t(xcb_get_property_value_length(reply.get())));
}

bool sameClient(xcb_connection_t *connection, xcb_window_t a, xcb_window_t b)
{
    // The mask covers the id bits a client picks for itself; the rest are its own base. With a
    // mask of 0x1fffff, 0x400003 and 0x400010 both reduce to 0x400000 and match.
    const std::uint32_t mask = xcb_get_setup(connection)->resource_id_mask;
    return a != XCB_NONE && b != XCB_NONE && (a & ~mask) == (b & ~mask);
}
