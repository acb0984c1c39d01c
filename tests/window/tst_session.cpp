// SPDX-License-Identifier: MIT
// A long session: thousands of columns through the real window, checked
// against what the composer alone makes of the same presses and answers.
#include "composer.h"
#include "form1.h"
#include "listprompter.h"
#include "promptscript.h"
#include "texttranscript.h"
#include "transcriptbox.h"

#include <QCheckBox>
#include <QPushButton>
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
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *text = form.findChild<TranscriptBox *>(QStringLiteral("Text1"));
    const char *names[] = {"optchar", "optvar", "optnumber", "optdate", "optnull", "optpk", "optfk", "optcheck"};
    QCheckBox *boxes[8];
    for (int i = 0; i < 8; ++i)
        boxes[i] = form.findChild<QCheckBox *>(QLatin1String(names[i]));
    auto *addfield = form.findChild<QPushButton *>(QStringLiteral("cmdaddfield"));
    auto *add = form.findChild<QPushButton *>(QStringLiteral("cmdadd"));

    Composer alone;
    std::string expected;
    ListPrompter prompter;
    QRandomGenerator random(20261222);

    // The composer alone, run first for each column, tells which prompts the window will show.
    constexpr int columns = 5000;
    for (int column = 0; column < columns; ++column) {
        FieldOptions o;
        bool *flags[] = {&o.optchar, &o.optvar, &o.optnumber, &o.optdate, &o.optnull, &o.optpk, &o.optfk, &o.optcheck};
        const quint32 bits = random.bounded(256u) | (1u << random.bounded(4u)); // at least one type
        for (int i = 0; i < 8; ++i)
            *flags[i] = bits & (1u << i);

        prompter.restart({"COL_" + std::to_string(column), std::to_string(1 + random.bounded(30)),
                          random.bounded(2) ? "3" : "DEPT", "2", "A'" + std::to_string(column), "B", "3", "7", "8", "9"});
        alone.addfield(o, prompter);
        expected += (expected.empty() ? "" : "\r\n") + alone.pending;
        alone.pending.clear();

        PromptScript script;
        for (std::size_t i = 0; i < prompter.asked.size(); ++i)
            script.add(QString::fromStdString(prompter.asked[i]), QString::fromStdString(prompter.given[i]));
        for (int i = 0; i < 8; ++i)
            boxes[i]->setChecked(*flags[i]);
        QTest::mouseClick(addfield, Qt::LeftButton);
        script.stop();
        QCOMPARE(script.asked(), script.expected());
        QTest::mouseClick(add, Qt::LeftButton);
    }

    QCOMPARE(text->document()->blockCount(), columns);
    const std::string shown = TextTranscript(text).text();
    QCOMPARE(shown.size(), expected.size());
    QVERIFY(shown == expected);
}

int runSessionTest(int argc, char **argv)
{
    SessionTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_session.moc"
