// SPDX-License-Identifier: MIT
// Selecting text in the box, by keyboard or mouse, is no edit: it adds no undo
// step and leaves Redo alone, while every add stays one step of its own.
#include "composer.h"
#include "texttranscript.h"
#include "transcriptbox.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include <functional>
#include <memory>

class SelectionUndoTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void selectingKeepsHistory_data();
    void selectingKeepsHistory();
    void replacingSelection_data();
    void replacingSelection();

private:
    void add(const std::string &piece);
    QPoint pointAt(int position) const;
    void select(const QString &gesture);

    std::unique_ptr<TranscriptBox> m_box;
    Composer m_composer;
};

void SelectionUndoTest::init()
{
    m_box = std::make_unique<TranscriptBox>();
    m_box->resize(460, 300);
    m_box->show();
    QVERIFY(QTest::qWaitForWindowActive(m_box.get()));
    m_box->setFocus();
}

void SelectionUndoTest::cleanup()
{
    m_box.reset();
}

// One Add to statement with the given piece pending.
void SelectionUndoTest::add(const std::string &piece)
{
    TextTranscript transcript(m_box.get());
    m_composer.pending = piece;
    m_composer.addtostatement(transcript);
}

QPoint SelectionUndoTest::pointAt(int position) const
{
    QTextCursor cursor(m_box->document());
    cursor.setPosition(qBound(0, position, m_box->document()->characterCount() - 1));
    return m_box->cursorRect(cursor).center();
}

// Selects part of the text the way a user would, then leaves the caret at the end.
void SelectionUndoTest::select(const QString &gesture)
{
    QWidget *viewport = m_box->viewport();
    if (gesture == QLatin1String("shift+left")) {
        QTest::mouseClick(viewport, Qt::LeftButton, {}, pointAt(m_box->document()->characterCount()));
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(m_box.get(), Qt::Key_Left, Qt::ShiftModifier);
    } else if (gesture == QLatin1String("shift+home")) {
        QTest::keyClick(m_box.get(), Qt::Key_Home, Qt::ShiftModifier);
    } else if (gesture == QLatin1String("ctrl+a")) {
        QTest::keyClick(m_box.get(), Qt::Key_A, Qt::ControlModifier);
    } else if (gesture == QLatin1String("drag")) {
        QTest::mousePress(viewport, Qt::LeftButton, {}, pointAt(2));
        QTest::mouseMove(viewport, pointAt(9));
        QTest::mouseMove(viewport, pointAt(17));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, pointAt(17));
    } else if (gesture == QLatin1String("double-click")) {
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, pointAt(2));
    } else if (gesture == QLatin1String("triple-click")) {
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, pointAt(2));
        QTest::mouseClick(viewport, Qt::LeftButton, {}, pointAt(2));
    } else {
        QFAIL("unknown gesture");
    }
    if (!m_box->isEmpty())
        QVERIFY2(m_box->textCursor().hasSelection(), qPrintable(gesture + QLatin1String(" selected nothing")));
    QTest::keyClick(m_box.get(), Qt::Key_End, Qt::ControlModifier);
}

void SelectionUndoTest::selectingKeepsHistory_data()
{
    QTest::addColumn<QString>("gesture");
    for (const char *gesture : {"shift+left", "shift+home", "ctrl+a", "drag", "double-click", "triple-click"})
        QTest::newRow(gesture) << QString::fromLatin1(gesture);
}

void SelectionUndoTest::selectingKeepsHistory()
{
    QFETCH(QString, gesture);
    // The third add holds a lone line feed, kept in the box as a marked stand-in.
    QStringList history = {QString()};

    add("CREATE TABLE EMP(");
    history << QStringLiteral("CREATE TABLE EMP(");
    QCOMPARE(m_box->contents(), history.last());
    select(gesture);
    QCOMPARE(m_box->contents(), history.last());

    QTest::keyClicks(m_box.get(), QStringLiteral(" -- by hand"));
    history << history.last() + QStringLiteral(" -- by hand");
    QCOMPARE(m_box->contents(), history.last());
    select(gesture);

    add("EMPNO NUMBER(4),");
    history << history.last() + QStringLiteral("\r\nEMPNO NUMBER(4),");
    select(gesture);

    add("A\nB DATE,");
    history << history.last() + QStringLiteral("\r\nA\nB DATE,");
    QCOMPARE(m_box->contents(), history.last());
    select(gesture);
    QCOMPARE(m_box->contents(), history.last());

    // Back through every step, selecting in between, with Redo kept throughout.
    for (qsizetype step = history.size() - 2; step >= 0; --step) {
        QTest::keySequence(m_box.get(), QKeySequence::Undo);
        QCOMPARE(m_box->contents(), history[step]);
        select(gesture);
        QCOMPARE(m_box->contents(), history[step]);
        QVERIFY(m_box->document()->isRedoAvailable());
    }
    QVERIFY(!m_box->document()->isUndoAvailable());

    for (qsizetype step = 1; step < history.size(); ++step) {
        QTest::keySequence(m_box.get(), QKeySequence::Redo);
        QCOMPARE(m_box->contents(), history[step]);
        select(gesture);
        QCOMPARE(m_box->contents(), history[step]);
    }
    QVERIFY(!m_box->document()->isRedoAvailable());

    // Typing right after an add is still a step of its own.
    QTest::keyClicks(m_box.get(), QStringLiteral(" ok"));
    QTest::keySequence(m_box.get(), QKeySequence::Undo);
    QCOMPARE(m_box->contents(), history.last());
    QTest::keySequence(m_box.get(), QKeySequence::Undo);
    QCOMPARE(m_box->contents(), history[history.size() - 2]);

    // Also after an add of nothing but a line break.
    add("");
    QTest::keyClicks(m_box.get(), QStringLiteral("X"));
    QTest::keySequence(m_box.get(), QKeySequence::Undo);
    QCOMPARE(m_box->contents(), history[history.size() - 2] + QStringLiteral("\r\n"));
}

void SelectionUndoTest::replacingSelection_data()
{
    // What is selected, as the document holds it and as it reads back; what
    // replaces it (keys typed, "shift+enter", or "paste:" and the text); how
    // the result reads back.
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("readBack");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("result");
    QTest::newRow("a word typed over added text")
        << QStringLiteral("EMP") << QStringLiteral("EMP") << QStringLiteral("DEPT") << QStringLiteral("DEPT");
    QTest::newRow("typed over a stand-in")
        << QStringLiteral("A\u2028") << QStringLiteral("A\n") << QStringLiteral("Q") << QStringLiteral("Q");
    QTest::newRow("shift+enter over a stand-in")
        << QStringLiteral("A\u2028") << QStringLiteral("A\n") << QStringLiteral("shift+enter")
        << QStringLiteral("\r\n");
    QTest::newRow("paste over a stand-in")
        << QStringLiteral("A\u2028") << QStringLiteral("A\n") << QStringLiteral("paste:x\u2028y")
        << QStringLiteral("x\r\ny");
    QTest::newRow("paste right after a stand-in")
        << QStringLiteral("B DATE") << QStringLiteral("B DATE") << QStringLiteral("paste:x\u2028y") << QStringLiteral("x\r\ny");
    QTest::newRow("shift+enter right after a stand-in")
        << QStringLiteral("B DATE") << QStringLiteral("B DATE") << QStringLiteral("shift+enter") << QStringLiteral("\r\n");
}

// Whatever replaces a selection is one undo step, and reads back as typed:
// a line separator the user puts in is a line break, never a stand-in.
void SelectionUndoTest::replacingSelection()
{
    QFETCH(QString, selected);
    QFETCH(QString, readBack);
    QFETCH(QString, action);
    QFETCH(QString, result);
    add("CREATE TABLE EMP(");
    add("A\nB DATE,");
    const QString before = m_box->contents();

    const int start = int(m_box->document()->toRawText().indexOf(selected));
    QVERIFY(start >= 0);
    QCOMPARE(m_box->document()->toRawText().lastIndexOf(selected), start);
    // Selected backwards, so the caret ends at the selection's start.
    QTest::mouseClick(m_box->viewport(), Qt::LeftButton, {}, pointAt(start + int(selected.size())));
    QCOMPARE(m_box->textCursor().position(), start + selected.size());
    for (qsizetype i = 0; i < selected.size(); ++i)
        QTest::keyClick(m_box.get(), Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(m_box->textCursor().selectedText(), selected);

    if (action == QLatin1String("shift+enter")) {
        QTest::keyClick(m_box.get(), Qt::Key_Return, Qt::ShiftModifier);
    } else if (action.startsWith(QLatin1String("paste:"))) {
        QGuiApplication::clipboard()->setText(action.mid(6));
        QTest::keySequence(m_box.get(), QKeySequence::Paste);
    } else {
        QTest::keyClicks(m_box.get(), action);
    }
    QString after = before;
    after.replace(after.indexOf(readBack), readBack.size(), result);
    QCOMPARE(m_box->contents(), after);

    QTest::keySequence(m_box.get(), QKeySequence::Undo);
    QCOMPARE(m_box->contents(), before);
    QTest::keySequence(m_box.get(), QKeySequence::Redo);
    QCOMPARE(m_box->contents(), after);
}

QTEST_MAIN(SelectionUndoTest)
#include "tst_selectionundo.moc"
