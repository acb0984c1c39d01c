// SPDX-License-Identifier: MIT
// Large input stays usable: the box breaks a very long word anywhere only
// while there is one (undo and redo included), and the prompt's entry stops
// repainting itself on every caret blink once it holds a very long answer.
#include "answerentry.h"
#include "formfixture.h"
#include "texttranscript.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPushButton>
#include <QStyleHints>
#include <QTest>

#include <functional>
#include <limits>
#include <memory>

namespace {

QString unbreakable(qsizetype size)
{
    QString run;
    while (run.size() < size)
        run += QStringLiteral("ABCDEFGHIJ");
    return run.left(size);
}

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *w) { w->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

class LargeInputTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { quietOffscreenSizeHints(); }
    void wrappingFollowsLongWord_data();
    void wrappingFollowsLongWord();
    void everyPathWrapsAsTheAdd_data();
    void everyPathWrapsAsTheAdd();
    void entryCaretStandsStillWhenLong();
    void longAnswerArrivesWhole();
};

using BoxStep = std::function<void(TranscriptBox *)>;
Q_DECLARE_METATYPE(BoxStep)

void LargeInputTest::wrappingFollowsLongWord_data()
{
    // Each row pastes a 1500-character word after a statement line, then does
    // something; afterwards the box must break anywhere exactly when a word
    // of more than 1000 characters is left.
    QTest::addColumn<BoxStep>("step");
    QTest::addColumn<bool>("anywhere");
    auto keys = [](QKeySequence::StandardKey key) { return [key](TranscriptBox *b) { QTest::keySequence(b, key); }; };
    QTest::newRow("nothing") << BoxStep([](TranscriptBox *) {}) << true;
    QTest::newRow("undo the paste") << BoxStep(keys(QKeySequence::Undo)) << false;
    QTest::newRow("undo and redo") << BoxStep([keys](TranscriptBox *b) {
        keys(QKeySequence::Undo)(b);
        QCoreApplication::processEvents();
        keys(QKeySequence::Redo)(b);
    }) << true;
    QTest::newRow("type letters") << BoxStep([](TranscriptBox *b) { QTest::keyClicks(b, QStringLiteral("XYZ")); })
                                  << true;
    QTest::newRow("a blank in its middle") << BoxStep([](TranscriptBox *b) {
        for (int i = 0; i < 750; ++i)
            QTest::keyClick(b, Qt::Key_Left);
        QTest::keyClick(b, Qt::Key_Space);
    }) << false;
    QTest::newRow("a blank near its end") << BoxStep([](TranscriptBox *b) {
        for (int i = 0; i < 100; ++i)
            QTest::keyClick(b, Qt::Key_Left);
        QTest::keyClick(b, Qt::Key_Space);
    }) << true;
    QTest::newRow("deleted by hand") << BoxStep([](TranscriptBox *b) {
        b->moveCursor(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
        QTest::keyClick(b, Qt::Key_Delete);
    }) << false;
    QTest::newRow("shortened below the limit") << BoxStep([](TranscriptBox *b) {
        for (int i = 0; i < 600; ++i)
            QTest::keyClick(b, Qt::Key_Backspace);
    }) << false;
    QTest::newRow("replaced") << BoxStep([](TranscriptBox *b) { b->setContents(u"CREATE TABLE T("); }) << false;
}

void LargeInputTest::wrappingFollowsLongWord()
{
    QFETCH(BoxStep, step);
    QFETCH(bool, anywhere);
    TranscriptBox box;
    box.resize(460, 300);
    box.show();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    box.setContents(u"CREATE TABLE EMP(");
    QCOMPARE(box.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);

    const QString word = unbreakable(1500);
    box.moveCursor(QTextCursor::End);
    QTest::keyClick(&box, Qt::Key_Return);
    QGuiApplication::clipboard()->setText(word);
    QTest::keySequence(&box, QKeySequence::Paste);
    QCOMPARE(box.contents(), QStringLiteral("CREATE TABLE EMP(\r\n") + word);
    QCOMPARE(box.wordWrapMode(), QTextOption::WrapAnywhere);

    step(&box);
    QCoreApplication::processEvents();
    QCOMPARE(box.wordWrapMode(), anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Laying out with or without shaping changes nothing in the text.
    QVERIFY(box.contents().startsWith(QStringLiteral("CREATE TABLE ")));
}

enum class Path { Add, Replace, Typing, Paste, Drop, Undo, Redo };
Q_DECLARE_METATYPE(Path)

void LargeInputTest::everyPathWrapsAsTheAdd_data()
{
    QTest::addColumn<Path>("path");
    QTest::addColumn<QString>("name");
    const std::pair<const char *, Path> paths[] = {
        {"add", Path::Add},     {"replace", Path::Replace}, {"typing", Path::Typing}, {"paste", Path::Paste},
        {"drop", Path::Drop},   {"undo", Path::Undo},       {"redo", Path::Redo},
    };
    // A table name of one long word, and one as long with blanks in it.
    QString words = unbreakable(1500);
    for (qsizetype i = 100; i < words.size(); i += 100)
        words[i] = u' ';
    for (const auto &[row, path] : paths) {
        QTest::addRow("%s, a long word", row) << path << unbreakable(1500);
        QTest::addRow("%s, long with blanks", row) << path << words;
    }
}

// However a statement line gets into the box, the box ends up holding the
// same text and breaking its lines the same way as after Add to statement.
void LargeInputTest::everyPathWrapsAsTheAdd()
{
    QFETCH(Path, path);
    QFETCH(QString, name);
    const QString line = QStringLiteral("CREATE TABLE ") + name + u'(';
    auto add = [&name](const FormFixture &form) {
        const Answers answers = {{"Enter table name", name}};
        QCOMPARE(form.press("cmdmakenew", answers), questionsOf(answers));
        QCOMPARE(form.press("cmdadd"), QStringList());
    };
    QTextOption::WrapMode added;
    {
        FormFixture form;
        QVERIFY(form.shown());
        add(form);
        QCOMPARE(form.text()->contents(), line);
        added = form.text()->wordWrapMode();
        QCOMPARE(added == QTextOption::WrapAnywhere, !name.contains(u' '));
    }

    FormFixture form;
    QVERIFY(form.shown());
    TranscriptBox *box = form.text();
    box->setFocus();
    switch (path) {
    case Path::Add:
        add(form);
        break;
    case Path::Replace:
        TextTranscript(box).settext(line.toStdString());
        break;
    case Path::Typing:
        QTest::keyClicks(box, line);
        break;
    case Path::Paste:
        QGuiApplication::clipboard()->setText(line);
        QTest::keySequence(box, QKeySequence::Paste);
        break;
    case Path::Drop: {
        QMimeData data;
        data.setText(line);
        const QPoint at = box->viewport()->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box->viewport(), &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box->viewport(), &drop);
        QVERIFY(drop.isAccepted());
        break;
    }
    case Path::Undo:
        add(form);
        QTest::keySequence(box, QKeySequence::SelectAll);
        QTest::keyClick(box, Qt::Key_Delete);
        QCOMPARE(box->contents(), QString());
        QTest::keySequence(box, QKeySequence::Undo);
        break;
    case Path::Redo:
        add(form);
        QTest::keySequence(box, QKeySequence::Undo);
        QCOMPARE(box->contents(), QString());
        QTest::keySequence(box, QKeySequence::Redo);
        break;
    }
    QCoreApplication::processEvents();
    QCOMPARE(box->contents(), line);
    QCOMPARE(box->wordWrapMode(), added);
}

// Without a still caret, each blink drew the whole answer again. The caret
// stands still only while the answer is long, and blinks again everywhere
// once the entry is gone.
void LargeInputTest::entryCaretStandsStillWhenLong()
{
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    QVERIFY(flashTime > 0);
    auto entry = std::make_unique<AnswerEntry>();
    entry->setMaxLength(std::numeric_limits<int>::max());
    entry->show();
    QVERIFY(QTest::qWaitForWindowActive(entry.get()));
    entry->setFocus();
    QTest::keyClicks(entry.get(), QStringLiteral("EMP"));
    PaintCounter counter(entry.get());
    QVERIFY2(QTest::qWaitFor([&] { return counter.paints > 0; }, flashTime * 2), "a short answer's caret blinks");

    QGuiApplication::clipboard()->setText(unbreakable(AnswerEntry::longestBlinking));
    counter.paints = 0;
    QTest::keySequence(entry.get(), QKeySequence::Paste);
    QCOMPARE(entry->text().size(), AnswerEntry::longestBlinking + 3);
    // The paste repaints, however slowly; once it has painted and what it
    // posted meanwhile is delivered, that is done: a blinking caret paints
    // again only when its timer fires.
    QVERIFY(QTest::qWaitFor([&] { return counter.paints > 0; }, 5000));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    counter.paints = 0;
    // What is tested is a span of time: no paint in two caret flashes.
    QTest::qWait(flashTime * 2);
    QCOMPARE(counter.paints, 0);

    // Shortened, it blinks again.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(entry.get(), Qt::Key_Backspace);
    counter.paints = 0;
    QVERIFY(QTest::qWaitFor([&] { return counter.paints > 0; }, flashTime * 2));

    // Closed while long, it leaves the other widgets' carets blinking.
    QTest::keySequence(entry.get(), QKeySequence::Paste);
    entry.reset();
    QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime(), flashTime);
}

// Through the real prompt and the real box: a long pasted answer is the statement's, exactly.
void LargeInputTest::longAnswerArrivesWhole()
{
    FormFixture form;
    QVERIFY(form.shown());
    const QString name = unbreakable(300000);
    const Answers answers = {{"Enter table name", name}};
    QCOMPARE(form.press("cmdmakenew", answers), questionsOf(answers));
    QCOMPARE(form.press("cmdadd"), QStringList());
    TranscriptBox *box = form.text();
    QCOMPARE(box->contents(), QStringLiteral("CREATE TABLE ") + name + u'(');
    QCOMPARE(box->wordWrapMode(), QTextOption::WrapAnywhere);
    QTest::keySequence(QApplication::focusWidget(), QKeySequence::Undo);
    QCoreApplication::processEvents();
    QCOMPARE(box->contents(), QString());
    QCOMPARE(box->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
}

QTEST_MAIN(LargeInputTest)
#include "tst_largeinput.moc"
