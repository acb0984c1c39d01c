// SPDX-License-Identifier: MIT
#include "exitpicture.h"

#include <QMouseEvent>
#include <QPainter>

ExitPicture::ExitPicture(QWidget *parent) : QWidget(parent)
{
    setCursor(Qt::CrossCursor);
    // Qt no longer clears the background, so paintEvent must cover the whole widget; its black
    // fill does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ExitPicture::paintEvent(QPaintEvent *)
{
    // Load the drawing that suits the screen, so it stays sharp when scaled.
    const qreal ratio = devicePixelRatioF();
    // The choice is between two drawings, marked 1.0 or 2.0: a ratio of 1.5 loads the 2x one. A
    // change of screen reloads only when that choice changes.
    if (m_image.isNull() || !qFuzzyCompare(m_image.devicePixelRatio(), ratio > 1.0 ? 2.0 : 1.0)) {
        m_image = QPixmap(ratio > 1.0 ? QStringLiteral(":/images/dragon@2x.png") : QStringLiteral(":/images/dragon.png"));
        m_image.setDevicePixelRatio(ratio > 1.0 ? 2.0 : 1.0);
    }
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QPoint(0, 0), m_image);
}

void ExitPicture::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void ExitPicture::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Cleared before clicked() goes out, so each press gives at most one click.
    m_pressed = false;
    event->accept();
    if (click)
        emit clicked();
}
