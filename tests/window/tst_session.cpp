// SPDX-License-Identifier: MIT
// A long session: thousands of columns through the real window, checked
// against what the composer alone makes of the same presses and answers.
#include "composer.h"
#include "formfixture.h"
#include "doubles.h"
#include "texttranscript.h"

#include <QRandomGenerator>
#include <QTest>

class SessionTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { quietOffscreenSizeHints(); }
    void fiveThousandColumns();
};

void SessionTest::fiveThousandColumns()
{
    FormFixture form;
    QVERIFY(form.shown());
    Composer alone;
    std::string expected;
    ScriptedPrompter prompter;
    QRandomGenerator random(20261222);

    // The composer alone, run first for each column, tells which prompts the window will show.
    constexpr int columns = 5000;
    for (int column = 0; column < columns; ++column) {
        FieldOptions o;
        const quint32 bits = random.bounded(256u) | (1u << random.bounded(4u)); // at least one type
        for (std::size_t i = 0; i < std::size(fieldboxes); ++i)
            o.*fieldboxes[i].flag = bits & (1u << i);

        prompter.restart({"COL_" + std::to_string(column), std::to_string(1 + random.bounded(30)),
                          random.bounded(2) ? "3" : "DEPT", "2", "A'" + std::to_string(column), "B", "3", "7", "8", "9"});
        alone.addfield(o, prompter);
        expected += (expected.empty() ? "" : "\r\n") + alone.pending;
        alone.pending.clear();

        Answers answers;
        for (std::size_t i = 0; i < prompter.asked.size(); ++i)
            answers.push_back({QString::fromStdString(prompter.asked[i]), QString::fromStdString(prompter.given[i])});
        QVERIFY(form.tick(o));
        QCOMPARE(form.press("cmdaddfield", answers), questionsOf(answers));
        QCOMPARE(form.press("cmdadd"), QStringList());
    }

    QCOMPARE(form.text()->document()->blockCount(), columns);
    const std::string shown = TextTranscript(form.text()).text();
    QCOMPARE(shown.size(), expected.size());
    QVERIFY(shown == expected);
}

QTEST_MAIN(SessionTest)
#include "tst_session.moc"
