// SPDX-License-Identifier: MIT
#include "chordwatch.h"

#include <QAbstractNativeEventFilter>
#include <QEvent>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <utility>

namespace {

class ChordWatch : public QObject, public QAbstractNativeEventFilter {
public:
    ChordWatch(QObject *owner, std::function<void(QEvent::Type, quint64)> read) : QObject(owner), m_read(std::move(read))
    {
        qApp->installNativeEventFilter(this);
    }

    // Qt composes as it reads each key, in order, right after this filter,
    // so `read` is told synchronously, in time to settle what is being
    // composed before Qt reads the next key. AltGr (Mod5) types letters and
    // is left alone.
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        auto *event = static_cast<xcb_generic_event_t *>(message);
        switch (event->response_type & 0x7f) {
        case XCB_KEY_PRESS: {
            const auto *key = reinterpret_cast<xcb_key_press_event_t *>(event);
            if (key->state & (XCB_MOD_MASK_1 | XCB_MOD_MASK_CONTROL))
                m_read(QEvent::KeyPress, key->time);
            break;
        }
        case XCB_BUTTON_PRESS:
            m_read(QEvent::MouseButtonPress, reinterpret_cast<xcb_button_press_event_t *>(event)->time);
            break;
        case XCB_BUTTON_RELEASE:
            m_read(QEvent::MouseButtonRelease, reinterpret_cast<xcb_button_release_event_t *>(event)->time);
            break;
        default:
            break;
        }
        return false;
    }

private:
    std::function<void(QEvent::Type, quint64)> m_read;
};

} // namespace

void watchInputAsRead(QObject *owner, std::function<void(QEvent::Type type, quint64 timestamp)> read)
{
    new ChordWatch(owner, std::move(read));
}
