// SPDX-License-Identifier: MIT
// What a screen reader is told of a change to the box made from outside it:
// the words, and a notification that appears without taking the focus or
// any room. (tests/atspi/hear.py checks that Orca speaks it, once.)
#include "formfixture.h"
#include "spokenchange.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

#include <optional>

// Checks the wording of announcements against tables of texts, then opens a real window and reads
// what its accessibility tree holds after adds, undos and redos. The table tests call the free
// functions spokenAdd() and spokenStep() and need no window. The others must call open() first and
// then compare heard(), which folds the words and any unwanted trait of the notification into one
// string. cleanup() destroys the window after each test and each table row, so no announcement
// carries over into the next.
class AnnounceTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { quietOffscreenSizeHints(); }
    void cleanup() { m_form.reset(); }
    void spokenAdd_data();
    void spokenAdd();
    void spokenStep_data();
    void spokenStep();
    void addIsAnnounced();
    void addEndsWithWhatOracleWouldRefuse();
    void undoAndRedoOutsideTheBoxAreAnnounced();
    void undoInTheBoxIsLeftToTheReader();

private:
    [[nodiscard]] bool open();
    // The window's notification, as a reader finds it: its last words, or
    // "(none)", and whether it shows without room or focus of its own.
    QString heard() const;

    // Empty until open() builds the window; for the table tests it stays empty, and resetting it
    // does nothing.
    std::optional<FormFixture> m_form;
};

// As long as the longest stretch the rows below expect to hear before the rest is merely counted.
const QString x200 = QString(200, u'x');

void AnnounceTest::spokenAdd_data()
{
    QTest::addColumn<QString>("piece");
    QTest::addColumn<bool>("boxWasEmpty");
    QTest::addColumn<QString>("said");
    // An empty piece means two things, and boxWasEmpty tells them apart: in an empty box nothing
    // changes, while in a filled one the add still starts a new line.
    QTest::newRow("nothing added") << QString() << true << QStringLiteral("Nothing added");
    QTest::newRow("an empty line") << QString() << false << QStringLiteral("Added an empty line");
    QTest::newRow("the first line") << QStringLiteral("CREATE TABLE EMP(") << true
                                    << QStringLiteral("Added: CREATE TABLE EMP(");
    // Tags and entities must come through as they are, neither interpreted nor escaped.
    QTest::newRow("markup as typed") << QStringLiteral("<b>A&amp;</b>,") << false
                                     << QStringLiteral("Added: <b>A&amp;</b>,");
    // Each break a pasted answer may hold is a line of its own, CR LF one break.
    QTest::newRow("lines") << QStringLiteral("A\r\nB\rC\nD") + QChar(0x2028) + u'E' + QChar(0x2029) + u'F' << false
                           << QStringLiteral("Added 6 lines:\nA\nB\nC\nD\nE\nF");
    // A break at the end opens one more line, an empty one, so "A" and CR LF count as two.
    QTest::newRow("a break at the end") << QStringLiteral("A\r\n") << false << QStringLiteral("Added 2 lines:\nA\n");
    QTest::newRow("long") << x200 + QStringLiteral("yyy") << false
                          << QStringLiteral("Added: ") + x200 + QStringLiteral(" … and 3 more characters.");
    // A family emoji is seven code points and one character; a surrogate pair one.
    const QString family = QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    // The 199 letters and the first family make 200 characters, so the cut falls right after that
    // family. The second family and the single emoji remain, hence "2 more", although they take
    // far more code units.
    QTest::newRow("cut after a whole emoji")
        << x200.left(199) + family + family + QString::fromUtf8("\U0001F600") << false
        << QStringLiteral("Added: ") + x200.left(199) + family + QStringLiteral(" … and 2 more characters.");
    // 150 times "A" and a break is 300 characters in 151 lines, the last one empty. The first 200
    // characters, 100 of those pairs, are spoken and 100 are left over, while the line count in
    // front covers the whole piece.
    QTest::newRow("long lines counted whole")
        << QStringLiteral("A\n").repeated(150) << false
        << QStringLiteral("Added 151 lines:\n") + QStringLiteral("A\n").repeated(100) +
               QStringLiteral(" … and 100 more characters.");
}

void AnnounceTest::spokenAdd()
{
    QFETCH(QString, piece);
    QFETCH(bool, boxWasEmpty);
    QFETCH(QString, said);
    // The leading colons are needed: inside the class the plain name means the test slot, which
    // hides the free function of the same name. The same holds for spokenStep() below.
    QCOMPARE(::spokenAdd(piece, boxWasEmpty), said);
}

void AnnounceTest::spokenStep_data()
{
    // Each row gives the whole text on both sides of the step. The words come from the difference
    // between the two, and redo selects how they are put.
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("redo");
    QTest::addColumn<QString>("said");
    QTest::newRow("undo of the first add") << QStringLiteral("CREATE TABLE EMP(") << QString() << false
                                           << QStringLiteral("Undo took out: CREATE TABLE EMP(");
    // The difference is the break and "B,", but the break that joined the line to the text is not
    // announced as a line of its own.
    QTest::newRow("undo of an add") << QStringLiteral("A\nB,") << QStringLiteral("A") << false
                                    << QStringLiteral("Undo took out: B,");
    QTest::newRow("redo of an add") << QStringLiteral("A") << QStringLiteral("A\nB,") << true
                                    << QStringLiteral("Redo put back: B,");
    // Either B could be the one that went; the words are the same for both.
    QTest::newRow("the same line again") << QStringLiteral("B\nB") << QStringLiteral("B") << false
                                         << QStringLiteral("Undo took out: B");
    QTest::newRow("undo of an empty line") << QStringLiteral("A\n") << QStringLiteral("A") << false
                                           << QStringLiteral("Undo took out an empty line");
    QTest::newRow("redo of an empty line after one") << QStringLiteral("A\n") << QStringLiteral("A\n\n") << true
                                                     << QStringLiteral("Redo put back an empty line");
    QTest::newRow("a line between two") << QStringLiteral("A\nC") << QStringLiteral("A\nB\nC") << true
                                        << QStringLiteral("Redo put back: B");
    // Here the break that goes with the line follows it instead of preceding it, and still does
    // not count as a second line.
    QTest::newRow("the first of two lines") << QStringLiteral("B\nC") << QStringLiteral("C") << false
                                            << QStringLiteral("Undo took out: B");
    QTest::newRow("lines taken out") << QStringLiteral("A\nB\nC") << QStringLiteral("A") << false
                                     << QStringLiteral("Undo took out 2 lines:\nB\nC");
    // What both texts share at either end, "A " and " B", is left out, so just the replaced word
    // and its replacement are spoken.
    QTest::newRow("typing over a selection") << QStringLiteral("A big B") << QStringLiteral("A small B") << false
                                             << QStringLiteral("Undo took out: big; put back: small");
    // 201 characters leave one over, which also checks the singular "character".
    QTest::newRow("long") << QStringLiteral("A\n") + x200 + u'y' << QStringLiteral("A") << false
                          << QStringLiteral("Undo took out: ") + x200 + QStringLiteral(" … and 1 more character.");
    // Equal texts mean that the step changed nothing, whatever they hold; the last row shows the
    // same with two empty ones.
    QTest::newRow("nothing to undo") << QStringLiteral("A") << QStringLiteral("A") << false
                                     << QStringLiteral("Nothing to undo");
    QTest::newRow("nothing to redo") << QString() << QString() << true << QStringLiteral("Nothing to redo");
}

void AnnounceTest::spokenStep()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(bool, redo);
    QFETCH(QString, said);
    QCOMPARE(::spokenStep(before, after, redo), said);
}

bool AnnounceTest::open()
{
    // emplace() destroys a window still held before it builds the new one.
    m_form.emplace();
    return m_form->shown();
}

QString AnnounceTest::heard() const
{
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(m_form->form());
    QStringList found;
    // Looks at the window's direct children; a notification nested deeper would not be found.
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface *child = window->child(i);
        if (child->role() != QAccessible::Notification)
            continue;
        // Each unwanted trait adds its own suffix, so comparing with the bare words also proves
        // that the notification is not hidden, has an empty rectangle and cannot take the focus.
        const QAccessible::State state = child->state();
        QString seen = child->text(QAccessible::Name);
        if (state.invisible)
            seen += QStringLiteral(" (hidden)");
        if (!child->rect().isEmpty())
            seen += QStringLiteral(" (takes room)");
        if (state.focusable)
            seen += QStringLiteral(" (takes focus)");
        found << seen;
    }
    // Several notifications are joined by a bar, so a second one left behind would fail a
    // comparison with a single text.
    return found.isEmpty() ? QStringLiteral("(none)") : found.join(QLatin1String(" | "));
}

void AnnounceTest::addIsAnnounced()
{
    QVERIFY(open());
    // Before the first announcement the window has no notification child at all.
    QCOMPARE(heard(), QStringLiteral("(none)"));
    // No piece has been composed and the box is empty, the case of the "nothing added" row.
    m_form->press("cmdadd");
    QCOMPARE(heard(), QStringLiteral("Nothing added"));
    QCOMPARE(m_form->press("cmdmakenew", {{QStringLiteral("Enter table name"), QStringLiteral("EMP")}}),
             QStringList{QStringLiteral("Enter table name")});
    auto *add = m_form->control("cmdadd");
    add->setFocus();
    QTest::keyClick(add, Qt::Key_Space);
    QCOMPARE(heard(), QStringLiteral("Added: CREATE TABLE EMP("));
    // The focus must still be on the button that was pressed, after the notification has appeared.
    QCOMPARE(QApplication::focusWidget(), add);
    // The first press used up the composed piece, so the second adds an empty line. That is the CR
    // LF at the end of the contents below.
    QTest::keyClick(add, Qt::Key_Space);
    QCOMPARE(heard(), QStringLiteral("Added an empty line"));
    QCOMPARE(m_form->text()->contents(), QStringLiteral("CREATE TABLE EMP(\r\n"));
}

// The preview said it before the press, and the announcement says it last.
void AnnounceTest::addEndsWithWhatOracleWouldRefuse()
{
    QVERIFY(open());
    // DATE is a reserved word in Oracle, which refuses it as a table name with ORA-00903.
    QCOMPARE(m_form->press("cmdmakenew", {{QStringLiteral("Enter table name"), QStringLiteral("DATE")}}),
             QStringList{QStringLiteral("Enter table name")});
    auto *add = m_form->control("cmdadd");
    add->setFocus();
    QTest::keyClick(add, Qt::Key_Space);
    const QString said = heard();
    // The start and the end are fixed while the explanation between them is left open, so it can
    // be reworded without touching this test.
    QVERIFY2(said.startsWith(QLatin1String("Added: CREATE TABLE DATE(\n")), qPrintable(said));
    QVERIFY2(said.endsWith(QLatin1String("(ORA-00903).")), qPrintable(said));
    // A single LF means that the warning is one line, set apart from the added text.
    QCOMPARE(said.count(u'\n'), 1);
    // The warning belongs to the announcement; the statement holds the added line alone.
    QCOMPARE(m_form->text()->contents(), QStringLiteral("CREATE TABLE DATE("));
}

void AnnounceTest::undoAndRedoOutsideTheBoxAreAnnounced()
{
    QVERIFY(open());
    // Two adds are made so that the undo has something to leave behind: it must name the second
    // table and not the first.
    m_form->press("cmdmakenew", {{QStringLiteral("Enter table name"), QStringLiteral("EMP")}});
    m_form->press("cmdadd");
    m_form->press("cmdmakenew", {{QStringLiteral("Enter table name"), QStringLiteral("DEPT")}});
    m_form->press("cmdadd");
    auto *box = m_form->control("optnull");
    // The focus is put on a check box so that the key sequences arrive outside the statement box,
    // the case in which the window announces them itself.
    box->setFocus();
    QTest::keySequence(box, QKeySequence::Undo);
    QCOMPARE(heard(), QStringLiteral("Undo took out: CREATE TABLE DEPT("));
    QTest::keySequence(box, QKeySequence::Redo);
    QCOMPARE(heard(), QStringLiteral("Redo put back: CREATE TABLE DEPT("));
    // The redo above used up the one step there was, and this press is still answered with words
    // instead of silence.
    QTest::keySequence(box, QKeySequence::Redo);
    QCOMPARE(heard(), QStringLiteral("Nothing to redo"));
    QCOMPARE(m_form->text()->contents(), QStringLiteral("CREATE TABLE EMP(\r\nCREATE TABLE DEPT("));
    QCOMPARE(QApplication::focusWidget(), box);
}

// Orca reads the box's own changes to a user who edits there: nothing more.
void AnnounceTest::undoInTheBoxIsLeftToTheReader()
{
    QVERIFY(open());
    m_form->press("cmdmakenew", {{QStringLiteral("Enter table name"), QStringLiteral("EMP")}});
    m_form->press("cmdadd");
    TranscriptBox *text = m_form->text();
    text->setFocus();
    QTest::keySequence(text, QKeySequence::Undo);
    // These checks of the contents show that the undo and the redo really happened; without them
    // the unchanged notification below would prove nothing.
    QCOMPARE(text->contents(), QString());
    QTest::keySequence(text, QKeySequence::Redo);
    QCOMPARE(text->contents(), QStringLiteral("CREATE TABLE EMP("));
    // The notification still holds the words of the add, so neither step in the box put anything
    // in their place.
    QCOMPARE(heard(), QStringLiteral("Added: CREATE TABLE EMP("));
}

QTEST_MAIN(AnnounceTest)
#include "tst_announce.moc"
