// SPDX-License-Identifier: MIT
// Selecting text in the box, by keyboard or mouse, is no edit: it adds no undo
// step and leaves Redo alone, while every add stays one step of its own.
#include "composer.h"
#include "texttranscript.h"
#include "transcriptbox.h"

#include <QApplication>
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
}

QTEST_MAIN(SelectionUndoTest)
#include "tst_selectionundo.moc"
