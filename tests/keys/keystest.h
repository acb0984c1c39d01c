// SPDX-License-Identifier: MIT
#pragma once

#include "formfixture.h"

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// The window on a real display, driven by xdotool. A prompt left open by a
// lost Enter would keep the test in its event loop: an open prompt is closed
// after a while, and the checks then fail. The while starts afresh for each
// test function, so a row gets that long before its first prompt is closed.
class KeysTest : public FormTest {
    Q_OBJECT
protected:
    KeysTest()
    {
        m_giveUp.setInterval(20000);
        connect(&m_giveUp, &QTimer::timeout, this, &KeysTest::closePrompt);
    }

protected slots:
    // Without a window manager this is also the check that the window takes
    // the keyboard when it first appears.
    void init()
    {
        m_giveUp.start();
        m_form.emplace();
        QVERIFY2(m_form->shown(), "the window did not become active when it appeared");
    }
    void cleanup()
    {
        m_giveUp.stop();
        closePrompt();
        FormTest::cleanup();
    }

protected:
    static void closePrompt()
    {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    }

    // What Add to statement says it would add.
    QString description() const { return m_form->control<QPushButton>("cmdadd")->accessibleDescription(); }

    // Names starting with @ are clicked with the mouse, a number of
    // milliseconds after ~ is a pause; the rest are keys. They
    // are sent while the window runs, delay ms apart: 0 for keys typed back to
    // back, 40 as a user types, so that what composes is pending when the next
    // key comes; then a chord's modifier goes down that long before its key,
    // as under a user's fingers. Clicks only on X11, where the window knows
    // where it is on the screen.
    [[nodiscard]] bool typeKeys(const QStringList &keys, int delay) const
    {
        QStringList args;
        for (const QString &key : keys) {
            if (key.startsWith(u'~')) {
                args << QStringLiteral("sleep") << QString::number(key.mid(1).toInt() / 1000.0);
            } else if (key.startsWith(u'@')) {
                auto *w = m_form->control(key.mid(1).toLatin1().constData());
                const QPoint at = w->mapToGlobal(w->rect().center());
                // --sync waits for the pointer to move, so it starts somewhere else.
                args << QStringLiteral("mousemove") << QStringLiteral("0") << QStringLiteral("0");
                args << QStringLiteral("mousemove") << QStringLiteral("--sync") << QString::number(at.x())
                     << QString::number(at.y()) << QStringLiteral("click") << QStringLiteral("1");
            } else if (const qsizetype plus = key.lastIndexOf(u'+'); delay > 0 && plus > 0) {
                const QString modifiers = key.left(plus);
                args << QStringLiteral("keydown") << modifiers << QStringLiteral("sleep")
                     << QString::number(delay / 1000.0) << QStringLiteral("key") << key.mid(plus + 1)
                     << QStringLiteral("keyup") << modifiers << QStringLiteral("sleep") << QString::number(delay / 1000.0);
            } else {
                args << QStringLiteral("key") << QStringLiteral("--delay") << QString::number(delay) << key;
            }
        }
        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"), args);
        return QTest::qWaitFor([&] { return xdotool.state() == QProcess::NotRunning; }, 10000) &&
               xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
    }

    // xdotool's key names, as a list.
    static QStringList keyNames(std::initializer_list<const char *> names)
    {
        QStringList l;
        for (const char *n : names)
            l << QLatin1String(n);
        return l;
    }

    QTimer m_giveUp;
};
