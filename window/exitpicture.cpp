// SPDX-License-Identifier: MIT
#include "exitpicture.h"

#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>

namespace {

// To assistive technology the picture is what it does: a button that ends the program.
class AccessibleExitPicture : public QAccessibleWidget {
public:
    explicit AccessibleExitPicture(ExitPicture *picture) : QAccessibleWidget(picture, QAccessible::Button) {}

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &action) override
    {
        if (action == pressAction())
            emit static_cast<ExitPicture *>(widget())->clicked();
    }
};

QAccessibleInterface *accessibleExitPicture(const QString &className, QObject *object)
{
    if (className == QLatin1String("ExitPicture") && object && object->isWidgetType())
        return new AccessibleExitPicture(static_cast<ExitPicture *>(object));
    return nullptr;
}

} // namespace

ExitPicture::ExitPicture(QWidget *parent) : QWidget(parent)
{
    static const bool registered = (QAccessible::installFactory(accessibleExitPicture), true);
    Q_UNUSED(registered);
    setCursor(Qt::CrossCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ExitPicture::paintEvent(QPaintEvent *)
{
    // Load the drawing that suits the screen, so it stays sharp when scaled.
    const qreal ratio = devicePixelRatioF();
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
    m_pressed = false;
    event->accept();
    if (click)
        emit clicked();
}
