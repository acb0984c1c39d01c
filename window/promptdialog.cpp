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

#include <limits>

PromptDialog::PromptDialog(const QString &message, QWidget *parent)
    : QDialog(parent), m_message(new QLabel(message, this)), m_entry(new AnswerEntry(this))
{
    setWindowTitle(applicationTitle());
    setObjectName(QStringLiteral("prompt"));
    // A reader announces the dialog with its message, before focus reaches the entry.
    setAccessibleDescription(message);

    m_message->setWordWrap(true);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setBuddy(m_entry);
    // A line edit cuts text at 32767 characters by default; a long paste must arrive whole.
    m_entry->setMaxLength(std::numeric_limits<int>::max());
    m_entry->setAccessibleName(message);
    m_entry->setMinimumWidth(320);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_message);
    layout->addWidget(m_entry);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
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
