// SPDX-License-Identifier: MIT
#include "accessibility.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QDialog>

namespace {

// Qt 6.4 reports no dialog as modal, even one that blocks its window.
class DialogAccessible : public QAccessibleWidget {
public:
    explicit DialogAccessible(QDialog *dialog) : QAccessibleWidget(dialog, QAccessible::Dialog) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.modal = widget()->isModal();
        return s;
    }
};

// A scroll area's viewport passes the focus on to the area, and Qt 6.4
// reports both as focused; only the area, the control a user knows, says so.
class ViewportAccessible : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.focused = false;
        return s;
    }
};

// Takes no room, no focus and no part in the layout: it is only heard.
class Announcer : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

bool isViewport(QWidget *widget)
{
    auto *area = qobject_cast<QAbstractScrollArea *>(widget->parentWidget());
    return area && area->viewport() == widget;
}

// Qt asks the factory installed last first, for each class of the object from
// the most derived one on; what this answers, it answers for all of them.
QAccessibleInterface *factory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    // Qt 6.4 has no announcement event (6.8 has), and Orca 43 drops the name
    // changes Qt sends. What Orca does speak is a notification as it appears.
    if (auto *announcer = qobject_cast<Announcer *>(widget))
        return new QAccessibleWidget(announcer, QAccessible::Notification);
    if (auto *dialog = qobject_cast<QDialog *>(widget))
        return new DialogAccessible(dialog);
    if (isViewport(widget))
        return new ViewportAccessible(widget);
    return nullptr;
}

} // namespace

// After QApplication has installed Qt's own factory, so this one is asked first.
void installAccessibility()
{
    static const bool installed = (QAccessible::installFactory(factory), true);
    Q_UNUSED(installed);
}

// Qt's cache connects each interface it makes to its object's destruction
// and leaves the connection when the interface is deleted: it goes here, so
// that a window renewed for every question keeps one.
void renewAccessible(QWidget *window)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface *old = QAccessible::queryAccessibleInterface(window);
    if (!old)
        return;
    QObject::disconnect(window, &QObject::destroyed, nullptr, nullptr);
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
}

void announce(QWidget *window, const QString &text)
{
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

#include "accessibility.moc"
