// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>

#include <functional>
#include <optional>
#include <vector>

// The offscreen platform warns on every fixed-size dialog it shows; call from
// initTestCase(), after QTest has installed its own message handler.
inline void quietOffscreenSizeHints()
{
    static QtMessageHandler next = nullptr;
    next = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &message) {
        if (!message.contains(QLatin1String("does not support propagateSizeHints")))
            next(type, context, message);
    });
}

// One prompt a press is expected to open, and what the user answers;
// no answer means Cancel. `look`, when given, sees the open prompt first;
// whatever it closes stays closed.
struct Answer {
    QString question;
    std::optional<QString> text;
    std::function<void(QDialog *)> look = {};
};
using Answers = std::vector<Answer>;

inline QStringList questionsOf(const Answers &answers)
{
    QStringList questions;
    for (const Answer &a : answers)
        questions << a.question;
    return questions;
}

// How a user answers: with the mouse on OK and Cancel, with the keyboard
// alone (Enter answers, Escape cancels), or by typing and then closing the
// prompt with its title bar's close box.
enum class Hands { Mouse, Keyboard, CloseBox };

namespace answers_detail {

// Answers each prompt as soon as its own event loop runs; lives only as long
// as one call of answering().
class Answerer : public QObject {
public:
    Answerer(const Answers &answers, Hands hands) : m_answers(answers), m_hands(hands)
    {
        qApp->installEventFilter(this);
    }
    ~Answerer() override { qApp->removeEventFilter(this); }

    bool done() const { return m_next == m_answers.size(); }
    QStringList asked;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (auto *shown = qobject_cast<QDialog *>(watched); shown && event->type() == QEvent::Show) {
            QPointer<QDialog> dialog = shown;
            QMetaObject::invokeMethod(this, [this, dialog] { if (dialog) answer(dialog); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void answer(QDialog *dialog)
    {
        auto *label = dialog->findChild<QLabel *>();
        auto *entry = dialog->findChild<QLineEdit *>();
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        if (!label || !entry || !buttons) {
            asked << QStringLiteral("(a dialog that is not a prompt)");
            dialog->close();
            return;
        }
        asked << label->text();
        // Past the expected prompts the user cancels; the asked list shows the extra one.
        const Answer *expected = m_next < m_answers.size() ? &m_answers[m_next++] : nullptr;
        const std::optional<QString> text = expected ? expected->text : std::nullopt;
        if (expected && expected->look) {
            expected->look(dialog);
            if (!dialog->isVisible())
                return;
        }
        if (m_hands == Hands::CloseBox) {
            if (text)
                type(entry, *text);
            dialog->close();
            return;
        }
        if (m_hands == Hands::Keyboard) {
            // Keys reach the prompt's focus widget once it is the active window; the
            // offscreen platform does not activate new windows, so send them there.
            QWidget *focus = dialog->focusWidget() ? dialog->focusWidget() : dialog;
            if (text)
                type(focus, *text);
            QTest::keyClick(focus, text ? Qt::Key_Return : Qt::Key_Escape);
            return;
        }
        if (text && text->size() <= typingLimit && typable(*text))
            type(entry, *text);
        else if (text)
            paste(entry, *text);
        buttons->button(text ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    }

    // Answers up to this long are typed key by key; longer ones are pasted.
    static constexpr qsizetype typingLimit = 200;

    static bool typable(const QString &text)
    {
        for (QChar c : text) {
            if (!c.isPrint() && !c.isSurrogate())
                return false;
        }
        return true;
    }

    // One key press per character; what a keyboard cannot name arrives as key text, as from an input method.
    static void type(QWidget *entry, const QString &text)
    {
        for (char32_t c : text.toUcs4()) {
            if (c < 0x80)
                QTest::keyClick(entry, char(c));
            else
                QTest::sendKeyEvent(QTest::Click, entry, Qt::Key_unknown, QString::fromUcs4(&c, 1), Qt::NoModifier);
        }
    }

    // What a user does with text a keyboard cannot type, or too long to type: paste it.
    static void paste(QLineEdit *entry, const QString &text)
    {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(entry, Qt::Key_V, Qt::ControlModifier);
    }

    const Answers &m_answers;
    Hands m_hands;
    std::size_t m_next = 0;
};

} // namespace answers_detail

// Runs `press` and answers the real prompts it opens, in order, as a user
// would; returns the messages of the prompts that opened, to compare with
// questionsOf(answers). Prompts open while `press` runs; one that a window
// system delivers later is waited for, up to five seconds.
inline QStringList answering(const Answers &answers, const std::function<void()> &press, Hands hands = Hands::Mouse)
{
    answers_detail::Answerer answerer(answers, hands);
    press();
    // A prompt still missing after that shows in the returned list.
    if (!answerer.done())
        (void)QTest::qWaitFor([&answerer] { return answerer.done() && !QApplication::activeModalWidget(); }, 5000);
    return answerer.asked;
}
