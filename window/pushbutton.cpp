// SPDX-License-Identifier: MIT
#include "pushbutton.h"
#include "keydelivery.h"

#include <QShortcutEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

QRect PushButton::captionRect() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    QRect r = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    if (isDown())
        r.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                    style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    return r;
}

int PushButton::captionFlags() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    int flags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
    if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this))
        flags |= Qt::TextHideMnemonic;
    return flags;
}

void PushButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    painter.drawItemText(captionRect(), captionFlags(), option.palette, isEnabled(), text(), QPalette::ButtonText);
}

// Clicked at once by its access key, so everything typed after the key
// comes after the press, in the prompt it opens.
bool PushButton::event(QEvent *event)
{
    if (event->type() == QEvent::Shortcut) {
        pressByAccessKey(this, static_cast<QShortcutEvent *>(event)->isAmbiguous());
        return true;
    }
    return QPushButton::event(event);
}
