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
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <xcb/xcb.h>

#include <csignal>
#include <optional>
#include <vector>

class TypeAheadTest : public KeysTest {
    Q_OBJECT
private slots:
    void initTestCase();
    void typedAtOnce_data();
    void typedAtOnce();
    void keysAfterAnAdd();
    void typedAsThePromptOpens();
    void chordsAtThePrompt();
    void actedWhileTheProgramStalls_data();
    void actedWhileTheProgramStalls();
    void shortcutsWhileQtsFocusIsNotTheForm();
    void keysTheServerStillSendsAClosedPrompt();
    void thePromptIsModalToTheWindowManager();
    void aPromptLeavesTheKeyboardWithAnotherProgram();

private:
    [[nodiscard]] bool send(const QStringList &args) const;
    void waitUntil(const std::function<bool()> &done);
};

void TypeAheadTest::initTestCase()
{
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland")))
        QSKIP("needs a real X server (QT_QPA_PLATFORM=xcb) or Weston on one (onwayland.sh)");
    if (QStandardPaths::findExecutable(byWtype() ? wtypeProgram() : QStringLiteral("xdotool")).isEmpty())
        QSKIP("needs xdotool, or wtype on sway, or fakekeys on KWin");
}

// xdotool's key commands as wtype's: letters and digits as text (wtype
// joins separate text arguments with spaces, so a run of them is one), other
// keys by name, a chord's modifiers held around its key, and the delay
// between keys kept (-d). Clicks have no such form: false.
static bool asWtype(const QStringList &xdotool, QStringList &wtype)
{
    QString text;
    const auto flush = [&] {
        if (!text.isEmpty())
            wtype << text;
        text.clear();
    };
    for (qsizetype i = 0; i < xdotool.size(); ++i) {
        const QString &a = xdotool[i];
        if (a == QLatin1String("key"))
            continue;
        if (a == QLatin1String("--delay")) {
            flush();
            if (const int delay = xdotool.value(++i).toInt(); delay > 0)
                wtype << QStringLiteral("-d") << QString::number(delay);
            continue;
        }
        if (a == QLatin1String("sleep")) {
            flush();
            wtype << QStringLiteral("-s") << QString::number(int(xdotool.value(++i).toDouble() * 1000));
            continue;
        }
        if (a.startsWith(QLatin1String("mouse")) || a == QLatin1String("click"))
            return false;
        if (a.size() == 1 && a.front().isLetterOrNumber()) {
            text += a;
            continue;
        }
        flush();
        QStringList parts = a.split(u'+');
        const QString key = parts.takeLast();
        for (const QString &modifier : parts)
            wtype << QStringLiteral("-M") << modifier;
        wtype << QStringLiteral("-k") << key;
        for (const QString &modifier : parts)
            wtype << QStringLiteral("-m") << modifier;
    }
    flush();
    return true;
}

bool TypeAheadTest::send(const QStringList &args) const
{
    if (byWtype()) {
        // A new virtual keyboard first brings its keymap; keys sent before
        // the compositor has given it to the window are lost.
        QStringList wtype{QStringLiteral("-s"), QStringLiteral("300")};
        return asWtype(args, wtype) && QProcess::execute(wtypeProgram(), wtype) == 0;
    }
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
    // A few milliseconds apart, the later keys reach the window while the new prompt waits for the keyboard.
    QStringList apart = keys({"alt+m", "E", "M", "P", "Return"});
    apart[2] = QStringLiteral("5");
    QTest::newRow("Alt+M, keys 5 ms apart") << QStringLiteral("Text1") << QStringList() << apart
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
    QStringList asWtypeKeys;
    if (byWtype() && (!asWtype(sent, asWtypeKeys) || focus.contains(u'+')))
        QSKIP("clicks, and a focus moved by a shortcut first, are sent with xdotool only");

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
    QCOMPARE(description(), QStringLiteral("Adds this line to the statement: CREATE TABLE EMP("));
    QCOMPARE(m_form->text()->contents(), QString());
}

// Alt with a letter typed at a prompt that has the keyboard is a chord that
// no control there answers to: it puts no letter into the answer.
void TypeAheadTest::chordsAtThePrompt()
{
    bool typed = false;
    {
        OnPromptShown typeOnceActive([&](QWidget *prompt) {
            QMetaObject::invokeMethod(prompt, [&, prompt] {
                typed = QTest::qWaitForWindowActive(prompt) && send(keys({"alt+a", "E", "alt+f", "M", "alt+f", "P", "Return"}));
                if (!typed)
                    prompt->close();
            }, Qt::QueuedConnection);
        });
        m_form->text()->setFocus();
        QTest::mouseClick(m_form->control<QPushButton>("cmdmakenew"), Qt::LeftButton);
    }
    QVERIFY(typed);
    waitUntil([&] { return description() != QLatin1String("Adds this line to the statement: CREATE TABLE ("); });
    QCOMPARE(description(), QStringLiteral("Adds this line to the statement: CREATE TABLE EMP("));
}

static QStringList paced(std::initializer_list<const char *> names)
{
    QStringList args{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("150")};
    for (const char *name : names)
        args << QLatin1String(name);
    return args;
}

static QStringList humanPause()
{
    return {QStringLiteral("sleep"), QStringLiteral("0.15")};
}

// What the composer alone makes of a script of operations: "makenewtable
// ANSWER", "addtostatement", "addfield BOX,BOX ANSWER...". Fails the test
// when an operation asks for other than the answers given.
static QString composed(const QStringList &script)
{
    Composer alone;
    MemoryTranscript transcript;
    for (const QString &step : script) {
        QStringList words = step.split(u' ', Qt::SkipEmptyParts);
        const QString operation = words.takeFirst();
        FieldOptions options;
        if (operation == QLatin1String("addfield")) {
            for (const QString &box : words.takeFirst().split(u','))
                options.*fieldbox(box.toStdString())->flag = true;
        }
        std::vector<std::string> answers;
        for (const QString &w : words)
            answers.push_back(w.toStdString());
        ScriptedPrompter prompter(answers);
        if (operation == QLatin1String("makenewtable"))
            alone.makenewtable(prompter);
        else if (operation == QLatin1String("addfield"))
            alone.addfield(options, prompter);
        else
            alone.addtostatement(transcript);
        if (prompter.asked.size() != answers.size())
            return QStringLiteral("(the script's %1 asks %2 questions)").arg(step).arg(prompter.asked.size());
    }
    return QString::fromStdString(transcript.text());
}

// The program reads nothing while xdotool runs (QProcess::execute blocks
// it), as if it were stopped: everything the user does meanwhile arrives at
// once when it goes on, keys and clicks mixed. Each takes effect in the
// order made: a click acts after the operation the keys before it finish,
// and nothing is typed into the box that was meant for a prompt.
void TypeAheadTest::actedWhileTheProgramStalls_data()
{
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QStringList>("script"); // what the composer does with it

    QTest::newRow("keys and clicks at a human pace")
        << QStringList() << paced({"alt+m", "T", "0", "0", "Return", "alt+a"}) + clickOn("optchar") + humanPause() +
               clickOn("cmdaddfield") + humanPause() + paced({"F", "0", "0", "Return", "1", "0", "Return", "alt+a"})
        << QStringList{QStringLiteral("makenewtable T00"), QStringLiteral("addtostatement"),
                       QStringLiteral("addfield optchar F00 10"), QStringLiteral("addtostatement")};
    QTest::newRow("mouse only")
        << QStringList() << clickOn("cmdmakenew") + humanPause() + paced({"T", "0", "0", "Return"}) + clickOn("cmdadd")
        << QStringList{QStringLiteral("makenewtable T00"), QStringLiteral("addtostatement")};
    // The click comes while the answers for the later prompts still wait: it acts once the last is answered.
    QTest::newRow("a click straight after a chain of answers")
        << QStringList{QStringLiteral("optvar"), QStringLiteral("optfk"), QStringLiteral("optcheck")}
        << clickOn("cmdaddfield") + typed("ENAME") + typed("30") + typed("DEPT") + typed("2") + typed("A") +
               typed("B") + clickOn("cmdadd")
        << QStringList{QStringLiteral("addfield optvar,optfk,optcheck ENAME 30 DEPT 2 A B"),
                       QStringLiteral("addtostatement")};
    QTest::newRow("bursts of shortcuts")
        << QStringList()
        << keys({"alt+m", "T", "0", "1", "Return", "alt+a", "alt+m", "T", "0", "2", "Return", "alt+a", "alt+m", "T",
                 "0", "3", "Return", "alt+a"})
        << QStringList{QStringLiteral("makenewtable T01"), QStringLiteral("addtostatement"),
                       QStringLiteral("makenewtable T02"), QStringLiteral("addtostatement"),
                       QStringLiteral("makenewtable T03"), QStringLiteral("addtostatement")};
}

void TypeAheadTest::actedWhileTheProgramStalls()
{
    QFETCH(QStringList, ticked);
    QFETCH(QStringList, sent);
    QFETCH(QStringList, script);
    QStringList asWtypeKeys;
    if (byWtype() && !asWtype(sent, asWtypeKeys))
        QSKIP("clicks are sent with xdotool only");

    const QString expected = composed(script);
    QVERIFY2(!expected.startsWith(u'('), qPrintable(expected));
    std::vector<const char *> names;
    QList<QByteArray> latin;
    for (const QString &name : ticked)
        latin << name.toLatin1();
    for (const QByteArray &name : latin)
        names.push_back(name.constData());
    FieldOptions options;
    for (const char *name : names)
        options.*fieldbox(name)->flag = true;
    QVERIFY(m_form->tick(options));
    m_form->text()->setFocus();
    QVERIFY(send(sent));
    waitUntil([&] { return m_form->text()->contents() == expected; });
    QCOMPARE(m_form->text()->contents(), expected);
    QVERIFY(!openPrompt());
}

// Qt 6.4 takes a _NET_ACTIVE_WINDOW message to one of its windows as that
// window's activation, as it takes the X server's focus event; a window
// manager's answer to Qt's own request can come so. Sent to a prompt while
// the window manager is stopped, it activates the prompt in Qt while the X
// server keeps the keyboard on the window under it; once the prompt closes,
// Qt's focus window is still the hidden prompt, or none, while keys come to
// the form. Qt matches none of the form's shortcuts then: Alt+A must still
// add, not type "a".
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

void TypeAheadTest::shortcutsWhileQtsFocusIsNotTheForm()
{
    const pid_t wm = windowManager();
    if (wm <= 0)
        QSKIP("needs a window manager to hold back (X11)");
    bool activated = false;
    bool answered = false;
    // Runs in the prompt's own event loop.
    OnPromptShown onShow([&](QWidget *prompt) {
        QMetaObject::invokeMethod(
            prompt,
            [&, prompt] {
                QWindow *window = prompt->windowHandle();
                activated = sendActivation(window) &&
                            QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == window; }, 5000);
                answered = activated && send(typed("EMP")) && QTest::qWaitFor([&] { return !prompt->isVisible(); }, 5000);
            },
            Qt::QueuedConnection);
    });
    m_form->text()->setFocus();
    QVERIFY(::kill(wm, SIGSTOP) == 0);
    bool sent = send(keys({"alt+m"}));
    (void)QTest::qWaitFor([&] { return answered; }, 10000);
    const bool withoutFocus = QGuiApplication::focusWindow() != m_form->form()->windowHandle();
    sent = sent && send(keys({"alt+a"}));
    const QString expected = QStringLiteral("CREATE TABLE EMP(");
    (void)QTest::qWaitFor([&] { return m_form->text()->contents().size() >= expected.size(); }, 3000);
    ::kill(wm, SIGCONT);
    QVERIFY(sent);
    QVERIFY2(activated, "the prompt never became Qt's active window");
    QVERIFY2(answered, "the prompt did not take its answer");
    QVERIFY2(withoutFocus, "Qt's focus window was the form after the prompt closed: nothing here to test");
    QCOMPARE(m_form->text()->contents(), expected);
}

// Keys typed while a prompt had the keyboard, read only after it closed,
// come addressed to its X window, which Qt destroys as the prompt closes and
// drops keys for. Here the program reads nothing while xdotool types at the
// focused prompt, and the prompt is answered and closed before the keys are
// read: they must reach the form.
void TypeAheadTest::keysTheServerStillSendsAClosedPrompt()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("X11 only");
    bool focused = false;
    bool typed = false;
    auto typeThenClose = [&](QDialog *dialog) {
        m_form->text()->setFocus(); // the form's focus once it is active again
        focused = QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == dialog->windowHandle(); }, 5000);
        typed = focused && send(keys({"alt+a", "x"}));
        dialog->findChild<QLineEdit *>()->setText(QStringLiteral("EMP"));
        dialog->accept();
    };
    const Answers answers = {{QStringLiteral("Enter table name"), QStringLiteral("EMP"), typeThenClose}};
    QCOMPARE(m_form->press("cmdmakenew", answers), questionsOf(answers));
    QVERIFY2(focused, "the prompt never had the keyboard");
    QVERIFY(typed);
    const QString expected = QStringLiteral("CREATE TABLE EMP(x");
    waitUntil([&] { return m_form->text()->contents() == expected; });
    QCOMPARE(m_form->text()->contents(), expected);
}

// Qt tells the window manager of a window shown with Qt's own modality; the
// prompt is shown without it, so the program says so itself.
void TypeAheadTest::thePromptIsModalToTheWindowManager()
{
    if (windowManager() <= 0)
        QSKIP("needs a window manager (X11)");
    QString states;
    {
        OnPromptShown look([&](QWidget *prompt) {
            QMetaObject::invokeMethod(
                prompt,
                [&, prompt] {
                    (void)QTest::qWaitFor(
                        [&] {
                            QProcess xprop;
                            xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(prompt->winId()),
                                                                  QStringLiteral("_NET_WM_STATE")});
                            xprop.waitForFinished(3000);
                            states = QString::fromLocal8Bit(xprop.readAllStandardOutput());
                            return states.contains(QLatin1String("_NET_WM_STATE_MODAL"));
                        },
                        3000);
                    prompt->close();
                },
                Qt::QueuedConnection);
        });
        QTest::mouseClick(m_form->control<QPushButton>("cmdmakenew"), Qt::LeftButton);
    }
    QVERIFY2(states.contains(QLatin1String("_NET_WM_STATE_MODAL")), qPrintable(states));
}

// Where the X server has the keyboard, on this connection: Qt's own idea of
// it may lag behind.
static xcb_window_t keyboardFocus(xcb_connection_t *connection)
{
    xcb_get_input_focus_reply_t *reply = xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    const xcb_window_t focus = reply ? reply->focus : xcb_window_t(XCB_WINDOW_NONE);
    free(reply);
    return focus;
}

// Once this returns true, the window manager, where one runs, has dealt with
// everything this connection asked of it before: it answers a request for a
// new window's frame extents with a property, and takes its messages in
// order. What the connection asked of the X server itself is done by then.
static bool windowManagerCaughtUp(xcb_connection_t *connection, bool windowManager)
{
    if (!windowManager) {
        free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        return true;
    }
    const xcb_atom_t request = internAtom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = internAtom(connection, "_NET_FRAME_EXTENTS");
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE || !screen)
        return false;
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 10, 10, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = request;
    xcb_send_event(connection, false, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
    const bool answered = QTest::qWaitFor(
        [&] {
            xcb_get_property_reply_t *reply = xcb_get_property_reply(
                connection, xcb_get_property(connection, false, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
            const bool set = reply && reply->value_len == 4;
            free(reply);
            return set;
        },
        5000);
    xcb_destroy_window(connection, window);
    xcb_flush(connection);
    return answered;
}

// Another program, xev, which prints the keys it gets.
class OtherProgram {
public:
    OtherProgram()
    {
        m_xev.start(QStringLiteral("xev"), {QStringLiteral("-name"), m_name, QStringLiteral("-geometry"),
                                           QStringLiteral("200x150+780+20"), QStringLiteral("-event"), QStringLiteral("keyboard")});
    }
    ~OtherProgram()
    {
        m_xev.kill();
        m_xev.waitForFinished();
    }
    // Its window, once it is shown.
    xcb_window_t window() const
    {
        QProcess search;
        search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                                 QStringLiteral("--name"), u'^' + m_name + u'$'});
        if (!QTest::qWaitFor([&] { return search.state() == QProcess::NotRunning; }, 5000))
            search.kill();
        return xcb_window_t(QString::fromLatin1(search.readAllStandardOutput()).section(u'\n', 0, 0).toUInt());
    }
    // Whether it got a press of the key with this keysym name.
    bool pressed(const QString &keysym)
    {
        const QString seen = QStringLiteral(", %1), same_screen").arg(keysym);
        return QTest::qWaitFor(
            [&] {
                const QStringList lines = read().split(u'\n');
                for (qsizetype i = 0; i + 2 < lines.size(); ++i) {
                    if (lines[i].startsWith(QLatin1String("KeyPress")) && lines[i + 2].contains(seen))
                        return true;
                }
                return false;
            },
            5000);
    }

private:
    const QString &read()
    {
        m_output += QString::fromLocal8Bit(m_xev.readAllStandardOutput());
        return m_output;
    }
    const QString m_name = QStringLiteral("other program");
    QProcess m_xev;
    QString m_output;
};

// The user presses the key that opens a prompt, and moves to another program
// before Tabwright has read it (the program reads nothing while xdotool
// runs): the prompt opens over the form without taking the keyboard, keys
// typed then reach the other program, the form asks the window manager for
// attention, and answering the prompt gives the form no keyboard either.
void TypeAheadTest::aPromptLeavesTheKeyboardWithAnotherProgram()
{
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        QSKIP("X11 only");
    xcb_connection_t *connection = x11->connection();
    if (QStandardPaths::findExecutable(QStringLiteral("xev")).isEmpty())
        QSKIP("needs xev");
    const bool wm = windowManager() > 0;
    // A window manager activates a window as a pager asks; without one, the X server focuses it.
    const auto focusOn = [wm](xcb_window_t window) {
        return QStringList{wm ? QStringLiteral("windowactivate") : QStringLiteral("windowfocus"), QStringLiteral("--sync"),
                           QString::number(window)};
    };
    OtherProgram other;
    const xcb_window_t otherWindow = other.window();
    QVERIFY2(otherWindow != XCB_WINDOW_NONE, "xev made no window");
    QWidget *form = m_form->form();
    const QString formId = QString::number(form->winId());
    QVERIFY(send(focusOn(otherWindow)));
    QVERIFY(QTest::qWaitFor([&] { return keyboardFocus(connection) == otherWindow; }, 5000));
    QVERIFY(send(focusOn(xcb_window_t(form->winId()))));
    QVERIFY(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == form->windowHandle(); }, 5000));
    m_form->text()->setFocus();

    bool shown = false, keptTheKeyboard = false, keysWentThere = false, entryEmpty = false, attention = false;
    OnPromptShown onShow([&](QWidget *prompt) {
        QMetaObject::invokeMethod(
            prompt,
            [&, prompt] {
                // Qt asks for the keyboard, if it does, once the prompt is mapped.
                shown = QTest::qWaitFor([&] { return prompt->windowHandle()->isExposed(); }, 5000) &&
                        windowManagerCaughtUp(connection, wm);
                keptTheKeyboard = shown && keyboardFocus(connection) == otherWindow;
                keysWentThere = keptTheKeyboard && send(keys({"k"})) && other.pressed(QStringLiteral("k"));
                entryEmpty = prompt->findChild<QLineEdit *>()->text().isEmpty();
                attention = !wm || QTest::qWaitFor(
                    [&] {
                        QProcess xprop;
                        xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), formId, QStringLiteral("_NET_WM_STATE")});
                        xprop.waitForFinished(3000);
                        return xprop.readAllStandardOutput().contains("_NET_WM_STATE_DEMANDS_ATTENTION");
                    },
                    5000);
                prompt->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
            },
            Qt::QueuedConnection);
    });
    QVERIFY(send(keys({"alt+m"}) + focusOn(otherWindow)));
    waitUntil([&] { return shown && description() == QLatin1String("Adds this line to the statement: CREATE TABLE ("); });
    QVERIFY2(shown, "no prompt was shown and mapped");
    QVERIFY2(keptTheKeyboard, "the prompt took the keyboard from the other program");
    QVERIFY2(keysWentThere, "a key typed at the other program did not reach it");
    QVERIFY(entryEmpty);
    QVERIFY2(attention, "the form did not ask for attention");
    QCOMPARE(description(), QStringLiteral("Adds this line to the statement: CREATE TABLE ("));
    // Once the operation is over, the form asks for nothing either.
    QCoreApplication::sendPostedEvents();
    QVERIFY(windowManagerCaughtUp(connection, wm));
    QCOMPARE(keyboardFocus(connection), otherWindow);
}

QTEST_MAIN(TypeAheadTest)
#include "tst_typeahead.moc"
