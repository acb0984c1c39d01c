// SPDX-License-Identifier: MIT
// What Add to statement's preview costs where it could cost most: a box of
// 200,000 lines. The preview finds what Oracle would refuse in the pending
// line by reading the whole box, so it must stay out of the two things done
// most: a key typed into the box, and the press of Add to statement. A key
// is measured in the real window with a line pending, which the preview
// judges, beside the same with nothing pending, which it does not, and the
// summary gives their ratio; the press is measured as the user makes it, to
// be set beside the same benchmark built from an earlier commit
// (docs/PERFORMANCE.md). The preview made again once typing pauses, and a
// press straight after a key, are measured too, as what the user waits through then.
#include "answers.h"
#include "benchmain.h"

#include <QPushButton>
#include <QTest>

#include <cstdio>

namespace {

constexpr int boxLines = 200000;

// Tables of 48 columns closed by a composite key, as the program writes them.
QString statements()
{
    QStringList lines;
    lines.reserve(boxLines);
    for (int t = 1; lines.size() < boxLines; ++t) {
        lines << QStringLiteral("CREATE TABLE T%1(").arg(t);
        for (int c = 0; c < 48; ++c)
            lines << QStringLiteral("COLUMN_%1 VARCHAR2(20) CONSTRAINT T%2_COLUMN_%1_nn NOT NULL,").arg(c).arg(t);
        lines << QStringLiteral("CONSTRAINT T%1_COLUMN_0_pk PRIMARY KEY (COLUMN_0, COLUMN_1));").arg(t);
    }
    lines.resize(boxLines);
    return lines.join(QStringLiteral("\r\n"));
}

const QString &bigStatement()
{
    static const QString text = statements();
    return text;
}

// A window with the big box and, when asked, a new table's opener pending.
TranscriptBox *bigBox(Form1 &form, benchmark::State &state, bool pending)
{
    TranscriptBox *box = shownBox(form, state);
    if (!box)
        return nullptr;
    box->setContents(bigStatement());
    if (pending) {
        auto *makenew = form.findChild<QPushButton *>(QStringLiteral("cmdmakenew"));
        const Answers answers = {{QStringLiteral("Enter table name"), QStringLiteral("NEWT")}};
        if (answering(answers, [&] { QTest::mouseClick(makenew, Qt::LeftButton); }, Hands::Keyboard) !=
            questionsOf(answers)) {
            state.SkipWithError("the prompt was not answered");
            return nullptr;
        }
    }
    box->moveCursor(QTextCursor::End);
    box->setFocus();
    QCoreApplication::processEvents();
    return box;
}

void typeWith(benchmark::State &state, bool pending)
{
    Form1 form;
    TranscriptBox *box = bigBox(form, state, pending);
    if (!box)
        return;
    for (auto _ : state) {
        QTest::keyClick(box, Qt::Key_X);
        QCoreApplication::processEvents();
    }
}

// With a line pending the preview waits for a pause; with none there is nothing to find.
void keystroke(benchmark::State &state)
{
    typeWith(state, true);
}
void keystrokeNoPreview(benchmark::State &state)
{
    typeWith(state, false);
}

// The press as the user makes it, after the operation that made the line,
// whose preview stands; and the press straight after a key typed into the
// box, when the preview must be made again first.
void pressWith(benchmark::State &state, bool typedBefore)
{
    Form1 form;
    TranscriptBox *box = bigBox(form, state, true);
    if (!box)
        return;
    auto *add = form.findChild<QPushButton *>(QStringLiteral("cmdadd"));
    auto *makenew = form.findChild<QPushButton *>(QStringLiteral("cmdmakenew"));
    const Answers answers = {{QStringLiteral("Enter table name"), QStringLiteral("NEWT")}};
    for (auto _ : state) {
        add->click();
        QCoreApplication::processEvents();

        state.PauseTiming();
        box->undo();
        (void)answering(answers, [&] { QTest::mouseClick(makenew, Qt::LeftButton); }, Hands::Keyboard);
        box->moveCursor(QTextCursor::End);
        box->setFocus();
        if (typedBefore)
            QTest::keyClick(box, Qt::Key_Space);
        QCoreApplication::processEvents();
        // What the user does between the operation and the press leaves the
        // caches as cold, whatever the operation did: here, the box read once.
        benchmark::DoNotOptimize(box->contents());
        state.ResumeTiming();
    }
}

void addPress(benchmark::State &state)
{
    pressWith(state, false);
}
void addAfterTyping(benchmark::State &state)
{
    pressWith(state, true);
}

// What typing pauses into: the preview made again from the whole box.
void previewAfterAPause(benchmark::State &state)
{
    Form1 form;
    TranscriptBox *box = bigBox(form, state, true);
    if (!box)
        return;
    auto *add = form.findChild<QPushButton *>(QStringLiteral("cmdadd"));
    for (auto _ : state) {
        state.PauseTiming();
        QTest::keyClick(box, Qt::Key_X);
        state.ResumeTiming();
        QHelpEvent hover(QEvent::ToolTip, QPoint(5, 5), add->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(add, &hover);
    }
}

} // namespace

BENCHMARK(keystroke)->Name("keystroke, a line pending")->Iterations(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(keystrokeNoPreview)->Name("keystroke, no preview to make")->Iterations(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(addPress)->Name("Add to statement")->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK(addAfterTyping)->Name("Add to statement straight after a key")->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(previewAfterAPause)->Name("the preview made again")->Iterations(10)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv, [](RunTimes &times) {
        const auto ratio = [&](const char *with, const char *without) {
            const double a = times[with][""], b = times[without][""];
            if (a > 0 && b > 0)
                std::printf("%s / %s = %.2f\n", with, without, a / b);
        };
        ratio("keystroke, a line pending", "keystroke, no preview to make");

    });
}
