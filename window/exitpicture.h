// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractButton>
#include <QPixmap>

// A borderless picture that is a button: drawn at its natural size from the
// top left and clipped to the control, it clicks as a button does (press and
// release inside it), and assistive technology sees Qt's own button in it.
class ExitPicture : public QAbstractButton {
    Q_OBJECT
public:
    explicit ExitPicture(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_image;
};
