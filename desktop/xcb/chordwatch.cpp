// SPDX-License-Identifier: MIT
#include "chordwatch.h"

#include <QAbstractNativeEventFilter>
#include <QEvent>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <utility>

namespace {

class ChordWatch : public QObject, public QAbstractNativeEventFilter {
public:
    ChordWatch(QObject *owner, std::function<void(QEvent::Type, quint64)> read) : QObject(owner), m_read(std::move(read))
    {
        m_xinput = xinputOpcode();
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
            readButton(QEvent::MouseButtonPress, reinterpret_cast<xcb_button_press_event_t *>(event)->time);
            break;
        case XCB_BUTTON_RELEASE:
            readButton(QEvent::MouseButtonRelease, reinterpret_cast<xcb_button_release_event_t *>(event)->time);
            break;
        case XCB_GE_GENERIC:
            readXInputButton(*reinterpret_cast<const xcb_ge_generic_event_t *>(event));
            break;
        default:
            break;
        }
        return false;
    }

private:
    // XInput 2's device event as the protocol lays it out: its time follows
    // the device id (XI2proto.h, xXIDeviceEvent).
    struct XInputDeviceEvent {
        quint8 type;
        quint8 extension;
        quint16 sequence;
        quint32 length;
        quint16 evtype;
        quint16 deviceid;
        quint32 time;
    };
    static constexpr quint16 xiButtonPress = 4;
    static constexpr quint16 xiButtonRelease = 5;

    // Where the X server has XInput 2, Qt reads clicks through it.
    void readXInputButton(const xcb_ge_generic_event_t &event)
    {
        if (m_xinput == 0 || event.extension != m_xinput ||
            (event.event_type != xiButtonPress && event.event_type != xiButtonRelease))
            return;
        const auto *device = reinterpret_cast<const XInputDeviceEvent *>(&event);
        readButton(event.event_type == xiButtonPress ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease,
                   device->time);
    }

    // A button can come more than once, for each device and window it is
    // selected on, with the same time: told once.
    void readButton(QEvent::Type type, quint32 time)
    {
        quint32 &last = type == QEvent::MouseButtonPress ? m_lastPress : m_lastRelease;
        if (std::exchange(last, time) != time)
            m_read(type, time);
    }

    static quint8 xinputOpcode()
    {
        auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
        if (!connection)
            return 0;
        static const char name[] = "XInputExtension";
        xcb_query_extension_reply_t *reply =
            xcb_query_extension_reply(connection, xcb_query_extension(connection, sizeof name - 1, name), nullptr);
        const quint8 opcode = reply && reply->present ? reply->major_opcode : 0;
        std::free(reply);
        return opcode;
    }

    std::function<void(QEvent::Type, quint64)> m_read;
    quint8 m_xinput = 0;
    quint32 m_lastPress = 0;
    quint32 m_lastRelease = 0;
};

} // namespace

void watchInputAsRead(QObject *owner, std::function<void(QEvent::Type type, quint64 timestamp)> read)
{
    new ChordWatch(owner, std::move(read));
}
