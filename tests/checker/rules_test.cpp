// SPDX-License-Identifier: MIT
// Each rule with what Oracle refuses beside its accepted twin.
#include "checker.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Lines as the program writes them, CR LF between.
std::string lines(std::initializer_list<std::string> parts, const std::string &eol = "\r\n")
{
    // A line end goes in only when text already holds something, so the result neither starts nor
    // ends with one. The pending piece is passed apart from the box and needs no line end after
    // it.
    std::string text;
    for (const std::string &p : parts)
        text += (text.empty() ? "" : eol) + p;
    return text;
}

// Builds names of a known length in bytes: 31 times "T" is 31 bytes, while 16 times "é" is 32, as
// that letter takes two bytes in UTF-8.
std::string times(int n, const std::string &s)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

using Said = std::vector<std::pair<std::string, std::string>>; // code, subject

// One box, one pending piece and the findings expected of it, in order. The name becomes part of
// the test's name, so it holds letters and digits only and must not occur twice within a suite.
struct RuleCase {
    const char *name;
    std::string box;
    std::string pending;
    Said said;
};
// GoogleTest finds this overload through the type's namespace and prints the case by name, where
// it would otherwise dump the bytes of the struct.
void PrintTo(const RuleCase &c, std::ostream *os) { *os << c.name; }

// Leaves out the sentence of each finding, so the wording can change without touching these cases;
// the Sentence tests further down check it.
Said said(const std::vector<Finding> &findings)
{
    Said out;
    for (const Finding &f : findings)
        out.emplace_back(f.code, f.subject);
    return out;
}

class Rule : public testing::TestWithParam<RuleCase> {};

// Compares the whole list, order included. A case fails on a missing finding and equally on one
// too many, which is what makes the accepted twins worth having.
TEST_P(Rule, SaysExactlyWhatOracleRefusesInTheLine)
{
    const RuleCase &c = GetParam();
    EXPECT_EQ(said(refusals(c.box, c.pending)), c.said) << "box:\n" << c.box << "\npending: " << c.pending;
}

// An opener without its closing bracket, so the pending line falls inside the table EMP. Cases
// that need earlier columns join them to it with lines().
const std::string emp = "CREATE TABLE EMP(";
const Said nothing;

// The letters A to Q, one more than the 16 that still fit beside a ten-letter table name.
std::string column17() { return "ABCDEFGHIJKLMNOPQ"; }

// Names are measured in bytes, and the limit tested is 30: each case just over it stands beside
// one that fits. A constraint name counts whole, with table, underscores and ending, so
// EMPLOYEE_DEPARTMENT_ID_fk is 8 + 1 + 13 + 3 = 25 bytes and passes. The quotes of a quoted name
// are left out of the count but kept in the subject. A name of 129 bytes gives the same code as
// one of 31; the two differ in their sentence.
INSTANTIATE_TEST_SUITE_P(Lengths, Rule, testing::Values(
    // ABCDEFGHIJ_ + 17 letters + _nn: 31 bytes; with 16 letters, 30.
    RuleCase{"ConstraintOf31Bytes", "CREATE TABLE ABCDEFGHIJ(",
             column17() + " CHAR(1) CONSTRAINT ABCDEFGHIJ_" + column17() + "_nn NOT NULL,",
             {{"ORA-00972", "ABCDEFGHIJ_" + column17() + "_nn"}}},
    RuleCase{"ConstraintOf30Bytes", "CREATE TABLE ABCDEFGHIJ(",
             "ABCDEFGHIJKLMNOP CHAR(1) CONSTRAINT ABCDEFGHIJ_ABCDEFGHIJKLMNOP_nn NOT NULL,", nothing},
    RuleCase{"TableNameOf31Bytes", "", "CREATE TABLE " + times(31, "T") + "(", {{"ORA-00972", times(31, "T")}}},
    RuleCase{"TableNameOf30Bytes", "", "CREATE TABLE " + times(30, "T") + "(", nothing},
    RuleCase{"ForeignKeyNameOf37Bytes", "CREATE TABLE EMPLOYEE_ASSIGNMENTS(",
             "DEPARTMENT_ID NUMBER(4) CONSTRAINT EMPLOYEE_ASSIGNMENTS_DEPARTMENT_ID_fk REFERENCES DEPARTMENTS(DEPARTMENT_ID),",
             {{"ORA-00972", "EMPLOYEE_ASSIGNMENTS_DEPARTMENT_ID_fk"}}},
    RuleCase{"ForeignKeyNameOf25Bytes", "CREATE TABLE EMPLOYEE(",
             "DEPARTMENT_ID NUMBER(4) CONSTRAINT EMPLOYEE_DEPARTMENT_ID_fk REFERENCES DEPARTMENTS(DEPARTMENT_ID),", nothing},
    // AL32UTF8: é is two bytes.
    RuleCase{"SixteenAccentedLettersAre32Bytes", "", "CREATE TABLE " + times(16, "é") + "(",
             {{"ORA-00972", times(16, "é")}}},
    RuleCase{"FifteenAccentedLettersAre30Bytes", "", "CREATE TABLE " + times(15, "é") + "(", nothing},
    RuleCase{"ColumnOf16AccentedLetters", emp, times(16, "é") + " DATE,", {{"ORA-00972", times(16, "é")}}},
    // Quotes do not count.
    RuleCase{"QuotedNameOf31Bytes", "", "CREATE TABLE \"" + times(31, "t") + "\"(",
             {{"ORA-00972", "\"" + times(31, "t") + "\""}}},
    RuleCase{"QuotedNameOf30Bytes", "", "CREATE TABLE \"" + times(30, "t") + "\"(", nothing},
    RuleCase{"NameOf129Bytes", emp, times(129, "C") + " DATE,", {{"ORA-00972", times(129, "C")}}}),
    [](const testing::TestParamInfo<RuleCase> &info) { return info.param.name; });

// The last accepted size stands beside the first refused one: 2000 for CHAR, 4000 for VARCHAR2 and
// 38 for the precision of NUMBER, which also has a lower end at 1. The subject is the number
// alone, so "2001 CHAR" reports 2001 and "39,2" reports 39. VARCHAR2(32767) and VARCHAR2(32768)
// share a code here and are told apart by their sentences. A length that is no number, or is empty
// as after a cancelled question, gives no finding.
INSTANTIATE_TEST_SUITE_P(Types, Rule, testing::Values(
    RuleCase{"Char2001", emp, "SEX CHAR(2001),", {{"ORA-00910", "2001"}}},
    RuleCase{"Char2000", emp, "SEX CHAR(2000),", nothing},
    RuleCase{"Char2001Characters", emp, "SEX CHAR(2001 CHAR),", {{"ORA-00910", "2001"}}},
    RuleCase{"Varchar4001", emp, "ENAME VARCHAR2(4001),", {{"ORA-00910", "4001"}}},
    RuleCase{"Varchar4000", emp, "ENAME VARCHAR2(4000),", nothing},
    RuleCase{"Varchar32768", emp, "ENAME VARCHAR2(32768),", {{"ORA-00910", "32768"}}},
    RuleCase{"Varchar32767", emp, "ENAME VARCHAR2(32767),", {{"ORA-00910", "32767"}}},
    RuleCase{"VarcharInCharacters", emp, "ENAME VARCHAR2(10 CHAR),", nothing},
    RuleCase{"VarcharInBytes", emp, "ENAME VARCHAR2(10 BYTE),", nothing},
    RuleCase{"Varchar4001Characters", emp, "ENAME VARCHAR2(4001 CHAR),", {{"ORA-00910", "4001"}}},
    RuleCase{"Number39", emp, "SAL NUMBER(39),", {{"ORA-01727", "39"}}},
    RuleCase{"Number38", emp, "SAL NUMBER(38),", nothing},
    RuleCase{"Number0", emp, "SAL NUMBER(0),", {{"ORA-01727", "0"}}},
    RuleCase{"NumberWithScale", emp, "SAL NUMBER(7,2),", nothing},
    RuleCase{"Number39WithScale", emp, "SAL NUMBER(39,2),", {{"ORA-01727", "39"}}},
    RuleCase{"LengthNoNumber", emp, "SAL NUMBER(abc),", nothing},
    RuleCase{"CancelledLength", emp, "SAL CHAR(),", nothing}),
    [](const testing::TestParamInfo<RuleCase> &info) { return info.param.name; });

// A bad column name gives ORA-00904 and a bad table name ORA-00903, also where the table is only
// referred to or the column only listed in a key. Reserved words match in either case, but quotes
// lift the ban, except for ROWID quoted in capitals. The subject keeps the spelling of the line,
// quotes included. Where the checker can't be sure it stays silent: "e" with a combining accent,
// 16 times over, is 48 bytes and still expects nothing, as does the euro sign.
INSTANTIATE_TEST_SUITE_P(Names, Rule, testing::Values(
    RuleCase{"ColumnDate", emp, "DATE DATE,", {{"ORA-00904", "DATE"}}},
    RuleCase{"ColumnName", emp, "NAME VARCHAR2(10),", nothing},
    RuleCase{"ReservedInLowerCase", emp, "level NUMBER(2),", {{"ORA-00904", "level"}}},
    RuleCase{"ColumnSize", emp, "SIZE NUMBER(2) CONSTRAINT EMP_SIZE_nn NOT NULL,", {{"ORA-00904", "SIZE"}}},
    RuleCase{"QuotedReservedWord", emp, "\"date\" DATE,", nothing},
    RuleCase{"QuotedRowidColumn", emp, "\"ROWID\" CHAR(18),", {{"ORA-00904", "\"ROWID\""}}},
    RuleCase{"QuotedRowidInLowerCase", emp, "\"rowid\" CHAR(18),", nothing},
    RuleCase{"TableUser", "", "CREATE TABLE USER(", {{"ORA-00903", "USER"}}},
    RuleCase{"TableUsers", "", "CREATE TABLE USERS(", nothing},
    RuleCase{"ColumnBeginningWithDigit", emp, "1ST CHAR(1),", {{"ORA-00904", "1ST"}}},
    RuleCase{"ColumnFirst", emp, "FIRST CHAR(1),", nothing},
    RuleCase{"TableBeginningWithDigit", "", "CREATE TABLE 1ST(", {{"ORA-00903", "1ST"}}},
    RuleCase{"ColumnWithHyphen", emp, "A-B CHAR(1),", {{"ORA-00904", "A-B"}}},
    RuleCase{"ColumnWithDollar", emp, "A$B CHAR(1),", nothing},
    RuleCase{"ColumnWithHash", emp, "A#B CHAR(1),", nothing},
    RuleCase{"TableWithHyphen", "", "CREATE TABLE A-B(", {{"ORA-00903", "A-B"}}},
    // Built from a quoted answer, EMP_"date"_nn is no name Oracle reads as one: nothing is claimed.
    RuleCase{"NameBuiltFromQuotedAnswer", emp, "\"date\" DATE CONSTRAINT EMP_\"date\"_nn NOT NULL,", nothing},
    RuleCase{"SchemaQualifiedReference", emp, "D NUMBER(2) CONSTRAINT EMP_D_fk REFERENCES SCOTT.DEPT(D),", nothing},
    RuleCase{"ReservedReference", emp, "D NUMBER(2) CONSTRAINT EMP_D_fk REFERENCES TABLE(D),", {{"ORA-00903", "TABLE"}}},
    RuleCase{"SymbolOutsideAscii", emp, "PRICE€ NUMBER(5),", nothing},
    RuleCase{"CombiningAccent", "", "CREATE TABLE " + times(16, "e\xcc\x81") + "(", nothing},
    RuleCase{"KeyColumnReserved", lines({emp, "A NUMBER(2),"}), "CONSTRAINT EMP_A_pk PRIMARY KEY (A, DATE));",
             {{"ORA-00904", "DATE"}}}),
    [](const testing::TestParamInfo<RuleCase> &info) { return info.param.name; });

// A finished table whose constraint is named A_B_C_pk, the name that a table A with a column B_C
// arrives at too.
const std::string ab = lines({"CREATE TABLE A_B(", "C NUMBER(2) CONSTRAINT A_B_C_pk PRIMARY KEY,", "D DATE);"});
// A finished table with one key field, DEPTNO, and one plain field, LOC, so that a reference to it
// can be tried both ways.
const std::string dept = lines({"CREATE TABLE DEPT(", "DEPTNO NUMBER(2) CONSTRAINT DEPT_DEPTNO_pk PRIMARY KEY,",
                                "LOC VARCHAR2(13));"});

// These rules look at the open statement alone. Unquoted names are folded to capitals before they
// are compared, so ename meets ENAME and "ENAME" but not "ename". A piece is also compared with
// itself: a field written twice with NOT NULL repeats both its column and its constraint name, and
// gives two findings in that order. A second primary key is refused whatever its name; the
// repeated name is a finding of its own, as the two composite cases show. Columns and keys of the
// table before do not count.
INSTANTIATE_TEST_SUITE_P(Statement, Rule, testing::Values(
    RuleCase{"ColumnTwice", lines({emp, "ename VARCHAR2(10),"}), "ENAME CHAR(5),", {{"ORA-00957", "ENAME"}}},
    RuleCase{"QuotedLowerCaseIsAnotherColumn", lines({emp, "\"ename\" VARCHAR2(10),"}), "ENAME CHAR(5),", nothing},
    RuleCase{"QuotedUpperCaseIsTheSameColumn", lines({emp, "\"ENAME\" VARCHAR2(10),"}), "ENAME CHAR(5),",
             {{"ORA-00957", "ENAME"}}},
    RuleCase{"LowerCaseMeetsQuotedUpperCase", lines({emp, "\"EMPLOYEE_NAME\" VARCHAR2(10),"}), "employee_name CHAR(5),",
             {{"ORA-00957", "employee_name"}}},
    RuleCase{"MixedCaseLongNames", lines({emp, "Employee_Hire_Date_Of_Record DATE,"}), "EMPLOYEE_HIRE_date_of_record DATE,",
             {{"ORA-00957", "EMPLOYEE_HIRE_date_of_record"}}},
    RuleCase{"SameColumnInAnotherTable", lines({emp, "ENAME VARCHAR2(10));", "CREATE TABLE BONUS("}), "ENAME CHAR(5),",
             nothing},
    RuleCase{"TwoTypesTicked", emp, "X CHAR(5),X DATE,", {{"ORA-00957", "X"}}},
    RuleCase{"TwoTypesTickedNotNull", emp, "D CHAR(5) CONSTRAINT EMP_D_nn NOT NULL,D DATE CONSTRAINT EMP_D_nn NOT NULL,",
             {{"ORA-00957", "D"}, {"ORA-02264", "EMP_D_nn"}}},
    RuleCase{"CompositeOverAFieldWithItsOwnKey",
             lines({emp, "EMPNO NUMBER(4) CONSTRAINT EMP_EMPNO_pk PRIMARY KEY,", "ENAME VARCHAR2(10),"}),
             "CONSTRAINT EMP_EMPNO_pk PRIMARY KEY (EMPNO, ENAME));",
             {{"ORA-02264", "EMP_EMPNO_pk"}, {"ORA-02260", "EMP_EMPNO_pk"}}},
    RuleCase{"CompositeBesideAnotherKey",
             lines({emp, "DEPTNO NUMBER(2) CONSTRAINT EMP_DEPTNO_pk PRIMARY KEY,", "EMPNO NUMBER(4),", "ENAME VARCHAR2(10),"}),
             "CONSTRAINT EMP_EMPNO_pk PRIMARY KEY (EMPNO, ENAME));", {{"ORA-02260", "EMP_EMPNO_pk"}}},
    RuleCase{"CompositeAlone",
             lines({emp, "EMPNO NUMBER(4) CONSTRAINT EMP_EMPNO_nn NOT NULL,", "ENAME VARCHAR2(10),"}),
             "CONSTRAINT EMP_EMPNO_pk PRIMARY KEY (EMPNO, ENAME));", nothing},
    RuleCase{"SecondTickedKey", lines({emp, "EMPNO NUMBER(4) CONSTRAINT EMP_EMPNO_pk PRIMARY KEY,"}),
             "ENAME VARCHAR2(10) CONSTRAINT EMP_ENAME_pk PRIMARY KEY,", {{"ORA-02260", "EMP_ENAME_pk"}}},
    RuleCase{"KeyOfTheTableBefore", lines({emp, "EMPNO NUMBER(4) CONSTRAINT EMP_EMPNO_pk PRIMARY KEY);",
                                           "CREATE TABLE BONUS("}),
             "ENAME VARCHAR2(10) CONSTRAINT BONUS_ENAME_pk PRIMARY KEY,", nothing}),
    [](const testing::TestParamInfo<RuleCase> &info) { return info.param.name; });

// Constraint names are shared by the whole schema, so they are compared across tables, unlike
// column names. An earlier table counts only if its statement is closed and nothing in it may be
// refused: CHAR(2001), a check on the bare word one, or a reference to a table not in the box each
// take its names out of the comparison. A foreign key is judged only when the table it names is in
// the box, finished, and has that field. LOC then fails because it is no key, and STUDENT because
// it is only part of one.
INSTANTIATE_TEST_SUITE_P(Schema, Rule, testing::Values(
    // Table A_B with column C and table A with column B_C both give A_B_C_pk.
    RuleCase{"UnderscorePair", lines({ab, "CREATE TABLE A("}), "B_C NUMBER(2) CONSTRAINT A_B_C_pk PRIMARY KEY,",
             {{"ORA-02264", "A_B_C_pk"}}},
    RuleCase{"UnderscorePairTwin", lines({ab, "CREATE TABLE A("}), "B_D NUMBER(2) CONSTRAINT A_B_D_pk PRIMARY KEY,",
             nothing},
    RuleCase{"UnderscorePairFoldedCase",
             lines({"CREATE TABLE a_b(", "c NUMBER(2) CONSTRAINT a_b_c_pk PRIMARY KEY,", "d DATE);", "CREATE TABLE A("}),
             "B_C NUMBER(2) CONSTRAINT A_B_C_pk PRIMARY KEY,", {{"ORA-02264", "A_B_C_pk"}}},
    RuleCase{"UnderscorePairQuotedLowerCase",
             lines({"CREATE TABLE a_b(", "c NUMBER(2) CONSTRAINT a_b_c_pk PRIMARY KEY,", "d DATE);", "CREATE TABLE A("}),
             "B_C NUMBER(2) CONSTRAINT \"a_b_c_pk\" PRIMARY KEY,", nothing},
    RuleCase{"UnderscorePairLineFeeds", lines({ab, "CREATE TABLE A("}, "\n"),
             "B_C NUMBER(2) CONSTRAINT A_B_C_pk PRIMARY KEY,", {{"ORA-02264", "A_B_C_pk"}}},
    RuleCase{"UnderscorePairCarriageReturns", lines({ab, "CREATE TABLE A("}, "\r"),
             "B_C NUMBER(2) CONSTRAINT A_B_C_pk PRIMARY KEY,", {{"ORA-02264", "A_B_C_pk"}}},
    // A statement never closed, or one Oracle refuses, creates nothing.
    RuleCase{"EarlierTableUnclosed",
             lines({"CREATE TABLE A_B(", "C NUMBER(2) CONSTRAINT A_B_C_pk PRIMARY KEY,", "CREATE TABLE A("}),
             "B_C NUMBER(2) CONSTRAINT A_B_C_pk PRIMARY KEY,", nothing},
    RuleCase{"EarlierTableRefused",
             lines({"CREATE TABLE A_B(", "C NUMBER(2) CONSTRAINT A_B_C_pk PRIMARY KEY,", "D CHAR(2001));", "CREATE TABLE A("}),
             "B_C NUMBER(2) CONSTRAINT A_B_C_pk PRIMARY KEY,", nothing},
    RuleCase{"EarlierTableWithACheckOracleMayRefuse",
             lines({"CREATE TABLE A_B(", "C NUMBER(2) CONSTRAINT A_B_C_pk PRIMARY KEY,",
                    "D NUMBER(1) CONSTRAINT A_B_D_cc CHECK ((D = one) or  (D  = 2)));", "CREATE TABLE A("}),
             "B_C NUMBER(2) CONSTRAINT A_B_C_pk PRIMARY KEY,", nothing},
    RuleCase{"EarlierTableWithItsCheckList",
             lines({"CREATE TABLE A_B(", "C NUMBER(2) CONSTRAINT A_B_C_pk PRIMARY KEY,",
                    "D NUMBER(1) CONSTRAINT A_B_D_cc CHECK ((D = 1) or  (D  = 2)));", "CREATE TABLE A("}),
             "B_C NUMBER(2) CONSTRAINT A_B_C_pk PRIMARY KEY,", {{"ORA-02264", "A_B_C_pk"}}},
    RuleCase{"EarlierTableWithAnUnknownReference",
             lines({"CREATE TABLE A_B(", "C NUMBER(2) CONSTRAINT A_B_C_fk REFERENCES ELSEWHERE(C));", "CREATE TABLE A("}),
             "B_C NUMBER(2) CONSTRAINT A_B_C_fk REFERENCES ELSEWHERE(B_C),", nothing},
    RuleCase{"ForeignKeyToAFieldThatIsNoKey", lines({dept, emp}),
             "LOC VARCHAR2(13) CONSTRAINT EMP_LOC_fk REFERENCES DEPT(LOC),", {{"ORA-02270", "LOC"}}},
    RuleCase{"ForeignKeyToTheKey", lines({dept, emp}),
             "DEPTNO NUMBER(2) CONSTRAINT EMP_DEPTNO_fk REFERENCES DEPT(DEPTNO),", nothing},
    RuleCase{"ForeignKeyToATableNotInTheBox", emp, "LOC VARCHAR2(13) CONSTRAINT EMP_LOC_fk REFERENCES DEPT(LOC),",
             nothing},
    RuleCase{"ForeignKeyToAnUnclosedTable",
             lines({"CREATE TABLE DEPT(", "DEPTNO NUMBER(2) CONSTRAINT DEPT_DEPTNO_pk PRIMARY KEY,", "LOC VARCHAR2(13),", emp}),
             "LOC VARCHAR2(13) CONSTRAINT EMP_LOC_fk REFERENCES DEPT(LOC),", nothing},
    RuleCase{"ForeignKeyToAMissingField", lines({dept, emp}),
             "DNAME VARCHAR2(13) CONSTRAINT EMP_DNAME_fk REFERENCES DEPT(DNAME),", nothing},
    RuleCase{"ForeignKeyToACompositeKeyField",
             lines({"CREATE TABLE ENROL(", "STUDENT NUMBER(4),", "COURSE NUMBER(4),",
                    "CONSTRAINT ENROL_STUDENT_pk PRIMARY KEY (STUDENT, COURSE));", emp}),
             "STUDENT NUMBER(4) CONSTRAINT EMP_STUDENT_fk REFERENCES ENROL(STUDENT),", {{"ORA-02270", "STUDENT"}}}),
    [](const testing::TestParamInfo<RuleCase> &info) { return info.param.name; });

// How far the checker trusts its reading of the box. Most cases use the column DATE, which is
// refused whenever the line can be read, so an empty result means that the checker held back. A
// line it cannot read, such as one with DEFAULT, is passed over and the next one is still judged.
// An open comment, an open string or a line with no comma, as in "X NUMBER(3", would run on into
// the pending piece, and then nothing is said. A new CREATE TABLE is judged even after a table
// left open.
INSTANTIATE_TEST_SUITE_P(Reading, Rule, testing::Values(
    RuleCase{"NothingPending", lines({emp, "DATE DATE,"}), "", nothing},
    RuleCase{"ColumnWithoutTable", "", "DATE DATE,", nothing},
    RuleCase{"OpenerJoinedByAColumn", "", "CREATE TABLE EMP(DATE DATE,", {{"ORA-00904", "DATE"}}},
    RuleCase{"CommentLineBetween", lines({emp, "-- the dates"}), "DATE DATE,", {{"ORA-00904", "DATE"}}},
    RuleCase{"BoxEndingInAComment", lines({emp, "/* draft"}), "DATE DATE,", nothing},
    // The apostrophe of O'Neil opens a string Oracle reads on into the line.
    RuleCase{"BoxEndingInAString",
             lines({emp, "N VARCHAR2(9) CONSTRAINT EMP_N_cc CHECK ((N =  'O'Neil') or  (N  = 'X')),"}), "DATE DATE,",
             nothing},
    RuleCase{"UnreadableLineBefore", lines({emp, "X NUMBER(3) DEFAULT 0,"}), "DATE DATE,", {{"ORA-00904", "DATE"}}},
    RuleCase{"LineJoiningAnUnfinishedOne", lines({emp, "X NUMBER(3"}), "DATE DATE,", nothing},
    RuleCase{"HandTypedLowerCase", "create table emp(", "date date,", {{"ORA-00904", "date"}}},
    RuleCase{"NewTableAfterAnUnclosedOne", lines({emp, "ENAME VARCHAR2(10),"}), "CREATE TABLE USER(",
             {{"ORA-00903", "USER"}}}),
    [](const testing::TestParamInfo<RuleCase> &info) { return info.param.name; });

// The sentence names what depends on the release or the setting, and ends with the code.
struct SentenceCase {
    const char *name;
    std::string box;
    std::string pending;
    // A part of the sentence that carries the condition or the limit, so the rest of the wording
    // stays free.
    std::string contains;
};
void PrintTo(const SentenceCase &c, std::ostream *os) { *os << c.name; }

// A fixture apart from Rule, as it takes another kind of case and looks at the text that Rule
// leaves out.
class Sentence : public testing::TestWithParam<SentenceCase> {};

TEST_P(Sentence, SaysWhereItDependsAndEndsWithTheCode)
{
    const SentenceCase &c = GetParam();
    const std::vector<Finding> found = refusals(c.box, c.pending);
    // Each case must give exactly one finding. The assertion ends the test otherwise, before
    // front() is called on what may be an empty list.
    ASSERT_EQ(found.size(), 1u);
    const Finding &f = found.front();
    EXPECT_NE(f.sentence.find(c.contains), std::string::npos) << f.sentence;
    // The code is taken from the finding itself, so a name that is too long has to end in
    // "(ORA-00972)."
    const std::string end = "(" + f.code + ").";
    // Keeps the subtraction below from wrapping round: the sizes are unsigned, and a sentence
    // shorter than its ending would give a huge start for substr.
    ASSERT_GE(f.sentence.size(), end.size());
    EXPECT_EQ(f.sentence.substr(f.sentence.size() - end.size()), end) << f.sentence;
    // The user must be able to tell which name or number is meant, so the subject has to stand in
    // the sentence as it was written.
    EXPECT_NE(f.sentence.find(f.subject), std::string::npos) << f.sentence;
}

// Cases that share a code but not a condition stand together. A name of 31 or of 128 bytes is
// refused before Oracle 12.2 only, and one of 129 in every release. VARCHAR2 of 4001 or 32767
// depends on MAX_STRING_SIZE, and 32768 is refused even where that is EXTENDED. Sixteen accented
// letters must be reported as 32 bytes, not as 16. Where the fault lies in a clash with an earlier
// line, the sentence has to name the table concerned or say that the column is already defined.
INSTANTIATE_TEST_SUITE_P(Findings, Sentence, testing::Values(
    SentenceCase{"Over30", "", "CREATE TABLE " + times(31, "T") + "(", "31 bytes long, over 30 bytes: refused before Oracle 12.2"},
    SentenceCase{"Over128", "", "CREATE TABLE " + times(129, "T") + "(", "every Oracle release"},
    SentenceCase{"Exactly128", "", "CREATE TABLE " + times(128, "T") + "(", "refused before Oracle 12.2"},
    SentenceCase{"Bytes", "", "CREATE TABLE " + times(16, "é") + "(", "32 bytes long"},
    SentenceCase{"VarcharStandard", emp, "A VARCHAR2(4001),", "refused unless MAX_STRING_SIZE is EXTENDED"},
    SentenceCase{"VarcharExtended", emp, "A VARCHAR2(32768),", "even where MAX_STRING_SIZE is EXTENDED"},
    SentenceCase{"VarcharExtendedLimit", emp, "A VARCHAR2(32767),", "refused unless MAX_STRING_SIZE is EXTENDED"},
    SentenceCase{"Char", emp, "A CHAR(2001),", "over the 2000"},
    SentenceCase{"Precision", emp, "A NUMBER(39),", "outside 1 to 38"},
    SentenceCase{"Reserved", emp, "USER CHAR(1),", "reserved word"},
    SentenceCase{"Collision", lines({ab, "CREATE TABLE A("}), "B_C NUMBER(2) CONSTRAINT A_B_C_pk PRIMARY KEY,",
                 "table A_B above"},
    SentenceCase{"Duplicate", lines({emp, "A CHAR(1),"}), "A DATE,", "already defined"},
    SentenceCase{"SecondKey", lines({emp, "A CHAR(1) CONSTRAINT EMP_A_pk PRIMARY KEY,"}),
                 "B CHAR(1) CONSTRAINT EMP_B_pk PRIMARY KEY,", "Table EMP already has a primary key"},
    SentenceCase{"Reference", lines({dept, emp}), "LOC VARCHAR2(13) CONSTRAINT EMP_LOC_fk REFERENCES DEPT(LOC),",
                 "of table DEPT above"}),
    [](const testing::TestParamInfo<SentenceCase> &info) { return info.param.name; });

} // namespace
