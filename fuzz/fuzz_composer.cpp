// SPDX-License-Identifier: MIT
// Drives the Composer with random button presses, ticked boxes, answers,
// cancels and hand edits, and checks what must hold after every step.
#include "composer.h"
#include "invariant.h"
#include "countanswer.h"
#include "doubles.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

// Answers from the fuzzer's bytes: cancels, counts in every shape, or any text.
std::string answerFrom(FuzzedDataProvider &data)
{
    // Six equally likely values: 1 and 2 both give a small count and 4 and 5 both fall to default,
    // so counts and free text each come up twice as often as a cancel.
    switch (data.ConsumeIntegralInRange(0, 5)) {
    case 0:
        return {}; // cancelled
    case 1:
    case 2:
        // The range reaches past both ends of what the checks below accept, 2 to 5 for a check
        // list and 2 or 3 for a key, so refused counts turn up as well.
        return std::to_string(data.ConsumeIntegralInRange(-1, 7));
    case 3: {
        static const char *const shapes[] = {" 3 ", "+2", "-0", "3.0", "0x2", "32768", "-32769", "\t5\t", "２"};
        return shapes[data.ConsumeIntegralInRange<std::size_t>(0, std::size(shapes) - 1)];
    }
    default:
        return data.ConsumeRandomLengthString(64);
    }
}

FieldOptions randomBoxes(FuzzedDataProvider &data)
{
    // One byte decides the boxes, bit i for entry i of fieldboxes: 5 (binary 101) ticks entries 0
    // and 2. An entry past the eighth would stay unticked.
    const auto bits = data.ConsumeIntegral<std::uint8_t>();
    FieldOptions o;
    for (std::size_t i = 0; i < std::size(fieldboxes); ++i)
        o.*fieldboxes[i].flag = bits & (1u << i);
    return o;
}

// Replays the prompts of one addfield call in order. asked[i] and given[i] belong together, and
// `before` is pending as it stood ahead of the call.
void checkAddField(const FieldOptions &o, const ScriptedPrompter &p, const Composer &c, const std::string &before)
{
    require(!p.asked.empty() && p.asked[0] == "Enter field name", "Add field asks for the name first");
    require(c.fieldname == p.given[0], "field name kept as typed");
    const bool sized = o.optchar || o.optvar || o.optnumber;
    const bool typed = sized || o.optdate;
    // Index of the first prompt not yet accounted for; 0 was the name.
    std::size_t next = 1;
    if (sized) {
        require(p.asked.size() > 1 && p.asked[1] == "Enter length", "a sized type asks for its length");
        require(c.fieldlength == p.given[1], "length kept as typed");
        next = 2;
    }
    // Holds even with the key or check boxes ticked: without a type they must neither ask nor
    // write.
    if (!typed) {
        require(p.asked.size() == 1, "no type box: only the name is asked");
        require(c.pending == before, "no type box: pending unchanged");
        return;
    }
    // An empty name passes, since find of an empty string succeeds at 0.
    require(contains(c.pending, c.fieldname), "the definition carries the field name");
    if (sized)
        require(contains(c.pending, "(" + c.fieldlength + ")"), "the definition carries the length");
    if (o.optfk) {
        require(p.asked.size() > next && p.asked[next] == "Which table will it reference?", "foreign key asks");
        require(c.reftable == p.given[next], "reference kept as typed");
        ++next;
    }
    // Whatever else was asked belongs to the check lists, and each value asked is in a list.
    // The last list with a count of 2 to 5 is the one left pending.
    bool checkApplied = false;
    std::vector<std::string> lastValues;
    // With answers "7", "2", "a", "b", the 7 is passed over, the 2 takes two values, and
    // lastValues ends as a, b.
    while (next < p.asked.size()) {
        require(o.optcheck && p.asked[next] == "How many checks are there?", "only check lists ask more");
        // Steps past the count even when it is refused, so the `continue` below cannot loop on the
        // same prompt.
        const auto count = readcount(p.given[next++]);
        if (!count || *count < 2 || *count > 5)
            continue;
        lastValues.clear();
        for (int i = 0; i < *count; ++i, ++next) {
            require(next < p.asked.size() && p.asked[next] == "Enter check", "one prompt per value");
            lastValues.push_back(p.given[next]);
        }
        checkApplied = true;
    }
    if (checkApplied) {
        const std::string *fields[] = {&c.check1, &c.check2, &c.check3, &c.check4, &c.check5};
        // The accepted count is at most 5, which keeps i inside `fields`. Fields beyond the count
        // are not compared.
        for (std::size_t i = 0; i < lastValues.size(); ++i) {
            require(*fields[i] == lastValues[i], "check values kept as typed");
            require(contains(c.pending, lastValues[i]), "every check value is in the list");
        }
        require(contains(c.pending, " CHECK (("), "a check list was written");
    } else if (!o.optpk && !o.optfk) {
        // A prefix test: a pending shorter than `before` fails too. Definitions with a key box or
        // an applied check list are exempt.
        require(c.pending.compare(0, before.size(), before) == 0, "plain definitions append");
    }
}

void checkCompositeKey(const ScriptedPrompter &p, const Composer &c, const std::string &before)
{
    require(!p.asked.empty() && p.asked[0] == "How many fields will make up the key?", "key count asked first");
    const auto count = readcount(p.given[0]);
    // The empty case is tested first, so *count is read only when there is a number.
    if (!count || (*count != 2 && *count != 3)) {
        require(p.asked.size() == 1, "an ignored key count asks nothing more");
        require(c.pending == before, "an ignored key count leaves pending alone");
        return;
    }
    require(p.asked.size() == std::size_t(1 + *count), "one prompt per key field");
    // For table t and answers "2", "a", "b" this is CONSTRAINT t_a_pk PRIMARY KEY (a, b)); and
    // given[3] is read only for a count of 3.
    const std::string expected = "CONSTRAINT " + c.tablename + "_" + p.given[1] + "_pk PRIMARY KEY (" +
                                 p.given[1] + ", " + p.given[2] +
                                 (*count == 3 ? ", " + p.given[3] : std::string()) + "));";
    require(c.pending == expected, "the key line joins the answers as typed");
}

} // namespace

// libFuzzer calls this once per input. Everything is built afresh from the bytes, so a failing
// input fails the same way when run again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size)
{
    FuzzedDataProvider data(bytes, size);
    Composer c;
    MemoryTranscript transcript;
    // Answers come from the same byte stream as the steps, held by reference, so `data` has to be
    // declared before the prompter.
    ScriptedPrompter prompter([&data] { return answerFrom(data); });

    try {
        // Once the bytes run out the provider returns only the lowest values, so going on would
        // just repeat operation 0.
        for (int step = 0; step < 64 && data.remaining_bytes() > 0; ++step) {
            const std::string before = c.pending;
            const std::string text = transcript.text();
            // The checks index asked and given from 0, so prompts of earlier steps must be gone.
            prompter.forget();
            const int op = data.ConsumeIntegralInRange(0, 4);
            switch (op) {
            case 0:
                c.makenewtable(prompter);
                require(prompter.asked.size() == 1 && prompter.asked[0] == "Enter table name", "one name prompt");
                require(c.pending == "CREATE TABLE " + prompter.given[0] + "(", "opener joins the name");
                break;
            case 1:
                c.addtostatement(transcript);
                // An empty box takes pending alone, with no leading line break; "A" and then "B"
                // gives "A\r\nB".
                require(transcript.text() == (text.empty() ? before : text + "\r\n" + before),
                        "adding appends CR LF and pending, keeping all that was there");
                require(c.pending.empty(), "adding empties pending");
                break;
            case 2: {
                const FieldOptions o = randomBoxes(data);
                c.addfield(o, prompter);
                checkAddField(o, prompter, c, before);
                break;
            }
            case 3:
                c.compositekey(prompter);
                checkCompositeKey(prompter, c, before);
                break;
            case 4: {
                // A hand edit: cut a stretch of the box and type something in its place.
                std::string edited = text;
                // `at` may equal the size, which makes the edit an append. The cut is limited to
                // what follows: in 10 bytes with at 7, at most 3.
                const std::size_t at = data.ConsumeIntegralInRange<std::size_t>(0, edited.size());
                const std::size_t cut = data.ConsumeIntegralInRange<std::size_t>(0, edited.size() - at);
                edited.replace(at, cut, data.ConsumeRandomLengthString(16));
                transcript.settext(edited);
                require(c.pending == before, "a hand edit leaves pending alone");
                break;
            }
            }
            // A pending that was already empty may stay so; one with text may not lose it all.
            if (op != 1)
                require(before.empty() || !c.pending.empty(), "only adding empties pending");
            if (op != 1 && op != 4)
                require(transcript.text() == text, "only adding and hand edits change the box");
        }
    } catch (...) {
        // A broken invariant never arrives here, because abort does not unwind; only exceptions
        // do.
        fail("an operation threw");
    }
    return 0;
}
