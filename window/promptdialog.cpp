// SPDX-License-Identifier: MIT
#include "promptdialog.h"
#include "accessibility.h"
#include "answerentry.h"
#include "desktop.h"
#include "inputorder.h"
#include "title.h"
#include "utf8.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

PromptDialog::PromptDialog(QWidget *parent) : QDialog(parent), m_layout(new QVBoxLayout(this))
{
    setWindowTitle(applicationTitle());
    setObjectName(QStringLiteral("prompt"));
    m_layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Fresh controls each time, in their tab order: made while hidden, they
// tell a reader nothing until the prompt is shown and focused. The dialog
// is a new one to a reader too: one that still takes the last question's
// dialog for its active window would let this one's activation pass unheard.
void PromptDialog::setMessage(const QString &message)
{
    delete m_message;
    delete m_entry;
    delete m_buttons;
    renewAccessible(this);
    m_message = new QLabel(message, this);
    m_entry = new AnswerEntry(this);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    keepIcons(QDialogButtonBox::Ok, m_okIcon);
    keepIcons(QDialogButtonBox::Cancel, m_cancelIcon);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A reader announces the dialog with its message, before focus reaches the entry.
    setAccessibleDescription(message);
    m_message->setWordWrap(true);
    m_message->setTextFormat(Qt::PlainText);
    // The label names the entry for a reader, as its buddy.
    m_message->setBuddy(m_entry);
    m_entry->setMinimumWidth(320);
    m_layout->addWidget(m_message);
    m_layout->addWidget(m_entry);
    m_layout->addWidget(m_buttons);
}

// The style makes new icons for every button box; the first box's are kept
// and given to every later one. Qt caches an icon's pixmaps by the icon, so
// new icons for each question left new pixmaps behind each time it was
// painted, about 4 kB a question, until the cache was full.
void PromptDialog::keepIcons(QDialogButtonBox::StandardButton which, QIcon &kept)
{
    QPushButton *button = m_buttons->button(which);
    if (kept.isNull())
        kept = button->icon();
    else
        button->setIcon(kept);
}

QString PromptDialog::answer() const
{
    return m_entry ? m_entry->text() : QString();
}

// Qt blocks the windows a modal window covers as it shows it, and drops
// every key that reaches them; the modality set only once it is shown
// blocks nothing (QWidget::windowModality: a change takes effect at the
// next show), and still makes it modal for isModal() and for readers.
//
// The entry is made the focus widget only once the dialog is shown: a
// dialog sends its focus widget a focus event of its own as it shows, and
// the entry's caret report that follows would reach a reader before the
// prompt has the focus. The window system's activation gives it the real focus.
void PromptDialog::setVisible(bool visible)
{
    const bool wasVisible = isVisible();
    if (visible) {
        setWindowModality(Qt::NonModal);
        Desktop::promptShowing(this);
    } else if (wasVisible) {
        Desktop::promptHiding(this);
    }
    QDialog::setVisible(visible);
    if (visible) {
        setWindowModality(Qt::ApplicationModal);
        if (!focusWidget() && m_entry)
            m_entry->setFocus();
        Desktop::promptShown(this);
    } else if (wasVisible) {
        // Its controls, the focus widget among them, are made afresh for the next question.
        emit closed();
    }
}

// What QDialog::done() does, but hidden rather than closed: the result
// set, then the signals, as a dialog's users expect them.
void PromptDialog::done(int result)
{
    setResult(result);
    hide();
    if (result == Accepted)
        emit accepted();
    else if (result == Rejected)
        emit rejected();
    emit finished(result);
}

// The window manager's close, or close() called on the prompt: Cancel. The
// close itself is refused, since an accepted close event destroys the
// native window (QWindow's own handling of it).
void PromptDialog::closeEvent(QCloseEvent *event)
{
    if (isVisible())
        reject();
    event->ignore();
}

// Waits in a loop of its own on purpose: the composer asks synchronously and
// goes on with the answer, so the prompt must be answered before ask() returns.
std::string WindowPrompter::ask(const std::string &message)
{
    if (!m_dialog) {
        m_dialog = new PromptDialog(m_owner);
        if (m_order)
            QObject::connect(m_dialog, &PromptDialog::closed, m_order, &InputOrder::promptHidden);
    }
    QPointer<PromptDialog> dialog = m_dialog;
    dialog->setMessage(QString::fromStdString(message));
    dialog->setResult(QDialog::Rejected);
    std::string answer;
    {
        QEventLoop loop;
        QObject::connect(dialog, &PromptDialog::closed, &loop, &QEventLoop::quit);
        dialog->show();
        if (m_order)
            m_order->promptShown(dialog);
        if (dialog->isVisible())
            loop.exec(QEventLoop::DialogExec);
    }
    if (dialog) {
        // The program is quitting: an unanswered prompt adds nothing.
        if (dialog->isVisible())
            dialog->reject();
        if (dialog->result() == QDialog::Accepted)
            answer = toUtf8(dialog->answer());
    }
    // Once the operation that asks is over: queued, this runs after it
    // returns, unless its next prompt is up by then.
    QMetaObject::invokeMethod(
        m_owner,
        [owner = m_owner, dialog] {
            if (!dialog || !dialog->isVisible())
                Desktop::promptClosed(owner);
        },
        Qt::QueuedConnection);
    return answer;
}
