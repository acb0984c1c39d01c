// SPDX-License-Identifier: MIT
// Types keys into KWin through its fake-input protocol (org_kde_kwin_fake_input),
// for the key tests on KWin (onkwin.sh): KWin 5.27 has no virtual keyboard
// protocol for wtype. Takes the part of wtype's arguments the tests use:
//   TEXT       letters and digits, typed key by key
//   -k NAME    a key by its keysym name (Return, Tab, space, a...)
//   -M MOD     press a modifier (shift, ctrl, alt, logo), -m MOD releases it
//   -d MS      wait that long after each key
//   -s MS      wait that long here
// The protocol sends evdev key codes, not keysyms: the names are turned into
// the codes of a US layout, KWin's default. Exits 2 on what it cannot type,
// 1 when KWin offers no fake input.
#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// The protocol's requests up to keyboard_key (version 4), in its order: the
// opcode is the index. Written out, the build needs neither the protocol's
// XML (plasma-wayland-protocols) nor wayland-scanner.
const wl_interface *noTypes[3] = {};
const wl_message requests[] = {
    {"authenticate", "ss", noTypes},
    {"pointer_motion", "ff", noTypes},
    {"button", "uu", noTypes},
    {"axis", "uf", noTypes},
    {"touch_down", "2uff", noTypes},
    {"touch_motion", "2uff", noTypes},
    {"touch_up", "2u", noTypes},
    {"touch_cancel", "2", noTypes},
    {"touch_frame", "2", noTypes},
    {"pointer_motion_absolute", "3ff", noTypes},
    {"keyboard_key", "4uu", noTypes},
};
const wl_interface fakeInputInterface = {"org_kde_kwin_fake_input", 4, 11, requests, 0, nullptr};
constexpr uint32_t authenticate = 0;
constexpr uint32_t keyboardKey = 10;

struct Globals {
    wl_proxy *fakeInput = nullptr;
};

void global(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t version)
{
    auto *g = static_cast<Globals *>(data);
    if (std::strcmp(interface, fakeInputInterface.name) == 0 && version >= 4 && !g->fakeInput)
        g->fakeInput = static_cast<wl_proxy *>(wl_registry_bind(registry, name, &fakeInputInterface, 4));
}
void globalRemove(void *, wl_registry *, uint32_t) {}
const wl_registry_listener registryListener = {global, globalRemove};

struct Key {
    int code = -1;
    bool shifted = false;
};

Key letterOrDigit(char c)
{
    static const int letters[26] = {KEY_A, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I,
                                    KEY_J, KEY_K, KEY_L, KEY_M, KEY_N, KEY_O, KEY_P, KEY_Q, KEY_R,
                                    KEY_S, KEY_T, KEY_U, KEY_V, KEY_W, KEY_X, KEY_Y, KEY_Z};
    static const int digits[10] = {KEY_0, KEY_1, KEY_2, KEY_3, KEY_4, KEY_5, KEY_6, KEY_7, KEY_8, KEY_9};
    if (c >= 'a' && c <= 'z')
        return {letters[c - 'a'], false};
    if (c >= 'A' && c <= 'Z')
        return {letters[c - 'A'], true};
    if (c >= '0' && c <= '9')
        return {digits[c - '0'], false};
    return {};
}

Key named(const std::string &name)
{
    if (name.size() == 1)
        return letterOrDigit(name[0]);
    static const struct {
        const char *name;
        int code;
    } keys[] = {{"Return", KEY_ENTER}, {"Tab", KEY_TAB},       {"space", KEY_SPACE},  {"Escape", KEY_ESC},
                {"BackSpace", KEY_BACKSPACE}, {"Delete", KEY_DELETE}, {"Left", KEY_LEFT}, {"Right", KEY_RIGHT},
                {"Up", KEY_UP},          {"Down", KEY_DOWN},     {"Home", KEY_HOME},    {"End", KEY_END}};
    for (const auto &k : keys) {
        if (name == k.name)
            return {k.code, false};
    }
    return {};
}

int modifier(const std::string &name)
{
    if (name == "shift")
        return KEY_LEFTSHIFT;
    if (name == "ctrl")
        return KEY_LEFTCTRL;
    if (name == "alt")
        return KEY_LEFTALT;
    if (name == "logo" || name == "win")
        return KEY_LEFTMETA;
    return -1;
}

struct Typist {
    wl_display *display;
    wl_proxy *fakeInput;
    int delay = 0;

    void send(int code, bool down) const
    {
        wl_proxy_marshal_flags(fakeInput, keyboardKey, nullptr, 4, 0, uint32_t(code), uint32_t(down ? 1 : 0));
    }
    // Each key reaches KWin before the wait after it.
    void type(Key key) const
    {
        if (key.shifted)
            send(KEY_LEFTSHIFT, true);
        send(key.code, true);
        send(key.code, false);
        if (key.shifted)
            send(KEY_LEFTSHIFT, false);
        wl_display_flush(display);
        pause(delay);
    }
    static void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

} // namespace

int main(int argc, char **argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Everything is checked before a key is sent: a bad argument types nothing.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        const bool takesValue = a == "-k" || a == "-M" || a == "-m" || a == "-d" || a == "-s";
        if (takesValue && i + 1 == args.size()) {
            std::fprintf(stderr, "fakekeys: %s needs a value\n", a.c_str());
            return 2;
        }
        const std::string value = takesValue ? args[++i] : a;
        bool ok = true;
        if (a == "-k")
            ok = named(value).code >= 0;
        else if (a == "-M" || a == "-m")
            ok = modifier(value) >= 0;
        else if (a == "-d" || a == "-s")
            ok = !value.empty() && value.find_first_not_of("0123456789") == std::string::npos;
        else if (!a.empty() && a[0] == '-')
            ok = false;
        else
            for (char c : value)
                ok = ok && letterOrDigit(c).code >= 0;
        if (!ok) {
            std::fprintf(stderr, "fakekeys: cannot type %s %s\n", a.c_str(), takesValue ? value.c_str() : "");
            return 2;
        }
    }

    wl_display *display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "fakekeys: no Wayland display\n");
        return 1;
    }
    Globals globals;
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &globals);
    wl_display_roundtrip(display);
    if (!globals.fakeInput) {
        std::fprintf(stderr, "fakekeys: the compositor offers this client no org_kde_kwin_fake_input 4\n");
        return 1;
    }
    // The protocol asks for this first; a compositor may ignore a device that has not.
    wl_proxy_marshal_flags(globals.fakeInput, authenticate, nullptr, 4, 0, "fakekeys", "key tests");

    Typist typist{display, globals.fakeInput};
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (a == "-k") {
            typist.type(named(args[++i]));
        } else if (a == "-M" || a == "-m") {
            typist.send(modifier(args[i + 1]), a == "-M");
            ++i;
            wl_display_flush(display);
            Typist::pause(typist.delay);
        } else if (a == "-d") {
            typist.delay = std::stoi(args[++i]);
        } else if (a == "-s") {
            wl_display_flush(display);
            Typist::pause(std::stoi(args[++i]));
        } else {
            for (char c : a)
                typist.type(letterOrDigit(c));
        }
    }
    // Gone before KWin has read them, the last keys would be lost with the device.
    const bool delivered = wl_display_roundtrip(display) >= 0;
    wl_proxy_destroy(globals.fakeInput);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return delivered ? 0 : 1;
}
