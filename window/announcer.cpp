// SPDX-License-Identifier: MIT
#include "announcer.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace {

// Takes no room, no focus and no part in the layout: it is only heard.
class Announcer : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

// Qt 6.4 has no announcement event (6.8 has), and Orca 43 drops the name
// changes Qt sends. What Orca does speak is a notification as it appears.
QAccessibleInterface *announcerFactory(const QString &, QObject *object)
{
    if (auto *announcer = qobject_cast<Announcer *>(object))
        return new QAccessibleWidget(announcer, QAccessible::Notification);
    return nullptr;
}

} // namespace

void announce(QWidget *window, const QString &text)
{
    static const bool installed = (QAccessible::installFactory(announcerFactory), true);
    Q_UNUSED(installed);
    auto *announcer = window->findChild<Announcer *>(QString(), Qt::FindDirectChildrenOnly);
    if (!announcer) {
        announcer = new Announcer(window);
        announcer->setFixedSize(0, 0);
    }
    // Orca speaks a notification as it comes into view, not as its name changes.
    announcer->hide();
    announcer->setAccessibleName(text);
    announcer->show();
}

#include "announcer.moc"
