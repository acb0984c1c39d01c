// SPDX-License-Identifier: MIT
#include "composer.h"
#include "fakes.h"

#include <gtest/gtest.h>

namespace {

// One press of Add field for table EMP: which boxes, what was pending
// before, the exact conversation, and what is pending after.
struct FieldCase {
    // Also becomes the test's name through the lambda that ends each instantiation, so it must be
    // unique within its suite and hold only letters, digits and underscores, as GoogleTest
    // requires.
    const char *name;
    // Words separated by blanks, as ticked() takes them; "null" is the box that gives NOT NULL,
    // and an empty string ticks nothing.
    std::string boxes;
    std::string before;
    // Questions in the order they must be asked, each with its answer; an empty answer stands for
    // a cancelled prompt.
    Dialogue dialogue;
    // The whole of pending, not just what the press added, so a case with text in before also
    // shows whether that text was kept or replaced.
    std::string after;
};

// These five helpers hold the prompt texts in one place. The wording is part of what is tested, so
// a prompt reworded in the composer has to be reworded here too.
Exchange name(const std::string &n) { return {"Enter field name", n}; }
Exchange length(const std::string &l) { return {"Enter length", l}; }
Exchange reference(const std::string &t) { return {"Which table will it reference?", t}; }
Exchange howmany(const std::string &n) { return {"How many checks are there?", n}; }
Exchange check(const std::string &v) { return {"Enter check", v}; }

// Named in test output by its name, not by its bytes.
void PrintTo(const FieldCase &c, std::ostream *os) { *os << c.name; }

class AddField : public testing::TestWithParam<FieldCase> {};

// Each case gets a fresh Composer, so nothing carries over between cases; what does carry over
// from press to press is tested by the AddFieldState tests below.
TEST_P(AddField, AsksExactlyTheNeededQuestionsAndBuildsTheDefinition)
{
    const FieldCase &c = GetParam();
    Composer composer;
    // Constraint names are built from table, field and a suffix, which is why the expected texts
    // hold names such as EMP_EMPNO_nn.
    composer.tablename = "EMP";
    composer.pending = c.before;
    ScriptedPrompter prompter(c.dialogue);
    composer.addfield(ticked(c.boxes), prompter);
    expectDone(prompter);
    EXPECT_EQ(composer.pending, c.after);
}

// A plain pointer to a literal is set before any code runs, so it is ready when the case lists
// below are built during static initialization.
const char *const opener = "CREATE TABLE EMP(";

// Columns without a key or check are appended to pending, each ending in a comma. The name is
// asked even when no type is ticked, and then pending stays as it was. One length question serves
// all sized types, of which CHAR goes before VARCHAR2 and VARCHAR2 before NUMBER. DATE is
// separate: "char date" with NAME and 5 gives both "NAME CHAR(5)," and "NAME DATE,", and with
// "null" each of the two gets its own NOT NULL.
INSTANTIATE_TEST_SUITE_P(Columns, AddField, testing::Values(
    FieldCase{"Varchar", "var", "", {name("ENAME"), length("10")}, "ENAME VARCHAR2(10),"},
    FieldCase{"Char", "char", "", {name("SEX"), length("1")}, "SEX CHAR(1),"},
    FieldCase{"NumberNotNull", "number null", "", {name("EMPNO"), length("4")},
              "EMPNO NUMBER(4) CONSTRAINT EMP_EMPNO_nn NOT NULL,"},
    FieldCase{"Date", "date", "", {name("HIREDATE")}, "HIREDATE DATE,"},
    FieldCase{"DateNotNull", "date null", "", {name("HIREDATE")},
              "HIREDATE DATE CONSTRAINT EMP_HIREDATE_nn NOT NULL,"},
    FieldCase{"NoTypeBox", "", "keep", {name("X")}, "keep"},
    FieldCase{"NotNullWithoutType", "null", "", {name("X")}, ""},
    FieldCase{"FirstSizedTypeWins", "var number", "", {name("A"), length("3")}, "A VARCHAR2(3),"},
    FieldCase{"CharBeatsVarchar", "char var", "", {name("A"), length("3")}, "A CHAR(3),"},
    FieldCase{"CharAndDateBackToBack", "char date", "", {name("NAME"), length("5")}, "NAME CHAR(5),NAME DATE,"},
    FieldCase{"CharAndDateNotNull", "char date null", "", {name("D"), length("5")},
              "D CHAR(5) CONSTRAINT EMP_D_nn NOT NULL,D DATE CONSTRAINT EMP_D_nn NOT NULL,"},
    FieldCase{"JoinsAfterPendingOpener", "var", opener, {name("ENAME"), length("10")},
              "CREATE TABLE EMP(ENAME VARCHAR2(10),"},
    FieldCase{"LengthIsFreeText", "number", "", {name("SAL"), length("7,2")}, "SAL NUMBER(7,2),"},
    FieldCase{"CancelledEverything", "char null", "", {name(""), length("")}, " CHAR() CONSTRAINT EMP__nn NOT NULL,"}),
    [](const testing::TestParamInfo<FieldCase> &info) { return info.param.name; });

// A key definition takes the place of pending instead of joining it: the cases that start with
// opener end without it. Only one constraint is written, with foreign key before primary key and
// primary key before NOT NULL, and only one type, so "char date pk" gives no DATE column. The
// referenced table is asked after the length, and the referenced column is the field's own name:
// DEPTNO with DEPT gives REFERENCES DEPT(DEPTNO). Without a type, pending is left alone.
INSTANTIATE_TEST_SUITE_P(Keys, AddField, testing::Values(
    FieldCase{"PrimaryKey", "number pk", opener, {name("EMPNO"), length("4")},
              "EMPNO NUMBER(4) CONSTRAINT EMP_EMPNO_pk PRIMARY KEY,"},
    FieldCase{"PrimaryKeyReplacesNotNull", "number null pk", "", {name("EMPNO"), length("4")},
              "EMPNO NUMBER(4) CONSTRAINT EMP_EMPNO_pk PRIMARY KEY,"},
    FieldCase{"PrimaryKeyOnDateHasNoLength", "date pk", "", {name("HIREDATE")},
              "HIREDATE DATE CONSTRAINT EMP_HIREDATE_pk PRIMARY KEY,"},
    FieldCase{"KeyTakesCharOverDate", "char date pk", "", {name("C"), length("2")},
              "C CHAR(2) CONSTRAINT EMP_C_pk PRIMARY KEY,"},
    FieldCase{"ForeignKey", "number fk", opener, {name("DEPTNO"), length("2"), reference("DEPT")},
              "DEPTNO NUMBER(2) CONSTRAINT EMP_DEPTNO_fk REFERENCES DEPT(DEPTNO),"},
    FieldCase{"ForeignKeyBeatsPrimaryKey", "var pk fk", "", {name("CODE"), length("3"), reference("CODES")},
              "CODE VARCHAR2(3) CONSTRAINT EMP_CODE_fk REFERENCES CODES(CODE),"},
    FieldCase{"ForeignKeyOnDate", "date fk", "", {name("D"), reference("DAYS")},
              "D DATE CONSTRAINT EMP_D_fk REFERENCES DAYS(D),"},
    FieldCase{"CancelledReference", "number fk", "", {name("DEPTNO"), length("2"), reference("")},
              "DEPTNO NUMBER(2) CONSTRAINT EMP_DEPTNO_fk REFERENCES (DEPTNO),"},
    FieldCase{"KeysNeedAType", "pk fk null", "keep", {name("X")}, "keep"}),
    [](const testing::TestParamInfo<FieldCase> &info) { return info.param.name; });

// A count from 2 to 5 is followed by that many values; any other answer asks for none and leaves
// the column with the constraint it would have had without the check. Each sized type ticked asks
// its own count, in the order char, var, number, and the last accepted one decides the column. In
// AllThreeSized the counts are 1, 2 and 0, so only var's holds and the result is VARCHAR2 with p
// and q. Text values are quoted, numbers are not, and the uneven blanks around the equals signs
// are compared exactly.
INSTANTIATE_TEST_SUITE_P(Checks, AddField, testing::Values(
    FieldCase{"VarcharThree", "var check", "",
              {name("JOB"), length("9"), howmany("3"), check("CLERK"), check("MANAGER"), check("ANALYST")},
              "JOB VARCHAR2(9) CONSTRAINT EMP_JOB_cc CHECK ((JOB =  'CLERK') or  (JOB  = 'MANAGER') or (JOB =  "
              "'ANALYST')),"},
    FieldCase{"CharTwo", "char check", "", {name("SEX"), length("1"), howmany("2"), check("M"), check("F")},
              "SEX CHAR(1) CONSTRAINT EMP_SEX_cc CHECK ((SEX =  'M') or  (SEX  = 'F')),"},
    FieldCase{"CharFour", "char check", "",
              {name("G"), length("1"), howmany("4"), check("A"), check("B"), check("C"), check("D")},
              "G CHAR(1) CONSTRAINT EMP_G_cc CHECK ((G =  'A') or  (G  = 'B') or (G =  'C') or (G = 'D')),"},
    FieldCase{"VarcharFive", "var check", "",
              {name("G"), length("1"), howmany("5"), check("A"), check("B"), check("C"), check("D"), check("E")},
              "G VARCHAR2(1) CONSTRAINT EMP_G_cc CHECK ((G =  'A') or  (G  = 'B') or (G =  'C') or (G = 'D') or (G = "
              "'E')),"},
    FieldCase{"NumberFive", "number check", "",
              {name("DEPTNO"), length("2"), howmany("5"), check("10"), check("20"), check("30"), check("40"),
               check("50")},
              "DEPTNO NUMBER(2) CONSTRAINT EMP_DEPTNO_cc CHECK ((DEPTNO = 10) or  (DEPTNO  = 20) or (DEPTNO =  30) or "
              "(DEPTNO = 40) or (DEPTNO = 50)),"},
    FieldCase{"NumberTwo", "number check", "", {name("N"), length("1"), howmany("2"), check("1"), check("2")},
              "N NUMBER(1) CONSTRAINT EMP_N_cc CHECK ((N = 1) or  (N  = 2)),"},
    FieldCase{"CountOneIsIgnored", "char check", "", {name("SEX"), length("1"), howmany("1")}, "SEX CHAR(1),"},
    FieldCase{"CountZeroIsIgnored", "char check", "", {name("SEX"), length("1"), howmany("0")}, "SEX CHAR(1),"},
    FieldCase{"CountSixIsIgnored", "number check", "", {name("N"), length("1"), howmany("6")}, "N NUMBER(1),"},
    FieldCase{"NegativeCountIsIgnored", "number check", "", {name("N"), length("1"), howmany("-2")}, "N NUMBER(1),"},
    FieldCase{"CancelledCountIsIgnored", "var check null", "", {name("N"), length("1"), howmany("")},
              "N VARCHAR2(1) CONSTRAINT EMP_N_nn NOT NULL,"},
    FieldCase{"JunkCountIsIgnored", "var check", "", {name("N"), length("1"), howmany("2.0")}, "N VARCHAR2(1),"},
    FieldCase{"CountWithBlanks", "char check", "", {name("S"), length("1"), howmany(" 2 "), check("M"), check("F")},
              "S CHAR(1) CONSTRAINT EMP_S_cc CHECK ((S =  'M') or  (S  = 'F')),"},
    FieldCase{"CancelledValue", "char check", "", {name("SEX"), length("1"), howmany("2"), check(""), check("F")},
              "SEX CHAR(1) CONSTRAINT EMP_SEX_cc CHECK ((SEX =  '') or  (SEX  = 'F')),"},
    FieldCase{"ApostropheNotDoubled", "var check", "", {name("N"), length("9"), howmany("2"), check("O'Neil"), check("X")},
              "N VARCHAR2(9) CONSTRAINT EMP_N_cc CHECK ((N =  'O'Neil') or  (N  = 'X')),"},
    FieldCase{"CheckReplacesPrimaryKey", "char pk check", "", {name("S"), length("1"), howmany("2"), check("M"), check("F")},
              "S CHAR(1) CONSTRAINT EMP_S_cc CHECK ((S =  'M') or  (S  = 'F')),"},
    FieldCase{"IgnoredCheckKeepsPrimaryKey", "char pk check", "", {name("S"), length("1"), howmany("9")},
              "S CHAR(1) CONSTRAINT EMP_S_pk PRIMARY KEY,"},
    FieldCase{"CharAndNumberBothAskNumberWins", "char number check", "",
              {name("X"), length("3"), howmany("2"), check("a"), check("b"), howmany("2"), check("1"), check("2")},
              "X NUMBER(3) CONSTRAINT EMP_X_cc CHECK ((X = 1) or  (X  = 2)),"},
    FieldCase{"SecondCheckIgnoredKeepsFirst", "char number check", "",
              {name("X"), length("3"), howmany("2"), check("a"), check("b"), howmany("7")},
              "X CHAR(3) CONSTRAINT EMP_X_cc CHECK ((X =  'a') or  (X  = 'b')),"},
    FieldCase{"AllThreeSized", "char var number check", "",
              {name("X"), length("3"), howmany("1"), howmany("2"), check("p"), check("q"), howmany("0")},
              "X VARCHAR2(3) CONSTRAINT EMP_X_cc CHECK ((X =  'p') or  (X  = 'q')),"},
    FieldCase{"CheckOnDateAsksNothing", "date check", "", {name("D")}, "D DATE,"},
    FieldCase{"CheckWithoutTypeAsksNothing", "check", "keep", {name("D")}, "keep"}),
    [](const testing::TestParamInfo<FieldCase> &info) { return info.param.name; });

// One Composer goes through five presses, each with its own prompter, so every expectation depends
// on the presses before it and their order matters.
TEST(AddFieldState, FieldsKeepTheirValuesAcrossCalls)
{
    Composer c;
    c.tablename = "EMP";
    ScriptedPrompter p({name("SEX"), length("1"), howmany("3"), check("M"), check("F"), check("X")});
    c.addfield(ticked("char check"), p);
    expectDone(p);
    c.pending.clear();

    // A DATE column asks no length, and a later count below 2 leaves the values alone.
    ScriptedPrompter q({name("D")});
    c.addfield(ticked("date"), q);
    expectDone(q);
    EXPECT_EQ(c.fieldname, "D");
    EXPECT_EQ(c.fieldlength, "1");
    EXPECT_EQ(c.checkcount, 3);
    EXPECT_EQ(c.check3, "X");

    // Two new values overwrite the first two of M, F and X; the third stays, so checkcount, not
    // the contents, tells how many values count.
    ScriptedPrompter r({name("N"), length("2"), howmany("2"), check("1"), check("2")});
    c.addfield(ticked("number check"), r);
    expectDone(r);
    EXPECT_EQ(c.checkcount, 2);
    EXPECT_EQ(c.check2, "2");
    EXPECT_EQ(c.check3, "X") << "values beyond the count keep their contents";

    ScriptedPrompter s({name("N"), length("2"), howmany("17")});
    c.addfield(ticked("number check"), s);
    expectOnScript(s);
    // 17 reads as a number and is stored before its range matters, while "junk" below never
    // becomes a number and so leaves the 17 in place.
    EXPECT_EQ(c.checkcount, 17) << "an ignored count is still remembered";

    ScriptedPrompter t({name("N"), length("2"), howmany("junk")});
    c.addfield(ticked("number check"), t);
    expectOnScript(t);
    EXPECT_EQ(c.checkcount, 17) << "an answer that is no number changes nothing";
}

TEST(AddFieldState, ReferenceIsKeptUntilAskedAgain)
{
    Composer c;
    // One script covers both presses. The second has no reference question, because "pk" does not
    // ask for a table, so DEPT can only come from the first.
    ScriptedPrompter p({name("A"), length("1"), reference("DEPT"), name("B"), length("1")});
    c.addfield(ticked("char fk"), p);
    c.addfield(ticked("char pk"), p);
    expectDone(p);
    EXPECT_EQ(c.reftable, "DEPT");
}

// Plain columns add to pending with nothing between them but the comma that ends each one, even
// when no table opener stands in front.
TEST(AddFieldState, TwoPressesJoinOnOneLine)
{
    Composer c;
    c.tablename = "T";
    ScriptedPrompter p({name("A"), length("1"), name("B")});
    c.addfield(ticked("char"), p);
    c.addfield(ticked("date"), p);
    expectDone(p);
    EXPECT_EQ(c.pending, "A CHAR(1),B DATE,");
}

} // namespace
