// SPDX-License-Identifier: MIT
// One Add to statement of a word of N letters (no blank, no line break) in the
// real window, then Ctrl+Z and Ctrl+Shift+Z in the box: each timed with the
// layout and repaint the user waits for. Undo and redo should cost the order
// of the add; a wrap mode chosen late makes redo quadratic.
#include "composer.h"
#include "form1.h"
#include "texttranscript.h"
#include "transcriptbox.h"

#include <QApplication>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

enum Step { Add, Undo, Redo };

void key(TranscriptBox *box, QKeySequence::StandardKey k)
{
    QTest::keySequence(box, k);
    QCoreApplication::processEvents();
}

void longWord(benchmark::State &state, Step step)
{
    const auto letters = std::size_t(state.range(0));
    Form1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        state.SkipWithError("window not shown");
        return;
    }
    auto *box = form.findChild<TranscriptBox *>(QStringLiteral("Text1"));
    box->setFocus();
    TextTranscript transcript(box);
    Composer composer;
    auto add = [&] {
        composer.pending.assign(letters, 'A');
        composer.addtostatement(transcript);
        QCoreApplication::processEvents();
    };
    if (step == Redo) {
        add();
        key(box, QKeySequence::Undo);
    }
    for (auto _ : state) {
        switch (step) {
        case Add:
            add();
            state.PauseTiming();
            key(box, QKeySequence::Undo);
            break;
        case Undo:
            state.PauseTiming();
            add();
            state.ResumeTiming();
            key(box, QKeySequence::Undo);
            state.PauseTiming();
            break;
        case Redo:
            key(box, QKeySequence::Redo);
            state.PauseTiming();
            key(box, QKeySequence::Undo);
            break;
        }
        if (!box->isEmpty())
            state.SkipWithError("the box did not go back to empty");
        state.ResumeTiming();
    }
    state.counters["letters"] = double(letters);
}

BENCHMARK_CAPTURE(longWord, add, Add)->Arg(200000)->Arg(2000000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(longWord, undo, Undo)->Arg(200000)->Arg(2000000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(longWord, redo, Redo)->Arg(200000)->Arg(2000000)->Unit(benchmark::kMillisecond)->Iterations(5);

// Prints redo and undo against the add for each length after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            times[run.run_name.args][run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (auto &[letters, byStep] : times) {
            const double add = byStep["longWord/add"];
            if (add > 0)
                std::printf("%s letters: undo / add = %.2f, redo / add = %.2f\n", letters.c_str(),
                            byStep["longWord/undo"] / add, byStep["longWord/redo"] / add);
        }
    }
    std::map<std::string, std::map<std::string, double>> times;
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
