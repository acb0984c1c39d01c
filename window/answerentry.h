// SPDX-License-Identifier: MIT
#pragma once

#include <QLineEdit>

// The prompt's entry. A line edit draws its whole text on every paint, and
// the caret blinks twice a second, so a pasted answer of megabytes kept a
// core busy while the prompt just stood open. Past a length no one types,
// the caret stands still (it blinks again when the answer is shortened or
// the prompt closes) and the text is laid out without typographic shaping,
// which scripts that need it still get.
class AnswerEntry : public QLineEdit {
    Q_OBJECT
public:
    explicit AnswerEntry(QWidget *parent = nullptr);
    ~AnswerEntry() override;

    // Longer answers get the still caret.
    static constexpr qsizetype longestBlinking = 20000;

private:
    void fitLength();
    void holdCaret(bool hold);

    bool m_long = false;
    int m_flashTime = 0;
};
