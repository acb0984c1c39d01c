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
#include <QTimer>

#include <optional>
#include <utility>
#include <vector>

// Answers the window's real modal prompts as a user would: it waits for each
// prompt to open, reads its message, types the answer and presses OK, or
// presses Cancel when the answer is nullopt.
class PromptScript : public QObject {
public:
    struct Step {
        QString question;
        std::optional<QString> answer;
    };

    explicit PromptScript(std::vector<Step> steps = {}) : m_steps(std::move(steps))
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, &PromptScript::poll);
        m_timer.start();
    }

    // Only one script may answer at a time: stop it once its button press is over.
    void stop() { m_timer.stop(); }

    void add(const QString &question, std::optional<QString> answer) { m_steps.push_back({question, std::move(answer)}); }

    // How long answers are typed key by key; longer ones are pasted.
    void setTypingLimit(int characters) { m_typingLimit = characters; }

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

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == m_current)
            return;
        m_current = modal;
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
        if (!step.answer) {
            buttons->button(QDialogButtonBox::Cancel)->click();
            return;
        }
        if (step.answer->size() <= m_typingLimit && typable(*step.answer))
            type(entry, *step.answer);
        else
            paste(entry, *step.answer);
        buttons->button(QDialogButtonBox::Ok)->click();
    }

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
    QPointer<QWidget> m_current; // a new prompt may reuse the old one's address
    QTimer m_timer;
    int m_typingLimit = 200;
};
