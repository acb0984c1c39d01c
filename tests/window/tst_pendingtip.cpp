// SPDX-License-Identifier: MIT
// Hovering Add to statement tells what it would add: its tooltip and
// accessible description follow the composer's pending text after every
// operation, and pressing it still adds exactly that.
#include "composer.h"
#include "formfixture.h"
#include "doubles.h"

#include <QTest>
#include <QTextDocument>

#include <optional>

namespace {

// One press of a button, with its answers; nullopt cancels the prompt.
struct Press {
    const char *button;
    std::vector<std::optional<QString>> answers;
    std::vector<const char *> ticked;
};

} // namespace

Q_DECLARE_METATYPE(std::vector<Press>)

class PendingTipTest : public FormTest {
    Q_OBJECT
private slots:
    void init();
    void tipShowsPending_data();
    void tipShowsPending();
    void nothingWaiting();
    void longPendingIsCut();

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
    return shown.toRawText()
        .replace(QChar::LineSeparator, u'\n')
        .replace(QChar::ParagraphSeparator, u'\n')
        .replace(QChar::Nbsp, u' ');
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
            QCOMPARE(m_add->accessibleDescription(),
                     QStringLiteral("Nothing is waiting to be added; pressing now adds an empty line."));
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

void PendingTipTest::nothingWaiting()
{
    QCOMPARE(m_add->accessibleDescription(),
             QStringLiteral("Nothing is waiting to be added; pressing now adds an empty line."));
    QCOMPARE(tipAsText(), m_add->accessibleDescription());
    // The tooltip is the button's only change: it keeps its caption and place.
    QCOMPARE(m_add->text(), QStringLiteral("&Add to statement"));
}

// A pasted answer of megabytes is counted, not shown whole.
void PendingTipTest::longPendingIsCut()
{
    const QString name(100000, u'N');
    const Answers answers = {{"Enter table name", name}};
    QCOMPARE(m_form->press("cmdmakenew", answers), questionsOf(answers));
    const QString pending = QStringLiteral("CREATE TABLE ") + name + u'(';
    QCOMPARE(m_add->accessibleDescription(), QStringLiteral("Adds this line to the statement: ") + pending.left(500) +
                                                 QStringLiteral(" … and %1 more characters.").arg(pending.size() - 500));
    QVERIFY(m_add->toolTip().size() < 1000);
}

QTEST_MAIN(PendingTipTest)
#include "tst_pendingtip.moc"
