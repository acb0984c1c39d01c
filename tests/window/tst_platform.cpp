// SPDX-License-Identifier: MIT
// Which platform the program starts on, and what it says when there is none.
#include "platform.h"

#include <QTest>

class PlatformTest : public QObject {
    Q_OBJECT
private slots:
    void choice_data();
    void choice();
};

void PlatformTest::choice_data()
{
    // Row values are matched to columns by position and type, so a new column must be added at the
    // same place in every row and fetched by name in choice.
    QTest::addColumn<QByteArray>("qpaPlatform");
    QTest::addColumn<bool>("platformArgument");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("waylandDisplay");
    QTest::addColumn<bool>("xAnswers");
    // Empty when choosePlatform names no platform, either because the user already set one or
    // because no session was found; problemNames tells the two apart.
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QStringList>("problemNames");

    const QStringList none;
    QTest::newRow("X11 alone") << QByteArray() << false << QByteArray(":0") << QByteArray() << true
                               << QByteArray("xcb") << none;
    QTest::newRow("Wayland with an X server uses X11") << QByteArray() << false << QByteArray(":0")
                                                       << QByteArray("wayland-0") << true << QByteArray("xcb") << none;
    QTest::newRow("Wayland alone") << QByteArray() << false << QByteArray() << QByteArray("wayland-0") << false
                                   << QByteArray("wayland") << none;
    // DISPLAY is set to :9 but the probe returns false, so the choice falls through to wayland-0.
    QTest::newRow("Wayland with a silent X server") << QByteArray() << false << QByteArray(":9")
                                                    << QByteArray("wayland-0") << false << QByteArray("wayland") << none;
    QTest::newRow("the user's platform") << QByteArray("offscreen") << false << QByteArray() << QByteArray() << false
                                         << QByteArray() << none;
    QTest::newRow("the user's platform on Wayland") << QByteArray("wayland") << false << QByteArray(":0")
                                                    << QByteArray("wayland-0") << true << QByteArray() << none;
    QTest::newRow("a -platform argument") << QByteArray() << true << QByteArray() << QByteArray() << false
                                          << QByteArray() << none;
    QTest::newRow("no session") << QByteArray() << false << QByteArray() << QByteArray() << false << QByteArray()
                                << QStringList{QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY")};
    // The problem must quote the display that failed, DISPLAY=:9, not just the variable's name.
    QTest::newRow("a silent X server alone") << QByteArray() << false << QByteArray(":9") << QByteArray() << false
                                             << QByteArray()
                                             << QStringList{QStringLiteral("DISPLAY=:9"), QStringLiteral("WAYLAND_DISPLAY")};
}

void PlatformTest::choice()
{
    QFETCH(QByteArray, qpaPlatform);
    QFETCH(bool, platformArgument);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(bool, xAnswers);
    QFETCH(QByteArray, platform);
    QFETCH(QStringList, problemNames);

    QByteArrayList asked;
    const PlatformChoice choice =
        choosePlatform({qpaPlatform, platformArgument, display, waylandDisplay}, [&](const QByteArray &d) {
            asked << d;
            return xAnswers;
        });
    QCOMPARE(choice.platform, platform);
    // The X server is asked only when there is one to ask, and only on the program's own decision.
    for (const QByteArray &d : asked)
        QCOMPARE(d, display);
    // No call at all passes too; asking twice for one choice fails.
    QVERIFY(asked.size() <= 1);
    if (problemNames.isEmpty()) {
        QVERIFY2(choice.problem.isEmpty(), qPrintable(choice.problem));
    } else {
        QVERIFY(choice.problem.contains(QLatin1String("needs a graphical session")));
        for (const QString &name : problemNames)
            QVERIFY2(choice.problem.contains(name), qPrintable(choice.problem));
        QVERIFY(!choice.problem.contains(u'\n'));
    }
}

// The moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(PlatformTest)
#include "tst_platform.moc"
