// SPDX-License-Identifier: MIT
#include "firstfocus.h"
#include "xhelpers.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

// A window manager that follows the desktop conventions names its check window on the root.
bool windowManagerRuns(xcb_connection_t *connection)
{
    const xcb_atom_t atom = internAtom(connection, "_NET_SUPPORTING_WM_CHECK", true);
    if (atom == XCB_ATOM_NONE)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, false, root, atom, XCB_ATOM_WINDOW, 0, 1);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    return reply && xcb_get_property_value_length(reply.get()) > 0;
}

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
            if (x11 && x11->connection() && !windowManagerRuns(x11->connection()))
                window->activateWindow();
            deleteLater();
            watched->removeEventFilter(this);
        }
        return false;
    }
};

} // namespace

void takeKeyboardWhenShown(QWidget *window)
{
    window->installEventFilter(new FirstShow(window));
}
