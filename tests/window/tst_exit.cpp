// SPDX-License-Identifier: MIT
// The exit picture and the close box end the event loop at once, asking nothing.
#include "formfixture.h"

#include <QTest>
#include <QTimer>

// Runs the real event loop and tells from its exit code what ended it: 0 for the program's own way
// out, 7 for the test's own timer, 99 for the watchdog. Each test queues its action before the
// loop starts, so that it happens inside the loop.
class ExitTest : public QObject {
    Q_OBJECT
private slots:
    void pictureEndsTheProgram();
    void closeBoxEndsTheProgram();
    void clickElsewhereDoesNot();

private:
    // Runs the application's event loop with a watchdog; returns its exit code.
    static int runEventLoop()
    {
        QTimer watchdog;
        watchdog.setSingleShot(true);
        // If nothing ends the loop within 5 seconds, the comparison fails on 99 and the test does
        // not hang.
        QObject::connect(&watchdog, &QTimer::timeout, qApp, [] { QCoreApplication::exit(99); });
        watchdog.start(5000);
        return QApplication::exec();
    }
};

void ExitTest::pictureEndsTheProgram()
{
    FormFixture form;
    QVERIFY(form.shown());
    QTimer::singleShot(0, form.form(), [&form] {
        QTest::mouseClick(form.control("Picture1"), Qt::LeftButton, {}, QPoint(50, 60));
    });
    QCOMPARE(runEventLoop(), 0);
    QVERIFY(!openPrompt());
}

void ExitTest::closeBoxEndsTheProgram()
{
    FormFixture form;
    QVERIFY(form.shown());
    // Closing the QWindow, not the widget, takes the route a close request from the window system
    // takes.
    QTimer::singleShot(0, form.form(), [&form] { form.form()->windowHandle()->close(); });
    QCOMPARE(runEventLoop(), 0);
    QVERIFY(!form.form()->isVisible());
}

void ExitTest::clickElsewhereDoesNot()
{
    FormFixture form;
    QVERIFY(form.shown());
    QTimer::singleShot(0, form.form(), [&form] {
        QTest::mouseClick(form.text(), Qt::LeftButton, {}, QPoint(300, 400));
        // The click is delivered as it is made, and whatever it sets going is
        // posted before this: once that has had a turn of the event loop
        // (which would end the loop there had it quit), a turn later, this ends it.
        QMetaObject::invokeMethod(
            qApp, [] { QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(7); }); }, Qt::QueuedConnection);
    });
    QCOMPARE(runEventLoop(), 7);
}

QTEST_MAIN(ExitTest)
#include "tst_exit.moc"
