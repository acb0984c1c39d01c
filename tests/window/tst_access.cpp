// SPDX-License-Identifier: MIT
// What assistive technology sees, and the whole window driven by keyboard alone.
#include "exitpicture.h"
#include "formfixture.h"
#include "promptdialog.h"

#include <QAccessible>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <optional>

// Asks Qt's accessibility interfaces what a screen reader would learn of the window's controls and
// of a prompt, then composes a whole CREATE TABLE statement with key presses. The table-driven
// tests use the row's tag as the name of the control to look up, so a tag must match a real
// control. The keyboard test runs through key(), which makes the window active and sends to its
// focus widget, and focusByAccessKey(), which repeats key() until the focus lands where it is
// wanted. Prompts are modal, so the code that opens one is passed to answering(), which hands back
// the questions asked.
class AccessTest : public FormTest {
    Q_OBJECT
private slots:
    void controlIsNamed_data();
    void controlIsNamed();
    void transcriptIsDescribed();
    void promptIsALabelledDialog();
    void checkBoxesToggleThroughTheirAction();
    void checkBoxSaysWhatItAdds_data();
    void checkBoxSaysWhatItAdds();
    void exitPictureIsPressable();
    void keyboardAloneComposesAStatement();

private:
    QWidget *control(const char *name) { return m_form->control(name); }
    // Presses a key on whatever has the window's focus, as a user would. A
    // window manager gives the window back its activation when a prompt
    // closes; the offscreen platform leaves that to the program.
    [[nodiscard]] bool key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        // An inactive window is activated first, and false comes back if that does not happen
        // within the wait. True says that the key was sent, not that it had any effect.
        Form1 *form = m_form->form();
        if (!form->isActiveWindow()) {
            form->activateWindow();
            if (!QTest::qWaitForWindowActive(form))
                return false;
        }
        // The focus widget is looked up after activation and afresh on each call, so a Tab sent by
        // one call decides who gets the key of the next.
        QTest::keyClick(form->focusWidget(), k, m);
        return true;
    }
    // Alt+letter until the named control has the focus: shared access keys cycle.
    bool focusByAccessKey(Qt::Key letter, const char *name);
};

void AccessTest::controlIsNamed_data()
{
    // The role travels as an int, a type QTest can store, compare and print without further
    // declarations.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    const struct {
        const char *control, *name;
        QAccessible::Role role;
    } rows[] = {
        {"cmdmakenew", "Make New Table", QAccessible::Button},
        {"cmdadd", "Add to statement", QAccessible::Button},
        {"cmdaddfield", "Add field", QAccessible::Button},
        {"cmdcomp", "Composite Primary Key", QAccessible::Button},
        {"optchar", "Char", QAccessible::CheckBox},
        {"optvar", "Varchar2", QAccessible::CheckBox},
        {"optnumber", "Number", QAccessible::CheckBox},
        {"optdate", "Date", QAccessible::CheckBox},
        {"optnull", "Not Null", QAccessible::CheckBox},
        {"optpk", "Primary Key", QAccessible::CheckBox},
        {"optfk", "Foreign Key", QAccessible::CheckBox},
        {"optcheck", "Check", QAccessible::CheckBox},
        {"Text1", "Statement", QAccessible::EditableText},
        {"Label1", "Tabwright", QAccessible::StaticText},
        {"Label2", "Version 1.0", QAccessible::StaticText},
        {"Label3", "Coded by Merrowby", QAccessible::StaticText},
        {"Frame1", "Key", QAccessible::Grouping},
        {"Frame2", "Type", QAccessible::Grouping},
        {"Frame3", "", QAccessible::Grouping},
        {"Picture1", "Exit", QAccessible::Button},
    };
    // The control's name becomes the row's tag, which controlIsNamed() reads back to find the
    // widget. Frame3 expects an empty name, so a caption given to it would fail its row.
    for (const auto &r : rows)
        QTest::newRow(r.control) << QString::fromLatin1(r.name) << int(r.role);
}

void AccessTest::controlIsNamed()
{
    QFETCH(QString, name);
    QFETCH(int, role);
    QWidget *w = control(QTest::currentDataTag());
    // A tag that matches no control stops the row here, before a null widget is queried.
    QVERIFY(w);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    QVERIFY(iface && iface->isValid());
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(int(iface->role()), role);

    // Everything the window holds is reachable from the window's own interface.
    QAccessibleInterface *top = QAccessible::queryAccessibleInterface(m_form->form());
    // Climbs from the control through its parents until it meets the window's interface or runs
    // out of parents. Comparing pointers is enough, because Qt keeps one interface for each live
    // object.
    bool found = false;
    for (QAccessibleInterface *i = iface; i && !found; i = i->parent())
        found = i == top;
    QVERIFY(found);
}

void AccessTest::transcriptIsDescribed()
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(control("Text1"));
    // Just a phrase of the description is matched, so the words around it may change freely.
    QVERIFY(iface->text(QAccessible::Description).contains(QLatin1String("statement being built")));
    QVERIFY(iface->state().editable);
    QVERIFY(iface->state().multiLine);
}

void AccessTest::promptIsALabelledDialog()
{
    WindowPrompter prompter(m_form->form());
    QString role, entryName, labelledBy;
    // The dialog lives no longer than the ask() call, so what is seen of it is copied into the
    // strings outside and compared once the prompt has closed.
    auto look = [&](QDialog *dialog) {
        QAccessibleInterface *d = QAccessible::queryAccessibleInterface(dialog);
        // A wrong role is kept as its number, so the failed comparison shows which role was found.
        role = d->role() == QAccessible::Dialog ? QStringLiteral("dialog") : QString::number(d->role());
        QAccessibleInterface *entry = QAccessible::queryAccessibleInterface(dialog->findChild<QLineEdit *>());
        entryName = entry->text(QAccessible::Name);
        const auto labels = entry->relations(QAccessible::Label);
        // Without a label relation labelledBy stays empty and the comparison below fails, instead
        // of the code reading the first item of an empty list.
        if (!labels.isEmpty())
            labelledBy = labels.first().first->text(QAccessible::Name);
    };
    // The nullopt answer cancels the prompt; what ask() returns is of no interest here.
    const Answers cancelled = {{"Which table will it reference?", std::nullopt, look}};
    QCOMPARE(answering(cancelled, [&] { prompter.ask("Which table will it reference?"); }), questionsOf(cancelled));
    QCOMPARE(role, QStringLiteral("dialog"));
    QCOMPARE(entryName, QStringLiteral("Which table will it reference?"));
    QCOMPARE(labelledBy, QStringLiteral("Which table will it reference?"));
}

void AccessTest::checkBoxesToggleThroughTheirAction()
{
    auto *box = m_form->control<QCheckBox>("optcheck");
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(box);
    QVERIFY(iface->state().checkable);
    // The box has to start unticked, or one toggle would clear it and the checks below would fail.
    QVERIFY(!iface->state().checked);
    iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    // Both the widget and its interface are asked, so a toggle that changed one without the other
    // would be noticed. Unlike the button press in exitPictureIsPressable(), the toggle needs no
    // wait.
    QVERIFY(box->isChecked());
    QVERIFY(iface->state().checked);
}

void AccessTest::checkBoxSaysWhatItAdds_data()
{
    QTest::addColumn<QString>("sql");
    const std::pair<const char *, const char *> rows[] = {
        {"optchar", "CHAR"},         {"optvar", "VARCHAR2"},      {"optnumber", "NUMBER"},
        {"optdate", "DATE"},         {"optnull", "NOT NULL"},     {"optpk", "PRIMARY KEY"},
        {"optfk", "REFERENCES"},     {"optcheck", "CHECK"},
    };
    // As in controlIsNamed_data(), the tag is the control's name; the column holds the SQL words
    // its description must contain.
    for (const auto &[box, sql] : rows)
        QTest::newRow(box) << QString::fromLatin1(sql);
}

// Each box's description names what ticking it adds to the column.
void AccessTest::checkBoxSaysWhatItAdds()
{
    QFETCH(QString, sql);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(control(QTest::currentDataTag()));
    const QString description = iface->text(QAccessible::Description);
    QVERIFY2(description.startsWith(QLatin1String("Adds ")), qPrintable(description));
    QVERIFY2(description.contains(sql), qPrintable(description));
}

void AccessTest::exitPictureIsPressable()
{
    // This picture is made for the test and is not the Picture1 of the window, so pressing it does
    // not press the form's own Exit.
    ExitPicture picture;
    // The spy has to be connected before the action runs, or it could miss the click.
    QSignalSpy clicked(&picture, &ExitPicture::clicked);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&picture);
    QCOMPARE(iface->role(), QAccessible::Button);
    QVERIFY(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // Qt's button presses as a click animated for a moment, not at once.
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The wait runs the event loop that the animated click depends on, and ends as soon as the
    // signal arrives or after a second.
    QVERIFY(clicked.wait(1000));
    QCOMPARE(clicked.count(), 1);
}

bool AccessTest::focusByAccessKey(Qt::Key letter, const char *name)
{
    // The key goes out before the focus is looked at, so even a control that already has the focus
    // gets one press. Use this for letters that several controls share: a letter belonging to a
    // single button or box clicks it instead of just moving the focus. Three presses are the
    // limit, after which the result is false.
    for (int i = 0; i < 3; ++i) {
        if (!key(letter, Qt::AltModifier))
            return false;
        if (m_form->form()->focusWidget() == control(name))
            return true;
    }
    return false;
}

void AccessTest::keyboardAloneComposesAStatement()
{
    auto *text = m_form->text();
    auto checked = [this](const char *name) { return static_cast<QCheckBox *>(control(name))->isChecked(); };
    // An access key clicks its button a moment later, as a visible press.
    auto add = [&] {
        // The old contents are taken before the press, and the wait ends when they differ. An add
        // that leaves the box unchanged therefore returns false once the wait runs out.
        const QString before = text->contents();
        return key(Qt::Key_A, Qt::AltModifier) && QTest::qWaitFor([&] { return text->contents() != before; });
    };
    // The steps below start from a fresh window whose focus is in the statement box.
    QCOMPARE(m_form->form()->focusWidget(), control("Text1"));

    const Answers table = {{"Enter table name", QStringLiteral("ENROL")}};
    // answering() returns the questions, so the result of key() is carried out of the lambda in
    // this variable and checked separately.
    bool pressed = false;
    QCOMPARE(answering(table, [&] { pressed = key(Qt::Key_M, Qt::AltModifier); }, Hands::Keyboard),
             questionsOf(table));
    QVERIFY(pressed);
    QVERIFY(add());

    // Char has an access key of its own; Not Null shares N with Number, so
    // Alt+N moves between them and Space ticks; Check has none and is one Tab further.
    QVERIFY(key(Qt::Key_C, Qt::AltModifier));
    // The access key ticks the box a moment later, so this check retries. The Space presses below
    // act at once and are checked directly.
    QTRY_VERIFY(checked("optchar"));
    QVERIFY(focusByAccessKey(Qt::Key_N, "optnull"));
    QVERIFY(key(Qt::Key_Space));
    QVERIFY(checked("optnull"));
    QVERIFY(key(Qt::Key_Tab));
    QCOMPARE(m_form->form()->focusWidget(), control("optcheck"));
    QVERIFY(key(Qt::Key_Space));
    QVERIFY(checked("optcheck"));

    // Add field shares F with Foreign Key.
    const Answers grade = {{"Enter field name", QStringLiteral("GRADE")},
                           {"Enter length", QStringLiteral("1")},
                           {"How many checks are there?", QStringLiteral("3")},
                           {"Enter check", QStringLiteral("A")},
                           {"Enter check", QStringLiteral("B")},
                           {"Enter check", QStringLiteral("C")}};
    // Alt+F merely brings the focus to the button here; the Space on the next line presses it. The
    // count of 3 given above is what makes the prompt for a check appear three times.
    QVERIFY(focusByAccessKey(Qt::Key_F, "cmdaddfield"));
    QCOMPARE(answering(grade, [&] { pressed = key(Qt::Key_Space); }, Hands::Keyboard), questionsOf(grade));
    QVERIFY(pressed);
    QVERIFY(add());

    // Composite Primary Key has no access key: it is last in the tab order.
    const Answers key2 = {{"How many fields will make up the key?", QStringLiteral("2")},
                          {"Enter first key field", QStringLiteral("STUDENT")},
                          {"Enter second key field", std::nullopt}};
    // Going back to Not Null gives the Tabs a known start: the first reaches Check, as it did
    // above, and the second Composite Primary Key.
    QVERIFY(focusByAccessKey(Qt::Key_N, "optnull"));
    QVERIFY(key(Qt::Key_Tab));
    QVERIFY(key(Qt::Key_Tab));
    QCOMPARE(m_form->form()->focusWidget(), control("cmdcomp"));
    // The second key field is cancelled. The statement still gets its comma and a blank, which is
    // the "(STUDENT, )" expected below, and the constraint takes its name from the first field.
    QCOMPARE(answering(key2, [&] { pressed = key(Qt::Key_Space); }, Hands::Keyboard), questionsOf(key2));
    QVERIFY(pressed);
    QVERIFY(add());

    // One line for each of the three adds, joined by CR LF. The comparison is exact, down to the
    // uneven spaces around the equals signs of the checks.
    QCOMPARE(text->contents(),
             QStringLiteral("CREATE TABLE ENROL(\r\n"
                            "GRADE CHAR(1) CONSTRAINT ENROL_GRADE_cc CHECK ((GRADE =  'A') or  (GRADE  = 'B') or "
                            "(GRADE =  'C')),\r\n"
                            "CONSTRAINT ENROL_STUDENT_pk PRIMARY KEY (STUDENT, ));"));
}

QTEST_MAIN(AccessTest)
#include "tst_access.moc"
