// SPDX-License-Identifier: MIT
// Dead keys and Compose on a real X server with other countries' layouts:
// a pending accent never lands in the statement. Then an access key or
// Ctrl+Z acts, and a prompt opened meanwhile starts without the accent.
// Natively on Weston too, with the one layout Weston took as it started.
#include "composer.h"
#include "keystest.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <csignal>

class CompositionTest : public KeysTest {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void pendingAccentLeaksNowhere_data();
    void pendingAccentLeaksNowhere();
    void composedBeforeThePromptHasTheKeyboard_data();
    void composedBeforeThePromptHasTheKeyboard();
    void clickedThenAnAccentedName_data();
    void clickedThenAnAccentedName();

private:
    enum class Moment { After, Before, Across };
    // A prefix match, as Qt has more than one Wayland platform name, such as wayland-egl.
    static bool onWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }
    [[nodiscard]] static bool run(const QString &program, const QStringList &args)
    {
        // execute() gives a negative number when the program cannot start or crashes, so comparing
        // with 0 catches that as well as a failing exit code.
        return QProcess::execute(program, args) == 0;
    }
};

void CompositionTest::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") && !onWayland())
        QSKIP("needs a real X server (QT_QPA_PLATFORM=xcb) or Weston on one (onwayland.sh)");
    // A skip in initTestCase skips every test function, so the rows can take both tools for
    // granted.
    for (const char *tool : {"xdotool", "setxkbmap"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            QSKIP("needs xdotool and setxkbmap");
    }
}

void CompositionTest::cleanupTestCase()
{
    // On Wayland no row changed the layout, so there is nothing to put back. The result is
    // dropped: a failure here says nothing about the checks already made.
    if (!onWayland())
        (void)run(QStringLiteral("setxkbmap"), {QStringLiteral("us")});
}

void CompositionTest::pendingAccentLeaksNowhere_data()
{
    QTest::addColumn<QStringList>("layout");    // setxkbmap's arguments
    QTest::addColumn<QString>("table");         // a table made first; empty for none
    QTest::addColumn<bool>("added");            // and added to the box
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<int>("delay");             // ms between keys
    QTest::addColumn<QString>("box");           // the box afterwards
    QTest::addColumn<QString>("pending");       // what waits to be added afterwards

    const QStringList intl{QStringLiteral("us"), QStringLiteral("-variant"), QStringLiteral("intl")};
    const QStringList fr{QStringLiteral("fr")};
    const QStringList compose{QStringLiteral("us"), QStringLiteral("-option"), QStringLiteral("compose:ralt")};
    const QString emp = QStringLiteral("CREATE TABLE EMP(");
    const auto k = &keyNames;

    QTest::newRow("us intl: dead acute, Alt+M")
        << intl << QString() << false << k({"dead_acute", "alt+m", "E", "M", "P", "Return"}) << 40 << QString() << emp;
    QTest::newRow("us intl: dead acute, Alt+A")
        << intl << QStringLiteral("EMP") << false << k({"dead_acute", "alt+a"}) << 40 << emp << QString();
    QTest::newRow("us intl: dead circumflex, Alt+A")
        << intl << QStringLiteral("EMP") << false << k({"dead_circumflex", "alt+a"}) << 40 << emp << QString();
    QTest::newRow("us intl: dead acute, Ctrl+Z")
        << intl << QStringLiteral("EMP") << true << k({"dead_acute", "ctrl+z"}) << 40 << QString() << QString();
    QTest::newRow("us intl: dead acute, then Make New Table clicked")
        << intl << QString() << false << k({"dead_acute", "@cmdmakenew", "e", "M", "P", "Return"}) << 40 << QString()
        << QStringLiteral("CREATE TABLE eMP(");
    QTest::newRow("fr: dead circumflex, Alt+A")
        << fr << QStringLiteral("EMP") << false << k({"dead_circumflex", "alt+a"}) << 40 << emp << QString();
    QTest::newRow("fr: dead diaeresis, Alt+M")
        << fr << QString() << false << k({"dead_diaeresis", "alt+m", "E", "M", "P", "Return"}) << 40 << QString() << emp;
    QTest::newRow("Compose pending, Alt+A")
        << compose << QStringLiteral("EMP") << false << k({"Multi_key", "apostrophe", "alt+a"}) << 40 << emp << QString();
    QTest::newRow("Compose pending, Ctrl+Z")
        << compose << QStringLiteral("EMP") << true << k({"Multi_key", "apostrophe", "ctrl+z"}) << 40 << QString() << QString();
    // Typed back to back, the accented letter is composed as the keys are
    // read, before the prompt is up: it lands there whole, and only there.
    QTest::newRow("us intl: Alt+M, then an accented name at once")
        << intl << QString() << false << k({"alt+m", "dead_acute", "e", "M", "P", "Return"}) << 0 << QString()
        << QStringLiteral("CREATE TABLE \u00e9MP(");
    QTest::newRow("us intl: dead acute, Alt+M, name at once")
        << intl << QString() << false << k({"dead_acute", "alt+m", "E", "M", "P", "Return"}) << 0 << QString() << emp;
}

void CompositionTest::pendingAccentLeaksNowhere()
{
    QFETCH(QStringList, layout);
    QFETCH(QString, table);
    QFETCH(bool, added);
    QFETCH(QStringList, keys);
    QFETCH(int, delay);
    QFETCH(QString, box);
    QFETCH(QString, pending);

    if (!onWayland())
        QVERIFY(run(QStringLiteral("setxkbmap"), layout));
    else if (!layout.contains(QStringLiteral("intl")))
        QSKIP("Weston takes its layout from the X server as it starts: us intl in this run");
    if (!table.isEmpty()) {
        const Answers answers = {{QStringLiteral("Enter table name"), table}};
        QCOMPARE(m_form->press("cmdmakenew", answers), questionsOf(answers));
        if (added)
            QCOMPARE(m_form->press("cmdadd"), QStringList());
    }
    // Plain typing composes as the layout says: the accent is really pending.
    TranscriptBox *text = m_form->text();
    text->setFocus();
    const QString before = text->contents();
    if (layout.contains(QStringLiteral("intl"))) {
        QVERIFY(typeKeys({QStringLiteral("dead_acute"), QStringLiteral("e")}, 40));
        (void)QTest::qWaitFor([&] { return text->contents() == before + QChar(0xE9); }, 2000);
        QCOMPARE(text->contents(), before + QChar(0xE9));
        text->undo();
        QCOMPARE(text->contents(), before);
    }

    // On Weston a dead key typed at once after the chord that opens a prompt
    // reaches the program before or after the prompt is up as the compositor
    // passes the keys on: nothing makes that moment on purpose there.
    const auto isDead = [](const QString &key) { return key.startsWith(QLatin1String("dead_")); };
    const auto chord = std::find_if(keys.cbegin(), keys.cend(), [](const QString &key) { return key.contains(u'+'); });
    if (onWayland() && delay == 0 && std::find_if(chord, keys.cend(), isDead) != keys.cend())
        QSKIP("on Weston a dead key typed at once after a chord lands before or after the prompt is up as the "
              "compositor passes the keys on, at its own pace");
    QVERIFY(typeKeys(keys, delay));
    const QString expected =
        pending.isEmpty() ? QStringLiteral("Nothing is waiting to be added; pressing now adds ") +
                                (box.isEmpty() ? QStringLiteral("nothing.") : QStringLiteral("an empty line."))
                          : QStringLiteral("Adds this line to the statement: ") + pending;
    (void)QTest::qWaitFor(
        [&] { return !openPrompt() && text->contents() == box && description() == expected; },
        3000);
    if (onWayland() && keys.join(QString()).contains(u'+')) {
        QEXPECT_FAIL("", "on Wayland Qt composes each key as it reads it, before any event of it exists: a pending "
                         "dead key takes the chord's modifier in silence and composes its letter, and no native "
                         "filter sees the keys first to settle it",
                     Abort);
        QVERIFY2(text->contents() == box && description() == expected,
                 qPrintable(text->contents() + QStringLiteral(" / ") + description()));
    }
    QCOMPARE(text->contents(), box);
    QCOMPARE(description(), expected);
}

// Typed in the moment before the prompt has the keyboard, at the window the
// prompt blocks, where the box still has the focus.
void CompositionTest::composedBeforeThePromptHasTheKeyboard_data()
{
    QTest::addColumn<QStringList>("layout");
    QTest::addColumn<QStringList>("opening");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("answer"); // what the prompt's entry shows once the keys are read
    QTest::addColumn<QString>("pending");

    // (Not with a click: the stopped window manager would hold the click too.)

    const QStringList intl{QStringLiteral("us"), QStringLiteral("-variant"), QStringLiteral("intl")};
    const QStringList compose{QStringLiteral("us"), QStringLiteral("-option"), QStringLiteral("compose:ralt")};
    const auto k = &keyNames;
    QTest::newRow("us intl: Alt+M, an accented name")
        << intl << k({"alt+m"}) << k({"dead_acute", "e", "M", "P"}) << QStringLiteral("\u00e9MP")
        << QStringLiteral("CREATE TABLE \u00e9MP(");
    QTest::newRow("Compose: Alt+M, a composed name")
        << compose << k({"alt+m"}) << k({"Multi_key", "apostrophe", "e", "M", "P"}) << QStringLiteral("\u00e9MP")
        << QStringLiteral("CREATE TABLE \u00e9MP(");
}

void CompositionTest::composedBeforeThePromptHasTheKeyboard()
{
    QFETCH(QStringList, layout);
    QFETCH(QStringList, opening);
    QFETCH(QStringList, keys);
    QFETCH(QString, answer);
    QFETCH(QString, pending);

    if (windowManager() <= 0)
        QSKIP("needs X11 and the window manager's process (XSESSION_WM_PID)");
    QVERIFY(run(QStringLiteral("setxkbmap"), layout));
    TranscriptBox *text = m_form->text();
    text->setFocus();
    QVERIFY(typeWhileThePromptWaits(opening, keys, answer));
    const QString expected = QStringLiteral("Adds this line to the statement: ") + pending;
    (void)QTest::qWaitFor([&] { return !openPrompt() && description() == expected; }, 3000);
    QCOMPARE(description(), expected);
    QCOMPARE(text->contents(), QString());
}

// Make New Table clicked, then an accented name at once: where the accent
// lands depends on when it is read against the moment the prompt takes the
// keyboard, so each row makes that moment happen on purpose.
void CompositionTest::clickedThenAnAccentedName_data()
{
    QTest::addColumn<Moment>("moment");

    // Typed once the prompt has the keyboard.
    QTest::newRow("us intl: Make New Table clicked, then an accented name once the prompt has the keyboard")
        << Moment::After;
    // Everything there at once as the program goes on: the click read first,
    // every key after it.
    QTest::newRow("us intl: Make New Table clicked, then an accented name, all read at once") << Moment::Before;
    // The dead key read while the prompt is up and the window manager has not
    // yet given it the keyboard (it is stopped), the rest once it has.
    QTest::newRow("us intl: Make New Table clicked, then an accented name across the prompt taking the keyboard")
        << Moment::Across;
}

void CompositionTest::clickedThenAnAccentedName()
{
    QFETCH(Moment, moment);

    const pid_t wm = windowManager();
    if (moment == Moment::Across && wm <= 0)
        QSKIP("needs X11 and the window manager's process (XSESSION_WM_PID) to hold the prompt without the keyboard");
    if (!onWayland())
        QVERIFY(run(QStringLiteral("setxkbmap"), {QStringLiteral("us"), QStringLiteral("-variant"), QStringLiteral("intl")}));
    TranscriptBox *text = m_form->text();
    text->setFocus();
    const QStringList click{QStringLiteral("@cmdmakenew")};
    const QStringList name = keyNames({"dead_acute", "e", "M", "P", "Return"});
    bool typed = false;
    switch (moment) {
    case Moment::After:
        typed = typeOnceThePromptHasTheKeyboard(click, name);
        QVERIFY2(typed, "the prompt never had the keyboard");
        break;
    case Moment::Before:
        // Weston reads X11's input itself and passes it on at its own pace, as
        // the program goes on: nothing holds it all back until then.
        if (onWayland())
            QSKIP("on Weston the click and the keys cannot be made to arrive at once: the compositor passes them on "
                  "at its own pace (where they did, the accent went to the box: nothing tells the program a click "
                  "was read before it)");
        typed = typeKeysUnread(click + name, 0);
        QVERIFY(typed);
        break;
    case Moment::Across: {
        // Stopped as the prompt is shown, before it is mapped: the window
        // manager has had the click, and cannot give the prompt the keyboard.
        bool held = false;
        OnPromptShown onShow([&](QWidget *prompt) {
            held = ::kill(wm, SIGSTOP) == 0;
            QMetaObject::invokeMethod(
                &onShow,
                [&, prompt] {
                    const bool read = held &&
                                      QGuiApplication::focusWindow() == m_form->form()->windowHandle() &&
                                      typeKeys(name.mid(0, 1), 0) && everythingSentIsRead();
                    ::kill(wm, SIGCONT);
                    typed = read &&
                            QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == prompt->windowHandle(); },
                                            5000) &&
                            typeKeys(name.mid(1), 0);
                },
                Qt::QueuedConnection);
        });
        const bool clicked = typeKeys(click, 0);
        (void)QTest::qWaitFor([&] { return typed; }, 10000);
        ::kill(wm, SIGCONT); // whatever happened
        QVERIFY(clicked);
        QVERIFY2(held, "the window manager could not be stopped");
        QVERIFY2(typed, "the dead key was not read while the prompt waited, or the prompt never had the keyboard");
        break;
    }
    }
    const QString added = QStringLiteral("Adds this line to the statement: CREATE TABLE ");
    (void)QTest::qWaitFor([&] { return !openPrompt() && description().startsWith(added); }, 5000);
    QVERIFY2(!openPrompt(), "the prompt is still open: its answer was lost");
    // Every key of the accent and the name went to the prompt, none to the box.
    QCOMPARE(text->contents(), QString());
    const QString answered = description().mid(added.size());
    QVERIFY2(answered == QStringLiteral("\u00e9MP(") || answered == QStringLiteral("eMP("), qPrintable(description()));
    if (moment == Moment::Across && !onWayland()) {
        QEXPECT_FAIL("", "Qt 6.4 commits and resets the input method as the focus moves to the prompt: the dead key "
                         "read before that is forgotten, and its letter comes plain",
                     Continue);
    }
    QCOMPARE(description(), added + QStringLiteral("\u00e9MP("));
}

QTEST_MAIN(CompositionTest)
#include "tst_composition.moc"
