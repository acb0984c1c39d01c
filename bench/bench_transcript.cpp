// SPDX-License-Identifier: MIT
// The cost of one Add to statement in the real window, with a short and with
// a long statement already in the box; and the same for a transcript that
// replaces the whole document on every add, for comparison.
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

const std::string piece = "EMPNO NUMBER(4) CONSTRAINT EMP_EMPNO_nn NOT NULL,";

// Replaces the whole document on every add: the base class's append.
class NaiveTranscript : public Transcript {
public:
    explicit NaiveTranscript(TranscriptBox *box) : m_box(box) {}
    std::string text() const override { return m_box->contents().toStdString(); }
    void settext(const std::string &text) override { m_box->setContents(QString::fromStdString(text)); }

private:
    TranscriptBox *m_box;
};

template <typename Adapter>
void addOneLine(benchmark::State &state)
{
    const int lines = int(state.range(0));
    Form1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        state.SkipWithError("window not shown");
        return;
    }
    auto *box = form.findChild<TranscriptBox *>(QStringLiteral("Text1"));
    QString statement = QStringLiteral("CREATE TABLE EMP(");
    for (int i = 1; i < lines; ++i)
        statement += QStringLiteral("\r\nCOLUMN_%1 VARCHAR2(20) CONSTRAINT EMP_COLUMN_%1_nn NOT NULL,").arg(i);
    box->setContents(statement);
    QCoreApplication::processEvents();

    Composer composer;
    Adapter transcript(box);
    for (auto _ : state) {
        composer.pending = piece;
        composer.addtostatement(transcript);
        // Layout and repaint are part of what the user waits for.
        QCoreApplication::processEvents();

        state.PauseTiming();
        box->undo();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["lines"] = lines;
}

BENCHMARK_TEMPLATE(addOneLine, TextTranscript)->Arg(10)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(addOneLine, NaiveTranscript)->Arg(10)->Arg(20000)->Unit(benchmark::kMicrosecond)->Iterations(30);

// Prints the ratio of long to short for each transcript after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            times[run.run_name.function_name][run.run_name.args] = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto &[name, byLines] : times) {
            if (byLines.count("10") && byLines.count("20000"))
                std::printf("%s: 20000 lines / 10 lines = %.2f\n", name.c_str(),
                            byLines.at("20000") / byLines.at("10"));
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
