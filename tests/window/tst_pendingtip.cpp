// SPDX-License-Identifier: MIT
// Hovering Add to statement tells what it would add: its tooltip and
// accessible description follow the composer's pending text after every
// operation, and pressing it still adds exactly that.
#include "composer.h"
#include "form1.h"
#include "listprompter.h"
#include "promptscript.h"
#include "transcriptbox.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>

#include <memory>

namespace {

// One press of a button, with its answers; nullopt cancels the prompt.
struct Press {
    const char *button;
    std::vector<std::optional<QString>> answers;
    std::vector<const char *> ticked;
};

} // namespace

Q_DECLARE_METATYPE(std::vector<Press>)

class PendingTipTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { quietOffscreenSizeHints(); }
    void init();
    void cleanup();
    void tipShowsPending_data();
    void tipShowsPending();
    void nothingWaiting();
    void longPendingIsCut();

private:
    void press(const Press &p);
    QString tipAsText() const;

    std::unique_ptr<Form1> m_form;
    QPushButton *m_add = nullptr;
};

void PendingTipTest::init()
{
    m_form = std::make_unique<Form1>();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    m_add = m_form->findChild<QPushButton *>(QStringLiteral("cmdadd"));
    QVERIFY(m_add);
}

void PendingTipTest::cleanup()
{
    m_form.reset();
}

// Presses the button with the mouse while a script answers its prompts, whatever they ask.
void PendingTipTest::press(const Press &p)
{
    for (auto *box : m_form->findChildren<QCheckBox *>())
        box->setChecked(std::find_if(p.ticked.begin(), p.ticked.end(), [box](const char *name) {
                            return box->objectName() == QLatin1String(name);
                        }) != p.ticked.end());
    PromptScript script;
    for (const auto &answer : p.answers)
        script.add(QString(), answer);
    QTest::mouseClick(m_form->findChild<QPushButton *>(QLatin1String(p.button)), Qt::LeftButton);
    script.stop();
    QVERIFY(script.done());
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
    ListPrompter prompter;
    auto *box = m_form->findChild<TranscriptBox *>(QStringLiteral("Text1"));
    for (const Press &p : presses) {
        press(p);
        if (QTest::currentTestFailed())
            return;
        std::vector<std::string> answers;
        for (const auto &a : p.answers)
            answers.push_back(a ? a->toStdString() : std::string());
        prompter.restart(answers);
        FieldOptions options;
        for (const char *name : p.ticked) {
            const std::string n = name;
            options.optdate |= n == "optdate";
            options.optpk |= n == "optpk";
        }
        const std::string button = p.button;
        if (button == "cmdmakenew")
            alone.makenewtable(prompter);
        else if (button == "cmdaddfield")
            alone.addfield(options, prompter);
        else if (button == "cmdcomp")
            alone.compositekey(prompter);
        else
            alone.pending.clear();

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

    const QString before = box->contents();
    const QString pending = QString::fromStdString(alone.pending);
    press({"cmdadd", {}, {}});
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
    press({"cmdmakenew", {name}, {}});
    const QString pending = QStringLiteral("CREATE TABLE ") + name + u'(';
    QCOMPARE(m_add->accessibleDescription(), QStringLiteral("Adds this line to the statement: ") + pending.left(500) +
                                                 QStringLiteral(" … and %1 more characters.").arg(pending.size() - 500));
    QVERIFY(m_add->toolTip().size() < 1000);
}

QTEST_MAIN(PendingTipTest)
#include "tst_pendingtip.moc"
