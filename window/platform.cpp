// SPDX-License-Identifier: MIT
#include "platform.h"

#include <xcb/xcb.h>

#include <cstdio>
#include <cstring>

namespace {

// An X server whose only client disconnects resets itself, and refuses
// connections meanwhile; so an answering connection stays open until the
// program ends, by which time Qt has its own.
struct OpenConnection {
    xcb_connection_t *connection = nullptr;
    ~OpenConnection()
    {
        if (connection)
            xcb_disconnect(connection);
    }
};

bool connects(const QByteArray &display)
{
    static OpenConnection kept;
    xcb_connection_t *connection = xcb_connect(display.constData(), nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return false;
    }
    if (kept.connection)
        xcb_disconnect(kept.connection);
    kept.connection = connection;
    return true;
}

bool namesPlatform(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    return false;
}

} // namespace

PlatformChoice choosePlatform(const Session &session, const std::function<bool(const QByteArray &)> &xServerAnswers)
{
    if (!session.qpaPlatform.isEmpty() || session.platformArgument)
        return {};
    const bool x11 = !session.display.isEmpty() && xServerAnswers(session.display);
    const bool wayland = !session.waylandDisplay.isEmpty();
    // Named even on X11 alone: Qt would try Wayland first wherever XDG_SESSION_TYPE says so.
    if (x11)
        return {QByteArrayLiteral("xcb"), {}};
    if (wayland)
        return {QByteArrayLiteral("wayland"), {}};
    const QString why = session.display.isEmpty()
                            ? QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY is set")
                            : QStringLiteral("the X server in DISPLAY=%1 does not answer and WAYLAND_DISPLAY is not set")
                                  .arg(QString::fromLocal8Bit(session.display));
    return {{}, QStringLiteral("tabwright needs a graphical session (X11 or Wayland), but %1").arg(why)};
}

int preparePlatform(int argc, char **argv)
{
    const Session session{qgetenv("QT_QPA_PLATFORM"), namesPlatform(argc, argv), qgetenv("DISPLAY"),
                          qgetenv("WAYLAND_DISPLAY")};
    const PlatformChoice choice = choosePlatform(session, connects);
    if (!choice.problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", choice.problem.toLocal8Bit().constData());
        return 1;
    }
    if (!choice.platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", choice.platform);
    return 0;
}
