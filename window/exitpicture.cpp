// SPDX-License-Identifier: MIT
#include "exitpicture.h"

#include <QPainter>

ExitPicture::ExitPicture(QWidget *parent) : QAbstractButton(parent)
{
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::NoFocus);
    // Qt then clears nothing behind the picture, so paintEvent() has to cover the whole rectangle;
    // its black fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ExitPicture::paintEvent(QPaintEvent *)
{
    // Load the drawing that suits the screen, so it stays sharp when scaled.
    const qreal ratio = devicePixelRatioF();
    // Loads on the first paint and when the scale crosses 1: at 1.5 the double-size drawing is
    // used and scaled down.
    if (m_image.isNull() || !qFuzzyCompare(m_image.devicePixelRatio(), ratio > 1.0 ? 2.0 : 1.0)) {
        m_image = QPixmap(ratio > 1.0 ? QStringLiteral(":/images/dragon@2x.png") : QStringLiteral(":/images/dragon.png"));
        m_image.setDevicePixelRatio(ratio > 1.0 ? 2.0 : 1.0);
    }
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QPoint(0, 0), m_image);
}
