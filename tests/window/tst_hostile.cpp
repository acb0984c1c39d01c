// SPDX-License-Identifier: MIT
// Hostile answers through the real window and its real prompts: whatever is
// typed or pasted lands in the statement exactly, and the window keeps working.
#include "composer.h"
#include "formfixture.h"
#include "doubles.h"
#include "texttranscript.h"

#include <QTest>

#include <optional>

// Puts awkward strings through the prompts and checks that the box receives them unchanged. The
// expected text comes from a second Composer that is given the same answers without a window, so a
// difference points to the prompts, the form or the box. A second table gives counts that are not
// usable numbers and checks that they add no questions and no text.
class HostileTest : public FormTest {
    Q_OBJECT
private slots:
    void answerLandsExactly_data();
    void answerLandsExactly();
    void junkCountIsIgnored_data();
    void junkCountIsIgnored();

private:
};

void HostileTest::answerLandsExactly_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QByteArray>("utf8"); // what the statement must carry

    // The expected bytes are simply the answer in UTF-8; the row with lone surrogates is added by
    // hand because its bytes are spelled out.
    auto row = [](const char *name, const QString &answer) { QTest::newRow(name) << answer << answer.toUtf8(); };
    row("1 MB of letters", QString(1 << 20, u'A'));
    // One repeat is 4 UTF-16 units and 9 bytes of UTF-8. 131072 repeats therefore make 524288
    // units and 1179648 bytes.
    row("1 MB of mixed scripts", QString::fromUtf8("é漢\U0001F600").repeated((1 << 20) / 8));
    row("combining marks", QString::fromUtf8("e\u0301\u0302\u0303 Z\u0336\u0337"));
    row("right to left", QString::fromUtf8("\u05E9\u05DC\u05D5\u05DD \u0645\u0631\u062D\u0628\u0627 \u202Eevil\u202C"));
    row("emoji outside the BMP", QString::fromUtf8("\U0001F600\U0001F9D1\U0001F3FD\u200D\U0001F680 \U00010348"));
    row("zero width joiners", QString::fromUtf8("a\u200Db\u200C\u200Bc\uFEFF"));
    row("quotes and semicolons", QStringLiteral("O'Neil\"; DROP TABLE EMP; --"));
    row("comment markers", QStringLiteral("/* x */ -- y # z"));
    row("parentheses", QStringLiteral("(((a))")); // unbalanced on purpose
    row("tab and controls", QString::fromUtf8("a\tb\x01\x02\x1b[31mred\x7f"));
    row("pasted lines", QStringLiteral("first line\nsecond line\r\nthird\rfourth"));
    row("unicode separators", QString::fromUtf8("a\u2028b\u2029c\u0085d"));
    // The length of 3 keeps what follows the NUL.
    row("nul", QString::fromUtf16(u"a\0b", 3));
    row("blanks only", QStringLiteral("   "));
    // Unpaired surrogates have no UTF-8 form, so the string is put together by code unit. Each of
    // the two is expected as U+FFFD, the bytes EF BF BD.
    QString lone = QStringLiteral("x");
    lone += QChar(0xD800);
    lone += QStringLiteral("y");
    lone += QChar(0xDC00);
    QTest::newRow("lone surrogates") << lone << QByteArray("x\xEF\xBF\xBDy\xEF\xBF\xBD");
}

void HostileTest::answerLandsExactly()
{
    QFETCH(QString, answer);
    QFETCH(QByteArray, utf8);
    const std::string typed = utf8.toStdString();

    // The same answer as table name, field name, length and both check values.
    text()->setContents(u"-- kept by hand");
    const Answers table = {{"Enter table name", answer}};
    QCOMPARE(m_form->press("cmdmakenew", table), questionsOf(table));
    QCOMPARE(m_form->press("cmdadd"), QStringList());

    QVERIFY(m_form->tick({"optvar", "optcheck"}));
    const Answers field = {{"Enter field name", answer},
                           {"Enter length", answer},
                           {"How many checks are there?", QStringLiteral("2")},
                           {"Enter check", answer},
                           {"Enter check", answer}};
    QCOMPARE(m_form->press("cmdaddfield", field), questionsOf(field));
    QCOMPARE(m_form->press("cmdadd"), QStringList());

    Composer alone;
    // Six answers in the order the questions come: table name, then field name, length, count and
    // two checks. The count stays "2" so that both checks are asked for.
    ScriptedPrompter same(std::vector<std::string>{typed, typed, typed, "2", typed, typed});
    alone.makenewtable(same);
    // The table's text has to be taken here, because the addfield() call below leaves its own text
    // in the same member.
    std::string expected = "-- kept by hand\r\n" + alone.pending;
    FieldOptions o;
    o.optvar = o.optcheck = true;
    alone.addfield(o, same);
    expected += "\r\n" + alone.pending;

    const std::string shown = TextTranscript(text()).text();
    // The sizes are compared first, and the texts with QVERIFY, so a failure on a 1 MB answer
    // reports two numbers and does not print the texts.
    QCOMPARE(shown.size(), expected.size());
    QVERIFY(shown == expected);
    // Ties the result to the typed bytes themselves; the comparison above would also hold if both
    // composers changed the answer in the same way.
    QVERIFY(shown.find("CREATE TABLE " + typed + "(") != std::string::npos);

    // Still answering: a plain table after the hostile one.
    const Answers next = {{"Enter table name", QStringLiteral("NEXT")}};
    QCOMPARE(m_form->press("cmdmakenew", next), questionsOf(next));
    QCOMPARE(m_form->press("cmdadd"), QStringList());
    QVERIFY(text()->contents().endsWith(QStringLiteral("\r\nCREATE TABLE NEXT(")));
}

void HostileTest::junkCountIsIgnored_data()
{
    QTest::addColumn<QString>("count");
    // Besides words, fractions and numbers out of range, the list has the digit three from other
    // scripts (U+0663, U+FF13) and digits followed by a no-break space or a line feed.
    for (const char *junk : {"", " ", "two", "3.0", "3e0", "0x3", "+-2", "2 3", "40000", "-32769", "9999999999999999999",
                             "\u0663", "\uFF13", "3\u00A0", "2\n", "\t\t"})
    {
        // Line feeds and tabs are written as \n and \t so that the row names stay readable; the
        // empty string gets a name of its own.
        QString tag = QString::fromUtf8(junk).replace(u'\n', QStringLiteral("\\n")).replace(u'\t', QStringLiteral("\\t"));
        QTest::newRow(junk[0] ? qPrintable(tag) : "empty") << QString::fromUtf8(junk);
    }
}

void HostileTest::junkCountIsIgnored()
{
    QFETCH(QString, count);
    const Answers table = {{"Enter table name", QStringLiteral("T")}};
    QCOMPARE(m_form->press("cmdmakenew", table), questionsOf(table));

    const Answers key = {{"How many fields will make up the key?", count}};
    // The count is the one question expected: a junk count must not lead on to the key fields.
    QCOMPARE(m_form->press("cmdcomp", key), questionsOf(key));

    QVERIFY(m_form->tick({"optchar", "optcheck"}));
    const Answers field = {{"Enter field name", QStringLiteral("S")},
                           {"Enter length", QStringLiteral("1")},
                           {"How many checks are there?", count}};
    QCOMPARE(m_form->press("cmdaddfield", field), questionsOf(field));
    QCOMPARE(m_form->press("cmdadd"), QStringList());
    // One add brings in both pieces on one line, because the table was not added before the field
    // was prepared. Neither junk count left a trace: there is no key and no CHECK clause.
    QCOMPARE(text()->contents(), QStringLiteral("CREATE TABLE T(S CHAR(1),"));
}

QTEST_MAIN(HostileTest)
#include "tst_hostile.moc"
