// SPDX-License-Identifier: MIT
// Whole statements composed through the real buttons and the real prompts.
#include "form1.h"
#include "promptscript.h"
#include "texttranscript.h"
#include "transcriptbox.h"

#include <QCheckBox>
#include <QClipboard>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTest>

#include <memory>

class ComposeTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { quietOffscreenSizeHints(); }
    void init();
    void cleanup();
    void wholeStatementForEmp();
    void addFieldWithNoBoxAsksOnlyTheName();
    void newLineIsScrolledIntoView();
    void undoRemovesExactlyTheLastAdd();
    void copyGivesPlatformLineBreaks();
    void transcriptRoundTrip_data();
    void transcriptRoundTrip();

private:
    template <typename T = QWidget>
    T *control(const char *name)
    {
        auto *w = m_form->findChild<T *>(QLatin1String(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    // Presses a button while the script answers whatever it asks.
    void press(const char *button, PromptScript &script);
    void press(const char *button);
#define PRESS(...)                                                                                                     \
    do {                                                                                                               \
        press(__VA_ARGS__);                                                                                            \
        if (QTest::currentTestFailed())                                                                                \
            return;                                                                                                    \
    } while (false)
    void tick(std::initializer_list<const char *> boxes);

    std::unique_ptr<Form1> m_form;
    TranscriptBox *m_text = nullptr;
};

void ComposeTest::init()
{
    m_form = std::make_unique<Form1>();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    m_text = control<TranscriptBox>("Text1");
}

void ComposeTest::cleanup()
{
    m_form.reset();
}

void ComposeTest::press(const char *button, PromptScript &script)
{
    QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
    script.stop();
    QVERIFY2(script.problems().isEmpty(), qPrintable(script.problems().join(u'\n')));
    QCOMPARE(script.asked(), script.expected());
    for (const QString &title : script.titles())
        QCOMPARE(title, QStringLiteral("Tabwright"));
}

void ComposeTest::press(const char *button)
{
    PromptScript none;
    press(button, none);
}

// Sets exactly these boxes ticked by clicking the ones that need to change.
void ComposeTest::tick(std::initializer_list<const char *> boxes)
{
    for (const char *name : {"optchar", "optvar", "optnumber", "optdate", "optnull", "optpk", "optfk", "optcheck"}) {
        auto *box = control<QCheckBox>(name);
        bool wanted = false;
        for (const char *b : boxes)
            wanted = wanted || qstrcmp(b, name) == 0;
        if (box->isChecked() != wanted)
            QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(box->isChecked(), wanted);
    }
}

void ComposeTest::wholeStatementForEmp()
{
    QTest::keyClicks(m_text, QStringLiteral("-- staff"));

    PromptScript table({{"Enter table name", QStringLiteral("EMP")}});
    PRESS("cmdmakenew", table);
    PRESS("cmdadd");

    tick({"optnumber", "optnull"});
    PromptScript empno({{"Enter field name", QStringLiteral("EMPNO")}, {"Enter length", QStringLiteral("4")}});
    PRESS("cmdaddfield", empno);
    PRESS("cmdadd");

    tick({"optvar"});
    PromptScript ename({{"Enter field name", QStringLiteral("ENAME")}, {"Enter length", QStringLiteral("10")}});
    PRESS("cmdaddfield", ename);
    PRESS("cmdadd");

    tick({"optvar", "optcheck"});
    PromptScript job({{"Enter field name", QStringLiteral("JOB")},
                      {"Enter length", QStringLiteral("9")},
                      {"How many checks are there?", QStringLiteral("3")},
                      {"Enter check", QStringLiteral("CLERK")},
                      {"Enter check", QStringLiteral("MANAGER")},
                      {"Enter check", QStringLiteral("ANALYST")}});
    PRESS("cmdaddfield", job);
    PRESS("cmdadd");

    tick({"optnumber", "optfk"});
    PromptScript deptno({{"Enter field name", QStringLiteral("DEPTNO")},
                         {"Enter length", QStringLiteral("2")},
                         {"Which table will it reference?", QStringLiteral("DEPT")}});
    PRESS("cmdaddfield", deptno);
    PRESS("cmdadd");

    tick({"optdate"});
    PromptScript hiredate({{"Enter field name", QStringLiteral("HIREDATE")}});
    PRESS("cmdaddfield", hiredate);
    PRESS("cmdadd");

    // A cancelled prompt: the composer takes the empty answer and moves on.
    tick({"optchar"});
    PromptScript cancelled({{"Enter field name", QStringLiteral("NOTE")}, {"Enter length", std::nullopt}});
    PRESS("cmdaddfield", cancelled);
    PRESS("cmdadd");

    PromptScript key({{"How many fields will make up the key?", QStringLiteral("2")},
                      {"Enter first key field", QStringLiteral("EMPNO")},
                      {"Enter second key field", QStringLiteral("HIREDATE")}});
    PRESS("cmdcomp", key);
    PRESS("cmdadd");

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
    QCOMPARE(m_text->toPlainText().split(u'\n'), expected);
    QCOMPARE(m_text->contents(), expected.join(QStringLiteral("\r\n")));

    // Boxes keep the state the user left them in.
    QVERIFY(control<QCheckBox>("optchar")->isChecked());
}

void ComposeTest::addFieldWithNoBoxAsksOnlyTheName()
{
    m_text->setContents(u"kept");
    PromptScript name({{"Enter field name", QStringLiteral("X")}});
    PRESS("cmdaddfield", name);
    PRESS("cmdadd");
    QCOMPARE(m_text->contents(), QStringLiteral("kept\r\n"));
}

void ComposeTest::newLineIsScrolledIntoView()
{
    tick({"optdate"});
    for (int i = 0; i < 80; ++i) {
        PromptScript name({{"Enter field name", QStringLiteral("COLUMN_%1").arg(i)}});
        PRESS("cmdaddfield", name);
        PRESS("cmdadd");
    }
    QVERIFY2(m_text->verticalScrollBar()->value() > 0, "a long statement scrolls");
    const QRect last = m_text->cursorRect(QTextCursor(m_text->document()->lastBlock()));
    QVERIFY(m_text->viewport()->rect().contains(last));
    QVERIFY(m_text->toPlainText().endsWith(QStringLiteral("COLUMN_79 DATE,")));
}

void ComposeTest::undoRemovesExactlyTheLastAdd()
{
    QTest::keyClicks(m_text, QStringLiteral("by hand"));
    PromptScript table({{"Enter table name", QStringLiteral("T")}});
    PRESS("cmdmakenew", table);
    PRESS("cmdadd");
    tick({"optchar", "optnull"});
    PromptScript field({{"Enter field name", QStringLiteral("A")}, {"Enter length", QStringLiteral("1")}});
    PRESS("cmdaddfield", field);
    const QString before = m_text->contents();
    PRESS("cmdadd");
    QCOMPARE(m_text->contents(), before + QStringLiteral("\r\nA CHAR(1) CONSTRAINT T_A_nn NOT NULL,"));

    // Typing straight after the add is an undo step of its own.
    m_text->setFocus();
    QTest::keyClicks(m_text, QStringLiteral(" -- ok"));
    QTest::keyClick(m_text, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_text->contents(), before + QStringLiteral("\r\nA CHAR(1) CONSTRAINT T_A_nn NOT NULL,"));
    QTest::keyClick(m_text, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_text->contents(), before);
    QTest::keyClick(m_text, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_text->contents(), QStringLiteral("by hand"));
}

void ComposeTest::copyGivesPlatformLineBreaks()
{
    m_text->setContents(u"CREATE TABLE T(\r\nA DATE,\r\nB\u00a0C");
    m_text->setFocus();
    QTest::keyClick(m_text, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_text, Qt::Key_C, Qt::ControlModifier);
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
    QTest::newRow("nul") << QByteArray("a\0b", 3);
    QTest::newRow("empty last line") << QByteArray("A(\r\n");
}

void ComposeTest::transcriptRoundTrip()
{
    QFETCH(QByteArray, utf8);
    const std::string text = utf8.toStdString();
    TextTranscript transcript(m_text);
    transcript.settext(text);
    QCOMPARE(transcript.text(), text);
    transcript.append("\r\n" + text);
    QCOMPARE(transcript.text(), text + "\r\n" + text);
}

int runComposeTest(int argc, char **argv)
{
    ComposeTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_compose.moc"
