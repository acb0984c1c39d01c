// SPDX-License-Identifier: MIT
// A clipboard client for the tests, on xcb alone: it asks the CLIPBOARD's owner
// what xclip cannot (the type and format of each answer, MULTIPLE, a request
// with no property) and misbehaves as any program on the display may.
//
//   probe answers                  each target in TARGETS: type, format, length
//   probe convert TARGET [none]    one answer, or "refused"; none asks with no property
//   probe multiple TARGET...       one MULTIPLE request for all the targets
//   probe read TARGET FILE...      one reader per file, all at once, INCR taken a chunk each in turn
//   probe destroy-mid-incr         starts an INCR transfer and destroys its window after a chunk
//   probe stall SECONDS            starts an INCR transfer, leaves its first chunk alone that long,
//                                  then asks for the next: "resumed" or "dropped"
//   probe owner [SELECTION]        the selection's owner window (CLIPBOARD unless named), or 0
//   probe stall-many N SECONDS     N readers start INCR transfers and read no chunk for that long;
//                                  "stalled N" once all have started
//   probe multiple-unread N        one MULTIPLE request for N text targets, none of them read
//   probe deaf-manager SECONDS     takes CLIPBOARD_MANAGER and answers nothing for that long:
//                                  a clipboard manager that hangs
//   probe destroy WINDOW           destroys another client's window, as xdotool's windowclose does
#include <xcb/xcb.h>

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

xcb_connection_t *c;
xcb_window_t root;

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t atom(const std::string &name)
{
    Reply<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(name.size()), name.c_str()), nullptr), std::free);
    return r ? r->atom : XCB_NONE;
}

std::string name(xcb_atom_t a)
{
    if (a == XCB_NONE)
        return "None";
    Reply<xcb_get_atom_name_reply_t> r(xcb_get_atom_name_reply(c, xcb_get_atom_name(c, a), nullptr), std::free);
    return r ? std::string(xcb_get_atom_name_name(r.get()), size_t(xcb_get_atom_name_name_length(r.get()))) : "?";
}

[[noreturn]] void die(const char *why)
{
    std::fprintf(stderr, "probe: %s\n", why);
    std::exit(2);
}

xcb_window_t newWindow()
{
    const xcb_window_t w = xcb_generate_id(c);
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    return w;
}

// Waits up to the given time for an event the filter accepts; others are dropped.
template <typename Accept>
Reply<xcb_generic_event_t> waitFor(Accept accept, int milliseconds = 5000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    xcb_flush(c);
    for (;;) {
        while (xcb_generic_event_t *e = xcb_poll_for_event(c)) {
            Reply<xcb_generic_event_t> event(e, std::free);
            if (accept(event.get()))
                return event;
        }
        if (xcb_connection_has_error(c))
            die("the display went away");
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return {nullptr, std::free};
        pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
        poll(&p, 1, int(left.count()));
    }
}

int kind(const xcb_generic_event_t *e) { return e->response_type & 0x7f; }

struct Property {
    xcb_atom_t type = XCB_NONE;
    int format = 0;
    std::string data;
};

Property take(xcb_window_t w, xcb_atom_t property, bool remove = true)
{
    Reply<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, xcb_get_property(c, remove, w, property, XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4),
                               nullptr),
        std::free);
    Property p;
    if (!r)
        return p;
    p.type = r->type;
    p.format = r->format;
    p.data.assign(static_cast<const char *>(xcb_get_property_value(r.get())), size_t(xcb_get_property_value_length(r.get())));
    return p;
}

xcb_atom_t clipboard, incr;

// Asks for the target into the property (None for none); returns the property
// named in the owner's answer, None when refused or unanswered.
xcb_atom_t request(xcb_window_t w, xcb_atom_t target, xcb_atom_t property)
{
    xcb_convert_selection(c, w, clipboard, target, property, XCB_CURRENT_TIME);
    auto e = waitFor([w](xcb_generic_event_t *e) {
        return kind(e) == XCB_SELECTION_NOTIFY && reinterpret_cast<xcb_selection_notify_event_t *>(e)->requestor == w;
    });
    if (!e)
        die("the owner did not answer");
    return reinterpret_cast<xcb_selection_notify_event_t *>(e.get())->property;
}

bool chunkCame(xcb_generic_event_t *e, xcb_window_t w, xcb_atom_t property)
{
    auto *p = reinterpret_cast<xcb_property_notify_event_t *>(e);
    return kind(e) == XCB_PROPERTY_NOTIFY && p->window == w && p->atom == property && p->state == XCB_PROPERTY_NEW_VALUE;
}

std::string describe(const Property &p)
{
    return name(p.type) + " " + std::to_string(p.format) + " " + std::to_string(p.data.size());
}

std::vector<xcb_atom_t> atoms(const std::string &data)
{
    std::vector<xcb_atom_t> out(data.size() / 4);
    std::memcpy(out.data(), data.data(), out.size() * 4);
    return out;
}

int answers()
{
    const xcb_window_t w = newWindow();
    const xcb_atom_t into = atom("PROBE");
    if (request(w, atom("TARGETS"), into) == XCB_NONE)
        die("TARGETS refused");
    for (xcb_atom_t target : atoms(take(w, into).data)) {
        if (request(w, target, into) == XCB_NONE) {
            std::printf("%s refused\n", name(target).c_str());
            continue;
        }
        const Property p = take(w, into);
        std::printf("%s %s\n", name(target).c_str(), p.type == incr ? "INCR" : describe(p).c_str());
    }
    return 0;
}

int convert(const std::string &target, bool withProperty)
{
    const xcb_window_t w = newWindow();
    const xcb_atom_t t = atom(target);
    const xcb_atom_t answer = request(w, t, withProperty ? atom("PROBE") : XCB_NONE);
    if (answer == XCB_NONE) {
        std::printf("refused\n");
        return 0;
    }
    std::printf("%s in %s\n", describe(take(w, answer)).c_str(), name(answer).c_str());
    return 0;
}

int multiple(const std::vector<std::string> &targets)
{
    const xcb_window_t w = newWindow();
    std::vector<xcb_atom_t> pairs;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        pairs.push_back(atom(targets[i]));
        pairs.push_back(atom("PROBE_" + std::to_string(i)));
    }
    const xcb_atom_t list = atom("PROBE_LIST");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, list, atom("ATOM_PAIR"), 32, uint32_t(pairs.size()), pairs.data());
    if (request(w, atom("MULTIPLE"), list) == XCB_NONE) {
        std::printf("refused\n");
        return 0;
    }
    const std::vector<xcb_atom_t> answered = atoms(take(w, list).data);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const bool refused = 2 * i + 1 >= answered.size() || answered[2 * i + 1] == XCB_NONE;
        std::printf("%s %s\n", targets[i].c_str(), refused ? "refused" : describe(take(w, pairs[2 * i + 1])).c_str());
    }
    return 0;
}

struct Reader {
    xcb_window_t window;
    std::string file;
    std::string data;
    bool incremental = false;
    bool done = false;
};

int read(const std::string &target, const std::vector<std::string> &files)
{
    const xcb_atom_t t = atom(target);
    const xcb_atom_t into = atom("PROBE");
    std::vector<Reader> readers;
    for (const std::string &f : files)
        readers.push_back({newWindow(), f, {}});
    // Every request goes out before any answer is read.
    for (const Reader &r : readers)
        xcb_convert_selection(c, r.window, clipboard, t, into, XCB_CURRENT_TIME);
    for (Reader &r : readers) {
        auto e = waitFor([&r](xcb_generic_event_t *e) {
            return kind(e) == XCB_SELECTION_NOTIFY && reinterpret_cast<xcb_selection_notify_event_t *>(e)->requestor == r.window;
        });
        if (!e || reinterpret_cast<xcb_selection_notify_event_t *>(e.get())->property == XCB_NONE)
            die("refused");
        Property p = take(r.window, into);
        r.incremental = p.type == incr;
        r.done = !r.incremental;
        if (!r.incremental)
            r.data = p.data;
    }
    // Then one chunk each in turn, so the transfers overlap.
    for (bool left = true; left;) {
        left = false;
        for (Reader &r : readers) {
            if (r.done)
                continue;
            if (!waitFor([&r, into](xcb_generic_event_t *e) { return chunkCame(e, r.window, into); }))
                die("a chunk did not come");
            const Property p = take(r.window, into);
            r.data += p.data;
            r.done = p.data.empty();
            left = left || !r.done;
        }
    }
    for (const Reader &r : readers) {
        std::ofstream(r.file, std::ios::binary) << r.data;
        std::printf("%s %zu%s\n", r.file.c_str(), r.data.size(), r.incremental ? " incr" : "");
    }
    return 0;
}

// Starts an INCR transfer of UTF8_STRING and returns its window, with the
// first chunk waiting in its property.
xcb_window_t startIncr(xcb_atom_t into)
{
    const xcb_window_t w = newWindow();
    if (request(w, atom("UTF8_STRING"), into) == XCB_NONE)
        die("refused");
    if (take(w, into).type != incr)
        die("not an INCR transfer");
    if (!waitFor([w, into](xcb_generic_event_t *e) { return chunkCame(e, w, into); }))
        die("no first chunk");
    return w;
}

int destroyMidIncr()
{
    const xcb_atom_t into = atom("PROBE");
    const xcb_window_t w = startIncr(into);
    const std::size_t got = take(w, into).data.size();
    // The owner is waiting to write the next chunk to a window that is going.
    xcb_destroy_window(c, w);
    xcb_flush(c);
    std::printf("destroyed after %zu bytes\n", got);
    return 0;
}

int stall(int seconds)
{
    const xcb_atom_t into = atom("PROBE");
    const xcb_window_t w = startIncr(into);
    waitFor([](xcb_generic_event_t *) { return false; }, seconds * 1000);
    take(w, into);
    const bool resumed = bool(waitFor([w, into](xcb_generic_event_t *e) { return chunkCame(e, w, into); }, 1000));
    std::printf("%s\n", resumed ? "resumed" : "dropped");
    return 0;
}

int stallMany(int count, int seconds)
{
    const xcb_atom_t into = atom("PROBE");
    for (int i = 0; i < count; ++i)
        startIncr(into);
    std::printf("stalled %d\n", count);
    std::fflush(stdout);
    waitFor([](xcb_generic_event_t *) { return false; }, seconds * 1000);
    return 0;
}

int multipleUnread(int count)
{
    const xcb_window_t w = newWindow();
    std::vector<xcb_atom_t> pairs;
    for (int i = 0; i < count; ++i) {
        pairs.push_back(atom("UTF8_STRING"));
        pairs.push_back(atom("PROBE_" + std::to_string(i)));
    }
    const xcb_atom_t list = atom("PROBE_LIST");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, list, atom("ATOM_PAIR"), 32, uint32_t(pairs.size()), pairs.data());
    std::printf("%s\n", request(w, atom("MULTIPLE"), list) == XCB_NONE ? "refused" : "answered");
    return 0;
}

int owner(const std::string &selection)
{
    Reply<xcb_get_selection_owner_reply_t> r(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom(selection)), nullptr), std::free);
    std::printf("%u\n", r ? r->owner : 0);
    return 0;
}

// Says "ready" once it owns the selection, then reads and answers nothing.
int deafManager(int seconds)
{
    const xcb_window_t w = newWindow();
    const xcb_atom_t manager = atom("CLIPBOARD_MANAGER");
    xcb_set_selection_owner(c, w, manager, XCB_CURRENT_TIME);
    Reply<xcb_get_selection_owner_reply_t> o(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, manager), nullptr), std::free);
    if (!o || o->owner != w)
        die("could not take CLIPBOARD_MANAGER");
    std::printf("ready\n");
    std::fflush(stdout);
    poll(nullptr, 0, seconds * 1000);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2)
        die("no command");
    int screen = 0;
    c = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(c))
        die("no display");
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (; screen > 0; --screen)
        xcb_screen_next(&it);
    root = it.data->root;
    clipboard = atom("CLIPBOARD");
    incr = atom("INCR");

    const std::string command = argv[1];
    const std::vector<std::string> rest(argv + 2, argv + argc);
    int status = 2;
    if (command == "answers")
        status = answers();
    else if (command == "convert" && !rest.empty())
        status = convert(rest[0], rest.size() < 2 || rest[1] != "none");
    else if (command == "multiple" && !rest.empty())
        status = multiple(rest);
    else if (command == "read" && rest.size() >= 2)
        status = read(rest[0], {rest.begin() + 1, rest.end()});
    else if (command == "destroy-mid-incr")
        status = destroyMidIncr();
    else if (command == "stall" && rest.size() == 1)
        status = stall(std::atoi(rest[0].c_str()));
    else if (command == "owner")
        status = owner(rest.empty() ? "CLIPBOARD" : rest[0]);
    else if (command == "stall-many" && rest.size() == 2)
        status = stallMany(std::atoi(rest[0].c_str()), std::atoi(rest[1].c_str()));
    else if (command == "multiple-unread" && rest.size() == 1)
        status = multipleUnread(std::atoi(rest[0].c_str()));
    else if (command == "deaf-manager" && rest.size() == 1)
        status = deafManager(std::atoi(rest[0].c_str()));
    else if (command == "destroy" && rest.size() == 1) {
        xcb_void_cookie_t destroyed = xcb_destroy_window_checked(c, xcb_window_t(std::strtoul(rest[0].c_str(), nullptr, 0)));
        Reply<xcb_generic_error_t> error(xcb_request_check(c, destroyed), std::free);
        status = error ? 1 : 0;
    }
    else
        die("unknown command");
    xcb_disconnect(c);
    return status;
}
