// SPDX-License-Identifier: MIT
#pragma once

#include "prompter.h"

#include <QDialog>

class QLabel;
class QLineEdit;

// The modal one-line prompt: a message, an entry that starts empty, OK and Cancel.
class PromptDialog : public QDialog {
    Q_OBJECT
public:
    PromptDialog(const QString &message, QWidget *parent);

    QString answer() const;
    void setVisible(bool visible) override;

private:
    QLabel *m_message;
    QLineEdit *m_entry;
};

// Asks through a PromptDialog owned by the given window.
class WindowPrompter : public Prompter {
public:
    explicit WindowPrompter(QWidget *owner) : m_owner(owner) {}
    std::string ask(const std::string &message) override;

private:
    QWidget *m_owner;
};
