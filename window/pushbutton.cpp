// SPDX-License-Identifier: MIT
#include "pushbutton.h"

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

// Qt animates a press by its access key for 100 ms before it clicks; keys
// typed meanwhile would go to the control with the focus, not to the prompt
// the press opens. Clicked at once, everything typed after the access key
// comes after the press. A letter two controls share still only moves the focus.
bool PushButton::event(QEvent *event)
{
    if (event->type() == QEvent::Shortcut && !static_cast<QShortcutEvent *>(event)->isAmbiguous()) {
        click();
        return true;
    }
    return QPushButton::event(event);
}
