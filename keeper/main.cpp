// SPDX-License-Identifier: MIT
// tabwright-keeper: holds the text Tabwright had on the clipboard after
// Tabwright has quit, where no clipboard manager would, and serves it as
// Tabwright did, target by target, until another client takes the clipboard
// or the display goes away.
//
//   tabwright-keeper WINDOW
//
// It reads "<length>\n" and then that many bytes of UTF-8 from standard
// input, takes the CLIPBOARD over from WINDOW (only if WINDOW still owns it),
// and writes "1" to standard output once it owns it, or "0" when it gave up.
#include "handover.h"
#include "latin1.h"
#include "xhelpers.h"

#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A requestor that leaves a chunk unread this long has stalled; its transfer is dropped.
constexpr auto stalledAfter = std::chrono::seconds(5);
// Transfers in progress at once; beyond them, a new request takes the place
// of the one that has waited longest for its reader.
constexpr std::size_t mostTransfers = 16;
// No statement is this long; a longer announcement is not believed.
constexpr std::size_t longestText = std::size_t(1) << 31;

xcb_connection_t *c;
xcb_window_t window;
xcb_timestamp_t owned;
std::string text;
std::size_t latin1Size;
// The most one ChangeProperty carries, as Tabwright's toolkit counts it:
// longer answers go in INCR chunks of this size.
std::size_t chunkSize;
std::vector<char> chunk;

struct {
    xcb_atom_t clipboard, targets, multiple, timestamp, saveTargets, incr, null, utf8String, textPlain,
        text, netWmPid;
} atoms;

enum class Encoding { Utf8, Latin1 };

// What Tabwright offers for text, in its order; the reply's type is the target.
struct Offer {
    xcb_atom_t target;
    Encoding encoding;
};
std::vector<Offer> offers;

struct Transfer {
    xcb_window_t requestor;
    xcb_atom_t property;
    xcb_atom_t type;
    Encoding encoding;
    std::size_t from;      // the next byte of text to send
    bool sentAll;          // only the closing empty chunk is left
    Clock::time_point due; // when the requestor has stalled
};
std::vector<Transfer> transfers;

// Reads exactly size bytes, waiting at most until the deadline.
bool readAll(int fd, char *to, std::size_t size, Clock::time_point deadline)
{
    while (size > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd p{fd, POLLIN, 0};
        if (left <= 0 || poll(&p, 1, int(left)) <= 0)
            return false;
        const ssize_t n = read(fd, to, size);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            return false;
        to += n;
        size -= std::size_t(n);
    }
    return true;
}

bool readText()
{
    // Tabwright gives up sooner than this, so the keeper never leaves it writing.
    const auto deadline = Clock::now() + handover::keeperWaits;
    std::size_t size = 0;
    for (char digit = 0;;) {
        if (!readAll(STDIN_FILENO, &digit, 1, deadline))
            return false;
        if (digit == '\n')
            break;
        if (digit < '0' || digit > '9' || size > longestText / 10)
            return false;
        size = size * 10 + std::size_t(digit - '0');
    }
    if (size == 0 || size > longestText)
        return false;
    text.resize(size);
    return readAll(STDIN_FILENO, text.data(), size, deadline);
}

void property(xcb_window_t w, xcb_atom_t name, xcb_atom_t type, uint8_t format, std::size_t units, const void *data)
{
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, name, type, format, uint32_t(units), data);
}

// The Latin-1 form is made a chunk at a time, so it never takes a copy of the text.
std::size_t fillChunk(Encoding encoding, std::size_t &from, const char *&data)
{
    if (encoding == Encoding::Utf8) {
        const std::size_t n = std::min(chunkSize, text.size() - from);
        data = text.data() + from;
        from += n;
        return n;
    }
    chunk.resize(chunkSize);
    data = chunk.data();
    return toLatin1(text, from, chunk.data(), chunk.size());
}

void watch(xcb_window_t requestor, bool on)
{
    const uint32_t mask = on ? XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY : 0;
    xcb_change_window_attributes(c, requestor, XCB_CW_EVENT_MASK, &mask);
}

void forget(std::vector<Transfer>::iterator t)
{
    const xcb_window_t requestor = t->requestor;
    transfers.erase(t);
    if (std::none_of(transfers.begin(), transfers.end(), [=](const Transfer &o) { return o.requestor == requestor; }))
        watch(requestor, false);
}

void forgetWindow(xcb_window_t requestor)
{
    for (auto t = transfers.begin(); t != transfers.end();) {
        if (t->requestor == requestor)
            t = transfers.erase(t);
        else
            ++t;
    }
}

bool sendText(xcb_window_t requestor, xcb_atom_t into, xcb_atom_t type, Encoding encoding)
{
    const std::size_t size = encoding == Encoding::Utf8 ? text.size() : latin1Size;
    if (size <= chunkSize) {
        std::size_t from = 0;
        const char *data = nullptr;
        const std::size_t n = fillChunk(encoding, from, data);
        property(requestor, into, type, 8, n, data);
        return true;
    }
    // A new request on the same property replaces the transfer that was using it.
    auto same = std::find_if(transfers.begin(), transfers.end(),
                             [&](const Transfer &t) { return t.requestor == requestor && t.property == into; });
    if (same != transfers.end()) {
        transfers.erase(same);
    } else if (transfers.size() >= mostTransfers) {
        // Readers that stall must not keep one that reads from being answered.
        forget(std::min_element(transfers.begin(), transfers.end(),
                                [](const Transfer &a, const Transfer &b) { return a.due < b.due; }));
    }
    // Watched before the property is written, so its deletion cannot be missed.
    watch(requestor, true);
    const uint32_t lowerBound = uint32_t(std::min<std::size_t>(size, UINT32_MAX));
    property(requestor, into, atoms.incr, 32, 1, &lowerBound);
    transfers.push_back({requestor, into, type, encoding, 0, false, Clock::now() + stalledAfter});
    return true;
}

bool convert(xcb_window_t requestor, xcb_atom_t target, xcb_atom_t into, bool inMultiple);

// Each pair of the list is converted on its own; a pair that fails has its property set to None.
bool convertMultiple(xcb_window_t requestor, xcb_atom_t list)
{
    xcb_get_property_reply_t *r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, requestor, list, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
    if (!r || r->format != 32 || r->type == XCB_NONE) {
        std::free(r);
        return false;
    }
    const int count = xcb_get_property_value_length(r) / 4;
    std::vector<xcb_atom_t> pairs(std::size_t(count / 2 * 2));
    std::memcpy(pairs.data(), xcb_get_property_value(r), pairs.size() * 4);
    const xcb_atom_t type = r->type;
    std::free(r);
    for (std::size_t i = 0; i < pairs.size(); i += 2) {
        if (pairs[i + 1] == XCB_NONE || !convert(requestor, pairs[i], pairs[i + 1], true))
            pairs[i + 1] = XCB_NONE;
    }
    property(requestor, list, type, 32, pairs.size(), pairs.data());
    return true;
}

bool convert(xcb_window_t requestor, xcb_atom_t target, xcb_atom_t into, bool inMultiple)
{
    for (const Offer &offer : offers) {
        if (offer.target == target)
            return sendText(requestor, into, target, offer.encoding);
    }
    if (target == atoms.targets) {
        std::vector<xcb_atom_t> list;
        for (const Offer &offer : offers)
            list.push_back(offer.target);
        list.insert(list.end(), {atoms.targets, atoms.multiple, atoms.timestamp, atoms.saveTargets});
        property(requestor, into, XCB_ATOM_ATOM, 32, list.size(), list.data());
        return true;
    }
    if (target == atoms.timestamp) {
        property(requestor, into, XCB_ATOM_INTEGER, 32, 1, &owned);
        return true;
    }
    if (target == atoms.saveTargets) {
        // Tabwright lists it for a clipboard manager's sake; there is nothing to give.
        property(requestor, into, atoms.null, 32, 0, nullptr);
        return true;
    }
    if (target == atoms.multiple && !inMultiple)
        return convertMultiple(requestor, into);
    return false;
}

void answer(const xcb_selection_request_event_t &request)
{
    // A request with no property comes from an obsolete client, which ICCCM
    // asks owners to answer in the property named like the target, as Tabwright did.
    const xcb_atom_t into = request.property == XCB_NONE ? request.target : request.property;
    const bool current = request.time == XCB_CURRENT_TIME || int32_t(request.time - owned) >= 0;
    const bool done = request.selection == atoms.clipboard && request.owner == window && current &&
                      convert(request.requestor, request.target, into, false);
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = done ? into : XCB_NONE;
    xcb_send_event(c, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&notify));
}

// The requestor took a chunk: the next one, or the closing empty one.
void deleted(const xcb_property_notify_event_t &e)
{
    auto t = std::find_if(transfers.begin(), transfers.end(),
                          [&](const Transfer &o) { return o.requestor == e.window && o.property == e.atom; });
    if (t == transfers.end())
        return;
    if (t->sentAll) {
        property(t->requestor, t->property, t->type, 8, 0, nullptr);
        forget(t);
        return;
    }
    const char *data = nullptr;
    const std::size_t n = fillChunk(t->encoding, t->from, data);
    property(t->requestor, t->property, t->type, 8, n, data);
    t->sentAll = t->from >= text.size();
    t->due = Clock::now() + stalledAfter;
}

void dropStalled()
{
    const auto now = Clock::now();
    for (auto t = transfers.begin(); t != transfers.end();) {
        if (t->due <= now) {
            forget(t);
            t = transfers.begin();
        } else {
            ++t;
        }
    }
}

// Returns false when the keeper's work is over.
bool handle(const xcb_generic_event_t *e)
{
    switch (e->response_type & 0x7f) {
    case 0: {
        // A requestor window that went before its answer was written.
        const auto *error = reinterpret_cast<const xcb_generic_error_t *>(e);
        if (error->error_code == XCB_WINDOW)
            forgetWindow(error->resource_id);
        return true;
    }
    case XCB_SELECTION_REQUEST:
        answer(*reinterpret_cast<const xcb_selection_request_event_t *>(e));
        return true;
    case XCB_SELECTION_CLEAR:
        return reinterpret_cast<const xcb_selection_clear_event_t *>(e)->selection != atoms.clipboard;
    case XCB_PROPERTY_NOTIFY: {
        const auto *p = reinterpret_cast<const xcb_property_notify_event_t *>(e);
        if (p->state == XCB_PROPERTY_DELETE)
            deleted(*p);
        return true;
    }
    case XCB_DESTROY_NOTIFY:
        forgetWindow(reinterpret_cast<const xcb_destroy_notify_event_t *>(e)->window);
        return true;
    default:
        return true;
    }
}

// A zero-length append to the keeper's own window: the server's PropertyNotify
// carries the time to take the selection with.
xcb_timestamp_t serverTime()
{
    xcb_change_property(c, XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(c);
    while (xcb_generic_event_t *e = xcb_wait_for_event(c)) {
        const bool found = (e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
                           reinterpret_cast<xcb_property_notify_event_t *>(e)->window == window;
        const xcb_timestamp_t time = found ? reinterpret_cast<xcb_property_notify_event_t *>(e)->time : 0;
        std::free(e);
        if (found)
            return time;
    }
    return XCB_CURRENT_TIME;
}

void makeWindow(const xcb_screen_t *screen)
{
    window = xcb_generate_id(c);
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    static const char name[] = "tabwright-keeper";
    static const char wmClass[] = "tabwright-keeper\0Tabwright";
    property(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, sizeof name - 1, name);
    property(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, sizeof wmClass, wmClass);
    const uint32_t pid = uint32_t(getpid());
    property(window, atoms.netWmPid, XCB_ATOM_CARDINAL, 32, 1, &pid);
}

// Takes the clipboard from the window Tabwright owned it with, unless another
// client has taken it since; the server is grabbed so that nothing comes between.
bool takeOver(xcb_window_t from)
{
    owned = serverTime();
    if (owned == XCB_CURRENT_TIME)
        return false;
    xcb_grab_server(c);
    const bool still = selectionOwner(c, atoms.clipboard) == from;
    if (still)
        xcb_set_selection_owner(c, window, atoms.clipboard, owned);
    xcb_ungrab_server(c);
    return still && selectionOwner(c, atoms.clipboard) == window;
}

void tell(bool holding)
{
    const char word = holding ? '1' : '0';
    [[maybe_unused]] const ssize_t n = write(STDOUT_FILENO, &word, 1);
    // Nothing more goes to Tabwright, which is ending, nor to whatever read
    // Tabwright's output: a keeper holding a terminal or a pipe open would
    // keep a script waiting for its end.
    const int nothing = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (nothing >= 0) {
        dup2(nothing, STDIN_FILENO);
        dup2(nothing, STDOUT_FILENO);
        dup2(nothing, STDERR_FILENO);
        close(nothing);
    }
}

void serve()
{
    const int fd = xcb_get_file_descriptor(c);
    for (;;) {
        while (xcb_generic_event_t *e = xcb_poll_for_event(c)) {
            const bool goOn = handle(e);
            std::free(e);
            if (!goOn)
                return;
        }
        if (xcb_connection_has_error(c))
            return;
        dropStalled();
        xcb_flush(c);
        // Woken when the first transfer is due to be dropped.
        int timeout = -1;
        for (const Transfer &t : transfers) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(t.due - Clock::now()).count();
            const int wait = std::max(0, int(left) + 1);
            timeout = timeout < 0 ? wait : std::min(timeout, wait);
        }
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, timeout);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    // A display that goes away ends the keeper through its connection, not a signal.
    std::signal(SIGPIPE, SIG_IGN);
    if (argc != 2)
        return 2;
    const xcb_window_t from = xcb_window_t(std::strtoul(argv[1], nullptr, 0));
    [[maybe_unused]] const int rooted = chdir("/");
    if (from == XCB_NONE || !readText()) {
        tell(false);
        return 1;
    }
    latin1Size = latin1Length(text);

    int screenNumber = 0;
    c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        tell(false);
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (; screenNumber > 0 && screens.rem > 1; --screenNumber)
        xcb_screen_next(&screens);

    atoms = {internAtom(c, "CLIPBOARD"),  internAtom(c, "TARGETS"),    internAtom(c, "MULTIPLE"),
             internAtom(c, "TIMESTAMP"),  internAtom(c, "SAVE_TARGETS"), internAtom(c, "INCR"),
             internAtom(c, "NULL"),       internAtom(c, "UTF8_STRING"),  internAtom(c, "text/plain"),
             internAtom(c, "TEXT"),       internAtom(c, "_NET_WM_PID")};
    offers = {{atoms.textPlain, Encoding::Utf8},
              {atoms.utf8String, Encoding::Utf8},
              {XCB_ATOM_STRING, Encoding::Latin1},
              {atoms.text, Encoding::Latin1}};
    const uint32_t words = std::min<uint32_t>(xcb_get_maximum_request_length(c), 65536);
    chunkSize = std::size_t(words) * 4 - sizeof(xcb_change_property_request_t);

    makeWindow(screens.data);
    const bool holding = takeOver(from);
    tell(holding);
    if (holding)
        serve();
    xcb_disconnect(c);
    return holding ? 0 : 1;
}
