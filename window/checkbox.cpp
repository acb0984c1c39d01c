// SPDX-License-Identifier: MIT
#include "checkbox.h"
#include "keydelivery.h"

#include <QShortcutEvent>

bool CheckBox::event(QEvent *event)
{
    if (event->type() == QEvent::Shortcut) {
        // Ambiguous means that several widgets share the key; the event ends here, so QCheckBox
        // never handles it.
        pressByAccessKey(this, static_cast<QShortcutEvent *>(event)->isAmbiguous());
        return true;
    }
    return QCheckBox::event(event);
}
