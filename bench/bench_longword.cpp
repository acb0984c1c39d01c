// SPDX-License-Identifier: MIT
// One Add to statement of a word of N letters (no blank, no line break) in the
// real window, then Ctrl+Z and Ctrl+Shift+Z in the box: each timed with the
// layout and repaint the user waits for. Undo and redo should cost the order
// of the add; a wrap mode chosen late makes redo quadratic.
#include "benchmain.h"
#include "composer.h"
#include "texttranscript.h"

#include <QTest>

#include <cstdio>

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
    TranscriptBox *box = shownBox(form, state);
    if (!box)
        return;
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
            if (std::size_t(box->document()->characterCount()) <= letters)
                state.SkipWithError("redo did not put the word back");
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

} // namespace

// Undo and redo against the add, for each length.
int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv, [](RunTimes &times) {
        for (const auto &[letters, add] : times["longWord/add"]) {
            if (add > 0)
                std::printf("%s letters: undo / add = %.2f, redo / add = %.2f\n", letters.c_str(),
                            times["longWord/undo"][letters] / add, times["longWord/redo"][letters] / add);
        }
    });
}
