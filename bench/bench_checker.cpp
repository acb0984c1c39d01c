// SPDX-License-Identifier: MIT
// The checker on a box of composed statements, 2,000 to 200,000 lines: the
// cost of one preview of Add to statement, which reads the whole box. It must
// grow with the box's length, not faster: the per-line figure stays level.
#include "checker.h"
#include "composer.h"
#include "doubles.h"
#include "transcript.h"
#include "fieldoptions.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

FieldOptions ticked(const std::string &boxes)
{
    FieldOptions o;
    std::istringstream words(boxes);
    for (std::string w; words >> w;)
        if (const FieldBox *box = fieldbox("opt" + w))
            o.*box->flag = true;
    return o;
}

// Appends in place: the box is built once, but it is long.
class BoxTranscript : public Transcript {
public:
    std::string text() const override { return m_text; }
    void settext(const std::string &text) override { m_text = text; }
    bool isempty() const override { return m_text.empty(); }
    void append(const std::string &piece) override { m_text += piece; }

private:
    std::string m_text;
};

// Statements of 13 lines as the composer writes them, every kind of line in
// each, until the box has `lines` lines; each table's foreign key references
// the table before it, so the box is read as one growing schema.
std::string composedbox(int lines)
{
    Composer c;
    BoxTranscript box;
    ScriptedPrompter p;
    const auto press = [&](const std::string &boxes, const std::vector<std::string> &answers) {
        p.restart(answers);
        c.addfield(ticked(boxes), p);
        c.addtostatement(box);
    };
    int count = 0;
    for (int table = 1; count < lines; ++table) {
        const std::string name = "T" + std::to_string(table);
        p.restart({name});
        c.makenewtable(p);
        c.addtostatement(box);
        press("number null", {"ID", "6"});
        press("var", {"NAME", "30 CHAR"});
        press("var check", {"JOB", "9", "3", "CLERK", "MANAGER", "ANALYST"});
        press("number check", {"GRADE", "1", "5", "1", "2", "3", "4", "5"});
        press("char check", {"SEX", "1", "2", "M", "F"});
        press("number", {"SAL", "7,2"});
        press("char", {"CODE", "2000"});
        press("date null", {"HIREDATE"});
        press("date", {"ENDDATE"});
        press("var null", {"NOTES", "4000"});
        if (table > 1)
            press("number fk", {"PARENT", "6", "T" + std::to_string(table - 1)});
        else
            press("number", {"PARENT", "6"});
        p.restart({"2", "ID", "HIREDATE"});
        c.compositekey(p);
        c.addtostatement(box);
        count += 13;
    }
    return box.text();
}

// The line to be added: a foreign key to the first table, whose key is (ID, HIREDATE).
const std::string pending = "ID NUMBER(6) CONSTRAINT NEXT_ID_fk REFERENCES T1(ID),";

void preview(benchmark::State &state)
{
    const int lines = int(state.range(0));
    const std::string box = composedbox(lines);
    std::size_t findings = 0;
    for (auto _ : state) {
        const std::vector<Finding> found = refusals(box, "CREATE TABLE NEXT(\r\n" + pending);
        findings = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    if (findings != 1)
        state.SkipWithError("expected the one finding of the foreign key (ORA-02270)");
    state.counters["lines"] = lines;
    state.counters["MB"] = double(box.size()) / 1e6;
    state.counters["ns/line"] =
        benchmark::Counter(lines, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(preview)->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
