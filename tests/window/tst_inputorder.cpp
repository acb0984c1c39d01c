// SPDX-License-Identifier: MIT
// The order of input around prompts, with input as the window system gives
// it: keys and clicks sent to a window (QTest's QWindow overloads), where Qt
// matches them against shortcuts as it does a real keyboard's, one at a time,
// so a key that closes a prompt is followed at once by the next.
#include "formfixture.h"
#include "composer.h"
#include "doubles.h"

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <utility>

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

QTEST_MAIN(InputOrderTest)
#include "tst_inputorder.moc"
