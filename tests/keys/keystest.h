// SPDX-License-Identifier: MIT
#pragma once

#include "formfixture.h"
#include "xhelpers.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <csignal>
#include <functional>
#include <optional>
#include <utility>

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
        if (byWtype()) {
            // No pointer to find the window with; the compositor gives it the keyboard as it maps it.
            QVERIFY2(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == m_form->form()->windowHandle(); }, 5000),
                     "the compositor never gave the window the keyboard");
            return;
        }
        // Out of the window: without a window manager the X server would otherwise
        // give keys to the window under the pointer, whether it has the focus or not.
        // (No --sync: xdotool would wait for a motion that never comes when the pointer is there already.)
        QVERIFY(xdotool({QStringLiteral("mousemove"), QStringLiteral("1020"), QStringLiteral("630")}));
        QVERIFY2(findOnScreen(), "the pointer never reached the window");
    }
    void cleanup()
    {
        m_giveUp.stop();
        closePrompt();
        FormTest::cleanup();
    }

protected:
    // Keys from wtype's virtual keyboard, through the compositor (onsway.sh), not xdotool's X server.
    static bool byWtype() { return qgetenv("TABWRIGHT_TEST_KEYS") == "wtype"; }
    // What takes wtype's arguments: wtype, or on KWin, which has no virtual
    // keyboard for it, fakekeys (onkwin.sh).
    static QString wtypeProgram()
    {
        const QString program = qEnvironmentVariable("TABWRIGHT_TEST_WTYPE");
        return program.isEmpty() ? QStringLiteral("wtype") : program;
    }

    [[nodiscard]] static bool xdotool(const QStringList &args)
    {
        return QProcess::execute(QStringLiteral("xdotool"), args) == 0;
    }

    // Where a control's centre is on the X server's screen.
    QPoint onScreen(const QString &control) const
    {
        auto *w = m_form->control(control.toLatin1().constData());
        return m_origin + w->mapTo(m_form->form(), w->rect().center());
    }

    // A Wayland client does not know where it is on the screen: the pointer is
    // moved to the output's centre, inside the centred window, and the window
    // says where it saw it. Under Weston with no window manager on its X
    // server, the pointer there also gives Weston the keyboard.
    bool findOnScreen()
    {
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            m_origin = m_form->form()->mapToGlobal(QPoint());
            return true;
        }
        struct Seen : QObject {
            std::optional<QPoint> at;
            bool eventFilter(QObject *, QEvent *event) override
            {
                // The first move into the window arrives as its Enter.
                if (!at && (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter))
                    at = static_cast<QSinglePointEvent *>(event)->position().toPoint();
                return false;
            }
        } seen;
        QWindow *window = m_form->form()->windowHandle();
        window->installEventFilter(&seen);
        // Each move is one motion; the one seen is the last one sent, unless it came later than the wait.
        QPoint sent;
        for (int i = 0; i < 5 && !seen.at; ++i) {
            sent = QPoint(512 + 7 * i, 320);
            if (!xdotool({QStringLiteral("mousemove"), QString::number(sent.x()), QString::number(sent.y())}))
                break;
            (void)QTest::qWaitFor([&] { return seen.at.has_value(); }, 3000);
        }
        window->removeEventFilter(&seen);
        if (!seen.at)
            return false;
        if (sent != QPoint(512, 320))
            qInfo("RETRY: the pointer was moved again before the window saw it");
        m_origin = sent - *seen.at;
        // The compositor gives the new window the keyboard a moment later, and there
        // is no window activation to wait for on Wayland: keys sent before it go elsewhere.
        (void)QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == window; }, 3000);
        return true;
    }

    static void closePrompt()
    {
        if (QWidget *prompt = openPrompt())
            prompt->close();
    }

    // What Add to statement says it would add.
    QString description() const { return m_form->control<QPushButton>("cmdadd")->accessibleDescription(); }

    // Names starting with @ are clicked with the mouse, a number of
    // milliseconds after ~ is a pause; the rest are keys. They
    // are sent while the window runs, delay ms apart: 0 for keys typed back to
    // back, 40 as a user types, so that what composes is pending when the next
    // key comes; then a chord's modifier goes down that long before its key,
    // as under a user's fingers.
    [[nodiscard]] bool typeKeys(const QStringList &keys, int delay) const
    {
        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"), xdotoolArgs(keys, delay));
        return QTest::qWaitFor([&] { return xdotool.state() == QProcess::NotRunning; }, 10000) &&
               xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
    }

    // The same while the program reads nothing, as if it were stopped: all
    // of it is there at once when it goes on, keys and clicks mixed.
    [[nodiscard]] bool typeKeysUnread(const QStringList &keys, int delay) const
    {
        return QProcess::execute(QStringLiteral("xdotool"), xdotoolArgs(keys, delay)) == 0;
    }

    QStringList xdotoolArgs(const QStringList &keys, int delay) const
    {
        QStringList args;
        for (const QString &key : keys) {
            if (key.startsWith(u'~')) {
                args << QStringLiteral("sleep") << QString::number(key.mid(1).toInt() / 1000.0);
            } else if (key.startsWith(u'@')) {
                const QPoint at = onScreen(key.mid(1));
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
        return args;
    }

    // xdotool's key names, as a list.
    static QStringList keyNames(std::initializer_list<const char *> names)
    {
        QStringList l;
        for (const char *n : names)
            l << QLatin1String(n);
        return l;
    }

    // Calls `then` once, as the first prompt is shown, from its Show event;
    // for as long as it lives.
    class OnPromptShown : public QObject {
    public:
        explicit OnPromptShown(std::function<void(QWidget *)> then) : m_then(std::move(then))
        {
            qApp->installEventFilter(this);
        }
        ~OnPromptShown() override { qApp->removeEventFilter(this); }

    protected:
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            auto *w = qobject_cast<QWidget *>(watched);
            if (m_then && event->type() == QEvent::Show && w && w->isWindow() && w->objectName() == QLatin1String("prompt"))
                std::exchange(m_then, {})(w);
            return false;
        }

    private:
        std::function<void(QWidget *)> m_then;
    };

    // Sends opening, which opens a prompt, and then keys at once, as soon as
    // that prompt has the keyboard. False where either was not sent, or the
    // prompt never had the keyboard.
    [[nodiscard]] bool typeOnceThePromptHasTheKeyboard(const QStringList &opening, const QStringList &keys)
    {
        bool typed = false;
        OnPromptShown onShow([&](QWidget *prompt) {
            QMetaObject::invokeMethod(
                &onShow,
                [&, prompt] {
                    typed = QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == prompt->windowHandle(); },
                                            5000) &&
                            typeKeys(keys, 0);
                },
                Qt::QueuedConnection);
        });
        return typeKeys(opening, 0) && QTest::qWaitFor([&] { return typed; }, 10000);
    }

    // Waits until the program has handled every event the X server sent it
    // before this call (X11 only): a property it changes on its own window
    // comes back to it as an event behind all of them. False where there is
    // no X connection, or the answer never came.
    [[nodiscard]] bool everythingSentIsRead() const
    {
        auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
        if (!connection)
            return false;
        struct Answer : QAbstractNativeEventFilter {
            xcb_window_t window = XCB_NONE;
            xcb_atom_t atom = XCB_ATOM_NONE;
            bool seen = false;
            bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
            {
                if (type != "xcb_generic_event_t")
                    return false;
                const auto *event = static_cast<const xcb_generic_event_t *>(message);
                if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
                    const auto *notify = static_cast<const xcb_property_notify_event_t *>(message);
                    seen = seen || (notify->window == window && notify->atom == atom);
                }
                return false;
            }
        } answer;
        answer.window = xcb_window_t(m_form->form()->winId());
        answer.atom = internAtom(connection, "TABWRIGHT_TEST_PING");
        if (answer.atom == XCB_ATOM_NONE)
            return false;
        qApp->installNativeEventFilter(&answer);
        const quint32 ping = 1;
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, answer.window, answer.atom, XCB_ATOM_CARDINAL, 32, 1,
                            &ping);
        xcb_flush(connection);
        const bool answered = QTest::qWaitFor([&] { return answer.seen; }, 10000);
        qApp->removeNativeEventFilter(&answer);
        return answered;
    }

    // Types a marker key (End) last and waits for it to reach the form,
    // wherever its focus is: what was typed before it has met its fate by
    // then, an input method's answers included, since it answers keys in turn.
    [[nodiscard]] bool markerArrives() const
    {
        struct Seen : QObject {
            QWidget *form = nullptr;
            bool seen = false;
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                auto *widget = qobject_cast<QWidget *>(watched);
                seen = seen || (event->type() == QEvent::KeyPress && widget && widget->window() == form &&
                                static_cast<QKeyEvent *>(event)->key() == Qt::Key_End);
                return false;
            }
        } seen;
        seen.form = m_form->form();
        qApp->installEventFilter(&seen);
        const bool arrived = typeKeys({QStringLiteral("End")}, 0) && QTest::qWaitFor([&] { return seen.seen; }, 5000);
        qApp->removeEventFilter(&seen);
        return arrived;
    }

    // The window manager's process on X11 (XSESSION_WM_PID, from
    // scripts/xsession.sh), for typeWhileThePromptWaits; 0 where there is none.
    static pid_t windowManager()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return 0;
        return pid_t(qEnvironmentVariableIntValue("XSESSION_WM_PID"));
    }

    // The moment between a prompt appearing and the window manager giving it
    // the keyboard, held open: the window manager is stopped while `opening`
    // opens a prompt and `keys` are typed at the window it blocks, as if it
    // were slow; once the prompt's entry shows `arrived` (or after a while,
    // when it never does), it goes on, and once the prompt has the keyboard,
    // Return answers it. False when no prompt opened, or there is no window
    // manager to stop.
    [[nodiscard]] bool typeWhileThePromptWaits(const QStringList &opening, const QStringList &keys, const QString &arrived)
    {
        const pid_t wm = windowManager();
        if (wm <= 0)
            return false;
        bool typed = false;
        bool answered = false;
        // Runs in the prompt's own event loop.
        const auto atThePrompt = [&] {
            QWidget *prompt = openPrompt();
            typed = prompt && QGuiApplication::focusWindow() == m_form->form()->windowHandle() && typeKeys(keys, 0);
            // What reaches the blocked window has met its fate once the entry shows it;
            // anything else it brought shows in the checks after the answer.
            auto *entry = prompt ? prompt->findChild<QLineEdit *>() : nullptr;
            (void)(entry && QTest::qWaitFor([&] { return entry->text() == arrived; }, 5000));
            ::kill(wm, SIGCONT);
            answered = typed &&
                       QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == prompt->windowHandle(); }, 5000) &&
                       typeKeys({QStringLiteral("Return")}, 40);
        };
        OnPromptShown onShow([&](QWidget *) { QMetaObject::invokeMethod(&onShow, atThePrompt, Qt::QueuedConnection); });
        if (::kill(wm, SIGSTOP) != 0)
            return false;
        (void)(typeKeys(opening, 0) && QTest::qWaitFor([&] { return answered; }, 10000));
        ::kill(wm, SIGCONT); // whatever happened
        return typed && answered;
    }

    QTimer m_giveUp;
    QPoint m_origin; // where the window's top left corner is on the X server's screen
};
