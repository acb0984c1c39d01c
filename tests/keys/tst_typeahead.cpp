// SPDX-License-Identifier: MIT
// Type-ahead on a real X server: keys sent with no delay right after the key
// or click that opens a prompt all land in the prompt, in order, on every way
// such a button is pressed; after Add to statement they reach the box after
// the added line. Run with and without a window manager; without one the
// window must also take the keyboard when it first appears. Run natively on
// Weston too, whose x11 backend passes the X server's keys and clicks on.
#include "composer.h"
#include "keystest.h"
#include "doubles.h"
#include "xhelpers.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <xcb/xcb.h>

#include <csignal>
#include <optional>

class TypeAheadTest : public KeysTest {
    Q_OBJECT
private slots:
    void initTestCase();
    void typedAtOnce_data();
    void typedAtOnce();
    void keysAfterAnAdd();
    void typedAsThePromptOpens();
    void activatedBeforeItsFocusEvent();

private:
    [[nodiscard]] bool send(const QStringList &args) const;
    void waitUntil(const std::function<bool()> &done);
};

void TypeAheadTest::initTestCase()
{
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland")))
        QSKIP("needs a real X server (QT_QPA_PLATFORM=xcb) or Weston on one (onwayland.sh)");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("needs xdotool");
}

// xdotool sends everything to the X server before the program reads any of
// it; a name "@control" becomes that control's centre on the screen.
bool TypeAheadTest::send(const QStringList &args) const
{
    QStringList sent;
    for (const QString &arg : args) {
        if (!arg.startsWith(u'@')) {
            sent << arg;
            continue;
        }
        const QPoint at = onScreen(arg.mid(1));
        sent << QString::number(at.x()) << QString::number(at.y());
    }
    return QProcess::execute(QStringLiteral("xdotool"), sent) == 0;
}

void TypeAheadTest::waitUntil(const std::function<bool()> &done)
{
    (void)QTest::qWaitFor([&] { return !openPrompt() && done(); }, 8000);
}

// xdotool's commands: keys(...) presses each key in turn, with no delay; text
// is sent key by key, as xdotool's type would take every argument after it.
static QStringList keys(std::initializer_list<const char *> names)
{
    QStringList args{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("0")};
    for (const char *name : names)
        args << QLatin1String(name);
    return args;
}

static QStringList typed(const char *text)
{
    QStringList args{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("0")};
    for (const char *c = text; *c; ++c)
        args << QString(QLatin1Char(*c));
    return args << QStringLiteral("Return");
}

static QStringList clickOn(const char *control)
{
    return {QStringLiteral("mousemove"), QStringLiteral("--sync"), u'@' + QLatin1String(control),
            QStringLiteral("click"), QStringLiteral("1")};
}

void TypeAheadTest::typedAtOnce_data()
{
    QTest::addColumn<QString>("focus"); // the control with the focus before, or the key that moves it to the button
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("answers"); // what the keys type, prompt by prompt

    QTest::newRow("Alt+M") << QStringLiteral("Text1") << QStringList() << keys({"alt+m"}) + typed("EMP")
                           << QStringLiteral("cmdmakenew") << QStringList{QStringLiteral("EMP")};
    // F is Foreign Key's letter too: Alt+F moves between the two, and Space presses.
    QTest::newRow("Alt+F, Space") << QStringLiteral("alt+f") << QStringList{QStringLiteral("optdate")}
                                  << keys({"space"}) + typed("HIRED") << QStringLiteral("cmdaddfield")
                                  << QStringList{QStringLiteral("HIRED")};
    QTest::newRow("Tab, Space, three prompts")
        << QStringLiteral("optcheck") << QStringList() << keys({"Tab", "space"}) + typed("2") + typed("ID") + typed("NAME")
        << QStringLiteral("cmdcomp") << QStringList{QStringLiteral("2"), QStringLiteral("ID"), QStringLiteral("NAME")};
    QTest::newRow("mouse on Make New Table") << QStringLiteral("Text1") << QStringList()
                                             << clickOn("cmdmakenew") + typed("DEPT") << QStringLiteral("cmdmakenew")
                                             << QStringList{QStringLiteral("DEPT")};
    QTest::newRow("mouse on Add field, two prompts")
        << QStringLiteral("Text1") << QStringList{QStringLiteral("optvar")}
        << clickOn("cmdaddfield") + typed("ENAME") + typed("30") << QStringLiteral("cmdaddfield")
        << QStringList{QStringLiteral("ENAME"), QStringLiteral("30")};
}

void TypeAheadTest::typedAtOnce()
{
    QFETCH(QString, focus);
    QFETCH(QStringList, ticked);
    QFETCH(QStringList, sent);
    QFETCH(QString, button);
    QFETCH(QStringList, answers);

    // What the composer alone makes of the same answers.
    Composer alone;
    std::vector<std::string> given;
    for (const QString &a : answers)
        given.push_back(a.toStdString());
    ScriptedPrompter prompter(given);
    FieldOptions options;
    for (const QString &name : ticked)
        options.*fieldbox(name.toStdString())->flag = true;
    if (button == QLatin1String("cmdmakenew"))
        alone.makenewtable(prompter);
    else if (button == QLatin1String("cmdaddfield"))
        alone.addfield(options, prompter);
    else
        alone.compositekey(prompter);
    QCOMPARE(prompter.asked.size(), std::size_t(answers.size()));
    const QString pending = QStringLiteral("Adds this line to the statement: ") + QString::fromStdString(alone.pending);

    QVERIFY(m_form->tick(options));
    if (focus.contains(u'+')) {
        auto *target = m_form->control(button.toLatin1().constData());
        for (int i = 0; i < 3 && !target->hasFocus(); ++i) {
            QVERIFY(send(keys({focus.toLatin1().constData()})));
            (void)QTest::qWaitFor([&] { return target->hasFocus(); }, 1000);
        }
        QVERIFY(target->hasFocus());
    } else {
        m_form->control(focus.toLatin1().constData())->setFocus();
    }
    QVERIFY(send(sent));
    waitUntil([&] { return description() == pending; });
    QCOMPARE(m_form->text()->contents(), QString());
    QCOMPARE(description(), pending);
}

// Add to statement by its access key opens no prompt: what is typed straight
// after it goes into the box after the added line.
void TypeAheadTest::keysAfterAnAdd()
{
    const Answers answers = {{QStringLiteral("Enter table name"), QStringLiteral("EMP")}};
    QCOMPARE(m_form->press("cmdmakenew", answers), questionsOf(answers));
    m_form->text()->setFocus();
    QVERIFY(send(keys({"alt+a", "I", "D"})));
    const QString expected = QStringLiteral("CREATE TABLE EMP(ID");
    waitUntil([&] { return m_form->text()->contents().size() >= expected.size(); });
    QCOMPARE(m_form->text()->contents(), expected);
}

// Keys that arrive once the prompt is shown, before the window system has
// given it the keyboard, go to the window it blocks: they are typed here the
// moment the prompt is shown, before it can have the keyboard.
void TypeAheadTest::typedAsThePromptOpens()
{
    bool typed = false;
    {
        OnPromptShown typeOnShow([&](QWidget *prompt) {
            typed = true;
            if (!send(keys({"E", "M", "P", "Return"})))
                qWarning("xdotool failed");
            // A prompt that never gets its Return is closed a while later.
            QTimer::singleShot(3000, prompt, &QWidget::close);
        });
        m_form->text()->setFocus();
        QTest::mouseClick(m_form->control<QPushButton>("cmdmakenew"), Qt::LeftButton);
    }
    QVERIFY(typed);
    waitUntil([&] { return description() == QLatin1String("Adds this line to the statement: CREATE TABLE EMP("); });
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        QEXPECT_FAIL("", "Qt 6.4 drops a key at a window a modal prompt blocks before any event, filter or "
                         "native filter sees it, and a Wayland client cannot take the keyboard itself", Continue);
    QCOMPARE(description(), QStringLiteral("Adds this line to the statement: CREATE TABLE EMP("));
    QCOMPARE(m_form->text()->contents(), QString());
}

// Qt activates a window on a _NET_ACTIVE_WINDOW message to it as it does on
// the X server's focus event. Its own such request to the window manager
// comes back to it that way, and on a busy machine ahead of the focus event.
static bool sendActivation(QWindow *to)
{
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    const xcb_atom_t activeWindow = internAtom(connection, "_NET_ACTIVE_WINDOW");
    if (activeWindow == XCB_ATOM_NONE)
        return false;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(to->winId());
    message.type = activeWindow;
    message.data.data32[0] = 1; // from an application
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, false, message.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&message));
    return xcb_flush(connection) > 0;
}

// Keys typed with the press that opens a prompt reach the window it blocks,
// where Qt drops them; they are sent again to the prompt as soon as Qt makes
// it the active window, whichever message tells Qt so first.
// Here the window manager is held back, so that its focus event comes only
// after the prompt had its keys, or after the wait.
void TypeAheadTest::activatedBeforeItsFocusEvent()
{
    const pid_t wm = windowManager();
    if (wm <= 0)
        QSKIP("needs a window manager to hold back (X11)");
    bool activated = false;
    bool answered = false;
    OnPromptShown onShow([&](QWidget *prompt) {
        QMetaObject::invokeMethod(
            prompt,
            [&, prompt] {
                QWindow *window = prompt->windowHandle();
                activated = sendActivation(window) &&
                            QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == window; }, 5000);
                answered = activated && QTest::qWaitFor([&] { return !prompt->isVisible(); }, 10000);
                ::kill(wm, SIGCONT);
            },
            Qt::QueuedConnection);
    });
    // Space on the focused button: a click would wait for the window manager,
    // which takes the pointer for a moment on every click.
    m_form->control("cmdmakenew")->setFocus();
    QVERIFY(::kill(wm, SIGSTOP) == 0);
    const bool sent = send(keys({"space"}) + typed("EMP"));
    waitUntil([&] { return activated; });
    ::kill(wm, SIGCONT); // whatever happened
    QVERIFY(sent);
    QVERIFY2(activated, "the prompt never became the active window");
    QVERIFY2(answered, "the keys typed with the press waited for the window manager's focus event");
    waitUntil([&] { return !description().isEmpty(); });
    QCOMPARE(description(), QStringLiteral("Adds this line to the statement: CREATE TABLE EMP("));
    QCOMPARE(m_form->text()->contents(), QString());
}

QTEST_MAIN(TypeAheadTest)
#include "tst_typeahead.moc"
