// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// What decides how the window reaches the screen, read before QApplication exists.
struct Session {
    QByteArray qpaPlatform;      // QT_QPA_PLATFORM
    QByteArray platformArgument; // the value after -platform on the command line
    QByteArray displayArgument;  // the value after -display on the command line
    QByteArray display;          // DISPLAY
    QByteArray waylandDisplay;   // WAYLAND_DISPLAY
};

// What a Wayland compositor says about itself in its list of globals.
enum class Compositor {
    Absent,           // no compositor there
    Hangs,            // it accepts the connection and does not answer in time
    DrawsNoTitleBars, // a Wayland window draws its own title bar
    DrawsTitleBars,   // it announces zxdg_decoration_manager_v1: server-side title bars
};

// What an X server says to a new connection.
struct XServer {
    enum State {
        Absent,   // nothing there, or it does not answer
        Refuses,  // it answered and refused, most often for want of credentials
        Answers,
    } state = Absent;
    QString reason; // the server's own words for a refusal
};

struct Probes {
    std::function<XServer(const QByteArray &display)> askXServer;
    std::function<Compositor(const QByteArray &waylandDisplay)> askCompositor;
};

struct PlatformChoice {
    QByteArray platform; // for QT_QPA_PLATFORM; empty leaves it as it is
    QString problem;     // set when there is no screen to show the window on
    QString notice = {}; // said once, the program going on: why a platform was passed over
};

// On a Wayland desktop whose compositor draws title bars (KWin, most wlroots
// compositors) the window runs natively: it is sharp at fractional scales and
// still gets the desktop's own title bar (X11 stands by, where an X display is
// set, for a Qt without its Wayland plugin). Where the compositor draws none
// (mutter, Weston), the window goes through X11 when an X server answers, so
// that the desktop's title bar leaves out the minimise and maximise buttons
// Qt's own Wayland bar would show; with no X server it runs on Wayland. An X
// display named with -display is used as X11. A platform the user named is
// used as named; only an X server named first is asked, so that its refusal
// is said in one line with what to set, as when the platform is chosen. A
// compositor that hangs is said to, whatever else answers: the user then
// names X11 to use it anyway. An X server that refuses, where Wayland is
// used instead, is said in a notice with what to set.
PlatformChoice choosePlatform(const Session &session, const Probes &probes);

// The one line for a platform Qt cannot start: the one the user named, or
// else the one chosen above (chosen). timeoutSeconds > 0 says it did not
// answer within that time.
QString startFailure(const Session &session, const QByteArray &chosen, int timeoutSeconds = 0);
