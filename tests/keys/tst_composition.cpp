// SPDX-License-Identifier: MIT
// Dead keys and Compose on a real X server with other countries' layouts:
// a pending accent never lands in the statement. Then an access key or
// Ctrl+Z acts, and a prompt opened meanwhile starts without the accent.
#include "composer.h"
#include "formfixture.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <optional>

class CompositionTest : public FormTest {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void pendingAccentLeaksNowhere_data();
    void pendingAccentLeaksNowhere();

private:
    [[nodiscard]] static bool run(const QString &program, const QStringList &args)
    {
        return QProcess::execute(program, args) == 0;
    }
    [[nodiscard]] bool send(const QStringList &keys, int delay = 40) const;
    QString description() const { return m_form->control<QPushButton>("cmdadd")->accessibleDescription(); }

    QTimer m_giveUp;
};

void CompositionTest::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs a real X server (QT_QPA_PLATFORM=xcb)");
    for (const char *tool : {"xdotool", "setxkbmap"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            QSKIP("needs xdotool and setxkbmap");
    }
    // A prompt left open by a lost Enter is closed, and the checks then fail.
    // Restarted for each row in init() and stopped in cleanup(), so a row
    // gets this long before its first prompt is closed, and each later one.
    m_giveUp.setInterval(20000);
    connect(&m_giveUp, &QTimer::timeout, this, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
}

void CompositionTest::cleanupTestCase()
{
    (void)run(QStringLiteral("setxkbmap"), {QStringLiteral("us")});
}

void CompositionTest::init()
{
    m_giveUp.start();
    FormTest::init();
}

void CompositionTest::cleanup()
{
    m_giveUp.stop();
    if (QWidget *modal = QApplication::activeModalWidget())
        modal->close();
    FormTest::cleanup();
}

// Names starting with @ are clicked with the mouse; the rest are keys. They
// are sent while the window runs, delay ms apart (40 as a user types): the
// accent is pending when the next key comes, and a prompt opened meanwhile
// gets the rest.
bool CompositionTest::send(const QStringList &keys, int delay) const
{
    QStringList args;
    for (const QString &key : keys) {
        if (key.startsWith(u'@')) {
            auto *w = m_form->control(key.mid(1).toLatin1().constData());
            const QPoint at = w->mapToGlobal(w->rect().center());
            // --sync waits for the pointer to move, so it starts somewhere else.
            args << QStringLiteral("mousemove") << QStringLiteral("0") << QStringLiteral("0");
            args << QStringLiteral("mousemove") << QStringLiteral("--sync") << QString::number(at.x())
                 << QString::number(at.y()) << QStringLiteral("click") << QStringLiteral("1");
        } else {
            args << QStringLiteral("key") << QStringLiteral("--delay") << QString::number(delay) << key;
        }
    }
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), args);
    return QTest::qWaitFor([&] { return xdotool.state() == QProcess::NotRunning; }, 10000) &&
           xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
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
    const auto k = [](std::initializer_list<const char *> names) {
        QStringList l;
        for (const char *n : names)
            l << QLatin1String(n);
        return l;
    };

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
    QTest::newRow("us intl: Make New Table clicked, then an accented name at once")
        << intl << QString() << false << k({"@cmdmakenew", "dead_acute", "e", "M", "P", "Return"}) << 0 << QString()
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

    QVERIFY(run(QStringLiteral("setxkbmap"), layout));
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
        QVERIFY(send({QStringLiteral("dead_acute"), QStringLiteral("e")}));
        (void)QTest::qWaitFor([&] { return text->contents() == before + QChar(0xE9); }, 2000);
        QCOMPARE(text->contents(), before + QChar(0xE9));
        text->undo();
        QCOMPARE(text->contents(), before);
    }

    QVERIFY(send(keys, delay));
    const QString expected =
        pending.isEmpty() ? QStringLiteral("Nothing is waiting to be added; pressing now adds ") +
                                (box.isEmpty() ? QStringLiteral("nothing.") : QStringLiteral("an empty line."))
                          : QStringLiteral("Adds this line to the statement: ") + pending;
    (void)QTest::qWaitFor(
        [&] { return !QApplication::activeModalWidget() && text->contents() == box && description() == expected; },
        3000);
    QCOMPARE(text->contents(), box);
    QCOMPARE(description(), expected);
}

QTEST_MAIN(CompositionTest)
#include "tst_composition.moc"
