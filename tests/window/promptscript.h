// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>

#include <optional>
#include <utility>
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

// Answers the window's real modal prompts as a user would: it waits for each
// prompt to open, reads its message, types the answer and presses OK, or
// presses Cancel when the answer is nullopt.
class PromptScript : public QObject {
public:
    struct Step {
        QString question;
        std::optional<QString> answer;
    };

    explicit PromptScript(std::vector<Step> steps = {}) : m_steps(std::move(steps)) { qApp->installEventFilter(this); }
    ~PromptScript() override { stop(); }

    // Only one script may answer at a time: stop it once its button press is over.
    void stop() { qApp->removeEventFilter(this); }

    void add(const QString &question, std::optional<QString> answer) { m_steps.push_back({question, std::move(answer)}); }

    // Answer with the keyboard alone: type into the focused entry, Enter for OK, Escape for Cancel.
    void setKeyboardOnly(bool on) { m_keyboardOnly = on; }

    QStringList asked() const { return m_asked; }
    QStringList titles() const { return m_titles; }
    QStringList problems() const { return m_problems; }
    bool done() const { return m_next == m_steps.size(); }
    QStringList expected() const
    {
        QStringList questions;
        for (const Step &s : m_steps)
            questions << s.question;
        return questions;
    }

protected:
    // Answers each prompt as soon as its own event loop runs.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->inherits("QDialog")) {
            QPointer<QWidget> dialog = static_cast<QWidget *>(watched);
            QMetaObject::invokeMethod(this, [this, dialog] { if (dialog) answer(dialog); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void answer(QWidget *modal)
    {
        if (modal != QApplication::activeModalWidget()) {
            m_problems << QStringLiteral("a prompt opened that is not modal");
            modal->close();
            return;
        }
        auto *label = modal->findChild<QLabel *>();
        auto *entry = modal->findChild<QLineEdit *>();
        auto *buttons = modal->findChild<QDialogButtonBox *>();
        if (!label || !entry || !buttons) {
            modal->close();
            return;
        }
        m_asked << label->text();
        m_titles << modal->windowTitle();
        if (m_next >= m_steps.size()) {
            buttons->button(QDialogButtonBox::Cancel)->click();
            return;
        }
        const Step &step = m_steps[m_next++];
        if (!entry->text().isEmpty())
            m_problems << QStringLiteral("prompt \"%1\" did not start empty").arg(label->text());
        if (m_keyboardOnly) {
            // Keys reach the prompt's focus widget once it is the active window; the
            // offscreen platform does not activate new windows, so send them there.
            QWidget *focus = modal->focusWidget();
            if (focus != entry)
                m_problems << QStringLiteral("prompt \"%1\" opened without focus in its entry").arg(label->text());
            if (step.answer)
                type(entry, *step.answer);
            QTest::keyClick(focus ? focus : modal, step.answer ? Qt::Key_Return : Qt::Key_Escape);
            return;
        }
        if (!step.answer) {
            buttons->button(QDialogButtonBox::Cancel)->click();
            return;
        }
        if (step.answer->size() <= typingLimit && typable(*step.answer))
            type(entry, *step.answer);
        else
            paste(entry, *step.answer);
        buttons->button(QDialogButtonBox::Ok)->click();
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
    static void type(QLineEdit *entry, const QString &text)
    {
        for (char32_t c : text.toUcs4()) {
            if (c < 0x80)
                QTest::keyClick(entry, char(c));
            else
                QTest::sendKeyEvent(QTest::Click, entry, Qt::Key_unknown, QString::fromUcs4(&c, 1), Qt::NoModifier);
        }
    }

    // What a user does with text a keyboard cannot type: paste it.
    static void paste(QLineEdit *entry, const QString &text)
    {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(entry, Qt::Key_V, Qt::ControlModifier);
    }

    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    QStringList m_asked;
    QStringList m_titles;
    QStringList m_problems;
    bool m_keyboardOnly = false;
};
