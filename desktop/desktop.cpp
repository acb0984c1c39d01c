// SPDX-License-Identifier: MIT
#include "desktop.h"

#include <QGuiApplication>
#include <QWidget>

#include <utility>

#if TABWRIGHT_HAVE_X11
#include "chordwatch.h"
#include "closedprompt.h"
#include "destroyedwindow.h"
#include "firstfocus.h"
#include "keepclipboard.h"
#include "modalhint.h"
#endif
#if TABWRIGHT_HAVE_X11 && TABWRIGHT_HAVE_WAYLAND
#include "platform.h"
#endif

namespace {

#if TABWRIGHT_HAVE_X11
// Set only where Qt runs on its X platform.
xcb_connection_t *x11Connection()
{
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}
#endif

} // namespace

namespace Desktop {

// The platform is chosen between X11 and Wayland, so only a build with both asks.
int prepare([[maybe_unused]] int argc, [[maybe_unused]] char **argv)
{
#if TABWRIGHT_HAVE_X11 && TABWRIGHT_HAVE_WAYLAND
    return preparePlatform(argc, argv);
#else
    return 0;
#endif
}

void started()
{
#if TABWRIGHT_HAVE_X11 && TABWRIGHT_HAVE_WAYLAND
    platformStarted();
#endif
#if TABWRIGHT_HAVE_X11
    if (x11Connection())
        keepClipboardAfterQuit();
#endif
}

void install([[maybe_unused]] QWidget *window, [[maybe_unused]] std::function<void(QEvent::Type, quint64)> read)
{
#if TABWRIGHT_HAVE_X11
    if (xcb_connection_t *connection = x11Connection()) {
        watchInputAsRead(window, std::move(read));
        readdressKeysOfClosedPrompts(window);
        quitWhenDestroyed(window);
        takeKeyboardWhenShown(window, connection);
    }
#endif
}

// Qt activates a window it shows as modal; this one it shows without, so it
// asks for the keyboard itself, as a new window does without a window
// manager. On Wayland the compositor gives a new window the keyboard, and
// Qt 6.4 has no way to say the window is modal.
void promptShown([[maybe_unused]] QWidget *prompt)
{
#if TABWRIGHT_HAVE_X11
    if (xcb_connection_t *connection = x11Connection()) {
        markModal(connection, xcb_window_t(prompt->winId()));
        if (QWidget *owner = prompt->parentWidget())
            promptWindowShown(owner->window(), xcb_window_t(prompt->winId()));
        prompt->activateWindow();
    }
#endif
}

// On X11 the program gives the keyboard back to the window under the prompt
// itself, before it unmaps the prompt. Were the prompt still focused as it
// unmaps, the window manager would take the focus back from it, and openbox
// parks it on a window of its own for a moment on the way (focus_nothing):
// keys typed in that moment go to no window of the program. A busy window
// manager also takes its time. Where another program has the keyboard,
// nothing is taken from it.
void promptHiding([[maybe_unused]] QWidget *prompt)
{
#if TABWRIGHT_HAVE_X11
    QWidget *window = prompt->parentWidget() ? prompt->parentWidget()->window() : nullptr;
    xcb_connection_t *connection = x11Connection();
    if (!window || !window->isVisible() || !connection)
        return;
    const QWindow *focus = QGuiApplication::focusWindow();
    if (focus != prompt->windowHandle() && focus != window->windowHandle())
        return;
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, xcb_window_t(window->winId()), XCB_CURRENT_TIME);
    xcb_flush(connection);
#endif
}

// A window manager activates the window again when its prompt closes; without
// one nothing would have the focus. On Wayland the compositor does it, and
// refuses to be asked.
void promptClosed(QWidget *owner)
{
    QWidget *window = owner->window();
    if (!window->isVisible() || window->isActiveWindow() ||
        QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    window->activateWindow();
}

} // namespace Desktop
