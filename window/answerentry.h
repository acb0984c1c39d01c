// SPDX-License-Identifier: MIT
#pragma once

#include <QLineEdit>
#include <QSet>

// The prompt's entry. It takes an answer of any length: a line edit cuts text
// at 32767 characters by default. The limit is lifted only as the entry first
// gets the focus or input, not as it is made: lifting it moves the caret, and
// a screen reader that reads that report late, once the entry has the focus,
// takes it for the focus and then says nothing of the prompt.
//
// A line edit draws its whole text on every paint, and
// the caret blinks twice a second, so a pasted answer of megabytes kept a
// core busy while the prompt just stood open. Past a length no one types,
// the caret stands still (it blinks again when the answer is shortened or
// the prompt closes) and the text is laid out without typographic shaping,
// which scripts that need it still get.
//
// Alt held with a letter is a chord, not typing: where no shortcut took it,
// it adds nothing, as in the form (AltGr, which types letters, is no Alt to
// Qt; Ctrl+Alt is AltGr where a keyboard has none). A key held down since
// before the entry existed, such as the chord that opened the prompt, adds
// nothing by its auto-repeat either, Alt let go or not. An X server repeats
// a key as a release and a press of the same time; Qt reads that pair as a
// repeat only when both are in hand at once, which a busy machine does not
// always give it, so such a pair counts as a repeat here too.
class AnswerEntry : public QLineEdit {
    Q_OBJECT
public:
    explicit AnswerEntry(QWidget *parent = nullptr);
    ~AnswerEntry() override;

    // Longer answers get the still caret.
    static constexpr qsizetype longestBlinking = 20000;

protected:
    bool event(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void liftLengthLimit();
    void fitLength();
    void holdCaret(bool hold);

    QSet<int> m_pressedHere; // keys first pressed while this entry existed
    struct Release {
        int key = 0;
        quint64 timestamp = 0;
    } m_lastRelease;
    bool m_long = false;
    int m_flashTime = 0;
};
