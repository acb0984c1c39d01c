// SPDX-License-Identifier: MIT
#include "keyhandover.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <deque>

namespace {

// Key presses and releases share one layout.
using KeyEvent = xcb_key_press_event_t;

bool isPress(const KeyEvent &e)
{
    return (e.response_type & 0x7f) == XCB_KEY_PRESS;
}

// Qt reads every X event before it delivers any of them, so by the time a
// press opens a prompt, the keys typed after it are already on their way to
// the window the prompt is about to block, where Qt drops them. Qt delivers
// in the order the X server sent, so once a window of ours has the keyboard
// again, every key read before it was given the keyboard has met its fate:
// those that reached no object were dropped, and are sent again, in order,
// to the window that now has the keyboard.
class KeyHandOver : public QObject, public QAbstractNativeEventFilter {
public:
    explicit KeyHandOver(xcb_connection_t *connection) : QObject(qApp), m_connection(connection)
    {
        qApp->installNativeEventFilter(this);
        qApp->installEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        auto *event = static_cast<xcb_generic_event_t *>(message);
        // Keys sent again (0x80, synthetic) are watched too: a prompt that closes
        // leaves the rest for the next one, whose window they do not name.
        switch (event->response_type & 0x7f) {
        case XCB_KEY_PRESS:
        case XCB_KEY_RELEASE:
            if (m_journal.size() == longestJournal)
                m_journal.pop_front();
            m_journal.push_back({*reinterpret_cast<KeyEvent *>(event), false});
            break;
        case XCB_FOCUS_IN:
            // Qt delivers what it has read before it takes the next events:
            // the keys read so far have met their fate once this turn is over.
            for (Entry &e : m_journal)
                e.beforeFocus = true;
            QMetaObject::invokeMethod(this, &KeyHandOver::resendDropped, Qt::QueuedConnection);
            break;
        default:
            break;
        }
        return false;
    }

protected:
    // A key that reaches a shown window was delivered: a press as the
    // shortcut check sees it, or as the window gets it. One that reaches a
    // prompt already closed (typed after its Enter, read in the same turn)
    // is kept for the window that gets the keyboard next.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type t = event->type();
        if (t != QEvent::KeyPress && t != QEvent::KeyRelease && t != QEvent::ShortcutOverride)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool press = t != QEvent::KeyRelease;
        for (auto it = m_journal.begin(); it != m_journal.end(); ++it) {
            if (isPress(it->event) == press && it->event.detail == key->nativeScanCode() &&
                it->event.time == key->timestamp()) {
                if (!shown(watched))
                    return true;
                m_journal.erase(it);
                break;
            }
        }
        return false;
    }

private:
    struct Entry {
        KeyEvent event;
        bool beforeFocus; // read before a window was last given the keyboard
    };

    static bool shown(QObject *target)
    {
        if (auto *window = qobject_cast<QWindow *>(target))
            return window->isVisible();
        if (auto *widget = qobject_cast<QWidget *>(target))
            return widget->window()->isVisible();
        return true;
    }

    // Qt reads a sent key with the modifiers it carries, as they were when it was typed.
    void resendDropped()
    {
        QWindow *focus = QGuiApplication::focusWindow();
        QWindow *modal = QGuiApplication::modalWindow();
        if (!focus || (modal && focus != modal))
            return; // kept for the window that gets the keyboard next
        bool sent = false;
        while (!m_journal.empty() && m_journal.front().beforeFocus) {
            KeyEvent event = m_journal.front().event;
            m_journal.pop_front();
            event.event = xcb_window_t(focus->winId());
            xcb_send_event(m_connection, false, event.event, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char *>(&event));
            sent = true;
        }
        if (sent)
            xcb_flush(m_connection);
    }

    static constexpr std::size_t longestJournal = 1000;
    xcb_connection_t *m_connection;
    std::deque<Entry> m_journal;
};

} // namespace

void handKeysToPrompts()
{
    static QPointer<KeyHandOver> installed;
    if (installed)
        return;
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 && x11->connection())
        installed = new KeyHandOver(x11->connection());
}
