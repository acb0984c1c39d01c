// SPDX-License-Identifier: MIT
#include "firstfocus.h"
#include "xhelpers.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

namespace {

// Gives a window the keyboard at its first show on X11 when no window manager is found; the filter
// then retires, whether or not it activated the window.
class FirstShow : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *window = static_cast<QWidget *>(watched);
            auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
            // Qt asks for the keyboard once the X server has mapped the window.
            if (x11 && x11->connection() && windowManagerCheck(x11->connection()) == XCB_NONE)
                window->activateWindow();
            // Deletion is deferred because this object's own eventFilter is still running.
            deleteLater();
            watched->removeEventFilter(this);
        }
        return false;
    }
};

} // namespace

void takeKeyboardWhenShown(QWidget *window)
{
    // The window owns the filter, so one never shown still frees it.
    window->installEventFilter(new FirstShow(window));
}
