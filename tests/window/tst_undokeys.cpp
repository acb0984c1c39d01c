// SPDX-License-Identifier: MIT
// Undo and redo keys act on the box wherever the focus is in the window, and
// once per press: also with the focus in the box, which has its own.
#include "formfixture.h"

#include <QApplication>
#include <QTest>

#include <optional>

class UndoKeysTest : public FormTest {
    Q_OBJECT
private slots:
    void undoFromAnyControl_data();
    void undoFromAnyControl();
    void undoRightAfterMouseAdd();

private:
    [[nodiscard]] QStringList addTable(const QString &name);
    [[nodiscard]] bool keys(QKeySequence::StandardKey key);

};

// Make New Table and Add to statement, both clicked with the mouse; returns
// the prompts that opened, to compare with the one table-name prompt.
QStringList UndoKeysTest::addTable(const QString &name)
{
    QStringList asked = m_form->press("cmdmakenew", {{QStringLiteral("Enter table name"), name}});
    asked += m_form->press("cmdadd");
    return asked;
}

const QStringList tableNamePrompt = {QStringLiteral("Enter table name")};

// Keys go where a keyboard sends them: to the focused control.
bool UndoKeysTest::keys(QKeySequence::StandardKey key)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return false;
    QTest::keySequence(focus, key);
    return true;
}

void UndoKeysTest::undoFromAnyControl_data()
{
    QTest::addColumn<QString>("control");
    for (const char *name : {"Text1", "cmdadd", "cmdmakenew", "cmdcomp", "optchar", "optnull"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void UndoKeysTest::undoFromAnyControl()
{
    QFETCH(QString, control);
    QCOMPARE(addTable(QStringLiteral("EMP")), tableNamePrompt);
    QCOMPARE(addTable(QStringLiteral("DEPT")), tableNamePrompt);
    const QStringList history = {QString(), QStringLiteral("CREATE TABLE EMP("),
                                 QStringLiteral("CREATE TABLE EMP(\r\nCREATE TABLE DEPT(")};
    QCOMPARE(text()->contents(), history[2]);

    auto *focus = m_form->form()->findChild<QWidget *>(control);
    QVERIFY(focus);
    focus->setFocus();
    QCOMPARE(QApplication::focusWidget(), focus);
    for (int step = 1; step >= 0; --step) {
        QVERIFY(keys(QKeySequence::Undo));
        QCOMPARE(text()->contents(), history[step]);
    }
    QVERIFY(keys(QKeySequence::Undo));
    QCOMPARE(text()->contents(), history[0]);
    for (int step = 1; step <= 2; ++step) {
        QVERIFY(keys(QKeySequence::Redo));
        QCOMPARE(text()->contents(), history[step]);
    }
    // The keys leave the focus, and the boxes, as they were.
    QCOMPARE(QApplication::focusWidget(), focus);
    for (auto *box : m_form->form()->findChildren<QCheckBox *>())
        QVERIFY(!box->isChecked());
}

// The case users met: Add clicked, then Ctrl+Z at once. Space on the focused
// button still presses it, and that too is one undo away.
void UndoKeysTest::undoRightAfterMouseAdd()
{
    QCOMPARE(addTable(QStringLiteral("EMP")), tableNamePrompt);
    auto *add = m_form->control<QPushButton>("cmdadd");
    QCOMPARE(QApplication::focusWidget(), add);
    QTest::keyClick(add, Qt::Key_Space);
    QCOMPARE(text()->contents(), QStringLiteral("CREATE TABLE EMP(\r\n"));
    QVERIFY(keys(QKeySequence::Undo));
    QCOMPARE(text()->contents(), QStringLiteral("CREATE TABLE EMP("));
    QVERIFY(keys(QKeySequence::Undo));
    QCOMPARE(text()->contents(), QString());
    QCOMPARE(QApplication::focusWidget(), add);
}

QTEST_MAIN(UndoKeysTest)
#include "tst_undokeys.moc"
