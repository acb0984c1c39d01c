// SPDX-License-Identifier: MIT
// A long text's head is cut between user-perceived characters, never inside one.
#include "excerpt.h"

#include <QTest>

// Checks excerpt(), which splits a text into a head of at most a given number of characters and a
// count of those left. Both numbers are in user-perceived characters, not UTF-16 units or code
// points. One table of texts drives the single test, and no form is needed.
class ExcerptTest : public QObject {
    Q_OBJECT
private slots:
    void cutsBetweenGraphemes_data();
    void cutsBetweenGraphemes();
};

void ExcerptTest::cutsBetweenGraphemes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("longest");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("left");

    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");               // U+1F600, a surrogate pair
    const QString eAcute = QStringLiteral("e\u0301");                          // e and a combining accent
    const QString flag = QString::fromUtf8("\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA"); // two regional indicators
    const QString family = QString::fromUtf8("\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"); // woman ZWJ girl

    // At or below the limit the text comes back whole with nothing left over.
    QTest::newRow("short text whole") << QStringLiteral("EMP") << 5 << QStringLiteral("EMP") << 0;
    QTest::newRow("exactly the limit") << QStringLiteral("EMPNO") << 5 << QStringLiteral("EMPNO") << 0;
    QTest::newRow("ascii cut") << QStringLiteral("EMPNO NUMBER") << 5 << QStringLiteral("EMPNO") << 7;
    QTest::newRow("empty") << QString() << 5 << QString() << 0;
    // Three characters are a, b and one face, which is 4 UTF-16 units; a cut after 3 units would
    // leave half a surrogate pair.
    QTest::newRow("surrogate pair kept whole") << QString(QStringLiteral("ab") + face + face) << 3
                                               << QString(QStringLiteral("ab") + face) << 1;
    QTest::newRow("accent stays on its letter") << QString(eAcute + eAcute + eAcute) << 2
                                                << QString(eAcute + eAcute) << 1;
    QTest::newRow("flag is one character") << QString(flag + flag) << 1 << flag << 1;
    // The woman, the joiner and the girl are 5 UTF-16 units but count as 1, so the limit of 1
    // shows them whole and leaves x and y.
    QTest::newRow("joined emoji is one character") << QString(family + QStringLiteral("xy")) << 1 << family << 2;
    // a, CR LF and b make 3 characters. With 2 shown the break stays in one piece and just b is
    // left.
    QTest::newRow("CR LF is one character") << QStringLiteral("a\r\nb") << 2 << QStringLiteral("a\r\n") << 1;
}

void ExcerptTest::cutsBetweenGraphemes()
{
    QFETCH(QString, text);
    QFETCH(int, longest);
    QFETCH(QString, shown);
    QFETCH(int, left);

    const Excerpt cut = excerpt(text, longest);
    QCOMPARE(cut.shown, shown);
    // The column holds int so that the rows can use plain literals; QCOMPARE wants the same type
    // on both sides, hence the conversion.
    QCOMPARE(cut.left, qsizetype(left));
}

// This main starts a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(ExcerptTest)
#include "tst_excerpt.moc"
