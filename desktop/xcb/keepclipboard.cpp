// SPDX-License-Identifier: MIT
#include "keepclipboard.h"
#include "handover.h"
#include "xhelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QWidget>

#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

xcb_window_t owner(xcb_connection_t *c, const char *selection)
{
    return selectionOwner(c, internAtom(c, selection));
}

// Qt hands the copy to a clipboard manager itself. But wlroots' X window
// manager (sway's Xwayland, and other wlroots compositors') owns
// CLIPBOARD_MANAGER only to pass X copies on to Wayland clients: it answers
// SAVE_TARGETS at once and keeps nothing, so the copy would go with the
// program. Where it is the manager, the keeper serves the copy.
bool managerKeepsCopies(xcb_connection_t *c)
{
    const xcb_window_t manager = owner(c, "CLIPBOARD_MANAGER");
    if (manager == XCB_NONE)
        return false;
    const xcb_window_t windowManager = windowManagerCheck(c);
    return !(sameClient(c, manager, windowManager) && windowName(c, windowManager) == "wlroots wm");
}

// Installed with the program, or in the build tree where it was built.
QString keeperProgram()
{
    const QDir here(QCoreApplication::applicationDirPath());
    for (const char *relative : {TABWRIGHT_KEEPER_INSTALLED, TABWRIGHT_KEEPER_BUILT}) {
        const QFileInfo keeper(here.filePath(QString::fromUtf8(relative)));
        if (keeper.isFile() && keeper.isExecutable())
            return keeper.filePath();
    }
    return {};
}

bool waitFor(int fd, short events, Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd p{fd, events, 0};
    return left > 0 && poll(&p, 1, int(left)) > 0 && (p.revents & events);
}

// Writes all of data, or gives up at the deadline or when the keeper has gone.
bool writeAll(int fd, const QByteArray &data, Clock::time_point deadline)
{
    for (qsizetype done = 0; done < data.size();) {
        if (!waitFor(fd, POLLOUT, deadline))
            return false;
        const ssize_t n = write(fd, data.constData() + done, std::size_t(data.size() - done));
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        done += qMax<ssize_t>(n, 0);
    }
    return true;
}

// Starts the keeper in a session of its own, so that it outlives the program
// and the terminal it was started from, gives it the text through a pipe, and
// waits until it owns the clipboard (or gives up).
void startKeeper(const QString &program, xcb_window_t from, const QByteArray &text)
{
    int in[2];
    int ready[2];
    if (pipe2(in, O_CLOEXEC) != 0)
        return;
    if (pipe2(ready, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return;
    }
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&files, ready[1], STDOUT_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    sigset_t defaults;
    sigfillset(&defaults);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    const QByteArray path = QFile::encodeName(program);
    const QByteArray window = QByteArray::number(from);
    char *argv[] = {const_cast<char *>(path.constData()), const_cast<char *>(window.constData()), nullptr};
    pid_t pid = 0;
    const bool started = posix_spawn(&pid, path.constData(), &files, &attributes, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    close(in[0]);
    close(ready[1]);

    if (started) {
        // A keeper that ends early must not end the program with SIGPIPE as it writes.
        std::signal(SIGPIPE, SIG_IGN);
        fcntl(in[1], F_SETFL, O_NONBLOCK);
        // How long the quit may wait for the keeper to read the text and take the clipboard.
        const auto deadline = Clock::now() + handover::programWaits;
        const bool sent = writeAll(in[1], QByteArray::number(text.size()) + '\n', deadline) &&
                          writeAll(in[1], text, deadline);
        close(in[1]);
        char word = 0;
        if (sent && waitFor(ready[0], POLLIN, deadline))
            [[maybe_unused]] const ssize_t n = read(ready[0], &word, 1);
    } else {
        close(in[1]);
    }
    close(ready[0]);
}

void handOver()
{
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return;
    const QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard->ownsClipboard())
        return;
    const QMimeData *data = clipboard->mimeData(QClipboard::Clipboard);
    // What Qt served as text: the keeper serves it again, and nothing else.
    const QByteArray text = data && data->hasText() ? data->text().toUtf8() : QByteArray();
    if (text.isEmpty())
        return;
    xcb_connection_t *c = x11->connection();
    if (managerKeepsCopies(c))
        return;
    const xcb_window_t from = owner(c, "CLIPBOARD");
    // Another client may have copied since Qt's event loop stopped, unseen:
    // only a window of this connection holds what Qt served.
    const xcb_setup_t *setup = xcb_get_setup(c);
    const bool ours = from != XCB_NONE && (from & ~setup->resource_id_mask) == setup->resource_id_base;
    const QString program = keeperProgram();
    if (!ours || program.isEmpty())
        return;
    // The window goes at once, as it does without the keeper.
    for (QWidget *window : QApplication::topLevelWidgets())
        window->hide();
    xcb_flush(c);
    startKeeper(program, from, text);
}

} // namespace

void keepClipboardAfterQuit()
{
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, handOver);
}
