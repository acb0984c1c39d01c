// SPDX-License-Identifier: MIT
#pragma once

#include <QPixmap>
#include <QWidget>

// A borderless picture, drawn at its natural size from the top left and
// clipped to the control. It reports a click like a button does: press and
// release inside it.
class ExitPicture : public QWidget {
    Q_OBJECT
public:
    explicit ExitPicture(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPixmap m_image;
    bool m_pressed = false;
};
