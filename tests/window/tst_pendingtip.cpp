// SPDX-License-Identifier: MIT
// Hovering Add to statement tells what it would add: its tooltip and
// accessible description follow the composer's pending text after every
// operation, and pressing it still adds exactly that.
#include "checker.h"
#include "composer.h"
#include "excerpt.h"
#include "formfixture.h"
#include "doubles.h"

#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolTip>

#include <optional>

namespace {

// One press of a button, with its answers; nullopt cancels the prompt.
struct Press {
    const char *button;
    std::vector<std::optional<QString>> answers;
    std::vector<const char *> ticked;
};

const QString nothingToEmptyBox = QStringLiteral("Nothing is waiting to be added; pressing now adds nothing.");
const QString nothingToText = QStringLiteral("Nothing is waiting to be added; pressing now adds an empty line.");

// The checker's sentences for the pending text, each after the preview's
// line: what the preview says besides it, a long name in them cut to its head.
QString refusedAfter(const QString &box, const QString &pending, QChar separator)
{
    QString said;
    for (const Finding &f : refusals(box.toStdString(), pending.toStdString())) {
        QString sentence = QString::fromStdString(f.sentence);
        const QString subject = QString::fromStdString(f.subject);
        const Excerpt head = excerpt(subject, 60);
        if (head.left > 0)
            sentence.replace(subject, head.shown + QChar(0x2026));
        said += separator + sentence;
    }
    return said;
}

} // namespace

Q_DECLARE_METATYPE(std::vector<Press>)

class PendingTipTest : public FormTest {
    Q_OBJECT
private slots:
    void init();
    void tipShowsPending_data();
    void tipShowsPending();
    void nothingWaiting();
    void longPendingIsCut_data();
    void longPendingIsCut();
    void previewWraps_data();
    void previewWraps();
    void refusalsFollowOperationsAndHandEdits();

private:
    QString tipAsText() const;

    QPushButton *m_add = nullptr;
};

void PendingTipTest::init()
{
    FormTest::init();
    m_add = m_form->control<QPushButton>("cmdadd");
}

// What the tooltip shows, as text.
QString PendingTipTest::tipAsText() const
{
    QTextDocument shown;
    shown.setHtml(m_add->toolTip());
    // The lead line is kept from wrapping, which the document does with no-break spaces.
    // Long runs are given invisible places to wrap, which are not part of the text.
    return shown.toPlainText().remove(QChar(0x200B)).replace(QChar::Nbsp, u' ').trimmed();
}

void PendingTipTest::tipShowsPending_data()
{
    QTest::addColumn<std::vector<Press>>("presses");
    QTest::newRow("new table") << std::vector<Press>{{"cmdmakenew", {QStringLiteral("EMP")}, {}}};
    QTest::newRow("cancelled name") << std::vector<Press>{{"cmdmakenew", {std::nullopt}, {}}};
    QTest::newRow("blanks kept") << std::vector<Press>{{"cmdmakenew", {QStringLiteral("  E  F ")}, {}}};
    QTest::newRow("opener replaced by a key") << std::vector<Press>{
        {"cmdmakenew", {QStringLiteral("EMP")}, {}},
        {"cmdaddfield", {QStringLiteral("ID")}, {"optdate", "optpk"}}};
    QTest::newRow("two fields on one line") << std::vector<Press>{
        {"cmdaddfield", {QStringLiteral("A")}, {"optdate"}}, {"cmdaddfield", {QStringLiteral("B")}, {"optdate"}}};
    QTest::newRow("markup and a line feed shown as such") << std::vector<Press>{
        {"cmdmakenew", {QStringLiteral("<b>T</b>&amp;\nU")}, {}}};
    QTest::newRow("composite key") << std::vector<Press>{
        {"cmdmakenew", {QStringLiteral("EMP")}, {}}, {"cmdadd", {}, {}},
        {"cmdcomp", {QStringLiteral("2"), QStringLiteral("A"), QStringLiteral("B")}, {}}};
    QTest::newRow("after an add") << std::vector<Press>{
        {"cmdmakenew", {QStringLiteral("EMP")}, {}}, {"cmdadd", {}, {}}};
}

// After every press the button tells exactly what the composer holds, as the
// same presses on a composer alone give it; Add to statement then adds that.
void PendingTipTest::tipShowsPending()
{
    QFETCH(std::vector<Press>, presses);
    Composer alone;
    ScriptedPrompter prompter;
    for (const Press &p : presses) {
        // The composer alone first, to learn which prompts the window will open.
        std::vector<std::string> given;
        for (const auto &a : p.answers)
            given.push_back(a ? a->toStdString() : std::string());
        prompter.restart(given);
        FieldOptions options;
        for (const char *name : p.ticked)
            options.*fieldbox(name)->flag = true;
        const std::string button = p.button;
        if (button == "cmdmakenew")
            alone.makenewtable(prompter);
        else if (button == "cmdaddfield")
            alone.addfield(options, prompter);
        else if (button == "cmdcomp")
            alone.compositekey(prompter);
        else
            alone.pending.clear();
        QCOMPARE(prompter.asked.size(), p.answers.size());

        Answers answers;
        for (std::size_t i = 0; i < prompter.asked.size(); ++i)
            answers.push_back({QString::fromStdString(prompter.asked[i]), p.answers[i]});
        QVERIFY(m_form->tick(options));
        QCOMPARE(m_form->press(p.button, answers), questionsOf(answers));

        const QString pending = QString::fromStdString(alone.pending);
        if (pending.isEmpty()) {
            QCOMPARE(m_add->accessibleDescription(), m_form->text()->isEmpty() ? nothingToEmptyBox : nothingToText);
            QCOMPARE(tipAsText(), m_add->accessibleDescription());
        } else {
            QCOMPARE(m_add->accessibleDescription(), QStringLiteral("Adds this line to the statement: ") + pending);
            QString shown = pending;
            shown.replace(u'\r', u'\n');
            QCOMPARE(tipAsText(), QStringLiteral("Adds this line to the statement:\n") + shown);
        }
    }

    TranscriptBox *box = m_form->text();
    const QString before = box->contents();
    const QString pending = QString::fromStdString(alone.pending);
    QCOMPARE(m_form->press("cmdadd"), QStringList());
    QCOMPARE(box->contents(), before.isEmpty() ? pending : before + QStringLiteral("\r\n") + pending);
}

// With nothing pending a press adds nothing to an empty box and an empty
// line after text, and the button says which, also as the box is edited by hand.
void PendingTipTest::nothingWaiting()
{
    QCOMPARE(m_add->accessibleDescription(), nothingToEmptyBox);
    QCOMPARE(tipAsText(), m_add->accessibleDescription());
    // The tooltip is the button's only change: it keeps its caption and place.
    QCOMPARE(m_add->text(), QStringLiteral("&Add to statement"));

    TranscriptBox *box = m_form->text();
    QTest::keyClicks(box, QStringLiteral("x"));
    QCOMPARE(m_add->accessibleDescription(), nothingToText);
    QCOMPARE(tipAsText(), nothingToText);
    QCOMPARE(m_form->press("cmdadd"), QStringList());
    QCOMPARE(box->contents(), QStringLiteral("x\r\n"));

    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QCOMPARE(m_add->accessibleDescription(), nothingToEmptyBox);
    QCOMPARE(m_form->press("cmdadd"), QStringList());
    QCOMPARE(box->contents(), QString());
}

void PendingTipTest::longPendingIsCut_data()
{
    QTest::addColumn<QString>("unit"); // one grapheme, repeated to make the name
    QTest::addColumn<int>("count");
    QTest::newRow("Latin letters") << QStringLiteral("N") << 100000;
    QTest::newRow("emoji outside the BMP") << QString::fromUtf8("\U0001F600") << 600;
    QTest::newRow("letters with a combining accent") << QString::fromUtf8("e\u0301") << 700;
    QTest::newRow("a flag (two code points)") << QString::fromUtf8("\U0001F1E9\U0001F1EA") << 520;
    QTest::newRow("one character left") << QStringLiteral("N") << 500 - 13;
}

// A pasted answer of megabytes is counted, not shown whole: cut between
// characters as the user sees them, and the rest counted in those.
void PendingTipTest::longPendingIsCut()
{
    QFETCH(QString, unit);
    QFETCH(int, count);
    const QString name = unit.repeated(count);
    const Answers answers = {{"Enter table name", name}};
    QCOMPARE(m_form->press("cmdmakenew", answers), questionsOf(answers));
    // "CREATE TABLE " is 13 characters, and "(" follows the name.
    const QString shown = QStringLiteral("CREATE TABLE ") + unit.repeated(500 - 13);
    const int left = count - (500 - 13) + 1;
    const QString rest = left == 1 ? QStringLiteral(" … and 1 more character.")
                                   : QStringLiteral(" … and %1 more characters.").arg(left);
    // What Oracle would refuse in a name this long comes after it.
    const QString refused = refusedAfter(QString(), QStringLiteral("CREATE TABLE ") + name + u'(', u' ');
    QVERIFY(unit != QLatin1String("N") || refused.contains(QLatin1String("(ORA-00972)")));
    QCOMPARE(m_add->accessibleDescription(), QStringLiteral("Adds this line to the statement: ") + shown + rest + refused);
    QVERIFY(m_add->toolTip().size() < 4000);
}

void PendingTipTest::previewWraps_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("words") << QStringLiteral("word ").repeated(80);
    QTest::newRow("no blank at all") << QStringLiteral("W").repeated(400);
    QTest::newRow("no blank, wide characters") << QString::fromUtf8("\u6F22").repeated(300);
}

// The preview keeps to a readable width on any screen and wraps a long
// answer inside it, one without blanks too.
void PendingTipTest::previewWraps()
{
    QFETCH(QString, name);
    const Answers answers = {{"Enter table name", name}};
    QCOMPARE(m_form->press("cmdmakenew", answers), questionsOf(answers));
    QTextDocument tip;
    tip.setDefaultFont(QToolTip::font());
    tip.setHtml(m_add->toolTip());
    tip.setTextWidth(4000); // a wide screen's edge
    const int readable = QFontMetrics(QToolTip::font()).averageCharWidth() * 80;
    QVERIFY2(tip.idealWidth() <= readable, qPrintable(QString::number(tip.idealWidth())));
    int lines = 0;
    for (QTextBlock block = tip.begin(); block.isValid(); block = block.next())
        lines += block.layout()->lineCount();
    QVERIFY2(lines >= 5, qPrintable(QString::number(lines)));
    const QString line = QStringLiteral("CREATE TABLE ") + name + u'(';
    QCOMPARE(tipAsText(), QStringLiteral("Adds this line to the statement:\n") + line + refusedAfter(QString(), line, u'\n'));
}

// Under the line comes what Oracle would refuse in it, after every operation,
// and after a hand edit of the box once the preview is asked for.
void PendingTipTest::refusalsFollowOperationsAndHandEdits()
{
    const QString lead = QStringLiteral("Adds this line to the statement: ");
    QCOMPARE(m_form->press("cmdmakenew", {{"Enter table name", QStringLiteral("EMP")}}), QStringList{"Enter table name"});
    QCOMPARE(m_form->press("cmdadd"), QStringList());
    QVERIFY(m_form->tick({"optnumber"}));

    // Accepted: the line alone.
    const Answers fine = {{"Enter field name", QStringLiteral("EMPNO")}, {"Enter length", QStringLiteral("4")}};
    QCOMPARE(m_form->press("cmdaddfield", fine), questionsOf(fine));
    QCOMPARE(m_add->accessibleDescription(), lead + QStringLiteral("EMPNO NUMBER(4),"));

    // The same column typed into the box by hand: the tooltip about to show says so.
    TranscriptBox *box = m_form->text();
    box->moveCursor(QTextCursor::End);
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClicks(box, QStringLiteral("EMPNO DATE,"));
    QHelpEvent hover(QEvent::ToolTip, QPoint(5, 5), m_add->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(m_add, &hover);
    QVERIFY2(m_add->accessibleDescription().endsWith(QLatin1String("(ORA-00957).")), qPrintable(m_add->accessibleDescription()));
    QVERIFY(tipAsText().endsWith(QLatin1String("(ORA-00957).")));

    // Taken out again: once typing pauses, the preview has followed by itself.
    // The typing, then the line break.
    QTest::keySequence(box, QKeySequence::Undo);
    QTest::keySequence(box, QKeySequence::Undo);
    QCOMPARE(box->contents(), QStringLiteral("CREATE TABLE EMP("));
    QTRY_COMPARE(m_add->accessibleDescription(), lead + QStringLiteral("EMPNO NUMBER(4),"));

    // Refused in the line itself, and said after each operation at once.
    QCOMPARE(m_form->press("cmdadd"), QStringList());
    const Answers tooLong = {{"Enter field name", QStringLiteral("SAL")}, {"Enter length", QStringLiteral("39")}};
    QCOMPARE(m_form->press("cmdaddfield", tooLong), questionsOf(tooLong));
    QCOMPARE(m_add->accessibleDescription(),
             lead + QStringLiteral("SAL NUMBER(39),") +
                 refusedAfter(box->contents(), QStringLiteral("SAL NUMBER(39),"), u' '));
    QVERIFY(m_add->accessibleDescription().endsWith(QLatin1String("(ORA-01727).")));
}

QTEST_MAIN(PendingTipTest)
#include "tst_pendingtip.moc"
