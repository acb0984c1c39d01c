// SPDX-License-Identifier: MIT
// The real prompt: title, message, an empty entry, OK and Cancel.
#include "answers.h"
#include "promptdialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QDialog>

class PromptTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { quietOffscreenSizeHints(); }
    void opensModalTitledEmptyAndFocused();
    void okGivesTheTypedText();
    void cancelAndCloseGiveEmptyText();
    void longPasteArrivesWhole();
    void modalToTheUserNotToQt();
    void chordsAndHeldKeysTypeNothing_data();
    void chordsAndHeldKeysTypeNothing();
    void aRepeatReadAsAPressTypesNothing_data();
    void aRepeatReadAsAPressTypesNothing();
    void oneNativeWindowForEveryAnswer_data();
    void oneNativeWindowForEveryAnswer();
};

// What every prompt is, checked once here rather than on every prompt of the other tests.
void PromptTest::opensModalTitledEmptyAndFocused()
{
    QWidget owner;
    owner.show();
    WindowPrompter prompter(&owner);
    bool modal = false, startsEmpty = false, focusInEntry = false;
    QString title, message;
    // Runs before the reply is typed; otherwise startsEmpty would see "typed" in the entry.
    auto look = [&](QDialog *dialog) {
        auto *entry = dialog->findChild<QLineEdit *>();
        modal = dialog->isModal();
        title = dialog->windowTitle();
        message = dialog->findChild<QLabel *>()->text();
        startsEmpty = entry->text().isEmpty();
        focusInEntry = dialog->focusWidget() == entry;
    };
    const Answers typedThenClosed = {{"Enter table name", QStringLiteral("typed"), look}};
    // A starting value that ask() should overwrite, so that an empty result proves it returned
    // empty text and was not simply never called.
    std::string answer = "not asked";
    QCOMPARE(answering(typedThenClosed, [&] { answer = prompter.ask("Enter table name"); }, Hands::CloseBox),
             questionsOf(typedThenClosed));
    QCOMPARE(answer, std::string());
    QVERIFY(modal);
    QCOMPARE(title, QStringLiteral("Tabwright"));
    QCOMPARE(message, QStringLiteral("Enter table name"));
    QVERIFY(startsEmpty);
    QVERIFY(focusInEntry);

    // The next prompt starts empty again, whatever was typed into the last one.
    const Answers answers = {{"Enter length", QStringLiteral("4")}};
    std::string length;
    QCOMPARE(answering(answers, [&] { length = prompter.ask("Enter length"); }, Hands::Keyboard),
             questionsOf(answers));
    QCOMPARE(length, std::string("4"));
}

void PromptTest::okGivesTheTypedText()
{
    QWidget owner;
    owner.show();
    WindowPrompter prompter(&owner);
    // The accented letter and the emoji take two and four bytes in UTF-8, and the emoji needs two
    // UTF-16 units in the QString, so a conversion through Latin-1 or one that splits surrogates
    // would show.
    const Answers answers = {{"Enter table name", QStringLiteral("EMP \u00e9\U0001F600")}};
    std::string answer;
    QCOMPARE(answering(answers, [&] { answer = prompter.ask("Enter table name"); }), questionsOf(answers));
    QCOMPARE(answer, std::string("EMP \u00e9\U0001F600"));
}

void PromptTest::cancelAndCloseGiveEmptyText()
{
    QWidget owner;
    WindowPrompter prompter(&owner);
    const Answers cancel = {{"Enter length", std::nullopt}};
    std::string answer = "not asked";
    QCOMPARE(answering(cancel, [&] { answer = prompter.ask("Enter length"); }), questionsOf(cancel));
    QCOMPARE(answer, std::string());

    // Closing with the title bar's close box, after typing something.
    const Answers closed = {{"Enter length", QStringLiteral("typed")}};
    answer = "not asked";
    QCOMPARE(answering(closed, [&] { answer = prompter.ask("Enter length"); }, Hands::CloseBox), questionsOf(closed));
    QCOMPARE(answer, std::string());
}

void PromptTest::longPasteArrivesWhole()
{
    QWidget owner;
    WindowPrompter prompter(&owner);
    // 100003 characters, well past QLineEdit's default limit of 32767. The distinct ending shows
    // that the tail arrived and not just a long run of x.
    const QString text = QString(100000, u'x') + QStringLiteral("END");
    const Answers answers = {{"Enter check", text}};
    std::string answer;
    QCOMPARE(answering(answers, [&] { answer = prompter.ask("Enter check"); }), questionsOf(answers));
    QCOMPARE(answer, text.toStdString());
}

// Qt drops every key that reaches a window a Qt-modal window blocks, so the
// prompt is shown without Qt's modality and then marked modal, which Qt
// documents as taking effect only at the next show. If Qt ever starts
// applying it at once, the form is blocked and keys typed at it are lost.
void PromptTest::modalToTheUserNotToQt()
{
    QWidget owner;
    owner.show();
    WindowPrompter prompter(&owner);
    bool modal = false, ownersChild = false, qtBlocksNothing = false;
    auto look = [&](QDialog *dialog) {
        modal = dialog->isModal();
        ownersChild = dialog->parentWidget() == &owner;
        qtBlocksNothing = !QGuiApplication::modalWindow() && !QApplication::activeModalWidget();
    };
    const Answers cancelled = {{"Enter field name", std::nullopt, look}};
    for (int shown = 0; shown < 2; ++shown) {
        QCOMPARE(answering(cancelled, [&] { prompter.ask("Enter field name"); }), questionsOf(cancelled));
        QVERIFY(modal);
        QVERIFY(ownersChild);
        QVERIFY(qtBlocksNothing);
    }
}

// What a prompt answers once `type` has sent keys to its entry, and OK is clicked.
static QString answerAfter(const std::function<void(QWidget *entry)> &type)
{
    QWidget owner;
    owner.show();
    WindowPrompter prompter(&owner);
    const auto typeInto = [&](QDialog *dialog) { type(dialog->findChild<QLineEdit *>()); };
    const Answers answers = {{"Enter table name", QString(), typeInto}};
    std::string answer = "not asked";
    if (answering(answers, [&] { answer = prompter.ask("Enter table name"); }) != questionsOf(answers))
        return QStringLiteral("(the prompt was not answered)");
    return QString::fromStdString(answer);
}

// One key press as the window system gives it: key, modifiers, text, auto-repeat.
struct Stroke {
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    bool autoRepeat;
};
Q_DECLARE_METATYPE(QList<Stroke>)

void PromptTest::chordsAndHeldKeysTypeNothing_data()
{
    QTest::addColumn<QList<Stroke>>("strokes");
    QTest::addColumn<QString>("typed");
    const auto press = [](int key, const char *text, Qt::KeyboardModifiers m = Qt::NoModifier) {
        return Stroke{key, m, QString::fromUtf8(text), false};
    };
    const auto repeat = [](int key, const char *text, Qt::KeyboardModifiers m = Qt::NoModifier) {
        return Stroke{key, m, QString::fromUtf8(text), true};
    };
    QTest::newRow("letters") << QList<Stroke>{press(Qt::Key_A, "a"), press(Qt::Key_B, "B", Qt::ShiftModifier)}
                             << QStringLiteral("aB");
    QTest::newRow("Alt with a letter") << QList<Stroke>{press(Qt::Key_A, "a", Qt::AltModifier), press(Qt::Key_F, "f"),
                                                         press(Qt::Key_F, "F", Qt::AltModifier | Qt::ShiftModifier)}
                                       << QStringLiteral("f");
    QTest::newRow("Alt with a digit") << QList<Stroke>{press(Qt::Key_4, "4", Qt::AltModifier), press(Qt::Key_2, "2")}
                                      << QStringLiteral("2");
    QTest::newRow("Ctrl+Alt, AltGr without one") << QList<Stroke>{press(Qt::Key_E, "\u20ac", Qt::ControlModifier | Qt::AltModifier)}
                                                 << QStringLiteral("\u20ac");
    QTest::newRow("a letter typed with AltGr") << QList<Stroke>{press(Qt::Key_Eacute, "\u00e9")} << QStringLiteral("\u00e9");
    QTest::newRow("the opening chord held, Alt kept")
        << QList<Stroke>{repeat(Qt::Key_M, "m", Qt::AltModifier), repeat(Qt::Key_M, "m", Qt::AltModifier)} << QString();
    QTest::newRow("the opening chord held, Alt let go")
        << QList<Stroke>{repeat(Qt::Key_M, "m"), repeat(Qt::Key_M, "m"), press(Qt::Key_E, "E", Qt::ShiftModifier)}
        << QStringLiteral("E");
    QTest::newRow("a key held down in the prompt repeats")
        << QList<Stroke>{press(Qt::Key_X, "x"), repeat(Qt::Key_X, "x"), repeat(Qt::Key_X, "x")} << QStringLiteral("xxx");
}

// What the keys of a chord, and a key held down since before the prompt opened, put into the answer.
void PromptTest::chordsAndHeldKeysTypeNothing()
{
    QFETCH(QList<Stroke>, strokes);
    QFETCH(QString, typed);
    const auto strike = [&](QWidget *entry) {
        for (const Stroke &s : strokes) {
            QKeyEvent down(QEvent::KeyPress, s.key, s.modifiers, s.text, s.autoRepeat);
            QCoreApplication::sendEvent(entry, &down);
            QKeyEvent up(QEvent::KeyRelease, s.key, s.modifiers, s.text, s.autoRepeat);
            QCoreApplication::sendEvent(entry, &up);
        }
    };
    QCOMPARE(answerAfter(strike), typed);
}

void PromptTest::aRepeatReadAsAPressTypesNothing_data()
{
    QTest::addColumn<quint64>("pressedAgainAt"); // the release is at 500
    QTest::addColumn<QString>("typed");
    QTest::newRow("pressed again at the same time: the server's repeat") << quint64(500) << QStringLiteral("E");
    QTest::newRow("pressed again later: the user's") << quint64(620) << QStringLiteral("mE");
}

// The chord that opened the prompt held, Alt let go first: the X server goes
// on repeating M as a release and a press of the same time, which Qt does
// not always mark as a repeat.
void PromptTest::aRepeatReadAsAPressTypesNothing()
{
    QFETCH(quint64, pressedAgainAt);
    QFETCH(QString, typed);
    const auto strike = [&](QWidget *entry) {
        const auto send = [entry](QEvent::Type type, int key, const QString &text, quint64 time) {
            QKeyEvent event(type, key, Qt::NoModifier, text);
            event.setTimestamp(time);
            QCoreApplication::sendEvent(entry, &event);
        };
        send(QEvent::KeyRelease, Qt::Key_M, QStringLiteral("m"), 500);
        send(QEvent::KeyPress, Qt::Key_M, QStringLiteral("m"), pressedAgainAt);
        send(QEvent::KeyRelease, Qt::Key_M, QStringLiteral("m"), 700);
        send(QEvent::KeyPress, Qt::Key_E, QStringLiteral("E"), 800);
        send(QEvent::KeyRelease, Qt::Key_E, QStringLiteral("E"), 850);
    };
    QCOMPARE(answerAfter(strike), typed);
}

// The prompt's native window is made once: however a question is answered,
// the prompt only hides, and the next question shows the same window. The
// answer and QDialog's signals are as a closed dialog gives them.
void PromptTest::oneNativeWindowForEveryAnswer_data()
{
    QTest::addColumn<Hands>("hands");
    QTest::addColumn<std::optional<QString>>("typed"); // no text: Cancel or Escape
    QTest::addColumn<std::string>("answer");

    QTest::newRow("OK") << Hands::Mouse << std::optional(QStringLiteral("EMP")) << std::string("EMP");
    QTest::newRow("Cancel") << Hands::Mouse << std::optional<QString>() << std::string();
    QTest::newRow("Enter") << Hands::Keyboard << std::optional(QStringLiteral("EMP")) << std::string("EMP");
    QTest::newRow("Escape") << Hands::Keyboard << std::optional<QString>() << std::string();
    QTest::newRow("close box") << Hands::CloseBox << std::optional(QStringLiteral("EMP")) << std::string();
}

void PromptTest::oneNativeWindowForEveryAnswer()
{
    QFETCH(Hands, hands);
    QFETCH(std::optional<QString>, typed);
    QFETCH(std::string, answer);

    QWidget owner;
    owner.show();
    WindowPrompter prompter(&owner);
    QList<WId> windows;
    QPointer<QDialog> prompt;
    std::optional<QSignalSpy> finished;
    auto look = [&](QDialog *dialog) {
        windows << dialog->winId();
        if (!prompt) {
            prompt = dialog;
            finished.emplace(dialog, &QDialog::finished);
        }
    };
    const Answers answers = {{"Enter table name", typed, look}, {"Enter table name", typed, look}};
    std::vector<std::string> given;
    QCOMPARE(answering(answers, [&] { for (int i = 0; i < 2; ++i) given.push_back(prompter.ask("Enter table name")); }, hands),
             questionsOf(answers));
    QCOMPARE(given, std::vector<std::string>(2, answer));
    QVERIFY(prompt);
    QVERIFY2(prompt->windowHandle() && prompt->windowHandle()->handle(), "the native window was destroyed");
    QCOMPARE(windows, QList<WId>(2, prompt->winId()));
    const int result = answer.empty() ? QDialog::Rejected : QDialog::Accepted;
    QCOMPARE(prompt->result(), result);
    QVERIFY(finished.has_value());
    QCOMPARE(finished->size(), 2);
    for (const QList<QVariant> &signal : std::as_const(*finished))
        QCOMPARE(signal.first().toInt(), result);
}

QTEST_MAIN(PromptTest)
#include "tst_prompt.moc"
