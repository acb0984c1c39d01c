// SPDX-License-Identifier: MIT
#include "answerentry.h"
#include "fonts.h"

#include <QApplication>
#include <QKeyEvent>

#include <limits>

AnswerEntry::AnswerEntry(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, &AnswerEntry::fitLength);
}

AnswerEntry::~AnswerEntry()
{
    holdCaret(false);
}

void AnswerEntry::liftLengthLimit()
{
    if (maxLength() != std::numeric_limits<int>::max())
        setMaxLength(std::numeric_limits<int>::max());
}

// After the line edit's own handling, which reports the caret as the focus arrives.
void AnswerEntry::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    liftLengthLimit();
}

// Input can come before the focus: keys typed ahead, an input method's text,
// a pasting menu, a drop.
bool AnswerEntry::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::Drop:
        liftLengthLimit();
        break;
    default:
        break;
    }
    return QLineEdit::event(event);
}

void AnswerEntry::keyPressEvent(QKeyEvent *event)
{
    const bool repeat = event->isAutoRepeat() || (event->timestamp() != 0 && event->key() == m_lastRelease.key &&
                                                  event->timestamp() == m_lastRelease.timestamp);
    if (!repeat)
        m_pressedHere.insert(event->key());
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool altChord = (modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier) &&
                          !event->text().isEmpty() && event->text().front().isPrint();
    const bool heldFromBefore = repeat && !m_pressedHere.contains(event->key());
    if (altChord || heldFromBefore) {
        event->ignore();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void AnswerEntry::keyReleaseEvent(QKeyEvent *event)
{
    m_lastRelease = {event->key(), quint64(event->timestamp())};
    QLineEdit::keyReleaseEvent(event);
}

void AnswerEntry::fitLength()
{
    const bool longText = text().size() > longestBlinking;
    if (longText == m_long)
        return;
    setFont(withShaping(font(), !longText));
    holdCaret(longText);
}

// The cursor flash time is the one public switch of a line edit's blink, and
// a line edit follows it at once. It is the whole application's, so it is
// held at zero (a caret that stays shown) only while such an answer stands.
void AnswerEntry::holdCaret(bool hold)
{
    if (hold == m_long)
        return;
    m_long = hold;
    if (hold)
        m_flashTime = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(hold ? 0 : m_flashTime);
}
