// SPDX-License-Identifier: MIT
// Which of desktop/'s implementations the program picks, and what the null
// one, which any platform the program knows nothing of gets, does.
#include "desktop.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

class WindowSystemTest : public QObject {
    Q_OBJECT
private slots:
    void pickedForThePlatform();
    void promptClosedActivatesTheOwner_data();
    void promptClosedActivatesTheOwner();
};

// X11 and Wayland have an implementation each where the build has their
// parts; anything else (offscreen here) gets the null one.
void WindowSystemTest::pickedForThePlatform()
{
    const QString platform = QGuiApplication::platformName();
    const char *expected = "null";
    if (platform == QLatin1String("xcb") && TABWRIGHT_HAVE_X11)
        expected = "xcb";
    else if (platform.startsWith(QLatin1String("wayland")) && TABWRIGHT_HAVE_WAYLAND)
        expected = "wayland";
    QCOMPARE(Desktop::name(), expected);
}

void WindowSystemTest::promptClosedActivatesTheOwner_data()
{
    QTest::addColumn<bool>("otherActive");
    QTest::newRow("another window of the program active") << true;
    QTest::newRow("the owner already active") << false;
}

// Once a prompt's operation is over, the window it was opened over is active again.
void WindowSystemTest::promptClosedActivatesTheOwner()
{
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        QSKIP("the null implementation is tested where it is picked: offscreen");
    QFETCH(bool, otherActive);
    QWidget owner, other;
    owner.show();
    other.show();
    QWidget *active = otherActive ? &other : &owner;
    active->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(active));
    Desktop::promptClosed(&owner);
    QVERIFY(QTest::qWaitForWindowActive(&owner));
    QCOMPARE(QApplication::activeWindow(), &owner);
}

QTEST_MAIN(WindowSystemTest)
#include "tst_windowsystem.moc"
