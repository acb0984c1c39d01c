// SPDX-License-Identifier: MIT
// Which platform the program starts on, and what it says when there is none.
#include "platform.h"

#include <QTest>

// Drives choosePlatform() and startFailure() through tables of desktops that need not exist. The
// settings are passed as plain values and the X server and compositor are played by lambdas, so no
// row reads the real environment or opens a connection. Each choice row states the settings, what
// the servers would answer, the platform expected, the exact probes made and the words a problem
// must hold. The failure rows check the line printed when Qt itself could not start. Both
// declarations make their types known to Qt's metatype system, which the test columns carry them
// through.
Q_DECLARE_METATYPE(Compositor)
Q_DECLARE_METATYPE(XServer)

class PlatformTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs the slots by name: choice_data() runs first, then choice() once for each row
    // it made. A _data slot renamed alone would no longer feed its test.
    void choice_data();
    void choice();
    void failure_data();
    void failure();
};

// The rows vary one circumstance at a time, so neighbours differ by what decides the outcome.
// Because the probes are listed as well as the result, a row also fails when the right platform
// was reached by asking a server needlessly.
void PlatformTest::choice_data()
{
    // Every row must stream its values in the order and with the exact types of these columns, and
    // choice() fetches them by the same names. Hence the explicit QByteArray, QByteArrayList and
    // QStringList wrappers in the rows.
    QTest::addColumn<QByteArray>("qpaPlatform");
    QTest::addColumn<QByteArray>("platformArgument");
    QTest::addColumn<QByteArray>("displayArgument");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("waylandDisplay");
    // What the fake probe would answer, whether or not it is asked. A row can thus give a server
    // an answer that must play no part.
    QTest::addColumn<XServer>("x");
    QTest::addColumn<Compositor>("compositor");
    // Empty where the program chooses nothing: either the user named a platform, which then
    // stands, or there is a problem to report. problemNames tells the two apart.
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QByteArrayList>("asked"); // the probes, in order: "x:<display>", "wayland:<name>"
    QTest::addColumn<QStringList>("problemNames");

    // Stands for an unset variable, an absent argument and an empty result alike; QByteArray
    // compares null and empty as equal.
    const QByteArray none;
    const QStringList fine;
    const auto absent = Compositor::Absent;
    const auto hangs = Compositor::Hangs;
    const XServer up{XServer::Answers, {}};
    // A default XServer plays the silent server, and also fills the column in rows that have no
    // display at all.
    const XServer down;
    // The reason is the server's own text, which the problem must quote in parentheses and the
    // notice must repeat.
    const XServer refusing{XServer::Refuses, QStringLiteral("Authorization required, but no authorization protocol specified")};
    const auto plain = Compositor::DrawsNoTitleBars;
    const auto decorating = Compositor::DrawsTitleBars;
    // The probe is written as "x:" plus the display, so display ":0" reads "x::0". With no
    // WAYLAND_DISPLAY the compositor is not asked.
    QTest::newRow("X11 alone") << none << none << none << QByteArray(":0") << none << up << absent
                               << QByteArray("xcb") << QByteArrayList{"x::0"} << fine;
    // The compositor is asked first. Its answer leaves the choice open, so the X server is asked
    // next, and it wins because it answers.
    QTest::newRow("Wayland drawing no title bars, with an X server: X11")
        << none << none << none << QByteArray(":0") << QByteArray("wayland-0") << up << plain << QByteArray("xcb")
        << QByteArrayList{"wayland:wayland-0", "x::0"} << fine;
    // A compositor that draws title bars settles the choice, so the X server is not asked. Qt
    // tries the names in the list from left to right, which makes xcb the fallback.
    QTest::newRow("Wayland drawing title bars, with an X server: Wayland, else X11")
        << none << none << none << QByteArray(":0") << QByteArray("wayland-0") << up << decorating
        << QByteArray("wayland;xcb") << QByteArrayList{"wayland:wayland-0"} << fine;
    // The same result as with a live server: xcb is listed because DISPLAY is set, not because
    // anything answered there.
    QTest::newRow("Wayland drawing title bars, with a silent X server: Wayland, else X11")
        << none << none << none << QByteArray(":9") << QByteArray("wayland-0") << down << decorating
        << QByteArray("wayland;xcb") << QByteArrayList{"wayland:wayland-0"} << fine;
    // Without DISPLAY there is nothing for xcb to fall back to, so the list shrinks to Wayland.
    QTest::newRow("Wayland drawing title bars alone") << none << none << none << none << QByteArray("wayland-0") << down
                                                      << decorating << QByteArray("wayland")
                                                      << QByteArrayList{"wayland:wayland-0"} << fine;
    QTest::newRow("Wayland drawing no title bars alone") << none << none << none << none << QByteArray("wayland-0")
                                                         << down << plain << QByteArray("wayland")
                                                         << QByteArrayList{"wayland:wayland-0"} << fine;
    // X11 would be preferred here, so :9 is asked; its silence leaves Wayland, without a notice,
    // since nothing refused.
    QTest::newRow("Wayland with a silent X server") << none << none << none << QByteArray(":9")
                                                    << QByteArray("wayland-0") << down << plain << QByteArray("wayland")
                                                    << QByteArrayList{"wayland:wayland-0", "x::9"} << fine;
    QTest::newRow("no compositor there, with an X server: X11")
        << none << none << none << QByteArray(":0") << QByteArray("wayland-0") << up << absent << QByteArray("xcb")
        << QByteArrayList{"wayland:wayland-0", "x::0"} << fine;
    // A hung compositor is said to, though an X server answers: its Xwayland would show nothing either.
    QTest::newRow("a hung compositor, with an X server")
        << none << none << none << QByteArray(":0") << QByteArray("wayland-0") << up << hangs << none
        << QByteArrayList{"wayland:wayland-0"}
        << QStringList{QStringLiteral("compositor in WAYLAND_DISPLAY=wayland-0"),
                       QStringLiteral("does not answer within 5 seconds"), QStringLiteral("set QT_QPA_PLATFORM=xcb")};
    // The advice to set QT_QPA_PLATFORM=xcb is given even with no DISPLAY set.
    QTest::newRow("a hung compositor alone")
        << none << none << none << none << QByteArray("wayland-0") << down << hangs << none
        << QByteArrayList{"wayland:wayland-0"}
        << QStringList{QStringLiteral("does not answer within 5 seconds"), QStringLiteral("set QT_QPA_PLATFORM=xcb")};
    // An explicit display means X11, so the compositor is never asked and its hanging cannot hold
    // up the start.
    QTest::newRow("-display passes a hung compositor by") << none << none << QByteArray(":3") << none
                                                         << QByteArray("wayland-0") << up << hangs << QByteArray("xcb")
                                                         << QByteArrayList{"x::3"} << fine;
    // The server's own words, and what to set.
    QTest::newRow("a refusing X server alone")
        << none << none << none << QByteArray(":9") << none << refusing << absent << none << QByteArrayList{"x::9"}
        << QStringList{QStringLiteral("X server in DISPLAY=:9 refuses the connection"),
                       QStringLiteral("(Authorization required, but no authorization protocol specified)"),
                       QStringLiteral("WAYLAND_DISPLAY is not set"), QStringLiteral("set XAUTHORITY")};
    // The problem names the setting the display came from, here the argument and not DISPLAY.
    QTest::newRow("a refusing -display") << none << none << QByteArray(":9") << none << none << refusing << absent
                                         << none << QByteArrayList{"x::9"}
                                         << QStringList{QStringLiteral("X server in -display :9 refuses the connection"),
                                                        QStringLiteral("set XAUTHORITY")};
    // The one row that expects a notice: Wayland is chosen, the server refuses, and "x::9" is
    // among the probes.
    QTest::newRow("a refusing X server beside a compositor drawing no title bars: Wayland")
        << none << none << none << QByteArray(":9") << QByteArray("wayland-0") << refusing << plain
        << QByteArray("wayland") << QByteArrayList{"wayland:wayland-0", "x::9"} << fine;
    QTest::newRow("-display without DISPLAY") << none << none << QByteArray(":3") << none << none << up << absent
                                              << QByteArray("xcb") << QByteArrayList{"x::3"} << fine;
    // The argument overrides the variable: :3 is asked and :0 is not.
    QTest::newRow("-display before DISPLAY") << none << none << QByteArray(":3") << QByteArray(":0") << none << up
                                             << absent << QByteArray("xcb") << QByteArrayList{"x::3"} << fine;
    QTest::newRow("-display on a Wayland desktop drawing title bars")
        << none << none << QByteArray(":3") << QByteArray(":0") << QByteArray("wayland-0") << up << decorating
        << QByteArray("xcb") << QByteArrayList{"x::3"} << fine;
    // A platform the user named is not second-guessed, so no probe runs, no platform is chosen and
    // no problem is raised.
    QTest::newRow("the user's platform") << QByteArray("offscreen") << none << none << none << none << down << absent
                                         << none << QByteArrayList{} << fine;
    // X11 named: its server is asked, so that a refusal is said with what to set.
    QTest::newRow("the user's platform on Wayland")
        << QByteArray("xcb") << none << none << QByteArray(":0") << QByteArray("wayland-0") << up << decorating
        << none << QByteArrayList{"x::0"} << fine;
    // Options after the colon do not hide that X11 is named: the server is still asked.
    QTest::newRow("X11 named, with its options") << QByteArray("xcb:nogl") << none << none << QByteArray(":0") << none
                                                << up << absent << none << QByteArrayList{"x::0"} << fine;
    QTest::newRow("X11 named, with no display: Qt's to say") << QByteArray("xcb") << none << none << none << none
                                                            << down << absent << none << QByteArrayList{} << fine;
    // The server is asked, but only a refusal is reported for a named X11. Silence yields no
    // problem, unlike the row where nothing was named and :9 is silent.
    QTest::newRow("X11 named, a silent server: Qt's to say") << QByteArray("xcb") << none << none << QByteArray(":9")
                                                            << none << down << absent << none
                                                            << QByteArrayList{"x::9"} << fine;
    // The compositor would do, yet it is not asked: a named X11 is not swapped for Wayland.
    QTest::newRow("X11 named, a refusing server")
        << QByteArray("xcb") << none << none << QByteArray(":9") << QByteArray("wayland-0") << refusing << plain << none
        << QByteArrayList{"x::9"}
        << QStringList{QStringLiteral("X11, which QT_QPA_PLATFORM=xcb names"),
                       QStringLiteral("X server in DISPLAY=:9 refuses the connection"),
                       QStringLiteral("(Authorization required, but no authorization protocol specified)"),
                       QStringLiteral("set XAUTHORITY")};
    // Both settings come from arguments here, and the problem must name those rather than the
    // variables.
    QTest::newRow("X11 named by -platform, a refusing -display")
        << none << QByteArray("xcb") << QByteArray(":9") << none << none << refusing << absent << none
        << QByteArrayList{"x::9"}
        << QStringList{QStringLiteral("X11, which -platform xcb names"),
                       QStringLiteral("X server in -display :9 refuses the connection"), QStringLiteral("set XAUTHORITY")};
    // Only a list that begins with X11 leads to a probe, so this refusing server goes unnoticed.
    QTest::newRow("a list of platforms, X11 not first") << QByteArray("wayland;xcb") << none << none << QByteArray(":9")
                                                       << QByteArray("wayland-0") << refusing << plain << none
                                                       << QByteArrayList{} << fine;
    QTest::newRow("a -platform argument") << none << QByteArray("wayland") << none << QByteArray(":0")
                                          << QByteArray("wayland-0") << up << plain << none << QByteArrayList{}
                                          << fine;
    QTest::newRow("no session") << none << none << none << none << none << down << absent << none << QByteArrayList{}
                                << QStringList{QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY")};
    QTest::newRow("a silent X server alone")
        << none << none << none << QByteArray(":9") << none << down << absent << none << QByteArrayList{"x::9"}
        << QStringList{QStringLiteral("X server in DISPLAY=:9 does not answer"),
                       QStringLiteral("WAYLAND_DISPLAY is not set")};
    // Absent and Hangs read alike up to "does not answer"; the time limit and the advice to set
    // xcb belong to the hung one.
    QTest::newRow("a silent compositor alone")
        << none << none << none << none << QByteArray("wayland-9") << down << absent << none
        << QByteArrayList{"wayland:wayland-9"}
        << QStringList{QStringLiteral("DISPLAY is not set"),
                       QStringLiteral("Wayland compositor in WAYLAND_DISPLAY=wayland-9 does not answer")};
    QTest::newRow("both silent") << none << none << none << QByteArray(":9") << QByteArray("wayland-9") << down
                                 << absent << none << QByteArrayList{"wayland:wayland-9", "x::9"}
                                 << QStringList{QStringLiteral("X server in DISPLAY=:9 does not answer"),
                                                QStringLiteral("compositor in WAYLAND_DISPLAY=wayland-9 does not answer")};
    // A usable compositor at wayland-0 does not rescue a silent -display: it is not asked, and the
    // start fails.
    QTest::newRow("a silent -display") << none << none << QByteArray(":9") << none << QByteArray("wayland-0") << down
                                       << plain << none << QByteArrayList{"x::9"}
                                       << QStringList{QStringLiteral("X server in -display :9 does not answer")};
}

// Runs one row: calls choosePlatform() with recording probes, then checks platform, probes,
// problem and notice in turn. A failed check returns from the function, so later ones are not
// reached for that row.
void PlatformTest::choice()
{
    QFETCH(QByteArray, qpaPlatform);
    QFETCH(QByteArray, platformArgument);
    QFETCH(QByteArray, displayArgument);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(XServer, x);
    QFETCH(Compositor, compositor);
    QFETCH(QByteArray, platform);
    QFETCH(QByteArrayList, asked);
    QFETCH(QStringList, problemNames);

    QByteArrayList probed;
    // The lambdas answer the same whatever name they are given; a probe of the wrong display shows
    // up only in the recorded list.
    const Probes probes{[&](const QByteArray &d) {
                            probed << "x:" + d;
                            return x;
                        },
                        [&](const QByteArray &w) {
                            probed << "wayland:" + w;
                            return compositor;
                        }};
    // The settings go in by position and all five are QByteArray, so two swapped ones would still
    // compile.
    const PlatformChoice choice =
        choosePlatform({qpaPlatform, platformArgument, displayArgument, display, waylandDisplay}, probes);
    QCOMPARE(choice.platform, platform);
    // Each server is asked at most once, only when its answer can change the choice.
    QCOMPARE(probed, asked);
    // A row that lists no words demands an empty problem, not merely an unchecked one.
    if (problemNames.isEmpty()) {
        QVERIFY2(choice.problem.isEmpty(), qPrintable(choice.problem));
    } else {
        QVERIFY2(choice.problem.startsWith(QLatin1String("tabwright ")), qPrintable(choice.problem));
        // Checked both ways: only a hung compositor earns this advice. The word "set" matters,
        // since "which QT_QPA_PLATFORM=xcb names" contains the assignment too.
        QVERIFY2(choice.problem.contains(QLatin1String("set QT_QPA_PLATFORM=xcb")) == (compositor == Compositor::Hangs),
                 qPrintable(choice.problem));
        for (const QString &name : problemNames)
            QVERIFY2(choice.problem.contains(name), qPrintable(choice.problem));
        QVERIFY(!choice.problem.contains(u'\n'));
    }
    // Wayland chosen where an X server refused: the user is told why, and how to use X11.
    const bool passedOver = platform == "wayland" && x.state == XServer::Refuses && asked.contains("x:" + (displayArgument.isEmpty() ? display : displayArgument));
    // Also fails on a notice that is not called for, as when the server refuses but was not asked.
    QCOMPARE(!choice.notice.isEmpty(), passedOver);
    if (passedOver) {
        for (const QString &name : {QStringLiteral("natively on Wayland"), QStringLiteral("refuses the connection"), x.reason,
                                    QStringLiteral("to use X11, set XAUTHORITY")})
            QVERIFY2(choice.notice.contains(name), qPrintable(choice.notice));
        QVERIFY(!choice.notice.contains(u'\n'));
    }
}

// Each row gives what was named, what the program chose, and the seconds waited, 0 when no timeout
// was involved.
void PlatformTest::failure_data()
{
    QTest::addColumn<QByteArray>("qpaPlatform");
    QTest::addColumn<QByteArray>("platformArgument");
    QTest::addColumn<QByteArray>("chosen");
    QTest::addColumn<int>("timeout");
    QTest::addColumn<QStringList>("names");

    const QByteArray none;
    QTest::newRow("a named platform") << QByteArray("wayland;xcb") << none << none << 0
                                      << QStringList{QStringLiteral("QT_QPA_PLATFORM=wayland;xcb names"),
                                                     QStringLiteral("unset QT_QPA_PLATFORM")};
    // With both set, the argument is the one blamed and the one to leave out, and its options are
    // kept in the text.
    QTest::newRow("-platform before QT_QPA_PLATFORM")
        << QByteArray("xcb") << QByteArray("wayland:fullscreen") << none << 0
        << QStringList{QStringLiteral("-platform wayland:fullscreen names"), QStringLiteral("leave out -platform")};
    // Nothing was named, so the platform the program chose is blamed, and the advice is to set the
    // variable rather than unset it.
    QTest::newRow("the chosen platform") << none << none << QByteArray("xcb") << 0
                                         << QStringList{QStringLiteral("Qt's xcb platform"),
                                                        QStringLiteral("set QT_QPA_PLATFORM")};
    QTest::newRow("Wayland chosen") << none << none << QByteArray("wayland") << 0
                                    << QStringList{QStringLiteral("Qt's wayland platform"),
                                                   QStringLiteral("install qt6-wayland")};
    QTest::newRow("no answer") << QByteArray("wayland") << none << none << 15
                               << QStringList{QStringLiteral("no answer within 15 seconds")};
}

// Whatever made Qt fail, the line says what was tried, where, and what to set.
void PlatformTest::failure()
{
    QFETCH(QByteArray, qpaPlatform);
    QFETCH(QByteArray, platformArgument);
    QFETCH(QByteArray, chosen);
    QFETCH(int, timeout);
    QFETCH(QStringList, names);

    // The display settings are the same in every row, so the loop below can demand both in every
    // line.
    const QString line =
        startFailure({qpaPlatform, platformArgument, {}, QByteArray(":7"), QByteArray("wayland-7")}, chosen, timeout);
    QVERIFY2(line.startsWith(QLatin1String("tabwright cannot start ")), qPrintable(line));
    for (const QString &name : names + QStringList{QStringLiteral("DISPLAY=:7"), QStringLiteral("WAYLAND_DISPLAY=wayland-7")})
        QVERIFY2(line.contains(name), qPrintable(line));
    // A time is mentioned exactly when there was one: 15 gives "15 seconds", 0 gives no such word.
    QCOMPARE(line.contains(QLatin1String("seconds")), timeout > 0);
    QVERIFY(!line.contains(u'\n'));
}

QTEST_MAIN(PlatformTest)
#include "tst_platform.moc"
