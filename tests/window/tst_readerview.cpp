// SPDX-License-Identifier: MIT
// What a screen reader is told beyond names and roles: the prompt's message
// and modality, Cancel's key, the Constraints group, and where focus is.
#include "formfixture.h"
#include "promptdialog.h"

#include <QAccessible>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

class ReaderViewTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { quietOffscreenSizeHints(); }
    void init();
    void cleanup() { m_fixture.reset(); }
    void promptTellsItsMessageAndModality();
    void groupHoldsItsBoxes_data();
    void groupHoldsItsBoxes();
    void windowListsEachControlOnce();
    void onlyTheBoxReportsFocus();
    void focusComesBackAfterAPrompt_data();
    void focusComesBackAfterAPrompt();

private:
    QAccessibleInterface *iface(const char *name)
    {
        return QAccessible::queryAccessibleInterface(m_fixture->form()->findChild<QWidget *>(QLatin1String(name)));
    }
    std::optional<FormFixture> m_fixture;
};

void ReaderViewTest::init()
{
    m_fixture.emplace();
    QVERIFY(m_fixture->shown());
}

void ReaderViewTest::promptTellsItsMessageAndModality()
{
    WindowPrompter prompter(m_fixture->form());
    QString description;
    bool modal = false;
    QStringList cancelKeys, okKeys;
    QTimer::singleShot(0, [&] {
        auto *dialog = static_cast<QDialog *>(QApplication::activeModalWidget());
        QAccessibleInterface *d = QAccessible::queryAccessibleInterface(dialog);
        description = d->text(QAccessible::Description);
        modal = d->state().modal;
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        QAccessibleInterface *cancel = QAccessible::queryAccessibleInterface(buttons->button(QDialogButtonBox::Cancel));
        cancelKeys = cancel->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction());
        QAccessibleInterface *ok = QAccessible::queryAccessibleInterface(buttons->button(QDialogButtonBox::Ok));
        okKeys = ok->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction());
        // Pressing through the interface cancels, as Escape does.
        cancel->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    });
    QCOMPARE(prompter.ask("Enter check"), std::string());
    QCOMPARE(description, QStringLiteral("Enter check"));
    QVERIFY(modal);
    QCOMPARE(cancelKeys, QStringList{QKeySequence(Qt::Key_Escape).toString(QKeySequence::NativeText)});
    QVERIFY(!okKeys.contains(QKeySequence(Qt::Key_Escape).toString(QKeySequence::NativeText)));
}

void ReaderViewTest::groupHoldsItsBoxes_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<int>("index");
    QTest::newRow("optpk") << QStringLiteral("Frame1") << 0;
    QTest::newRow("optfk") << QStringLiteral("Frame1") << 1;
    QTest::newRow("optchar") << QStringLiteral("Frame2") << 0;
    QTest::newRow("optdate") << QStringLiteral("Frame2") << 3;
    QTest::newRow("optnull") << QStringLiteral("Frame3") << 0;
    QTest::newRow("optcheck") << QStringLiteral("Frame3") << 1;
}

void ReaderViewTest::groupHoldsItsBoxes()
{
    QFETCH(QString, group);
    QFETCH(int, index);
    QAccessibleInterface *box = iface(QTest::currentDataTag());
    QAccessibleInterface *frame = iface(group.toLatin1().constData());
    QCOMPARE(box->parent(), frame);
    QCOMPARE(frame->child(index), box);
    QCOMPARE(frame->indexOfChild(box), index);
    QCOMPARE(box->role(), QAccessible::CheckBox);

    // Toggling through the interface still ticks the box, and the state follows.
    auto *widget = static_cast<QCheckBox *>(box->object());
    box->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(widget->isChecked());
    QVERIFY(box->state().checked);
    // On screen the boxes stay where they were made.
    QCOMPARE(widget->parentWidget()->objectName(), group == QLatin1String("Frame3") ? QStringLiteral("Form1") : group);
}

void ReaderViewTest::windowListsEachControlOnce()
{
    QAccessibleInterface *top = QAccessible::queryAccessibleInterface(m_fixture->form());
    QList<QObject *> seen;
    std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *i) {
        for (int c = 0; c < i->childCount(); ++c) {
            QAccessibleInterface *child = i->child(c);
            QVERIFY(child);
            QCOMPARE(child->parent(), i);
            QCOMPARE(i->indexOfChild(child), c);
            QVERIFY2(!seen.contains(child->object()), qPrintable(child->text(QAccessible::Name)));
            seen << child->object();
            if (child->role() == QAccessible::Grouping && !child->text(QAccessible::Name).isEmpty())
                QVERIFY2(child->childCount() > 0, qPrintable(child->text(QAccessible::Name)));
            walk(child);
        }
    };
    walk(top);
    for (const char *name : {"optnull", "optcheck", "Text1", "cmdcomp", "Frame3"})
        QVERIFY2(seen.contains(m_fixture->form()->findChild<QWidget *>(QLatin1String(name))), name);
}

void ReaderViewTest::onlyTheBoxReportsFocus()
{
    m_fixture->form()->findChild<TranscriptBox *>()->setFocus();
    QTRY_VERIFY(iface("Text1")->state().focused);
    int focused = 0;
    std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *i) {
        focused += i->state().focused;
        for (int c = 0; c < i->childCount(); ++c)
            walk(i->child(c));
    };
    walk(QAccessible::queryAccessibleInterface(m_fixture->form()));
    QCOMPARE(focused, 1);
}

void ReaderViewTest::focusComesBackAfterAPrompt_data()
{
    QTest::addColumn<QString>("focusBefore");
    QTest::addColumn<bool>("accept");
    QTest::newRow("box, OK") << QStringLiteral("Text1") << true;
    QTest::newRow("box, Cancel") << QStringLiteral("Text1") << false;
    QTest::newRow("button, OK") << QStringLiteral("cmdaddfield") << true;
}

void ReaderViewTest::focusComesBackAfterAPrompt()
{
    QFETCH(QString, focusBefore);
    QFETCH(bool, accept);
    auto *before = m_fixture->form()->findChild<QWidget *>(focusBefore);
    before->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), before);
    WindowPrompter prompter(m_fixture->form());
    QTimer::singleShot(0, [&] {
        auto *dialog = static_cast<QDialog *>(QApplication::activeModalWidget());
        accept ? dialog->accept() : dialog->reject();
    });
    prompter.ask("Enter field name");
    QTRY_VERIFY(m_fixture->form()->isActiveWindow());
    QCOMPARE(QApplication::focusWidget(), before);
}

QTEST_MAIN(ReaderViewTest)
#include "tst_readerview.moc"
