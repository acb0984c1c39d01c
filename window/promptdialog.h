// SPDX-License-Identifier: MIT
#pragma once

#include "prompter.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QIcon>
#include <QPointer>

class AnswerEntry;
class InputOrder;
class QLabel;
class QVBoxLayout;

// The one-line prompt: a message, an entry that starts empty, OK and Cancel.
// It is modal to the user, and to a reader, but Qt blocks no window for it:
// the input that reaches the window under it is handed over by InputOrder.
//
// Its native window is made once and lives as long as the prompt: OK,
// Cancel, Enter, Escape and the window manager's close hide it, and the next
// question shows it again. QDialog::done() would close its QWindow instead,
// and a closed QWindow destroys its native window, while the X server may
// still send keys typed at it.
class PromptDialog : public QDialog {
    Q_OBJECT
public:
    explicit PromptDialog(QWidget *parent);

    // A new question, with an empty entry; only while the prompt is hidden.
    void setMessage(const QString &message);
    QString answer() const;
    void setVisible(bool visible) override;
    void done(int result) override;

signals:
    // Hidden, however that came about.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void keepIcons(QDialogButtonBox::StandardButton which, QIcon &kept);

    QVBoxLayout *m_layout;
    QLabel *m_message = nullptr;
    AnswerEntry *m_entry = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
    QIcon m_okIcon;
    QIcon m_cancelIcon;
};

// Asks through one PromptDialog owned by the given window, shown again for
// every question.
class WindowPrompter : public Prompter {
public:
    explicit WindowPrompter(QWidget *owner, InputOrder *order = nullptr) : m_owner(owner), m_order(order) {}
    std::string ask(const std::string &message) override;

private:
    QWidget *m_owner;
    InputOrder *m_order;
    QPointer<PromptDialog> m_dialog;
};
