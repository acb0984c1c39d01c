// SPDX-License-Identifier: MIT
// An input method (IBus, started by onibus.sh) on a real X server: what it
// composes from keys typed after the key or click that opens a prompt lands
// whole in the prompt, on either side of the moment the prompt takes the
// keyboard, and text still being composed in the box is committed where it
// stands before Add to statement changes the box. Across that very moment a
// syllable is split: Qt commits and resets the input method whenever the
// focus moves from one widget to another.
#include "keystest.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

class InputMethodTest : public KeysTest {
    Q_OBJECT
private slots:
    void initTestCase();
    void composedAfterOpening_data();
    void composedAfterOpening();
    void composedBeforeThePromptHasTheKeyboard_data();
    void composedBeforeThePromptHasTheKeyboard();
    void composingSettledFirst_data();
    void composingSettledFirst();

private:
    [[nodiscard]] static bool useEngine(const QString &engine);
    [[nodiscard]] QString composedInBox(const QStringList &keys);
    QString preedit() const { return text()->textCursor().block().layout()->preeditAreaText(); }
};

void InputMethodTest::initTestCase()
{
    FormTest::initTestCase();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || qEnvironmentVariable("QT_IM_MODULE") != u"ibus")
        QSKIP("needs a real X server and IBus (onibus.sh)");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("needs xdotool");
}

// `ibus engine NAME` switches but may report a failure all the same; what it reads back counts.
bool InputMethodTest::useEngine(const QString &engine)
{
    QProcess::execute(QStringLiteral("ibus"), {QStringLiteral("engine"), engine});
    QProcess ibus;
    ibus.start(QStringLiteral("ibus"), {QStringLiteral("engine")});
    return ibus.waitForFinished(5000) && QString::fromUtf8(ibus.readAllStandardOutput()).trimmed() == engine;
}

// What the keys compose when typed slowly into the empty box; the box is emptied again.
QString InputMethodTest::composedInBox(const QStringList &keys)
{
    TranscriptBox *box = text();
    box->setFocus();
    if (!typeKeys(keys, 40))
        return QString();
    (void)QTest::qWaitFor([&] { return !box->contents().isEmpty() && preedit().isEmpty(); }, 3000);
    const QString composed = box->contents();
    box->selectAll();
    box->textCursor().removeSelectedText();
    return composed;
}

void InputMethodTest::composedAfterOpening_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QStringList>("syllable"); // keys that compose one piece of text
    QTest::addColumn<QStringList>("opening");  // the key or click that opens the table's prompt

    QTest::addColumn<QStringList>("accept");   // then the keys that answer the prompt

    const QStringList ni = keyNames({"n", "i", "space"});
    const QStringList ka = keyNames({"k", "a", "Return"});
    const QStringList enter = keyNames({"Return"});
    QTest::newRow("pinyin, Alt+M") << QStringLiteral("libpinyin") << ni << keyNames({"alt+m"}) << enter;
    QTest::newRow("pinyin, Make New Table clicked")
        << QStringLiteral("libpinyin") << ni << QStringList{QStringLiteral("@cmdmakenew")} << enter;
    // Anthy commits on Return; the second Return answers.
    QTest::newRow("anthy, Alt+M") << QStringLiteral("anthy") << ka << keyNames({"alt+m"}) << enter;
}

void InputMethodTest::composedAfterOpening()
{
    QFETCH(QString, engine);
    QFETCH(QStringList, syllable);
    QFETCH(QStringList, opening);
    QFETCH(QStringList, accept);

    QVERIFY2(useEngine(engine), qPrintable(engine));
    const QString composed = composedInBox(syllable);
    QVERIFY2(!composed.isEmpty() && composed.front().unicode() > 0x7f, qPrintable(composed));

    // The keys at once, as soon as the prompt has the keyboard.
    QVERIFY(typeOnceThePromptHasTheKeyboard(opening, syllable + accept));
    const QString expected = QStringLiteral("Adds this line to the statement: CREATE TABLE ") + composed + u'(';
    (void)QTest::qWaitFor([&] { return !openPrompt() && description() == expected; }, 5000);
    QVERIFY2(markerArrives(), "a key typed after the answer never reached the form");
    QCOMPARE(description(), expected);
    QCOMPARE(text()->contents(), QString());
    QCOMPARE(preedit(), QString());
}

// Typed in the moment before the prompt has the keyboard: the keys reach
// the window the prompt blocks, with the box's input context still current.
void InputMethodTest::composedBeforeThePromptHasTheKeyboard_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QStringList>("syllable");

    QTest::newRow("pinyin") << QStringLiteral("libpinyin") << keyNames({"n", "i", "space"});
    QTest::newRow("anthy") << QStringLiteral("anthy") << keyNames({"k", "a", "Return"});
}

void InputMethodTest::composedBeforeThePromptHasTheKeyboard()
{
    QFETCH(QString, engine);
    QFETCH(QStringList, syllable);

    if (windowManager() <= 0)
        QSKIP("needs the window manager's process (XSESSION_WM_PID)");
    QVERIFY2(useEngine(engine), qPrintable(engine));
    const QString composed = composedInBox(syllable);
    QVERIFY2(!composed.isEmpty() && composed.front().unicode() > 0x7f, qPrintable(composed));

    QVERIFY(typeWhileThePromptWaits(keyNames({"alt+m"}), syllable, composed));
    const QString expected = QStringLiteral("Adds this line to the statement: CREATE TABLE ") + composed + u'(';
    (void)QTest::qWaitFor([&] { return !openPrompt() && description() == expected; }, 5000);
    QCOMPARE(description(), expected);
    QCOMPARE(text()->contents(), QString());
}

void InputMethodTest::composingSettledFirst_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QStringList>("composing"); // keys that leave text being composed
    QTest::addColumn<QString>("commit");        // the key that commits it
    QTest::addColumn<QStringList>("operation");

    const QStringList ka = keyNames({"k", "a"});
    QTest::newRow("anthy, Alt+A") << QStringLiteral("anthy") << ka << QStringLiteral("Return") << keyNames({"alt+a"});
    QTest::newRow("anthy, Add to statement clicked")
        << QStringLiteral("anthy") << ka << QStringLiteral("Return") << QStringList{QStringLiteral("@cmdadd")};
    QTest::newRow("pinyin, Alt+A")
        << QStringLiteral("libpinyin") << keyNames({"n", "i"}) << QStringLiteral("space") << keyNames({"alt+a"});
}

void InputMethodTest::composingSettledFirst()
{
    QFETCH(QString, engine);
    QFETCH(QStringList, composing);
    QFETCH(QString, commit);
    QFETCH(QStringList, operation);

    QVERIFY2(useEngine(engine), qPrintable(engine));
    // What the keys leave standing is what their commit key commits (pinyin
    // shows its first guess as it composes).
    const QString standing = composedInBox(composing + QStringList{commit});
    QVERIFY2(!standing.isEmpty() && standing.front().unicode() > 0x7f, qPrintable(standing));
    const Answers answers = {{QStringLiteral("Enter table name"), QStringLiteral("EMP")}};
    QCOMPARE(m_form->press("cmdmakenew", answers), questionsOf(answers));
    text()->setFocus();
    QVERIFY(typeKeys(composing, 40));
    (void)QTest::qWaitFor([&] { return preedit() == standing; }, 5000);
    QCOMPARE(preedit(), standing);

    QVERIFY(typeKeys(operation, 40));
    const QString expected = standing + QStringLiteral("\r\nCREATE TABLE EMP(");
    (void)QTest::qWaitFor([&] { return text()->contents() == expected; }, 3000);
    // An input method that commits late does so before it answers a later key.
    QVERIFY2(markerArrives(), "a key typed after the operation never reached the form");
    QCOMPARE(text()->contents(), expected);
    QCOMPARE(preedit(), QString());
}

QTEST_MAIN(InputMethodTest)
#include "tst_inputmethod.moc"
