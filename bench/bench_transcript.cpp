// SPDX-License-Identifier: MIT
// The cost of one Add to statement in the real window, with a short and with
// a long statement already in the box; and the same for a transcript that
// replaces the whole document on every add, for comparison.
#include "benchmain.h"
#include "composer.h"
#include "texttranscript.h"

#include <QTest>

#include <cstdio>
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
    TranscriptBox *box = shownBox(form, state);
    if (!box)
        return;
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

} // namespace

// The ratio of long to short for each transcript.
int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv, [](RunTimes &times) {
        for (auto &[name, byLines] : times) {
            if (byLines.count("10") && byLines.count("20000"))
                std::printf("%s: 20000 lines / 10 lines = %.2f\n", name.c_str(), byLines["20000"] / byLines["10"]);
        }
    });
}
