// SPDX-License-Identifier: MIT
// What a screen reader is told beyond names and roles: the prompt's message
// and modality, which group holds each box, and where focus is.
#include "formfixture.h"
#include "promptdialog.h"

#include <QAccessible>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <optional>

// Reads the form and its prompts through QAccessible, the interface assistive tools use, and
// compares that with the widgets underneath. Some tests act through the interface, pressing Cancel
// or toggling a box, and check that the widget follows; others walk the whole tree from the window
// down. The prompt tests use answering() with a look callback that inspects or closes the dialog
// while it is open. The form comes from the FormTest base as m_form, and controls are found by
// object name.
class ReaderViewTest : public FormTest {
    Q_OBJECT
private slots:
    void promptTellsItsMessageAndModality();
    void escapeCancelsAtOnce();
    void groupHoldsItsBoxes_data();
    void groupHoldsItsBoxes();
    void windowListsEachControlOnce();
    void onlyTheBoxReportsFocus();
    void focusComesBackAfterAPrompt_data();
    void focusComesBackAfterAPrompt();

private:
    // Searches the form's descendants, so it cannot return the form itself. The interface belongs
    // to Qt's accessibility cache and must not be deleted by the caller.
    QAccessibleInterface *iface(const char *name)
    {
        return QAccessible::queryAccessibleInterface(m_form->form()->findChild<QWidget *>(QLatin1String(name)));
    }
};

void ReaderViewTest::promptTellsItsMessageAndModality()
{
    WindowPrompter prompter(m_form->form());
    QString description;
    bool modal = false;
    auto look = [&](QDialog *dialog) {
        QAccessibleInterface *d = QAccessible::queryAccessibleInterface(dialog);
        description = d->text(QAccessible::Description);
        modal = d->state().modal;
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        QAccessibleInterface *cancel = QAccessible::queryAccessibleInterface(buttons->button(QDialogButtonBox::Cancel));
        // Pressing through the interface cancels, as Escape does (after Qt's animated click).
        cancel->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        (void)QTest::qWaitFor([dialog] { return !dialog->isVisible(); }, 2000);
    };
    // The look callback has already cancelled the prompt by the time a reply could be typed, so
    // this text must not come back; an empty answer proves that the press on Cancel counted.
    const Answers cancelled = {{"Enter check", QStringLiteral("not given"), look}};
    std::string answer = "not asked";
    QCOMPARE(answering(cancelled, [&] { answer = prompter.ask("Enter check"); }), questionsOf(cancelled));
    QCOMPARE(answer, std::string());
    QCOMPARE(description, QStringLiteral("Enter check"));
    QVERIFY(modal);
}

// Escape is not reported as Cancel's key (a shortcut on Cancel would delay
// it by an animated click); it closes the prompt within the key press itself.
void ReaderViewTest::escapeCancelsAtOnce()
{
    WindowPrompter prompter(m_form->form());
    bool closedAtOnce = false;
    auto look = [&](QDialog *dialog) {
        // keyClick() delivers the key before it returns, so the visibility check on the next line
        // runs without a wait. Adding one would hide the very delay this test guards against.
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Escape);
        closedAtOnce = !dialog->isVisible();
    };
    const Answers escaped = {{"Enter check", QStringLiteral("not given"), look}};
    std::string answer = "not asked";
    QCOMPARE(answering(escaped, [&] { answer = prompter.ask("Enter check"); }), questionsOf(escaped));
    QCOMPARE(answer, std::string());
    QVERIFY(closedAtOnce);
}

void ReaderViewTest::groupHoldsItsBoxes_data()
{
    // Not Null and Check are drawn over Frame3 but belong to the window, and
    // a reader finds them there.
    QTest::addColumn<QString>("group");
    QTest::newRow("optpk") << QStringLiteral("Frame1");
    QTest::newRow("optfk") << QStringLiteral("Frame1");
    QTest::newRow("optchar") << QStringLiteral("Frame2");
    QTest::newRow("optdate") << QStringLiteral("Frame2");
    QTest::newRow("optnull") << QStringLiteral("Form1");
    QTest::newRow("optcheck") << QStringLiteral("Form1");
}

void ReaderViewTest::groupHoldsItsBoxes()
{
    QFETCH(QString, group);
    // The row's tag doubles as the object name of the box, so renaming a row breaks the lookup.
    QAccessibleInterface *box = iface(QTest::currentDataTag());
    // The form needs its own query because iface() looks only below it.
    QAccessibleInterface *holder = group == QLatin1String("Form1") ? QAccessible::queryAccessibleInterface(m_form->form())
                                                                   : iface(group.toLatin1().constData());
    QCOMPARE(box->parent(), holder);
    // The link is checked from both ends: the box names its parent, and that parent must list the
    // box at the index it reports.
    const int index = holder->indexOfChild(box);
    QVERIFY(index >= 0);
    QCOMPARE(holder->child(index), box);
    QCOMPARE(box->role(), QAccessible::CheckBox);

    // Toggling through the interface still ticks the box, and the state follows.
    auto *widget = static_cast<QCheckBox *>(box->object());
    // A single toggle has to leave the box ticked, so this relies on the box starting unticked.
    box->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(widget->isChecked());
    QVERIFY(box->state().checked);
    QCOMPARE(widget->parentWidget()->objectName(), group);
}

void ReaderViewTest::windowListsEachControlOnce()
{
    QAccessibleInterface *top = QAccessible::queryAccessibleInterface(m_form->form());
    QList<QObject *> seen;
    // Held in a std::function so that the lambda can call itself. Every child must name the node
    // it was reached from as its parent, and an object met a second time fails, which catches a
    // control listed both under a group and under the window.
    std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *i) {
        for (int c = 0; c < i->childCount(); ++c) {
            QAccessibleInterface *child = i->child(c);
            QVERIFY(child);
            QCOMPARE(child->parent(), i);
            QCOMPARE(i->indexOfChild(child), c);
            QVERIFY2(!seen.contains(child->object()), qPrintable(child->text(QAccessible::Name)));
            seen << child->object();
            // A named group without children would be announced and then turn out empty; groups
            // without a name are let through.
            if (child->role() == QAccessible::Grouping && !child->text(QAccessible::Name).isEmpty())
                QVERIFY2(child->childCount() > 0, qPrintable(child->text(QAccessible::Name)));
            walk(child);
        }
    };
    walk(top);
    // Guards against a walk that passes because it found too little: these controls must have
    // turned up somewhere in the tree.
    for (const char *name : {"optnull", "optcheck", "Text1", "cmdcomp", "Frame3"})
        QVERIFY2(seen.contains(m_form->form()->findChild<QWidget *>(QLatin1String(name))), name);
}

void ReaderViewTest::onlyTheBoxReportsFocus()
{
    m_form->form()->findChild<TranscriptBox *>()->setFocus();
    // Focus may arrive only after events are processed, so this retries instead of checking once.
    QTRY_VERIFY(iface("Text1")->state().focused);
    int focused = 0;
    std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *i) {
        // The flag adds 0 or 1 per node, the window included. A total of 2 would mean that a
        // container claims focus along with the text box.
        focused += i->state().focused;
        for (int c = 0; c < i->childCount(); ++c)
            walk(i->child(c));
    };
    walk(QAccessible::queryAccessibleInterface(m_form->form()));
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
    auto *before = m_form->form()->findChild<QWidget *>(focusBefore);
    before->setFocus();
    // The prompt may open only once focus has really settled here, or the final comparison would
    // say nothing about its return.
    QTRY_COMPARE(QApplication::focusWidget(), before);
    WindowPrompter prompter(m_form->form());
    // With accept true the reply is ENAME and the prompt is confirmed; with false it is
    // std::nullopt, which cancels.
    const Answers answers = {{"Enter field name", accept ? std::optional<QString>(QStringLiteral("ENAME")) : std::nullopt}};
    QCOMPARE(answering(answers, [&] { prompter.ask("Enter field name"); }), questionsOf(answers));
    // The window becomes active again through events after the dialog closes, and
    // QApplication::focusWidget() is meaningful only then, so the wait comes before the
    // comparison.
    QTRY_VERIFY(m_form->form()->isActiveWindow());
    QCOMPARE(QApplication::focusWidget(), before);
}

QTEST_MAIN(ReaderViewTest)
#include "tst_readerview.moc"
