// SPDX-License-Identifier: MIT
#include "answerentry.h"
#include "fonts.h"

#include <QFocusEvent>

AnswerEntry::AnswerEntry(QWidget *parent) : QLineEdit(parent)
{
    // The line edit's text control is a child object; its timer is the caret's
    // blink (its other timers serve keypads and password echo only).
    for (QObject *child : children()) {
        if (child->inherits("QWidgetLineControl")) {
            m_caretClock = child;
            m_caretClock->installEventFilter(this);
        }
    }
    connect(this, &QLineEdit::textChanged, this, &AnswerEntry::fitLength);
}

bool AnswerEntry::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_caretClock && event->type() == QEvent::Timer && m_long)
        return true;
    return QLineEdit::eventFilter(watched, event);
}

void AnswerEntry::fitLength()
{
    const bool longText = text().size() > longestBlinking;
    if (longText == m_long)
        return;
    m_long = longText;
    setFont(withShaping(font(), !m_long));
    // Every key restarts the blink with the caret shown, but a paste from the
    // menu or a drop does not: restart it here, so the caret stands still visible.
    // The replayed focus change also emits editingFinished once; the prompt does
    // not listen to it, and whoever does must expect that.
    if (m_long && hasFocus()) {
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QLineEdit::focusOutEvent(&out);
        QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QLineEdit::focusInEvent(&in);
    }
}
