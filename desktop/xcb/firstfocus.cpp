// SPDX-License-Identifier: MIT
#include "firstfocus.h"
#include "xhelpers.h"

#include <QEvent>
#include <QWidget>

#include <xcb/xcb.h>

namespace {

// A one-shot event filter, owned by the window it watches, asks for activation at the window's
// first Show event when no window manager is named on the root window, then takes itself off.
class FirstShow : public QObject {
public:
    FirstShow(QWidget *window, xcb_connection_t *connection) : QObject(window), m_connection(connection) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *window = static_cast<QWidget *>(watched);
            // Qt asks for the keyboard once the X server has mapped the window.
            if (windowManagerCheck(m_connection) == XCB_NONE)
                window->activateWindow();
            // Deletion waits for the event loop, because this object's own filter is still
            // running.
            deleteLater();
            watched->removeEventFilter(this);
        }
        return false;
    }

private:
    xcb_connection_t *m_connection;
};

} // namespace

void takeKeyboardWhenShown(QWidget *window, xcb_connection_t *connection)
{
    window->installEventFilter(new FirstShow(window, connection));
}
