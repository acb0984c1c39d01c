// SPDX-License-Identifier: MIT
// Asks an X client whether it is still answering: sends its window the
// window manager's _NET_WM_PING and waits for the client to send it back to
// the root window, as every client that lists _NET_WM_PING in WM_PROTOCOLS
// does from its event loop. Usage: ping WINDOW [SECONDS]; status 0 once
// answered, 1 when not within SECONDS (default 20), 2 on a bad argument or no
// X server. The answer comes once the client has handled everything the X
// server sent it before the ping.
#include "xhelpers.h"

#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>

int main(int argc, char **argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: ping WINDOW [SECONDS]\n");
        return 2;
    }
    const auto window = xcb_window_t(std::strtoul(argv[1], nullptr, 0));
    const int seconds = argc == 3 ? std::atoi(argv[2]) : 20;
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "ping: no X server\n");
        return 2;
    }
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_atom_t protocols = internAtom(connection, "WM_PROTOCOLS");
    const xcb_atom_t ping = internAtom(connection, "_NET_WM_PING");
    // The answer goes to the root for those selecting its structure events (or
    // redirecting its children's, the window manager).
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = protocols;
    message.data.data32[0] = ping;
    message.data.data32[1] = 0x7ab5; // a time of its own, to know its answer by
    message.data.data32[2] = window;
    xcb_send_event(connection, false, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&message));
    xcb_flush(connection);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        while (std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event{xcb_poll_for_event(connection), &std::free}) {
            if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
                continue;
            const auto *answer = reinterpret_cast<const xcb_client_message_event_t *>(event.get());
            if (answer->type == protocols && answer->data.data32[0] == ping && answer->data.data32[1] == 0x7ab5 &&
                answer->data.data32[2] == window) {
                xcb_disconnect(connection);
                return 0;
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || xcb_connection_has_error(connection))
            break;
        pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
        poll(&fd, 1, int(left.count()));
    }
    std::fprintf(stderr, "ping: window 0x%x did not answer within %d s\n", window, seconds);
    xcb_disconnect(connection);
    return 1;
}
