// SPDX-License-Identifier: MIT
// Whole statements composed through the real buttons and the real prompts.
#include "formfixture.h"
#include "texttranscript.h"

#include <QCheckBox>
#include <QClipboard>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTest>

#include <optional>

// Drives the form's buttons with scripted answers and compares both the questions asked and the
// exact text that ends up in the statement box. Building a line takes two presses: one button
// gathers the answers, then cmdadd writes the pending line into the box. Other tests go to the box
// itself, through typing, undo, copying and TextTranscript, and the last pair checks Qt's own
// document class. Several tests type first and then compare the whole contents, so they need an
// empty box when they start.
class ComposeTest : public FormTest {
    Q_OBJECT
private slots:
    // QTest runs the private slots as tests, in this order. A slot ending in _data is not a test
    // itself: it supplies the rows for the slot it is named after.
    void wholeStatementForEmp();
    void addFieldWithNoBoxAsksOnlyTheName();
    void newLineIsScrolledIntoView();
    void undoRemovesExactlyTheLastAdd();
    void copyGivesPlatformLineBreaks();
    void transcriptRoundTrip_data();
    void transcriptRoundTrip();
    void qtBreaksParagraphAt_data();
    void qtBreaksParagraphAt();

private:
};

// Comparing press() with questionsOf() checks the wording, number and order of the prompts, not
// just the text they lead to. The empty list after each cmdadd shows that adding a line asks
// nothing.
void ComposeTest::wholeStatementForEmp()
{
    // Typed without a line break, yet "-- staff" is expected on a line of its own: the add has to
    // supply the break before CREATE TABLE.
    QTest::keyClicks(text(), QStringLiteral("-- staff"));

    const Answers table = {{"Enter table name", QStringLiteral("EMP")}};
    QCOMPARE(m_form->press("cmdmakenew", table), questionsOf(table));
    QCOMPARE(m_form->press("cmdadd"), QStringList());

    QVERIFY(m_form->tick({"optnumber", "optnull"}));
    const Answers empno = {{"Enter field name", QStringLiteral("EMPNO")}, {"Enter length", QStringLiteral("4")}};
    QCOMPARE(m_form->press("cmdaddfield", empno), questionsOf(empno));
    QCOMPARE(m_form->press("cmdadd"), QStringList());

    // ENAME's expected line has no NOT NULL, so the optnull ticked for EMPNO must no longer count
    // here.
    QVERIFY(m_form->tick({"optvar"}));
    const Answers ename = {{"Enter field name", QStringLiteral("ENAME")}, {"Enter length", QStringLiteral("10")}};
    QCOMPARE(m_form->press("cmdaddfield", ename), questionsOf(ename));
    QCOMPARE(m_form->press("cmdadd"), QStringList());

    QVERIFY(m_form->tick({"optvar", "optcheck"}));
    // The count decides how often "Enter check" comes up: 3 gives three prompts with the same
    // wording, answered in the order listed.
    const Answers job = {{"Enter field name", QStringLiteral("JOB")},
                         {"Enter length", QStringLiteral("9")},
                         {"How many checks are there?", QStringLiteral("3")},
                         {"Enter check", QStringLiteral("CLERK")},
                         {"Enter check", QStringLiteral("MANAGER")},
                         {"Enter check", QStringLiteral("ANALYST")}};
    QCOMPARE(m_form->press("cmdaddfield", job), questionsOf(job));
    QCOMPARE(m_form->press("cmdadd"), QStringList());

    // Only the referenced table is asked for. The referenced column takes the field's own name,
    // giving REFERENCES DEPT(DEPTNO).
    QVERIFY(m_form->tick({"optnumber", "optfk"}));
    const Answers deptno = {{"Enter field name", QStringLiteral("DEPTNO")},
                            {"Enter length", QStringLiteral("2")},
                            {"Which table will it reference?", QStringLiteral("DEPT")}};
    QCOMPARE(m_form->press("cmdaddfield", deptno), questionsOf(deptno));
    QCOMPARE(m_form->press("cmdadd"), QStringList());

    QVERIFY(m_form->tick({"optdate"}));
    // A date has no length, so the name is the only question.
    const Answers hiredate = {{"Enter field name", QStringLiteral("HIREDATE")}};
    QCOMPARE(m_form->press("cmdaddfield", hiredate), questionsOf(hiredate));
    QCOMPARE(m_form->press("cmdadd"), QStringList());

    // A cancelled prompt: the composer takes the empty answer and moves on.
    QVERIFY(m_form->tick({"optchar"}));
    const Answers cancelled = {{"Enter field name", QStringLiteral("NOTE")}, {"Enter length", std::nullopt}};
    QCOMPARE(m_form->press("cmdaddfield", cancelled), questionsOf(cancelled));
    QCOMPARE(m_form->press("cmdadd"), QStringList());

    // The constraint is named after the first key field alone, EMP_EMPNO_pk, though both fields
    // are in the key. This line also closes the statement with ");".
    const Answers key = {{"How many fields will make up the key?", QStringLiteral("2")},
                         {"Enter first key field", QStringLiteral("EMPNO")},
                         {"Enter second key field", QStringLiteral("HIREDATE")}};
    QCOMPARE(m_form->press("cmdcomp", key), questionsOf(key));
    QCOMPARE(m_form->press("cmdadd"), QStringList());

    // Compared character for character, including the uneven spaces around = in the CHECK clause.
    const QStringList expected = {
        "-- staff",
        "CREATE TABLE EMP(",
        "EMPNO NUMBER(4) CONSTRAINT EMP_EMPNO_nn NOT NULL,",
        "ENAME VARCHAR2(10),",
        "JOB VARCHAR2(9) CONSTRAINT EMP_JOB_cc CHECK ((JOB =  'CLERK') or  (JOB  = 'MANAGER') or (JOB =  'ANALYST')),",
        "DEPTNO NUMBER(2) CONSTRAINT EMP_DEPTNO_fk REFERENCES DEPT(DEPTNO),",
        "HIREDATE DATE,",
        "NOTE CHAR(),",
        "CONSTRAINT EMP_EMPNO_pk PRIMARY KEY (EMPNO, HIREDATE));",
    };
    QCOMPARE(text()->toPlainText().split(u'\n'), expected);
    // The box shows paragraphs, but contents() gives them joined by CR LF, with no break after the
    // last line.
    QCOMPARE(text()->contents(), expected.join(QStringLiteral("\r\n")));

    // Boxes keep the state the user left them in.
    QVERIFY(m_form->control<QCheckBox>("optchar")->isChecked());
}

// With no type ticked, the name X never reaches the box: the add leaves only a line break, so
// "kept" becomes "kept\r\n".
void ComposeTest::addFieldWithNoBoxAsksOnlyTheName()
{
    text()->setContents(u"kept");
    const Answers name = {{"Enter field name", QStringLiteral("X")}};
    QCOMPARE(m_form->press("cmdaddfield", name), questionsOf(name));
    QCOMPARE(m_form->press("cmdadd"), QStringList());
    QCOMPARE(text()->contents(), QStringLiteral("kept\r\n"));
}

void ComposeTest::newLineIsScrolledIntoView()
{
    QVERIFY(m_form->tick({"optdate"}));
    for (int i = 0; i < 80; ++i) {
        const Answers name = {{"Enter field name", QStringLiteral("COLUMN_%1").arg(i)}};
        QCOMPARE(m_form->press("cmdaddfield", name), questionsOf(name));
        QCOMPARE(m_form->press("cmdadd"), QStringList());
    }
    // Without this, a box tall enough for all 80 lines would pass the next check without having
    // scrolled.
    QVERIFY2(text()->verticalScrollBar()->value() > 0, "a long statement scrolls");
    // cursorRect() is in viewport coordinates, hence the comparison with the viewport's rectangle
    // and not the widget's.
    const QRect last = text()->cursorRect(QTextCursor(text()->document()->lastBlock()));
    QVERIFY(text()->viewport()->rect().contains(last));
    QVERIFY(text()->toPlainText().endsWith(QStringLiteral("COLUMN_79 DATE,")));
}

void ComposeTest::undoRemovesExactlyTheLastAdd()
{
    QTest::keyClicks(text(), QStringLiteral("by hand"));
    const Answers table = {{"Enter table name", QStringLiteral("T")}};
    QCOMPARE(m_form->press("cmdmakenew", table), questionsOf(table));
    QCOMPARE(m_form->press("cmdadd"), QStringList());
    QVERIFY(m_form->tick({"optchar", "optnull"}));
    const Answers field = {{"Enter field name", QStringLiteral("A")}, {"Enter length", QStringLiteral("1")}};
    QCOMPARE(m_form->press("cmdaddfield", field), questionsOf(field));
    // Taken after the prompts but before cmdadd, so it holds the table line and not yet the field.
    const QString before = text()->contents();
    QCOMPARE(m_form->press("cmdadd"), QStringList());
    QCOMPARE(text()->contents(), before + QStringLiteral("\r\nA CHAR(1) CONSTRAINT T_A_nn NOT NULL,"));

    // Typing straight after the add is an undo step of its own.
    text()->setFocus();
    QTest::keyClicks(text(), QStringLiteral(" -- ok"));
    // One undo takes back all six typed characters and leaves the added line whole.
    QTest::keyClick(text(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(text()->contents(), before + QStringLiteral("\r\nA CHAR(1) CONSTRAINT T_A_nn NOT NULL,"));
    QTest::keyClick(text(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(text()->contents(), before);
    // The third undo removes the CREATE TABLE line together with its break, but not the typing
    // that came before it.
    QTest::keyClick(text(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(text()->contents(), QStringLiteral("by hand"));
}

// The clipboard gets a bare LF where contents() has CR LF. The no-break space must survive as
// well; QTextDocument::toPlainText() would turn it into an ordinary space.
void ComposeTest::copyGivesPlatformLineBreaks()
{
    text()->setContents(u"CREATE TABLE T(\r\nA DATE,\r\nB\u00a0C");
    text()->setFocus();
    QTest::keyClick(text(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(text(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("CREATE TABLE T(\nA DATE,\nB\u00a0C"));
}

void ComposeTest::transcriptRoundTrip_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::newRow("lines") << QByteArray("CREATE TABLE EMP(\r\nA DATE,\r\n");
    QTest::newRow("lone breaks from a paste") << QByteArray("a\nb\rc\r\r\n\n\rd");
    QTest::newRow("unicode separators") << QByteArray("x\u2028y\u2029z\uFDD0\uFDD1");
    QTest::newRow("no-break space and tab") << QByteArray("a\u00a0b\tc");
    QTest::newRow("astral and combining") << QByteArray("\U0001F600 e\u0301 \u05E9\u05DC\u05D5\u05DD \u200D");
    // The length is given because QByteArray would otherwise stop at the NUL and hold only "a".
    QTest::newRow("nul") << QByteArray("a\0b", 3);
    QTest::newRow("empty last line") << QByteArray("A(\r\n");
}

void ComposeTest::transcriptRoundTrip()
{
    QFETCH(QByteArray, utf8);
    const std::string text = utf8.toStdString();
    TextTranscript transcript(m_form->text());
    transcript.settext(text);
    QCOMPARE(transcript.text(), text);
    // The second copy must follow the first unchanged: for the NUL row, 3 + 2 + 3 = 8 bytes come
    // back.
    transcript.append("\r\n" + text);
    QCOMPARE(transcript.text(), text + "\r\n" + text);
}

// Why the box keeps these characters as stand-ins: inserted as they are, Qt's
// own cursor would turn each into a paragraph break and the character would
// be lost. U+FDD0 and U+FDD1 are Qt's frame markers. If Qt stops doing this
// for one of them, the box no longer needs to treat it apart.
void ComposeTest::qtBreaksParagraphAt_data()
{
    QTest::addColumn<QChar>("character");
    QTest::newRow("LF") << QChar(u'\n');
    QTest::newRow("CR") << QChar(u'\r');
    QTest::newRow("U+2029") << QChar(QChar::ParagraphSeparator);
    QTest::newRow("U+FDD0") << QChar(0xFDD0);
    QTest::newRow("U+FDD1") << QChar(0xFDD1);
}

void ComposeTest::qtBreaksParagraphAt()
{
    QFETCH(QChar, character);
    // A bare document rather than the form's box, so the result shows what Qt does by itself.
    QTextDocument document;
    QTextCursor(&document).insertText(QStringLiteral("a") + character + u'b');
    // Two blocks holding just "a" and "b" mean the character became the break and is in neither
    // text.
    QCOMPARE(document.blockCount(), 2);
    QCOMPARE(document.firstBlock().text(), QStringLiteral("a"));
    QCOMPARE(document.lastBlock().text(), QStringLiteral("b"));
}

// The Q_OBJECT class is defined in this .cpp, so its moc output has to be included below it, or
// the link fails for want of its meta-object.
QTEST_MAIN(ComposeTest)
#include "tst_compose.moc"
