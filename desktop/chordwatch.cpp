// SPDX-License-Identifier: MIT
#include "chordwatch.h"
#include "desktop.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>

#include <xcb/xcb.h>

namespace {

class ChordWatch : public QObject, public QAbstractNativeEventFilter {
public:
    ChordWatch() : QObject(qApp) { qApp->installNativeEventFilter(this); }

    // Qt composes as it reads each key, in order, right after this filter;
    // AltGr (Mod5) types letters and is left alone. What an input method
    // shows as being composed is committed where it stands, before the
    // shortcut can change the box.
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        auto *event = static_cast<xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
            return false;
        const auto *key = reinterpret_cast<xcb_key_press_event_t *>(event);
        if (key->state & (XCB_MOD_MASK_1 | XCB_MOD_MASK_CONTROL))
            Desktop::settleComposition();
        return false;
    }
};

} // namespace

void settleCompositionOnChords()
{
    static QPointer<ChordWatch> installed;
    if (!installed)
        installed = new ChordWatch;
}
