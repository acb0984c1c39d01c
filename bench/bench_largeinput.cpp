// SPDX-License-Identifier: MIT
// Large input: a 5 MB one-line answer in the prompt's entry and 20 MB without
// a line break in the box. For each, the processor time used in a second of
// doing nothing with the focus in the widget (the caret blinking), and the
// cost of one keystroke with its repaint; Tabwright's widgets side by side
// with Qt's plain ones holding the same text.
#include "benchmain.h"
#include "answerentry.h"
#include "transcriptbox.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <benchmark/benchmark.h>

#include <limits>
#include <memory>

namespace {

// One unbreakable run: no blank, no line break.
QString run(qsizetype size)
{
    const QString word = QStringLiteral("abcdefghij");
    QString text;
    text.reserve(size);
    while (text.size() < size)
        text += word;
    return text;
}

constexpr qsizetype answerSize = 5 * 1000 * 1000;
constexpr qsizetype boxSize = 20 * 1000 * 1000;

template <typename Entry>
std::unique_ptr<QWidget> entry()
{
    auto e = std::make_unique<Entry>();
    e->setMaxLength(std::numeric_limits<int>::max());
    e->setText(run(answerSize));
    e->resize(340, 30);
    return e;
}

std::unique_ptr<QWidget> tabwrightBox()
{
    auto b = std::make_unique<TranscriptBox>();
    b->setContents(run(boxSize));
    return b;
}

// Qt's own box, told to break anywhere as Tabwright's does for such text:
// with its default word wrapping it had not shown the text after five minutes.
std::unique_ptr<QWidget> plainBox()
{
    auto b = std::make_unique<QPlainTextEdit>();
    b->setWordWrapMode(QTextOption::WrapAnywhere);
    b->setPlainText(run(boxSize));
    b->moveCursor(QTextCursor::End);
    return b;
}

bool focus(benchmark::State &state, QWidget *w)
{
    if (w->size().width() > 340)
        w->resize(457, 465);
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w, 600000)) {
        state.SkipWithError("window not active");
        return false;
    }
    w->setFocus();
    QTest::qWait(300);
    return true;
}

template <std::unique_ptr<QWidget> (*make)()>
void idleSecond(benchmark::State &state)
{
    auto w = make();
    if (!focus(state, w.get()))
        return;
    // A box starts blinking its caret with the first key; what follows is what the user waits through.
    QTest::keyClick(w.get(), Qt::Key_X);
    QTest::qWait(300);
    for (auto _ : state)
        QTest::qWait(1000);
}

template <std::unique_ptr<QWidget> (*make)()>
void keystroke(benchmark::State &state)
{
    auto w = make();
    if (!focus(state, w.get()))
        return;
    for (auto _ : state) {
        QTest::keyClick(w.get(), Qt::Key_X);
        QCoreApplication::processEvents();
    }
}

} // namespace

BENCHMARK(idleSecond<entry<AnswerEntry>>)->Name("entry 5 MB, idle second/Tabwright")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(idleSecond<entry<QLineEdit>>)->Name("entry 5 MB, idle second/plain QLineEdit")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(keystroke<entry<AnswerEntry>>)->Name("entry 5 MB, keystroke/Tabwright")->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(keystroke<entry<QLineEdit>>)->Name("entry 5 MB, keystroke/plain QLineEdit")->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(idleSecond<tabwrightBox>)->Name("box 20 MB, idle second/Tabwright")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(idleSecond<plainBox>)->Name("box 20 MB, idle second/plain QPlainTextEdit")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(keystroke<tabwrightBox>)->Name("box 20 MB, keystroke/Tabwright")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(keystroke<plainBox>)->Name("box 20 MB, keystroke/plain QPlainTextEdit")->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
