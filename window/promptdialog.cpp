// SPDX-License-Identifier: MIT
#include "promptdialog.h"
#include "answerentry.h"
#include "desktop.h"
#include "title.h"
#include "utf8.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>


PromptDialog::PromptDialog(const QString &message, QWidget *parent)
    : QDialog(parent), m_message(new QLabel(message, this)), m_entry(new AnswerEntry(this))
{
    setWindowTitle(applicationTitle());
    setObjectName(QStringLiteral("prompt"));
    // A reader announces the dialog with its message, before focus reaches the entry.
    setAccessibleDescription(message);

    m_message->setWordWrap(true);
    m_message->setTextFormat(Qt::PlainText);
    // The label names the entry for a reader, as its buddy.
    m_message->setBuddy(m_entry);
    m_entry->setMinimumWidth(320);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_message);
    layout->addWidget(m_entry);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The entry is made the focus widget only once the dialog is shown: a
// dialog sends its focus widget a focus event of its own as it shows, and
// the entry's caret report that follows would reach a reader before the
// prompt has the focus. The window system's activation gives it the real focus.
void PromptDialog::setVisible(bool visible)
{
    QDialog::setVisible(visible);
    if (visible && !focusWidget())
        m_entry->setFocus();
}

QString PromptDialog::answer() const
{
    return m_entry->text();
}

// Blocks in exec() on purpose: the composer asks synchronously and goes on
// with the answer, so the prompt must be answered before ask() returns.
std::string WindowPrompter::ask(const std::string &message)
{
    std::string answer;
    Desktop::settleComposition(); // a dead key typed before must not accent the answer's first letter
    {
        PromptDialog dialog(QString::fromStdString(message), m_owner);
        Desktop::promptOpening();
        if (dialog.exec() == QDialog::Accepted)
            answer = toUtf8(dialog.answer());
    }
    Desktop::promptClosed(m_owner);
    return answer;
}
