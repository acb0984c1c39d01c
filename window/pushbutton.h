// SPDX-License-Identifier: MIT
#pragma once

#include <QPushButton>

// A push button whose caption wraps onto more lines when it is wider than
// the button, as "Composite Primary Key" must in its square button.
class PushButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

    // Where the caption is drawn, and with which flags; the layout check uses them too.
    QRect captionRect() const;
    int captionFlags() const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
