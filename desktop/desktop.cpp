// SPDX-License-Identifier: MIT
#include "desktop.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <utility>

#if TABWRIGHT_HAVE_X11
#include "chordwatch.h"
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

// Whether the X server has the keyboard on a window of the program. Qt's
// own focus window is only what Qt has read of it so far: a key typed
// before the user moved to another program comes before the news of it.
bool haveKeyboard(xcb_connection_t *connection)
{
    xcb_get_input_focus_reply_t *reply =
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    if (!reply)
        return false;
    const xcb_window_t focus = reply->focus;
    std::free(reply);
    const QWindowList windows = QGuiApplication::allWindows();
    return std::any_of(windows.cbegin(), windows.cend(),
                       [focus](const QWindow *w) { return w->handle() && xcb_window_t(w->winId()) == focus; });
}

// Asks for the keyboard for a window once the window manager has mapped it,
// unless it is hidden by then. Qt itself would defer the request until then,
// and make it even for a window hidden meanwhile; as Qt reads its own
// request to the window manager as the window's activation, Qt's focus
// window would then be the hidden prompt.
class ActivateWhenMapped : public QObject {
public:
    explicit ActivateWhenMapped(QWindow *window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = static_cast<QWindow *>(watched);
        const bool mapped = event->type() == QEvent::Expose && window->isExposed() && window->isVisible();
        if (!mapped && event->type() != QEvent::Hide)
            return false;
        window->removeEventFilter(this);
        deleteLater();
        if (mapped)
            window->requestActivate();
        return false;
    }
};
#endif

// Whether a window of the program has the keyboard, as far as it can tell.
bool haveKeyboard()
{
#if TABWRIGHT_HAVE_X11
    if (xcb_connection_t *connection = x11Connection())
        return haveKeyboard(connection);
#endif
    return QGuiApplication::focusWindow() != nullptr;
}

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
        quitWhenDestroyed(window);
        takeKeyboardWhenShown(window, connection);
    }
#endif
}

// On X11 a prompt opens without the keyboard (Qt then tells the window
// manager so, with a user time of 0) and asks for it once shown, only where
// a window of the program has it: the keys of a user who has moved on to
// another program stay there, and the form asks for attention instead. Qt
// would ask for it only for a window it shows as modal, which this one is
// not. Qt reads the attribute as it makes the native window, at the first
// show. On Wayland the compositor decides, and Qt 6.4 has no way to say the
// window is modal.
void promptShowing([[maybe_unused]] QWidget *prompt)
{
#if TABWRIGHT_HAVE_X11
    if (x11Connection())
        prompt->setAttribute(Qt::WA_ShowWithoutActivating);
#endif
}

void promptShown([[maybe_unused]] QWidget *prompt)
{
#if TABWRIGHT_HAVE_X11
    if (xcb_connection_t *connection = x11Connection()) {
        markModal(connection, xcb_window_t(prompt->winId()));
        if (haveKeyboard(connection))
            new ActivateWhenMapped(prompt->windowHandle());
        else if (QWidget *owner = prompt->parentWidget())
            askForAttention(connection, xcb_window_t(owner->window()->winId()));
    }
#endif
}

// On X11 the program gives the keyboard back to the window under the prompt
// itself, before it unmaps the prompt. Were the prompt still focused as it
// unmaps, the window manager would take the focus back from it, and openbox
// parks it on a window of its own for a moment on the way (focus_nothing):
// keys typed in that moment go to no window of the program. A busy window
// manager also takes its time. The X server's focus events that follow move
// Qt's focus window, and with it the input method's, off the hidden prompt.
// Where another program has the keyboard, nothing is taken from it.
void promptHiding([[maybe_unused]] QWidget *prompt)
{
#if TABWRIGHT_HAVE_X11
    QWidget *window = prompt->parentWidget() ? prompt->parentWidget()->window() : nullptr;
    xcb_connection_t *connection = x11Connection();
    if (!window || !window->isVisible() || !connection || !haveKeyboard(connection))
        return;
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, xcb_window_t(window->winId()), XCB_CURRENT_TIME);
    xcb_flush(connection);
#endif
}

// The window the prompt was opened over is made active again, where the
// program has the keyboard: without a window manager nothing else would,
// and with one, Qt's own focus window may still be the hidden prompt. On
// Wayland the compositor does it, and refuses to be asked.
void promptClosed(QWidget *owner)
{
    QWidget *window = owner->window();
    if (!window->isVisible() || QGuiApplication::platformName().startsWith(QLatin1String("wayland")) ||
        QGuiApplication::focusWindow() == window->windowHandle() || !haveKeyboard())
        return;
    window->activateWindow();
}

} // namespace Desktop
