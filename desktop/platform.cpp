// SPDX-License-Identifier: MIT
#include "platform.h"
#include "windowsystem.h"

#include <QByteArrayList>
#include <QtGlobal>

#include <wayland-client.h>
#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

// A compositor answers its list of globals at once; one that has not within
// this time will not show a window either.
constexpr int compositorMilliseconds = 5000;
// An X server answers a new connection at once, even through a forwarded link.
constexpr int xServerSeconds = 5;
// Connecting Qt's platform takes well under a second, even on a slow link.
constexpr int platformSeconds = 15;

// An X server whose only client disconnects resets itself, and refuses
// connections meanwhile; so an answering connection stays open until Qt
// holds its own.
xcb_connection_t *keptConnection = nullptr;

// Where the alarm's line goes: stderr, or where stderr was while it is caught.
int lineFd = STDERR_FILENO;

// libxcb writes a server's reason for refusing a connection straight to
// stderr; it is caught here, to be said in the program's one line.
class CaughtStderr {
public:
    CaughtStderr()
    {
        m_saved = dup(STDERR_FILENO);
        if (m_saved < 0 || pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0 || dup2(m_pipe[1], STDERR_FILENO) < 0) {
            release();
            return;
        }
        lineFd = m_saved;
    }
    ~CaughtStderr() { release(); }

    // What was written meanwhile, on one line; stderr is stderr again.
    QString text()
    {
        if (m_pipe[0] < 0 || m_saved < 0)
            return {};
        dup2(m_saved, STDERR_FILENO);
        lineFd = STDERR_FILENO;
        close(m_pipe[1]);
        m_pipe[1] = -1;
        QByteArray said;
        char buffer[512];
        for (ssize_t n; (n = read(m_pipe[0], buffer, sizeof buffer)) > 0;)
            said.append(buffer, n);
        return QString::fromLocal8Bit(said).simplified();
    }

private:
    void release()
    {
        if (m_saved >= 0) {
            dup2(m_saved, STDERR_FILENO);
            close(m_saved);
        }
        lineFd = STDERR_FILENO;
        for (int &end : m_pipe) {
            if (end >= 0)
                close(end);
            end = -1;
        }
        m_saved = -1;
    }

    int m_saved = -1;
    int m_pipe[2] = {-1, -1};
};

// Ended by the alarm preparePlatform() set up when the server accepts the
// connection and never answers (a stalled forwarded connection).
XServer askXServer(const QByteArray &display)
{
    CaughtStderr caught;
    alarm(xServerSeconds);
    xcb_connection_t *connection = xcb_connect(display.constData(), nullptr);
    alarm(0);
    const QString said = caught.text();
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        // A server that is not there says nothing; one that refuses says why.
        if (said.isEmpty())
            return {};
        return {XServer::Refuses, said};
    }
    if (keptConnection)
        xcb_disconnect(keptConnection);
    keptConnection = connection;
    return {XServer::Answers, {}};
}

void releaseConnection()
{
    if (keptConnection)
        xcb_disconnect(keptConnection);
    keptConnection = nullptr;
}

void quiet(const char *, va_list) {}

void toStderr(const char *format, va_list arguments)
{
    std::vfprintf(stderr, format, arguments);
}

void noteGlobal(void *data, wl_registry *, uint32_t, const char *interface, uint32_t)
{
    if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0)
        *static_cast<bool *>(data) = true;
}

void noteGlobalRemoved(void *, wl_registry *, uint32_t) {}

void noteDone(void *data, wl_callback *, uint32_t)
{
    *static_cast<bool *>(data) = true;
}

// One round trip: the globals the compositor announces, then the reply to a
// sync, within compositorMilliseconds.
Compositor askCompositor(const QByteArray &name)
{
    // A socket handed over by the compositor serves one connection: Qt's.
    if (qEnvironmentVariableIsSet("WAYLAND_SOCKET"))
        return Compositor::DrawsNoTitleBars;
    // libwayland's own complaints (no XDG_RUNTIME_DIR) would be a second line.
    wl_log_set_handler_client(quiet);
    wl_display *display = wl_display_connect(name.constData());
    wl_log_set_handler_client(toStderr);
    if (!display)
        return Compositor::Absent;

    bool decorations = false;
    bool done = false;
    bool timedOut = false;
    static const wl_registry_listener registryListener{noteGlobal, noteGlobalRemoved};
    static const wl_callback_listener syncListener{noteDone};
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &decorations);
    wl_callback *sync = wl_display_sync(display);
    wl_callback_add_listener(sync, &syncListener, &done);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(compositorMilliseconds);
    while (!done) {
        if (wl_display_prepare_read(display) != 0) {
            if (wl_display_dispatch_pending(display) < 0)
                break;
            continue;
        }
        if (wl_display_flush(display) < 0 && errno != EAGAIN) {
            wl_display_cancel_read(display);
            break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd fd{wl_display_get_fd(display), POLLIN, 0};
        const int ready = left.count() > 0 ? poll(&fd, 1, static_cast<int>(left.count())) : 0;
        if (ready <= 0) {
            wl_display_cancel_read(display);
            if (ready < 0 && errno == EINTR)
                continue;
            timedOut = ready == 0;
            break;
        }
        if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0)
            break;
    }
    wl_callback_destroy(sync);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    if (!done)
        return timedOut ? Compositor::Hangs : Compositor::Absent;
    return decorations ? Compositor::DrawsTitleBars : Compositor::DrawsNoTitleBars;
}

// The value after a Qt option such as -platform (or --platform); empty when
// the option is absent or ends the command line, where Qt ignores it too.
QByteArray optionValue(int argc, char **argv, const char *name)
{
    QByteArray value;
    for (int i = 1; i + 1 < argc; ++i) {
        QByteArray argument(argv[i]);
        if (argument.startsWith("--"))
            argument.remove(0, 1);
        if (argument == name)
            value = argv[i + 1];
    }
    return value;
}

QString quoted(const char *name, const QByteArray &value)
{
    return value.isEmpty() ? QStringLiteral("%1 is not set").arg(QLatin1String(name))
                           : QStringLiteral("%1=%2").arg(QLatin1String(name), QString::fromLocal8Bit(value));
}

QString xDisplay(const Session &session)
{
    return session.displayArgument.isEmpty() ? quoted("DISPLAY", session.display)
                                             : QStringLiteral("-display %1").arg(QString::fromLocal8Bit(session.displayArgument));
}

// The line for an X server that accepts the connection and never answers.
QString xServerSilent(const Session &session)
{
    const QString advice = session.displayArgument.isEmpty() ? QStringLiteral("set DISPLAY to an X server that answers")
                                                             : QStringLiteral("name an X server that answers with -display");
    return QStringLiteral("tabwright needs a graphical session (X11 or Wayland), but the X server in %1 does not answer "
                          "within %2 seconds: %3")
        .arg(xDisplay(session))
        .arg(xServerSeconds)
        .arg(advice);
}

// Until Qt has started its platform, its messages wait here: a failure ends
// in one line of ours instead, a success lets them through.
struct Held {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString message;
};
std::mutex heldMutex;
std::vector<Held> held;
std::string failureLine;
QtMessageHandler previousHandler = nullptr;

void holdMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", failureLine.c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }
    const std::lock_guard<std::mutex> lock(heldMutex);
    held.push_back({type, context.file, context.function, context.category, context.line, message});
}

// xcb and Qt wait for an answer without a limit; an alarm ends the wait. The
// line is written before the alarm is set, and not while it is.
std::string timeoutLine;
void (*previousAlarm)(int) = SIG_DFL;

void timedOut(int)
{
    // Only what is safe in a signal handler.
    [[maybe_unused]] const ssize_t written = write(lineFd, timeoutLine.data(), timeoutLine.size());
    _exit(1);
}

const QString credentialsAdvice = QStringLiteral("set XAUTHORITY to the file that holds this X server's credentials");

QString refusal(const Session &session, const XServer &x)
{
    return QStringLiteral("the X server in %1 refuses the connection (%2)").arg(xDisplay(session), x.reason);
}

// Qt's name for a platform, without its options ("xcb" of "xcb:nogl"); the first of a list.
QByteArray firstPlatform(const Session &session)
{
    const QByteArray named = session.platformArgument.isEmpty() ? session.qpaPlatform : session.platformArgument;
    return named.split(';').front().split(':').front();
}

// X11 named: an X server that refuses is said as the automatic choice says
// it, in place of libxcb's own lines and Qt's. Any other answer is Qt's to meet.
PlatformChoice namedPlatform(const Session &session, const QByteArray &display, const Probes &probes)
{
    if (firstPlatform(session) != "xcb" || display.isEmpty())
        return {};
    const XServer x = probes.askXServer(display);
    if (x.state != XServer::Refuses)
        return {};
    const QString named = session.platformArgument.isEmpty()
                              ? QStringLiteral("QT_QPA_PLATFORM=%1").arg(QString::fromLocal8Bit(session.qpaPlatform))
                              : QStringLiteral("-platform %1").arg(QString::fromLocal8Bit(session.platformArgument));
    return {{}, QStringLiteral("tabwright cannot use X11, which %1 names: %2: %3").arg(named, refusal(session, x), credentialsAdvice)};
}

} // namespace

PlatformChoice choosePlatform(const Session &session, const Probes &probes)
{
    const QByteArray display = session.displayArgument.isEmpty() ? session.display : session.displayArgument;
    if (!session.qpaPlatform.isEmpty() || !session.platformArgument.isEmpty())
        return namedPlatform(session, display, probes);
    const bool wayland = !session.waylandDisplay.isEmpty() && session.displayArgument.isEmpty();
    const Compositor compositor = wayland ? probes.askCompositor(session.waylandDisplay) : Compositor::Absent;
    // A desktop whose compositor hangs shows nothing, natively or through its Xwayland.
    if (compositor == Compositor::Hangs)
        return {{}, QStringLiteral("tabwright cannot use the Wayland compositor in %1: it accepts the connection but does "
                                   "not answer within %2 seconds; set QT_QPA_PLATFORM=xcb to use X11 anyway")
                        .arg(quoted("WAYLAND_DISPLAY", session.waylandDisplay))
                        .arg(compositorMilliseconds / 1000)};
    // With an X display set, Qt falls back to it where its Wayland plugin is not installed.
    if (compositor == Compositor::DrawsTitleBars)
        return {display.isEmpty() ? QByteArrayLiteral("wayland") : QByteArrayLiteral("wayland;xcb"), {}};
    // Named even on X11 alone: Qt would try Wayland first wherever XDG_SESSION_TYPE says so.
    const XServer x = display.isEmpty() ? XServer{} : probes.askXServer(display);
    if (x.state == XServer::Answers)
        return {QByteArrayLiteral("xcb"), {}};
    if (compositor == Compositor::DrawsNoTitleBars) {
        if (x.state != XServer::Refuses)
            return {QByteArrayLiteral("wayland"), {}};
        return {QByteArrayLiteral("wayland"), {},
                QStringLiteral("tabwright runs natively on Wayland, with Qt's own title bar: %1; to use X11, %2")
                    .arg(refusal(session, x), credentialsAdvice)};
    }

    // A refusal is the one thing the user can mend here: say how.
    const QString xProblem = x.state == XServer::Refuses
                                 ? refusal(session, x)
                                 : QStringLiteral("the X server in %1 does not answer").arg(xDisplay(session));
    QString why;
    if (!session.displayArgument.isEmpty())
        why = xProblem;
    else if (display.isEmpty() && session.waylandDisplay.isEmpty())
        why = QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY is set");
    else
        why = QStringLiteral("%1 and %2").arg(
            display.isEmpty() ? quoted("DISPLAY", display) : xProblem,
            session.waylandDisplay.isEmpty() ? quoted("WAYLAND_DISPLAY", session.waylandDisplay)
                                             : QStringLiteral("the Wayland compositor in %1 does not answer")
                                                   .arg(quoted("WAYLAND_DISPLAY", session.waylandDisplay)));
    if (x.state == XServer::Refuses)
        why += QStringLiteral(": ") + credentialsAdvice;
    return {{}, QStringLiteral("tabwright needs a graphical session (X11 or Wayland), but %1").arg(why)};
}

QString startFailure(const Session &session, const QByteArray &chosen, int timeoutSeconds)
{
    QString platform;
    QString advice;
    if (!session.platformArgument.isEmpty()) {
        platform = QStringLiteral("the platform that -platform %1 names").arg(QString::fromLocal8Bit(session.platformArgument));
        advice = QStringLiteral("name an installed platform whose server answers, or leave out -platform to let tabwright choose");
    } else if (!session.qpaPlatform.isEmpty()) {
        platform = QStringLiteral("the platform that QT_QPA_PLATFORM=%1 names").arg(QString::fromLocal8Bit(session.qpaPlatform));
        advice = QStringLiteral("name an installed platform whose server answers, or unset QT_QPA_PLATFORM to let tabwright choose");
    } else {
        platform = QStringLiteral("Qt's %1 platform").arg(QString::fromLocal8Bit(chosen));
        advice = QStringLiteral("set QT_QPA_PLATFORM to a platform that works here");
        // The Wayland plugin is a package of its own, which a desktop with Xwayland can do without.
        if (chosen.startsWith("wayland"))
            advice = QStringLiteral("install qt6-wayland (Qt's Wayland platform) if it is missing, or ") + advice;
    }
    const QString timeout = timeoutSeconds > 0 ? QStringLiteral("no answer within %1 seconds; ").arg(timeoutSeconds) : QString();
    return QStringLiteral("tabwright cannot start %1 (%2, %3): %4%5")
        .arg(platform, xDisplay(session), quoted("WAYLAND_DISPLAY", session.waylandDisplay), timeout, advice);
}

int preparePlatform(int argc, char **argv)
{
    const Session session{qgetenv("QT_QPA_PLATFORM"), optionValue(argc, argv, "-platform"),
                          optionValue(argc, argv, "-display"), qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY")};
    timeoutLine = xServerSilent(session).toLocal8Bit().toStdString() + '\n';
    previousAlarm = std::signal(SIGALRM, timedOut);
    const PlatformChoice choice = choosePlatform(session, {askXServer, askCompositor});
    if (!choice.problem.isEmpty()) {
        std::signal(SIGALRM, previousAlarm);
        std::fprintf(stderr, "%s\n", choice.problem.toLocal8Bit().constData());
        return 1;
    }
    if (!choice.notice.isEmpty())
        std::fprintf(stderr, "%s\n", choice.notice.toLocal8Bit().constData());
    if (!choice.platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", choice.platform);
    // Qt's X platform connects to the display -display names; the clipboard
    // keeper, like any program started from here, reads DISPLAY: both the same.
    if (!session.displayArgument.isEmpty())
        qputenv("DISPLAY", session.displayArgument);
    failureLine = startFailure(session, choice.platform).toLocal8Bit().toStdString();
    previousHandler = qInstallMessageHandler(holdMessage);
    timeoutLine = startFailure(session, choice.platform, platformSeconds).toLocal8Bit().toStdString() + '\n';
    // Disarmed by platformStarted(): it covers the whole QApplication constructor.
    alarm(platformSeconds);
    return 0;
}

void platformStarted()
{
    alarm(0);
    std::signal(SIGALRM, previousAlarm);
    releaseConnection();
    qInstallMessageHandler(previousHandler);
    std::vector<Held> messages;
    {
        const std::lock_guard<std::mutex> lock(heldMutex);
        messages.swap(held);
    }
    for (const Held &m : messages) {
        const QMessageLogContext context(m.file.constData(), m.line, m.function.constData(), m.category.constData());
        if (previousHandler)
            previousHandler(m.type, context, m.message);
    }
}
