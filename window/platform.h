// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// What decides how the window reaches the screen, read before QApplication exists.
struct Session {
    QByteArray qpaPlatform;    // QT_QPA_PLATFORM
    bool platformArgument = false; // -platform on the command line
    QByteArray display;        // DISPLAY
    QByteArray waylandDisplay; // WAYLAND_DISPLAY
};

struct PlatformChoice {
    QByteArray platform; // for QT_QPA_PLATFORM; empty leaves it as it is
    QString problem;     // set when there is no screen to show the window on
};

// Wherever an X server answers, the window goes through X11, on a Wayland
// desktop too: there the desktop draws the title bar and leaves out the
// minimise and maximise buttons the window does not ask for, which Qt's own
// Wayland title bar would show. With no X server it runs on Wayland. A
// platform the user named is used as named.
PlatformChoice choosePlatform(const Session &session, const std::function<bool(const QByteArray &)> &xServerAnswers);

// Applies the choice for this process. Returns 0 to go on, or the exit
// status to end with after saying why on stderr.
int preparePlatform(int argc, char **argv);
