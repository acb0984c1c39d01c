// SPDX-License-Identifier: MIT
#include "composer.h"
#include "fakes.h"

#include <gtest/gtest.h>

namespace {

// Feeds scripted answers to compositekey and compares the pending line it leaves. The
// parameterised test first seeds pending with a column line, so a count that yields no key shows
// up as that line surviving. A separate test keeps one Composer across three calls to show which
// fields carry over.
struct KeyCase {
    const char *name;
    std::string tablename;
    Dialogue dialogue;
    std::string after;
};

Exchange howmany(const std::string &n) { return {"How many fields will make up the key?", n}; }
Exchange first(const std::string &k) { return {"Enter first key field", k}; }
Exchange second(const std::string &k) { return {"Enter second key field", k}; }
Exchange third(const std::string &k) { return {"Enter third primary key", k}; }

// Named in test output by its name, not by its bytes.
void PrintTo(const KeyCase &c, std::ostream *os) { *os << c.name; }

class CompositeKey : public testing::TestWithParam<KeyCase> {};

TEST_P(CompositeKey, ClosesTheStatementWithTheKeyLine)
{
    const KeyCase &c = GetParam();
    Composer composer;
    composer.tablename = c.tablename;
    composer.pending = "GRADE CHAR(1),";
    ScriptedPrompter prompter(c.dialogue);
    composer.compositekey(prompter);
    // Fails on an extra question as well as a missing one, so the ignored counts are also shown to
    // ask for no field names.
    expectDone(prompter);
    EXPECT_EQ(composer.pending, c.after);
}

// 65538 is 65536 + 2: cut down to sixteen bits it would pass for a two-field key. Cancelled names
// still build a line, and the empty first one gives T__pk.
INSTANTIATE_TEST_SUITE_P(Cases, CompositeKey, testing::Values(
    KeyCase{"TwoFields", "ENROL", {howmany("2"), first("STUDENT"), second("COURSE")},
            "CONSTRAINT ENROL_STUDENT_pk PRIMARY KEY (STUDENT, COURSE));"},
    KeyCase{"ThreeFields", "ENROL", {howmany("3"), first("STUDENT"), second("COURSE"), third("TERM")},
            "CONSTRAINT ENROL_STUDENT_pk PRIMARY KEY (STUDENT, COURSE, TERM));"},
    KeyCase{"NoTableStarted", "", {howmany("2"), first("A"), second("B")}, "CONSTRAINT _A_pk PRIMARY KEY (A, B));"},
    KeyCase{"CancelledNames", "T", {howmany("3"), first(""), second(""), third("")},
            "CONSTRAINT T__pk PRIMARY KEY (, , ));"},
    KeyCase{"OneIsIgnored", "T", {howmany("1")}, "GRADE CHAR(1),"},
    KeyCase{"FourIsIgnored", "T", {howmany("4")}, "GRADE CHAR(1),"},
    KeyCase{"CancelledCountIsIgnored", "T", {howmany("")}, "GRADE CHAR(1),"},
    KeyCase{"JunkCountIsIgnored", "T", {howmany("2 keys")}, "GRADE CHAR(1),"},
    KeyCase{"OutOfRangeIsIgnored", "T", {howmany("65538")}, "GRADE CHAR(1),"}),
    [](const testing::TestParamInfo<KeyCase> &info) { return info.param.name; });

TEST(CompositeKeyState, TwoFieldKeyLeavesTheThirdFieldAlone)
{
    Composer c;
    ScriptedPrompter p({howmany("3"), first("A"), second("B"), third("C"), howmany("2"), first("X"), second("Y"),
                        howmany("9")});
    c.compositekey(p);
    c.compositekey(p);
    EXPECT_EQ(c.key3, "C");
    EXPECT_EQ(c.keycount, 2);
    // The count 9 is stored in keycount even though it builds no key, so pending still holds the
    // X, Y line from the second call.
    c.compositekey(p);
    expectDone(p);
    EXPECT_EQ(c.keycount, 9);
    EXPECT_EQ(c.pending, "CONSTRAINT _X_pk PRIMARY KEY (X, Y));");
}

} // namespace
