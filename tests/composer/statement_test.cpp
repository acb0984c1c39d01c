// SPDX-License-Identifier: MIT
#include "composer.h"
#include "fakes.h"

#include <gtest/gtest.h>

namespace {

// Covers the two steps that grow a statement: makenewtable asks for a name and puts the opening
// line in pending, and addtostatement moves pending to the end of the transcript. The tests fix
// what happens to text already in either place, and that typed names and hand-written text pass
// through unchanged.
TEST(MakeNewTable, AsksForTheNameAndLeavesTheOpenerPending)
{
    Composer c;
    c.pending = "EMPNO NUMBER(4),";
    ScriptedPrompter p({{"Enter table name", "EMP"}});
    c.makenewtable(p);
    expectDone(p);
    EXPECT_EQ(c.tablename, "EMP");
    EXPECT_EQ(c.pending, "CREATE TABLE EMP(");
}

TEST(MakeNewTable, CancelLeavesAnEmptyName)
{
    Composer c;
    // An empty answer is what a cancelled prompt gives; the opener is still written, just without
    // a name.
    ScriptedPrompter p({{"Enter table name", ""}});
    c.makenewtable(p);
    expectOnScript(p);
    EXPECT_EQ(c.tablename, "");
    EXPECT_EQ(c.pending, "CREATE TABLE (");
}

TEST(MakeNewTable, SecondPressReplacesTheFirstOpener)
{
    Composer c;
    ScriptedPrompter p({{"Enter table name", "EMP"}, {"Enter table name", "DEPT"}});
    c.makenewtable(p);
    // Pending holds one line, not a queue: the EMP opener is lost because it was never added to
    // the statement.
    c.makenewtable(p);
    expectDone(p);
    EXPECT_EQ(c.pending, "CREATE TABLE DEPT(");
}

TEST(MakeNewTable, TakesTheNameExactlyAsTyped)
{
    Composer c;
    // Outer spaces, quotes, a semicolon, a comment marker and non-ASCII bytes would each reveal
    // any trimming or escaping.
    const std::string name = " my \"odd\" 'name'; -- \xC3\xA9\xF0\x9F\x98\x80 ";
    ScriptedPrompter p({{"Enter table name", name}});
    c.makenewtable(p);
    expectOnScript(p);
    EXPECT_EQ(c.pending, "CREATE TABLE " + name + "(");
}

struct AddCase {
    const char *name;
    std::string before;
    std::string pending;
    std::string after;
};

// Named in test output by its name, not by its bytes.
void PrintTo(const AddCase &c, std::ostream *os) { *os << c.name; }

class AddToStatement : public testing::TestWithParam<AddCase> {};

TEST_P(AddToStatement, AppendsPendingAsANewLine)
{
    const AddCase &c = GetParam();
    Composer composer;
    composer.pending = c.pending;
    MemoryTranscript transcript(c.before);
    composer.addtostatement(transcript);
    EXPECT_EQ(transcript.text(), c.after);
    // Pending is emptied by the move, so pressing again cannot repeat the line.
    EXPECT_EQ(composer.pending, "");
}

// The line break depends on the transcript being non-empty, not on pending: empty pending still
// adds one after existing text. A break the user typed is not reused, so "A(\r\n" gains a second
// and leaves a blank line.
INSTANTIATE_TEST_SUITE_P(Cases, AddToStatement, testing::Values(
    AddCase{"FirstLine", "", "CREATE TABLE EMP(", "CREATE TABLE EMP("},
    AddCase{"NextLine", "CREATE TABLE EMP(", "ENAME VARCHAR2(10),", "CREATE TABLE EMP(\r\nENAME VARCHAR2(10),"},
    AddCase{"NothingPendingOnEmpty", "", "", ""},
    AddCase{"NothingPendingAddsEmptyLine", "CREATE TABLE EMP(", "", "CREATE TABLE EMP(\r\n"},
    AddCase{"HandTypedTextStays", "-- my notes\nby hand ", "X DATE,", "-- my notes\nby hand \r\nX DATE,"},
    AddCase{"TrailingBreakTypedByUser", "A(\r\n", "B DATE,", "A(\r\n\r\nB DATE,"}),
    [](const testing::TestParamInfo<AddCase> &info) { return info.param.name; });

TEST(AddToStatement, ASecondStatementGrowsBelowTheFirst)
{
    Composer c;
    MemoryTranscript t("CREATE TABLE A(\r\nCONSTRAINT A_X_pk PRIMARY KEY (X, Y));");
    ScriptedPrompter p({{"Enter table name", "B"}});
    c.makenewtable(p);
    expectOnScript(p);
    // Starting a table leaves the transcript alone; the new opener shows up only after
    // addtostatement.
    EXPECT_EQ(t.text(), "CREATE TABLE A(\r\nCONSTRAINT A_X_pk PRIMARY KEY (X, Y));");
    c.addtostatement(t);
    EXPECT_EQ(t.text(), "CREATE TABLE A(\r\nCONSTRAINT A_X_pk PRIMARY KEY (X, Y));\r\nCREATE TABLE B(");
}

} // namespace
