// SPDX-License-Identifier: MIT
// The main() of the window benchmarks: Qt's application on the offscreen
// platform (unless QT_QPA_PLATFORM says otherwise), Google Benchmark's usual
// table, then a summary made from the runs' times.
#pragma once

#include "form1.h"
#include "transcriptbox.h"

#include <QApplication>
#include <QTest>

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

// Shows the window and returns its text box; none, with the benchmark
// skipped, when the window never shows.
inline TranscriptBox *shownBox(Form1 &form, benchmark::State &state)
{
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        state.SkipWithError("window not shown");
        return nullptr;
    }
    return form.findChild<TranscriptBox *>(QStringLiteral("Text1"));
}

// Real time of each run, by benchmark name and then by its arguments ("20000").
using RunTimes = std::map<std::string, std::map<std::string, double>>;

inline int runBenchmarks(int argc, char **argv, std::function<void(RunTimes &)> summary = {})
{
    class Reporter : public benchmark::ConsoleReporter {
    public:
        explicit Reporter(std::function<void(RunTimes &)> summary) : m_summary(std::move(summary)) {}
        void ReportRuns(const std::vector<Run> &runs) override
        {
            ConsoleReporter::ReportRuns(runs);
            for (const Run &run : runs)
                m_times[run.run_name.function_name][run.run_name.args] = run.GetAdjustedRealTime();
        }
        void Finalize() override
        {
            ConsoleReporter::Finalize();
            if (m_summary)
                m_summary(m_times);
        }

    private:
        std::function<void(RunTimes &)> m_summary;
        RunTimes m_times;
    };

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Reporter reporter(std::move(summary));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
