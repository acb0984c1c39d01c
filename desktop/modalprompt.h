// SPDX-License-Identifier: MIT
#pragma once

#include <QEvent>
#include <QWidget>

// A prompt opens or closes: a modal top-level widget is shown or hidden.
inline bool isModalShowOrHide(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Show && event->type() != QEvent::Hide)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    return widget && widget->isWindow() && widget->isModal();
}
