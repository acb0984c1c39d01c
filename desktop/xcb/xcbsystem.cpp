// SPDX-License-Identifier: MIT
// X11: what the program does on an X server beyond Qt's own.
#include "windowsystem.h"
#include "chordwatch.h"
#include "destroyedwindow.h"
#include "firstfocus.h"
#include "keepclipboard.h"
#include "modalhint.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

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

class XcbSystem : public WindowSystem {
public:
    explicit XcbSystem(xcb_connection_t *connection) : m_connection(connection) {}

    const char *name() const override { return "xcb"; }

    void started() override { keepClipboardAfterQuit(); }

    void install(QWidget *window, std::function<void(QEvent::Type, quint64)> read) override
    {
        watchInputAsRead(window, std::move(read));
        quitWhenDestroyed(window);
        takeKeyboardWhenShown(window, m_connection);
    }

    // A prompt opens without the keyboard (Qt then tells the window manager
    // so, with a user time of 0) and asks for it once shown, only where a
    // window of the program has it: the keys of a user who has moved on to
    // another program stay there, and the form asks for attention instead.
    // Qt would ask for it only for a window it shows as modal, which this
    // one is not. Qt reads the attribute as it makes the native window, at
    // the first show.
    void promptShowing(QWidget *prompt) override { prompt->setAttribute(Qt::WA_ShowWithoutActivating); }

    void promptShown(QWidget *prompt) override
    {
        markModal(m_connection, xcb_window_t(prompt->winId()));
        if (haveKeyboard(m_connection))
            new ActivateWhenMapped(prompt->windowHandle());
        else if (QWidget *owner = prompt->parentWidget())
            askForAttention(m_connection, xcb_window_t(owner->window()->winId()));
    }

    // The program gives the keyboard back to the window under the prompt
    // itself, before it unmaps the prompt. Were the prompt still focused as
    // it unmaps, the window manager would take the focus back from it, and
    // openbox parks it on a window of its own for a moment on the way
    // (focus_nothing): keys typed in that moment go to no window of the
    // program. A busy window manager also takes its time. The X server's
    // focus events that follow move Qt's focus window, and with it the input
    // method's, off the hidden prompt. Where another program has the
    // keyboard, nothing is taken from it.
    void promptHiding(QWidget *prompt) override
    {
        QWidget *window = prompt->parentWidget() ? prompt->parentWidget()->window() : nullptr;
        if (!window || !window->isVisible() || !haveKeyboard(m_connection))
            return;
        xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_PARENT, xcb_window_t(window->winId()), XCB_CURRENT_TIME);
        xcb_flush(m_connection);
    }

    // The window the prompt was opened over is made active again, where the
    // program has the keyboard: without a window manager nothing else would,
    // and with one, Qt's own focus window may still be the hidden prompt.
    void promptClosed(QWidget *owner) override
    {
        QWidget *window = owner->window();
        if (!window->isVisible() || QGuiApplication::focusWindow() == window->windowHandle() ||
            !haveKeyboard(m_connection))
            return;
        window->activateWindow();
    }

private:
    xcb_connection_t *m_connection;
};

} // namespace

std::unique_ptr<WindowSystem> xcbSystem()
{
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return nullptr;
    return std::make_unique<XcbSystem>(x11->connection());
}
