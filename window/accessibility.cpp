// SPDX-License-Identifier: MIT
#include "accessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QVariant>
#include <QWidget>

namespace {

// Marks left on widgets for the factory below.
constexpr char groupMark[] = "tabwright_accessibleGroup";
constexpr char membersMark[] = "tabwright_accessibleMembers";
// Set on the parent widget of each grouped member, so that the parent leaves those members out of
// its own children.
constexpr char lendsMark[] = "tabwright_lendsChildren";
constexpr char keyMark[] = "tabwright_accessibleKey";
constexpr char noFocusMark[] = "tabwright_reportsNoFocus";
constexpr char modalMark[] = "tabwright_reportsModality";

using Members = QList<QPointer<QAbstractButton>>;

// Tells the factory's interfaces apart from Qt's.
class Ours {
public:
    // An interface class the factory returns must derive from this, or renew() would take it for
    // Qt's and delete it.
    virtual ~Ours() = default;
};

// Null for a null or unmarked object, and again once the group is destroyed, since the QPointer
// clears itself: the member then goes back to its widget parent.
QWidget *groupOf(const QObject *member)
{
    return member ? member->property(groupMark).value<QPointer<QWidget>>().data() : nullptr;
}

// "Not &Null" reads "Not Null"; "&&" stands for one ampersand.
QString withoutMnemonic(const QString &caption)
{
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // The character after an ampersand is copied unseen, so "A&&B" gives "A&B"; an ampersand
        // at the very end has nothing to mark and is kept.
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        out += caption[i];
    }
    return out;
}

// A push button or check box as Qt presents one, with an optional key that
// presses it and an optional group it is presented in.
class ButtonAccessible : public QAccessibleWidget, public Ours {
public:
    // Both marks are read once, here, so they have to be on the button before its interface is
    // made.
    explicit ButtonAccessible(QAbstractButton *button)
        : QAccessibleWidget(button), m_group(groupOf(button)), m_key(button->property(keyMark).value<QKeySequence>())
    {
    }

    QAbstractButton *button() const { return static_cast<QAbstractButton *>(widget()); }

    QAccessible::Role role() const override
    {
        return button()->isCheckable() ? QAccessible::CheckBox : QAccessible::Button;
    }

    QString text(QAccessible::Text t) const override
    {
        QString s;
        if (t == QAccessible::Name) {
            s = widget()->accessibleName();
            if (s.isEmpty())
                s = withoutMnemonic(button()->text());
        } else if (t == QAccessible::Accelerator) {
            s = key().toString(QKeySequence::NativeText);
        }
        return s.isEmpty() ? QAccessibleWidget::text(t) : s;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        QAbstractButton *b = button();
        s.checkable = b->isCheckable();
        s.checked = b->isChecked();
        // A partly checked box counts as checked too, so only this flag tells the two apart.
        if (auto *box = qobject_cast<QCheckBox *>(b))
            s.checkStateMixed = box->checkState() == Qt::PartiallyChecked;
        s.pressed = b->isDown();
        if (auto *push = qobject_cast<QPushButton *>(b))
            s.defaultButton = push->isDefault();
        return s;
    }

    QAccessibleInterface *parent() const override
    {
        // Must agree with GroupAccessible::child() and LenderAccessible::kept(), so that walking
        // up the tree undoes walking down it.
        if (m_group)
            return QAccessible::queryAccessibleInterface(m_group.data());
        return QAccessibleWidget::parent();
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled())
            names << mainAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        if (!widget()->isEnabled())
            return;
        // animateClick() releases the button a moment later, so clicked() comes after this has
        // returned and a slot that opens a prompt does not hold up the caller.
        if (action == pressAction())
            button()->animateClick();
        else if (action == toggleAction())
            button()->toggle();
        else
            QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString &action) const override
    {
        const QString k = key().toString(QKeySequence::NativeText);
        if (action == mainAction() && !k.isEmpty())
            return {k};
        return {};
    }

private:
    QString mainAction() const { return button()->isCheckable() ? toggleAction() : pressAction(); }
    // The marked key wins; otherwise it is the caption's own, so "Not &Null" gives Alt+N.
    QKeySequence key() const { return m_key.isEmpty() ? button()->shortcut() : m_key; }

    QPointer<QWidget> m_group;
    QKeySequence m_key;
};

// A frame presented as holding the members lent to it.
class GroupAccessible : public QAccessibleWidget, public Ours {
public:
    explicit GroupAccessible(QWidget *group)
        : QAccessibleWidget(group, QAccessible::Grouping), m_members(group->property(membersMark).value<Members>())
    {
    }

    int childCount() const override { return int(members().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QAbstractButton *> m = members();
        return index >= 0 && index < m.size() ? QAccessible::queryAccessibleInterface(m[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // The live list holds no nulls, so a child that is no button casts to null and gives -1.
        return child ? int(members().indexOf(qobject_cast<QAbstractButton *>(child->object()))) : -1;
    }

private:
    // Leaves out destroyed buttons, and the indexes close up: with the second of three gone, the
    // third has index 1. Count, child and index all come through here, so they agree.
    QList<QAbstractButton *> members() const
    {
        QList<QAbstractButton *> live;
        for (const QPointer<QAbstractButton> &m : m_members)
            if (m)
                live << m.data();
        return live;
    }

    Members m_members;
};

// A window whose lent children are presented in their group instead.
class LenderAccessible : public QAccessibleWidget, public Ours {
public:
    explicit LenderAccessible(QWidget *w) : QAccessibleWidget(w) {}

    int childCount() const override { return int(kept().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QAccessibleInterface *> k = kept();
        return index >= 0 && index < k.size() ? k[index] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return int(kept().indexOf(const_cast<QAccessibleInterface *>(child)));
    }

private:
    // Qt's children less those in a living group, renumbered: if the second of three is lent, the
    // third has index 1. Made afresh on each call, as children come and go and groups may be
    // destroyed.
    QList<QAccessibleInterface *> kept() const
    {
        QList<QAccessibleInterface *> out;
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
            QAccessibleInterface *c = QAccessibleWidget::child(i);
            if (c && !groupOf(c->object()))
                out << c;
        }
        return out;
    }
};

class ViewportAccessible : public QAccessibleWidget, public Ours {
public:
    using QAccessibleWidget::QAccessibleWidget;

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.focused = false;
        return s;
    }
};

class DialogAccessible : public QAccessibleWidget, public Ours {
public:
    explicit DialogAccessible(QWidget *dialog) : QAccessibleWidget(dialog, QAccessible::Dialog) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.modal = widget()->isModal();
        return s;
    }
};

// Goes by the marks alone, not the class name. Null passes the object on to the factories
// installed earlier, so unmarked widgets keep Qt's interface; one returned here belongs to Qt's
// cache.
QAccessibleInterface *factory(const QString &, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *w = static_cast<QWidget *>(object);
    if (auto *b = qobject_cast<QAbstractButton *>(w); b && (groupOf(b) || b->property(keyMark).isValid()))
        return new ButtonAccessible(b);
    // Before the lending mark: a group that is also its members' parent widget carries both, and
    // must list them, not hide them.
    if (w->property(membersMark).isValid())
        return new GroupAccessible(w);
    if (w->property(lendsMark).toBool())
        return new LenderAccessible(w);
    if (w->property(noFocusMark).toBool())
        return new ViewportAccessible(w);
    if (w->property(modalMark).toBool())
        return new DialogAccessible(w);
    return nullptr;
}

// Installed after QApplication has installed Qt's own, so asked first.
void installFactory()
{
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(factory);
        installed = true;
    }
}

// Drops an interface Qt made before the widget was marked, so the next
// query comes to the factory.
void renew(QObject *object)
{
    // The query itself makes an interface where there was none; with the mark already set that one
    // is ours and stays. Hence callers set the mark first.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    if (iface && !dynamic_cast<Ours *>(iface))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

} // namespace

// Each member needs a parent widget, which is marked as lending it. All marks are set before the
// first renewal, since renewing can make an interface and the group's copies its member list as it
// is made.
void presentInGroup(QWidget *group, const QList<QAbstractButton *> &members)
{
    installFactory();
    Members kept;
    for (QAbstractButton *m : members) {
        m->setProperty(groupMark, QVariant::fromValue(QPointer<QWidget>(group)));
        m->parentWidget()->setProperty(lendsMark, true);
        kept << m;
    }
    group->setProperty(membersMark, QVariant::fromValue(kept));
    renew(group);
    for (QAbstractButton *m : members) {
        renew(m);
        renew(m->parentWidget());
    }
}

// Only tells assistive technology of the key; pressing the button by it has to be arranged
// elsewhere. An empty key still marks the button, which then reports its caption's shortcut.
void setAccessibleKeyBinding(QAbstractButton *button, const QKeySequence &key)
{
    installFactory();
    button->setProperty(keyMark, QVariant::fromValue(key));
    renew(button);
}

void reportNoFocus(QWidget *viewport)
{
    installFactory();
    viewport->setProperty(noFocusMark, true);
    renew(viewport);
}

void reportModality(QWidget *dialog)
{
    installFactory();
    dialog->setProperty(modalMark, true);
    renew(dialog);
}
