// SPDX-License-Identifier: MIT
// The order of input around prompts, with input as the window system gives
// it: keys and clicks sent to a window (QTest's QWindow overloads), where Qt
// matches them against shortcuts as it does a real keyboard's, one at a time,
// so a key that closes a prompt is followed at once by the next.
#include "formfixture.h"
#include "composer.h"
#include "doubles.h"

#include <QCheckBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMetaEnum>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <utility>
#include <vector>

class InputOrderTest : public FormTest {
    Q_OBJECT
private slots:
    void keysAtTheFormGoToThePrompt();
    void theFormIgnoresClicksAndClosingWhileAPromptIsUp();
    void inputAfterAnAnswerWaitsForTheNextPrompt_data();
    void inputAfterAnAnswerWaitsForTheNextPrompt();
    void aCloseTypedAheadWaitsForTheInputBeforeIt();
    void aCloseTypedAheadMeetingAPromptIsRefused();
    void keysAtAClosedPromptReachTheForm_data();
    void keysAtAClosedPromptReachTheForm();
    void textComposedAfterAChordGoesBeforeTheKeysAfterIt();
    void aKeyAfterAChordThatNeverComesLetsItsTextGo();
    void composingIsCommittedBeforeAChordOrAPress_data();
    void composingIsCommittedBeforeAChordOrAPress();
    void walkTheTable_data();
    void walkTheTable();

public:
    // How a row's input is made: in its state; between prompts, meeting the
    // state as it begins; kept, and released off the control it was pressed
    // on. An operation starts after input read ahead: started by it, or
    // later, once that has had its turn.
    enum class Made { Now, Kept, KeptDraggedOff, ByReadAhead, AfterReadAhead };
    Q_ENUM(Made)
    enum class Landed { Nowhere, Form, Prompt };
    Q_ENUM(Landed)

private:
    QWindow *formWindow() const { return m_form->form()->windowHandle(); }
    void clickAt(QWindow *window, const char *control) const
    {
        auto *w = m_form->control(control);
        QTest::mouseClick(window, Qt::LeftButton, {}, w->mapTo(m_form->form(), w->rect().center()));
    }
};

// Runs `then` once, in the first prompt's own event loop. A prompt the
// input should have answered is closed a while later, so the check fails
// rather than waits.
class AtFirstPrompt : public QObject {
public:
    explicit AtFirstPrompt(std::function<void(QWidget *)> then) : m_then(std::move(then))
    {
        qApp->installEventFilter(this);
        m_giveUp.setInterval(3000);
        connect(&m_giveUp, &QTimer::timeout, this, [] {
            if (QWidget *prompt = openPrompt())
                prompt->close();
        });
        m_giveUp.start();
    }
    ~AtFirstPrompt() override { qApp->removeEventFilter(this); }
    bool ran = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *w = qobject_cast<QWidget *>(watched);
        if (m_then && event->type() == QEvent::Show && w && w->objectName() == QLatin1String("prompt")) {
            QMetaObject::invokeMethod(this, [this, w, then = std::exchange(m_then, {})] { ran = true; then(w); },
                                      Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void(QWidget *)> m_then;
    QTimer m_giveUp;
};

// QTest types at a window key by key only.
static void typeAt(QWindow *window, const char *text)
{
    for (const char *c = text; *c; ++c)
        QTest::keyClick(window, *c);
}

// What the composer alone makes of a CHAR field ENAME of 30, added.
static QString composedCharField()
{
    Composer alone;
    MemoryTranscript transcript;
    ScriptedPrompter prompter(std::vector<std::string>{"ENAME", "30"});
    FieldOptions options;
    options.optchar = true;
    alone.addfield(options, prompter);
    alone.addtostatement(transcript);
    return QString::fromStdString(transcript.text());
}

static QString composedTable(const char *name)
{
    Composer alone;
    MemoryTranscript transcript;
    ScriptedPrompter prompter(std::vector<std::string>{name});
    alone.makenewtable(prompter);
    alone.addtostatement(transcript);
    return QString::fromStdString(transcript.text());
}

// Until the window system gives a new prompt the keyboard, keys still go to
// the window under it; they are typed into the prompt, and the shortcut
// among them acts only once the prompt has closed.
void InputOrderTest::keysAtTheFormGoToThePrompt()
{
    AtFirstPrompt typed([this](QWidget *) {
        typeAt(formWindow(), "EMP");
        QTest::keyClick(formWindow(), Qt::Key_Return);
        QTest::keyClick(formWindow(), Qt::Key_A, Qt::AltModifier);
    });
    QTest::keyClick(formWindow(), Qt::Key_M, Qt::AltModifier);
    QTRY_COMPARE(text()->contents(), composedTable("EMP"));
    QVERIFY(typed.ran);
    QVERIFY(!openPrompt());
}

void InputOrderTest::theFormIgnoresClicksAndClosingWhileAPromptIsUp()
{
    bool stillOpen = false;
    AtFirstPrompt clicked([&](QWidget *prompt) {
        clickAt(formWindow(), "cmdadd");
        clickAt(formWindow(), "optchar");
        formWindow()->close();
        stillOpen = prompt->isVisible() && m_form->form()->isVisible();
        typeAt(prompt->windowHandle(), "EMP");
        QTest::keyClick(prompt->windowHandle(), Qt::Key_Return);
    });
    QTest::mouseClick(m_form->control<QPushButton>("cmdmakenew"), Qt::LeftButton);
    QTRY_VERIFY(clicked.ran && !openPrompt());
    QVERIFY(stillOpen);
    QVERIFY(m_form->form()->isVisible());
    QVERIFY(!m_form->control<QCheckBox>("optchar")->isChecked());
    QCOMPARE(text()->contents(), QString());
}

// The answers for two prompts typed at once, then the press that adds the
// line: the second answer waits for its prompt, and the press for both.
void InputOrderTest::inputAfterAnAnswerWaitsForTheNextPrompt_data()
{
    QTest::addColumn<bool>("byMouse");
    QTest::newRow("Alt+A") << false;
    QTest::newRow("a click on Add to statement") << true;
}

void InputOrderTest::inputAfterAnAnswerWaitsForTheNextPrompt()
{
    QFETCH(bool, byMouse);
    QVERIFY(m_form->tick({"optchar"}));
    AtFirstPrompt typed([&](QWidget *prompt) {
        typeAt(prompt->windowHandle(), "ENAME");
        QTest::keyClick(prompt->windowHandle(), Qt::Key_Return);
        // Closed: the window system still gives it what was typed after.
        typeAt(prompt->windowHandle(), "30");
        QTest::keyClick(prompt->windowHandle(), Qt::Key_Return);
        if (byMouse)
            clickAt(formWindow(), "cmdadd");
        else
            QTest::keyClick(formWindow(), Qt::Key_A, Qt::AltModifier);
    });
    QTest::mouseClick(m_form->control<QPushButton>("cmdaddfield"), Qt::LeftButton);

    QTRY_COMPARE(text()->contents(), composedCharField());
    QVERIFY(!openPrompt());
}

// The window manager's close, made after answers typed ahead and the key
// that adds their line, closes the form once all of them have acted.
void InputOrderTest::aCloseTypedAheadWaitsForTheInputBeforeIt()
{
    QVERIFY(m_form->tick({"optchar"}));
    AtFirstPrompt typed([&](QWidget *prompt) {
        typeAt(prompt->windowHandle(), "ENAME");
        QTest::keyClick(prompt->windowHandle(), Qt::Key_Return);
        typeAt(prompt->windowHandle(), "30");
        QTest::keyClick(prompt->windowHandle(), Qt::Key_Return);
        QTest::keyClick(formWindow(), Qt::Key_A, Qt::AltModifier);
        formWindow()->close();
    });
    QTest::mouseClick(m_form->control<QPushButton>("cmdaddfield"), Qt::LeftButton);

    QTRY_VERIFY(!m_form->form()->isVisible());
    QCOMPARE(text()->contents(), composedCharField());
    QVERIFY(typed.ran);
    QVERIFY(!openPrompt());
}

// A close made between two answers reaches the form while the second prompt
// is up, and is refused there; the answer after it goes into that prompt.
void InputOrderTest::aCloseTypedAheadMeetingAPromptIsRefused()
{
    QVERIFY(m_form->tick({"optchar"}));
    AtFirstPrompt typed([&](QWidget *prompt) {
        typeAt(prompt->windowHandle(), "ENAME");
        QTest::keyClick(prompt->windowHandle(), Qt::Key_Return);
        formWindow()->close();
        typeAt(prompt->windowHandle(), "30");
        QTest::keyClick(prompt->windowHandle(), Qt::Key_Return);
    });
    QTest::mouseClick(m_form->control<QPushButton>("cmdaddfield"), Qt::LeftButton);
    QTRY_VERIFY(typed.ran && !openPrompt());
    QVERIFY(m_form->form()->isVisible());
    QTRY_COMPARE(m_form->control<QPushButton>("cmdadd")->accessibleDescription(),
                 QStringLiteral("Adds this line to the statement: ENAME CHAR(30),"));
}

// Keys the window system still sends to a prompt that has closed, when no
// operation runs, go to the form, shortcuts and all: Qt itself matches
// shortcuts only for its active window.
void InputOrderTest::keysAtAClosedPromptReachTheForm_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("box");
    const QString table = composedTable("EMP");
    // With nothing pending, Add to statement adds a line break.
    QTest::newRow("Alt+A adds") << int(Qt::Key_A) << int(Qt::AltModifier) << table + QStringLiteral("\r\n");
    QTest::newRow("Ctrl+Z takes the add back") << int(Qt::Key_Z) << int(Qt::ControlModifier) << QString();
    QTest::newRow("a letter is typed") << int(Qt::Key_X) << int(Qt::NoModifier) << table + QStringLiteral("x");
}

void InputOrderTest::keysAtAClosedPromptReachTheForm()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, box);
    const Answers answers = {{QStringLiteral("Enter table name"), QStringLiteral("EMP")}};
    QCOMPARE(m_form->press("cmdmakenew", answers), questionsOf(answers));
    QCOMPARE(m_form->press("cmdadd"), QStringList());
    QWidget *prompt = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        prompt = w->objectName() == QLatin1String("prompt") ? w : prompt;
    QVERIFY(prompt && !prompt->isVisible());
    text()->setFocus();
    QTest::keyClick(prompt->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_COMPARE(text()->contents(), box);
}

// A window of its own with one entry, the input order over it, and what an
// input method and the X part tell it: a chord read ahead, the text
// composed after it, keys of a chosen time.
struct ReadAheadForm {
    QWidget form;
    QLineEdit *box = new QLineEdit(&form);
    InputOrder order{&form};
    WindowPrompter prompter{&form, &order};
    static constexpr quint64 chordTime = 1000;

    bool show()
    {
        form.show();
        box->setFocus();
        return QTest::qWaitForWindowExposed(&form);
    }
    void chordRead() { order.readAhead(QEvent::KeyPress, chordTime); }
    void chordOffered()
    {
        QKeyEvent offered(QEvent::ShortcutOverride, Qt::Key_M, Qt::AltModifier, QStringLiteral("m"));
        offered.setTimestamp(chordTime);
        QCoreApplication::sendEvent(form.windowHandle(), &offered);
    }
    void composed(const QString &text)
    {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(box, &commit);
    }
    void keyAt(quint64 time, Qt::Key key, const QString &text)
    {
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, key, Qt::NoModifier, 0, 0, 0, text);
            event.setTimestamp(time);
            QCoreApplication::sendEvent(form.windowHandle(), &event);
        }
    }
};

// An input method answers keys late, so its text for the keys typed after a
// chord waits until the chord has been delivered. Once the chord has acted
// (it was offered to the shortcuts and an operation began), that text goes
// before the keys the input method lets through after it: here the Return
// that answers the prompt the chord opened, read before the next delivery.
void InputOrderTest::textComposedAfterAChordGoesBeforeTheKeysAfterIt()
{
    ReadAheadForm f;
    QVERIFY(f.show());
    AtFirstPrompt giveUp([](QWidget *) {});
    f.chordRead();
    f.chordOffered();

    // What the shortcut runs, with the input method's answers read meanwhile.
    std::string answer;
    {
        InputOrder::Operation operation(f.order);
        f.composed(QStringLiteral("\u304B"));
        f.keyAt(ReadAheadForm::chordTime, Qt::Key_Return, QStringLiteral("\r")); // a burst: one millisecond
        answer = f.prompter.ask("Enter table name");
    }
    QCOMPARE(QString::fromStdString(answer), QStringLiteral("\u304B"));
    QCOMPARE(f.box->text(), QString());
}

// A chord the input method takes for itself never comes; the keys it gives
// back after it come in the order they were typed, so the first of them lets
// the text held for the chord go, before that key.
void InputOrderTest::aKeyAfterAChordThatNeverComesLetsItsTextGo()
{
    ReadAheadForm f;
    QVERIFY(f.show());
    f.chordRead();
    f.composed(QStringLiteral("\u304B"));
    QCOMPARE(f.box->text(), QString()); // held for the chord
    f.keyAt(ReadAheadForm::chordTime + 5, Qt::Key_X, QStringLiteral("x"));
    QTRY_COMPARE(f.box->text(), QStringLiteral("\u304Bx"));
}

// What an input method shows as being composed in the box is committed where
// it stands before a chord read or a press acts, whether or not the
// platform's input context knows of it (here, with no input method, none does).
void InputOrderTest::composingIsCommittedBeforeAChordOrAPress_data()
{
    QTest::addColumn<bool>("press");
    QTest::newRow("a chord read") << false;
    QTest::newRow("a press on a button, which takes the focus") << true;
}

void InputOrderTest::composingIsCommittedBeforeAChordOrAPress()
{
    QFETCH(bool, press);
    ReadAheadForm f;
    auto *button = new QPushButton(QStringLiteral("Add"), &f.form);
    button->move(0, 40);
    QVERIFY(f.show());
    QInputMethodEvent composing(QStringLiteral("\u304B"), {});
    QCoreApplication::sendEvent(f.box, &composing);
    QCOMPARE(f.box->text(), QString()); // shown as being composed, not yet text
    if (press)
        QTest::mouseClick(f.form.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
    else
        f.chordRead();
    QCOMPARE(f.box->text(), QStringLiteral("\u304B"));
}

// The input order's table, row by row, over a form of its own with its one
// prompt. Where each input went is what reached the controls of the form or
// of the prompt; an input still to come is followed by a key at the form,
// which cannot pass it: once that key has landed, the input has met its fate.

using State = InputOrder::State;
using Input = InputOrder::Input;
using To = InputOrder::To;
using Made = InputOrderTest::Made;
using Landed = InputOrderTest::Landed;

// The input order, telling how often it settled: there is no input method
// here to see it in.
class SettleCounting : public InputOrder {
public:
    using InputOrder::InputOrder;
    int settled = 0;

protected:
    void settle() override
    {
        ++settled;
        InputOrder::settle();
    }
};

// What reached the controls of any window, in order. An application's event
// filters run last made first: made before the order, this sees only what
// the order let through, and what it sent on.
class Landings : public QObject {
public:
    struct Landing {
        QPointer<QWidget> at;
        QWidget *window;
        QEvent::Type type;
        int key;
        QString text;
    };
    Landings() { qApp->installEventFilter(this); }
    ~Landings() override { qApp->removeEventFilter(this); }
    std::vector<Landing> seen;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        Landing landing{widget, widget->window(), event->type(), 0, {}};
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
            landing.key = static_cast<QKeyEvent *>(event)->key();
            break;
        case QEvent::InputMethod:
            landing.text = static_cast<QInputMethodEvent *>(event)->commitString();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::DragEnter:
        case QEvent::Close:
            break;
        default:
            return false;
        }
        seen.push_back(landing);
        return false;
    }
};

// Until what was queued before this has run, and what that queued in turn.
static bool turn()
{
    for (int round = 0; round < 2; ++round) {
        bool ran = false;
        QMetaObject::invokeMethod(qApp, [&ran] { ran = true; }, Qt::QueuedConnection);
        if (!QTest::qWaitFor([&ran] { return ran; }))
            return false;
    }
    return true;
}

static bool isAtForm(Input input)
{
    return input == Input::KeyAtForm || input == Input::OverrideAtForm || input == Input::ClickAtForm ||
           input == Input::TextAtForm || input == Input::Drop || input == Input::Close;
}

using Fits = std::function<bool(const Landings::Landing &)>;

// A form with an entry that has the focus and a box to tick, the input order
// over it, and its prompt, which has asked one question already and hides.
// Input is sent as the window system and an input method give it: to a
// window, or for an input method's text to the widget with the focus.
struct TableForm {
    Landings landings;
    QWidget form;
    QLineEdit *box = new QLineEdit(&form);
    QCheckBox *tick = new QCheckBox(QStringLiteral("Tick"), &form);
    SettleCounting order{&form};
    WindowPrompter prompter{&form, &order};
    PromptDialog *prompt = nullptr;
    QMimeData dragged;
    bool taken = false; // the last shortcut override was accepted
    static constexpr quint64 readTime = 1000;

    // Shown and active, with nothing left to come of the first question.
    bool show()
    {
        form.setAttribute(Qt::WA_QuitOnClose, false);
        form.resize(240, 140);
        box->setGeometry(10, 10, 220, 30);
        tick->setGeometry(10, 60, 100, 30);
        dragged.setText(QStringLiteral("dropped"));
        form.show();
        box->setFocus();
        {
            InputOrder::Operation operation(order);
            asking([] {});
        }
        form.activateWindow();
        return prompt && !prompt->isVisible() && QTest::qWaitForWindowActive(&form) && turn();
    }

    // Asks a question, and runs `atPrompt` in the prompt's own loop once it
    // is up, with the form Qt's active window still, as until the window
    // manager gives the prompt the keyboard; then cancels it.
    void asking(const std::function<void()> &atPrompt)
    {
        QMetaObject::invokeMethod(
            &form,
            [this, atPrompt] {
                prompt = form.findChild<PromptDialog *>();
                form.activateWindow();
                if (prompt && prompt->isVisible() && QTest::qWaitForWindowActive(&form))
                    atPrompt();
                if (prompt && prompt->isVisible())
                    prompt->reject();
            },
            Qt::QueuedConnection);
        prompter.ask("Enter a word");
    }

    QWindow *window(bool atForm) const { return atForm ? form.windowHandle() : prompt->windowHandle(); }
    QLineEdit *entry() const { return prompt->findChild<QLineEdit *>(); }
    // Where a click on a control lands: a box is ticked by its indicator and caption only.
    QPoint centre(QWidget *control) const
    {
        const QPoint at = control == tick ? QPoint(8, tick->height() / 2) : control->rect().center();
        return control->mapTo(control->window(), at);
    }

    void key(QWindow *to, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString &text, quint64 time = 0)
    {
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, key, modifiers, text);
            event.setTimestamp(time);
            QCoreApplication::sendEvent(to, &event);
        }
    }
    void offer(QWindow *to, quint64 time = 0)
    {
        QKeyEvent event(QEvent::ShortcutOverride, Qt::Key_K, Qt::AltModifier, QStringLiteral("k"));
        event.setTimestamp(time);
        QCoreApplication::sendEvent(to, &event);
        taken = event.isAccepted();
    }
    void mouse(QWindow *to, QEvent::Type type, QPoint at)
    {
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, at, at, to->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(to, &event);
    }
    void compose(QWidget *at, const QString &text)
    {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(at, &commit);
    }
    // The key that follows an input to show it has met its fate.
    void follow() { key(form.windowHandle(), Qt::Key_Z, Qt::NoModifier, QStringLiteral("z")); }

    // A row's input, at the form or at the prompt.
    void make(Input input)
    {
        const bool atForm = isAtForm(input);
        QWindow *to = window(atForm);
        switch (input) {
        case Input::KeyAtForm:
        case Input::KeyAtPrompt:
            key(to, Qt::Key_K, Qt::NoModifier, QStringLiteral("k"));
            break;
        case Input::OverrideAtForm:
        case Input::OverrideAtPrompt:
            offer(to);
            break;
        case Input::ClickAtForm:
        case Input::ClickAtPrompt: {
            const QPoint at = centre(atForm ? static_cast<QWidget *>(tick) : entry());
            mouse(to, QEvent::MouseButtonPress, at);
            mouse(to, QEvent::MouseButtonRelease, at);
            break;
        }
        case Input::TextAtForm:
        case Input::TextAtPrompt:
            compose(atForm ? static_cast<QWidget *>(box) : entry(), QStringLiteral("\u00E9"));
            break;
        case Input::Drop: {
            QDragEnterEvent enter(centre(box), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(to, &enter);
            break;
        }
        case Input::Close: {
            QCloseEvent close;
            QCoreApplication::sendEvent(to, &close);
            break;
        }
        default:
            break;
        }
    }

    // Where the first landing that fits went, and its place among the landings.
    std::pair<Landed, std::size_t> landed(const Fits &fits) const
    {
        const auto &seen = landings.seen;
        for (std::size_t i = 0; i < seen.size(); ++i) {
            const bool here = seen[i].window == &form || seen[i].window == prompt;
            if (here && fits(seen[i]))
                return {seen[i].window == &form ? Landed::Form : Landed::Prompt, i};
        }
        return {Landed::Nowhere, seen.size()};
    }
    static Fits landingOf(Input input)
    {
        switch (input) {
        case Input::KeyAtForm:
        case Input::KeyAtPrompt:
            return [](const auto &l) { return l.type == QEvent::KeyPress && l.key == Qt::Key_K; };
        case Input::OverrideAtForm:
        case Input::OverrideAtPrompt:
            return [](const auto &l) { return l.type == QEvent::ShortcutOverride && l.key == Qt::Key_K; };
        case Input::ClickAtForm:
        case Input::ClickAtPrompt:
            return [](const auto &l) { return l.type == QEvent::MouseButtonPress; };
        case Input::TextAtForm:
        case Input::TextAtPrompt:
            return [](const auto &l) { return l.type == QEvent::InputMethod && l.text == QStringLiteral("\u00E9"); };
        case Input::Drop:
            return [](const auto &l) { return l.type == QEvent::DragEnter; };
        case Input::Close:
            return [](const auto &l) { return l.type == QEvent::Close; };
        default:
            return [](const auto &) { return false; };
        }
    }
    Landed where(Input input) const { return landed(landingOf(input)).first; }
    Landed followed() const
    {
        return landed([](const auto &l) { return l.type == QEvent::KeyPress && l.key == Qt::Key_Z; }).first;
    }
};

// Where a row sends its input. A shortcut override goes Qt's way only at the
// window it was sent to; sent on by hand it is taken, and reaches nothing:
// its key follows.
static Landed landing(To to, Input input)
{
    if (to == To::Form)
        return input == Input::OverrideAtPrompt ? Landed::Nowhere : Landed::Form;
    if (to == To::Prompt)
        return input == Input::OverrideAtForm ? Landed::Nowhere : Landed::Prompt;
    return Landed::Nowhere;
}

// Settled as it is read; the text an input method composes after it waits
// for it however long the event loop runs meanwhile, and then follows it.
static void readAheadRow(TableForm &f, State state, State next)
{
    const auto readAhead = [&](QWindow *at, QWidget *composing) {
        const int settled = f.order.settled;
        f.order.readAhead(QEvent::KeyPress, TableForm::readTime);
        QCOMPARE(f.order.settled, settled + 1);
        f.compose(composing, QStringLiteral("\u00E9"));
        QVERIFY(turn());
        QCOMPARE(f.where(Input::TextAtForm), Landed::Nowhere);
        f.key(at, Qt::Key_A, Qt::ControlModifier, QString(), TableForm::readTime);
        QCOMPARE(f.order.state(), next);
    };
    if (state == State::Idle) {
        readAhead(f.window(true), f.box);
    } else if (state == State::Prompting) {
        InputOrder::Operation operation(f.order);
        f.asking([&] {
            readAhead(f.window(false), f.entry());
            QTRY_COMPARE(f.where(Input::TextAtPrompt), Landed::Prompt);
        });
    } else {
        InputOrder::Operation operation(f.order);
        readAhead(f.window(true), f.box);
    }
    QTRY_VERIFY(f.where(Input::TextAtForm) != Landed::Nowhere);
    const std::size_t chord =
        f.landed([](const auto &l) { return l.type == QEvent::KeyPress && l.key == Qt::Key_A; }).second;
    QVERIFY2(chord < f.landed(TableForm::landingOf(Input::TextAtForm)).second,
             "the text composed after the chord went before it");
}

// An operation settles once as it starts, unless input read ahead started
// it: that was settled as it was read. Input read ahead that started nothing
// has had its turn once the event loop has turned.
static void operationStartsRow(TableForm &f, Made made, State next)
{
    if (made != Made::Now) {
        f.order.readAhead(QEvent::KeyPress, TableForm::readTime);
        f.offer(f.window(true), TableForm::readTime);
        if (made == Made::AfterReadAhead)
            QVERIFY(turn());
    }
    const int settled = f.order.settled;
    InputOrder::Operation operation(f.order);
    QCOMPARE(f.order.settled - settled, made == Made::ByReadAhead ? 0 : 1);
    QCOMPARE(f.order.state(), next);
    f.follow();
    QVERIFY(turn());
    QCOMPARE(f.followed(), Landed::Nowhere);
}

// Kept input takes its turn as a prompt shows or the operation ends, and
// stays kept as a prompt hides; none of them settles anything.
static void operationRow(TableForm &f, Input input, State next)
{
    const int settled = f.order.settled;
    {
        InputOrder::Operation operation(f.order);
        if (input == Input::PromptHidden) {
            f.asking([] {});
            QCOMPARE(f.order.state(), next);
            f.make(Input::KeyAtForm);
            QVERIFY(turn());
            QCOMPARE(f.where(Input::KeyAtForm), Landed::Nowhere);
        } else {
            f.make(Input::KeyAtForm);
        }
        if (input == Input::PromptShown) {
            f.asking([&] {
                QCOMPARE(f.order.state(), next);
                QTRY_COMPARE(f.where(Input::KeyAtForm), Landed::Prompt);
            });
        }
    }
    if (input == Input::OperationEnds)
        QCOMPARE(f.order.state(), next);
    QTRY_VERIFY(f.where(Input::KeyAtForm) != Landed::Nowhere);
    QCOMPARE(f.order.settled, settled + 1);
}

// Made in its state, or kept between prompts and meeting it as it begins.
static void inputRow(TableForm &f, State state, Input input, Made made, To to, State next)
{
    const auto landedAsSent = [&] {
        QTRY_VERIFY(f.followed() != Landed::Nowhere);
        QCOMPARE(f.where(input), landing(to, input));
        QCOMPARE(f.order.state(), next);
        if (input == Input::OverrideAtForm || input == Input::OverrideAtPrompt)
            QCOMPARE(f.taken, landing(to, input) == Landed::Nowhere);
        if (input == Input::ClickAtForm && made != Made::KeptDraggedOff)
            QCOMPARE(f.tick->isChecked(), landing(to, input) == Landed::Form);
    };
    if (made == Made::Now && state == State::Idle) {
        f.make(input);
        f.follow();
        landedAsSent();
    } else if (made == Made::Now && state == State::Prompting) {
        InputOrder::Operation operation(f.order);
        f.asking([&] {
            f.make(input);
            f.follow();
            landedAsSent();
        });
    } else if (made == Made::Now) {
        // Kept, or refused: nothing lands however long the event loop runs.
        InputOrder::Operation operation(f.order);
        f.make(input);
        f.follow();
        QVERIFY(turn());
        QCOMPARE(f.where(input), Landed::Nowhere);
        QCOMPARE(f.followed(), Landed::Nowhere);
        QCOMPARE(f.order.state(), next);
        if (input == Input::OverrideAtForm || input == Input::OverrideAtPrompt)
            QVERIFY(f.taken);
    } else if (state == State::Idle) {
        {
            InputOrder::Operation operation(f.order);
            if (made == Made::KeptDraggedOff) {
                f.mouse(f.window(true), QEvent::MouseButtonPress, f.centre(f.tick));
                f.mouse(f.window(true), QEvent::MouseButtonRelease, f.centre(f.tick) + QPoint(0, 40));
            } else {
                f.make(input);
            }
            f.follow();
        }
        landedAsSent();
        if (made == Made::KeptDraggedOff) {
            // The release goes to the control that took the press, which is up again.
            const auto release = f.landed([](const auto &l) { return l.type == QEvent::MouseButtonRelease; });
            QCOMPARE(release.first, Landed::Form);
            QCOMPARE(f.landings.seen[release.second].at, f.tick);
            QVERIFY(!f.tick->isDown());
        }
    } else {
        InputOrder::Operation operation(f.order);
        f.make(input);
        f.follow();
        f.asking(landedAsSent);
    }
}

static void row(State state, Input input, To to, State next, Made made = Made::Now)
{
    const auto name = [](auto value) { return QMetaEnum::fromType<decltype(value)>().valueToKey(int(value)); };
    QByteArray title = QByteArray(name(state)) + ", ";
    if (made != Made::Now)
        title += QByteArray(name(made)) + ' ';
    title += QByteArray(name(input)) + ": " + name(to);
    QTest::newRow(title.constData()) << state << input << made << to << next;
}

void InputOrderTest::walkTheTable_data()
{
    QTest::addColumn<State>("state");
    QTest::addColumn<Input>("input");
    QTest::addColumn<Made>("made");
    QTest::addColumn<To>("to");
    QTest::addColumn<State>("next");

    row(State::Idle, Input::KeyAtForm, To::Form, State::Idle);
    row(State::Idle, Input::KeyAtPrompt, To::Form, State::Idle);
    row(State::Idle, Input::OverrideAtForm, To::Form, State::Idle);
    row(State::Idle, Input::OverrideAtPrompt, To::Form, State::Idle);
    row(State::Idle, Input::ClickAtForm, To::Form, State::Idle);
    row(State::Idle, Input::ClickAtPrompt, To::Refuse, State::Idle);
    row(State::Idle, Input::TextAtForm, To::Form, State::Idle);
    row(State::Idle, Input::TextAtPrompt, To::Form, State::Idle);
    row(State::Idle, Input::Drop, To::Form, State::Idle);
    row(State::Idle, Input::Close, To::Form, State::Idle);
    row(State::Idle, Input::ReadAhead, To::Settle, State::Idle);
    row(State::Idle, Input::OperationStarts, To::Settle, State::Between);
    row(State::Idle, Input::OperationStarts, To::Settle, State::Between, Made::ByReadAhead);
    row(State::Idle, Input::OperationStarts, To::Settle, State::Between, Made::AfterReadAhead);

    row(State::Prompting, Input::KeyAtForm, To::Prompt, State::Prompting);
    row(State::Prompting, Input::KeyAtPrompt, To::Prompt, State::Prompting);
    row(State::Prompting, Input::OverrideAtForm, To::Prompt, State::Prompting);
    row(State::Prompting, Input::OverrideAtPrompt, To::Prompt, State::Prompting);
    row(State::Prompting, Input::ClickAtForm, To::Refuse, State::Prompting);
    row(State::Prompting, Input::ClickAtPrompt, To::Prompt, State::Prompting);
    row(State::Prompting, Input::TextAtForm, To::Prompt, State::Prompting);
    row(State::Prompting, Input::TextAtPrompt, To::Prompt, State::Prompting);
    row(State::Prompting, Input::Drop, To::Refuse, State::Prompting);
    row(State::Prompting, Input::Close, To::Refuse, State::Prompting);
    row(State::Prompting, Input::ReadAhead, To::Settle, State::Prompting);
    row(State::Prompting, Input::PromptHidden, To::Deliver, State::Between);

    row(State::Between, Input::KeyAtForm, To::Keep, State::Between);
    row(State::Between, Input::KeyAtPrompt, To::Keep, State::Between);
    row(State::Between, Input::OverrideAtForm, To::Keep, State::Between);
    row(State::Between, Input::OverrideAtPrompt, To::Keep, State::Between);
    row(State::Between, Input::ClickAtForm, To::Keep, State::Between);
    row(State::Between, Input::ClickAtPrompt, To::Keep, State::Between);
    row(State::Between, Input::TextAtForm, To::Keep, State::Between);
    row(State::Between, Input::TextAtPrompt, To::Keep, State::Between);
    row(State::Between, Input::Drop, To::Refuse, State::Between);
    row(State::Between, Input::Close, To::Keep, State::Between);
    row(State::Between, Input::ReadAhead, To::Settle, State::Between);
    row(State::Between, Input::PromptShown, To::Deliver, State::Prompting);
    row(State::Between, Input::OperationEnds, To::Deliver, State::Idle);

    // Kept input at its turn meets the row of the state it finds.
    for (State state : {State::Idle, State::Prompting}) {
        const bool idle = state == State::Idle;
        row(state, Input::KeyAtForm, idle ? To::Form : To::Prompt, state, Made::Kept);
        row(state, Input::KeyAtPrompt, idle ? To::Form : To::Prompt, state, Made::Kept);
        row(state, Input::ClickAtForm, idle ? To::Form : To::Refuse, state, Made::Kept);
        row(state, Input::ClickAtPrompt, idle ? To::Refuse : To::Prompt, state, Made::Kept);
        row(state, Input::TextAtForm, idle ? To::Form : To::Prompt, state, Made::Kept);
        row(state, Input::TextAtPrompt, idle ? To::Form : To::Prompt, state, Made::Kept);
        row(state, Input::Close, idle ? To::Form : To::Refuse, state, Made::Kept);
    }
    row(State::Idle, Input::ClickAtForm, To::Form, State::Idle, Made::KeptDraggedOff);
}

void InputOrderTest::walkTheTable()
{
    QFETCH(State, state);
    QFETCH(Input, input);
    QFETCH(Made, made);
    QFETCH(To, to);
    QFETCH(State, next);
    TableForm f;
    QVERIFY(f.show());
    switch (input) {
    case Input::ReadAhead:
        readAheadRow(f, state, next);
        break;
    case Input::OperationStarts:
        operationStartsRow(f, made, next);
        break;
    case Input::PromptShown:
    case Input::PromptHidden:
    case Input::OperationEnds:
        operationRow(f, input, next);
        break;
    default:
        inputRow(f, state, input, made, to, next);
        break;
    }
}

QTEST_MAIN(InputOrderTest)
#include "tst_inputorder.moc"
