// SPDX-License-Identifier: MIT
#include "destroyedwindow.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

namespace {

class DestroyedWindow : public QObject, public QAbstractNativeEventFilter {
public:
    explicit DestroyedWindow(QWidget *window) : QObject(window), m_window(window)
    {
        qApp->installNativeEventFilter(this);
    }
    ~DestroyedWindow() override { qApp->removeNativeEventFilter(this); }

    // Qt selects the structure events of every window it makes, and the
    // server sends a window's own DestroyNotify to whoever selected them.
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY)
            return false;
        const auto *destroyed = reinterpret_cast<const xcb_destroy_notify_event_t *>(event);
        const QWindow *handle = m_window->windowHandle();
        if (!handle || !handle->handle() || destroyed->window != xcb_window_t(handle->winId()))
            return false;
        // Qt itself destroys the window only as the widget goes, after this filter has gone.
        QCoreApplication::exit(0);
        return true;
    }

private:
    QWidget *m_window;
};

} // namespace

void quitWhenDestroyed(QWidget *window)
{
    new DestroyedWindow(window);
}
