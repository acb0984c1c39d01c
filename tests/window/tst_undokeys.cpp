// SPDX-License-Identifier: MIT
// Undo and redo keys act on the box wherever the focus is in the window, and
// once per press: also with the focus in the box, which has its own.
#include "form1.h"
#include "promptscript.h"
#include "transcriptbox.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <memory>

class UndoKeysTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { quietOffscreenSizeHints(); }
    void init();
    void cleanup();
    void undoFromAnyControl_data();
    void undoFromAnyControl();
    void undoRightAfterMouseAdd();

private:
    void addTable(const QString &name);
    void keys(QKeySequence::StandardKey key);

    std::unique_ptr<Form1> m_form;
    TranscriptBox *m_text = nullptr;
};

void UndoKeysTest::init()
{
    m_form = std::make_unique<Form1>();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    m_text = m_form->findChild<TranscriptBox *>(QStringLiteral("Text1"));
    QVERIFY(m_text);
}

void UndoKeysTest::cleanup()
{
    m_form.reset();
}

// Make New Table and Add to statement, both clicked with the mouse.
void UndoKeysTest::addTable(const QString &name)
{
    PromptScript script({{QStringLiteral("Enter table name"), name}});
    QTest::mouseClick(m_form->findChild<QPushButton *>(QStringLiteral("cmdmakenew")), Qt::LeftButton);
    script.stop();
    QCOMPARE(script.asked(), script.expected());
    // A window manager gives the window back its focus when a prompt closes; offscreen there is none.
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    QTest::mouseClick(m_form->findChild<QPushButton *>(QStringLiteral("cmdadd")), Qt::LeftButton);
}

// Keys go where a keyboard sends them: to the focused control.
void UndoKeysTest::keys(QKeySequence::StandardKey key)
{
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keySequence(focus, key);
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
    addTable(QStringLiteral("EMP"));
    addTable(QStringLiteral("DEPT"));
    if (QTest::currentTestFailed())
        return;
    const QStringList history = {QString(), QStringLiteral("CREATE TABLE EMP("),
                                 QStringLiteral("CREATE TABLE EMP(\r\nCREATE TABLE DEPT(")};
    QCOMPARE(m_text->contents(), history[2]);

    auto *focus = m_form->findChild<QWidget *>(control);
    QVERIFY(focus);
    focus->setFocus();
    QCOMPARE(QApplication::focusWidget(), focus);
    for (int step = 1; step >= 0; --step) {
        keys(QKeySequence::Undo);
        QCOMPARE(m_text->contents(), history[step]);
    }
    keys(QKeySequence::Undo);
    QCOMPARE(m_text->contents(), history[0]);
    for (int step = 1; step <= 2; ++step) {
        keys(QKeySequence::Redo);
        QCOMPARE(m_text->contents(), history[step]);
    }
    // The keys leave the focus, and the boxes, as they were.
    QCOMPARE(QApplication::focusWidget(), focus);
    for (auto *box : m_form->findChildren<QCheckBox *>())
        QVERIFY(!box->isChecked());
}

// The case users met: Add clicked, then Ctrl+Z at once. Space on the focused
// button still presses it, and that too is one undo away.
void UndoKeysTest::undoRightAfterMouseAdd()
{
    addTable(QStringLiteral("EMP"));
    if (QTest::currentTestFailed())
        return;
    auto *add = m_form->findChild<QPushButton *>(QStringLiteral("cmdadd"));
    QCOMPARE(QApplication::focusWidget(), add);
    QTest::keyClick(add, Qt::Key_Space);
    QCOMPARE(m_text->contents(), QStringLiteral("CREATE TABLE EMP(\r\n"));
    keys(QKeySequence::Undo);
    QCOMPARE(m_text->contents(), QStringLiteral("CREATE TABLE EMP("));
    keys(QKeySequence::Undo);
    QCOMPARE(m_text->contents(), QString());
    QCOMPARE(QApplication::focusWidget(), add);
}

QTEST_MAIN(UndoKeysTest)
#include "tst_undokeys.moc"
