// SPDX-License-Identifier: MIT
#pragma once

#include <QCheckBox>

// A check box that toggles on a click anywhere in its rectangle, not only on
// its indicator and caption, and at once by its access key.
class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;

protected:
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
    bool event(QEvent *event) override;
};
