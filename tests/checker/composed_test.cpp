// SPDX-License-Identifier: MIT
// The checker on what the composer truly writes: statements built press by
// press, with the preview's findings checked before every Add to statement.
#include "checker.h"
#include "composer.h"
#include "fakes.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Said = std::vector<std::pair<std::string, std::string>>; // code, subject
// An empty list compared with what add() returns, so a test that expects it fails on a single
// finding and shows its code and subject.
const Said nothing;

Exchange name(const std::string &n) { return {"Enter field name", n}; }
Exchange length(const std::string &l) { return {"Enter length", l}; }
Exchange reference(const std::string &t) { return {"Which table will it reference?", t}; }
Exchange howmany(const std::string &n) { return {"How many checks are there?", n}; }
Exchange check(const std::string &v) { return {"Enter check", v}; }

// Plays a user's session in one box. table(), field() and key() change only m_composer, which
// holds the pending piece; m_transcript, the box, changes in add() and type(). A test therefore
// calls add() after each press, or the next press works from a box that lacks the line.
class ComposedBox : public testing::Test {
protected:
    void table(const std::string &tablename)
    {
        ScriptedPrompter prompter({{"Enter table name", tablename}});
        m_composer.makenewtable(prompter);
        expectDone(prompter);
    }

    // boxes names the ticked boxes, separated by blanks, and dialogue lists the questions with
    // their answers. A date asks for no length, so its dialogue holds the name alone.
    void field(const std::string &boxes, const Dialogue &dialogue)
    {
        ScriptedPrompter prompter(dialogue);
        m_composer.addfield(ticked(boxes), prompter);
        expectDone(prompter);
    }

    // Takes at most three fields, one for each entry of questions, and the count is answered from
    // the size of the list.
    void key(const std::vector<std::string> &fields)
    {
        Dialogue dialogue = {{"How many fields will make up the key?", std::to_string(fields.size())}};
        const char *questions[] = {"Enter first key field", "Enter second key field", "Enter third primary key"};
        for (std::size_t i = 0; i < fields.size(); ++i)
            dialogue.push_back({questions[i], fields[i]});
        ScriptedPrompter prompter(dialogue);
        m_composer.compositekey(prompter);
        expectDone(prompter);
    }

    // A line typed by hand at the end of the box.
    void type(const std::string &line) { m_transcript.settext(m_transcript.text() + "\r\n" + line); }

    // What the preview says of the pending line, then Add to statement.
    Said add()
    {
        Said out;
        // The findings are taken before addtostatement, because refusals() judges the pending
        // piece against the box as it stands without it. Taken afterwards, the box would already
        // hold the line, and a column could meet itself there.
        for (const Finding &f : refusals(m_transcript.text(), m_composer.pending))
            out.emplace_back(f.code, f.subject);
        m_composer.addtostatement(m_transcript);
        return out;
    }

    // DEPT, with its key, closed by a line typed by hand.
    void dept()
    {
        table("DEPT");
        EXPECT_EQ(add(), nothing);
        field("number pk", {name("DEPTNO"), length("2")});
        EXPECT_EQ(add(), nothing);
        // The closing bracket and semicolon end the statement. A table left open counts as not
        // created, and the later references to DEPT would then give no finding.
        type("DNAME VARCHAR2(14));");
    }

    Composer m_composer;
    MemoryTranscript m_transcript;
};

TEST_F(ComposedBox, AStatementOracleRunsGivesNothingAtAnyStep)
{
    dept();
    table("EMP");
    EXPECT_EQ(add(), nothing);
    field("number null", {name("EMPNO"), length("4")});
    EXPECT_EQ(add(), nothing);
    // The answer goes in as the length with its unit, which the checker has to read as a valid
    // size.
    field("var", {name("ENAME"), length("10 CHAR")});
    EXPECT_EQ(add(), nothing);
    field("var check", {name("JOB"), length("9"), howmany("3"), check("CLERK"), check("MANAGER"), check("ANALYST")});
    EXPECT_EQ(add(), nothing);
    field("number check", {name("GRADE"), length("1"), howmany("5"), check("1"), check("2"), check("3"), check("4"),
                           check("5")});
    EXPECT_EQ(add(), nothing);
    field("number", {name("SAL"), length("7,2")});
    EXPECT_EQ(add(), nothing);
    field("char", {name("SEX"), length("2000")});
    EXPECT_EQ(add(), nothing);
    field("number fk", {name("DEPTNO"), length("2"), reference("DEPT")});
    EXPECT_EQ(add(), nothing);
    field("date null", {name("HIREDATE")});
    EXPECT_EQ(add(), nothing);
    // The key line also closes EMP, so that BONUS can refer to it as a finished table.
    key({"EMPNO", "HIREDATE"});
    EXPECT_EQ(add(), nothing);
    EXPECT_NE(m_transcript.text().find("(JOB =  'CLERK') or  (JOB  = 'MANAGER') or (JOB =  'ANALYST')"),
              std::string::npos)
        << "the check lists with their odd blanks were written";

    // Both tables were read whole, check lists and all: EMP's key is (EMPNO, HIREDATE), DEPT's is DEPTNO.
    table("BONUS");
    EXPECT_EQ(add(), nothing);
    // EMPNO is one half of EMP's two-field key and no key by itself, so a reference to it alone is
    // refused, while DEPTNO below is the whole key of DEPT.
    field("number fk", {name("EMPNO"), length("4"), reference("EMP")});
    EXPECT_EQ(add(), (Said{{"ORA-02270", "EMPNO"}}));
    field("number fk", {name("DEPTNO"), length("2"), reference("DEPT")});
    EXPECT_EQ(add(), nothing);
    field("var fk", {name("DNAME"), length("14"), reference("DEPT")});
    EXPECT_EQ(add(), (Said{{"ORA-02270", "DNAME"}}));
}

TEST_F(ComposedBox, FaultsShowBeforeTheirLineIsAdded)
{
    // Each faulty line is still added, and the next add() reports the fault of its own line alone.
    // The foreign key name has 20 + 1 + 13 + 3 = 37 bytes. DEPARTMENTS is not in the box, so the
    // reference itself draws no finding.
    table("EMPLOYEE_ASSIGNMENTS");
    EXPECT_EQ(add(), nothing);
    field("number fk", {name("DEPARTMENT_ID"), length("4"), reference("DEPARTMENTS")});
    EXPECT_EQ(add(), (Said{{"ORA-00972", "EMPLOYEE_ASSIGNMENTS_DEPARTMENT_ID_fk"}}));
    field("date", {name("DATE")});
    EXPECT_EQ(add(), (Said{{"ORA-00904", "DATE"}}));
    // Two types ticked write the field twice in one piece, so the second X repeats the first
    // before either is in the box.
    field("char date", {name("X"), length("5")});
    EXPECT_EQ(m_composer.pending, "X CHAR(5),X DATE,");
    EXPECT_EQ(add(), (Said{{"ORA-00957", "X"}}));
    field("var", {name("NOTES"), length("5000")});
    EXPECT_EQ(add(), (Said{{"ORA-00910", "5000"}}));
    field("number", {name("RATE"), length("40,2")});
    EXPECT_EQ(add(), (Said{{"ORA-01727", "40"}}));
}

TEST_F(ComposedBox, CompositeKeyOverAFieldWithItsOwnKey)
{
    table("EMP");
    EXPECT_EQ(add(), nothing);
    field("number pk", {name("EMPNO"), length("4")});
    EXPECT_EQ(add(), nothing);
    field("var", {name("ENAME"), length("10")});
    EXPECT_EQ(add(), nothing);
    // The constraint takes its name from the first key field, which gives EMP_EMPNO_pk again: one
    // finding for the repeated name, one for the second primary key.
    key({"EMPNO", "ENAME"});
    EXPECT_EQ(add(), (Said{{"ORA-02264", "EMP_EMPNO_pk"}, {"ORA-02260", "EMP_EMPNO_pk"}}));
}

// A_B with C and A with B_C both give A_B_C_pk. The typed line closes A_B, so its constraint
// exists when the second one is judged.
TEST_F(ComposedBox, TheUnderscorePair)
{
    table("A_B");
    EXPECT_EQ(add(), nothing);
    field("number pk", {name("C"), length("2")});
    EXPECT_EQ(add(), nothing);
    type("D DATE);");
    table("A");
    EXPECT_EQ(add(), nothing);
    field("number pk", {name("B_C"), length("2")});
    EXPECT_EQ(add(), (Said{{"ORA-02264", "A_B_C_pk"}}));
}

// Hand edits may leave LF or CR alone between lines: the findings are the same.
TEST_F(ComposedBox, LineEndsOfEveryKind)
{
    table("A_B");
    add();
    field("number null", {name("C"), length("2")});
    add();
    type("D DATE);");
    table("A");
    add();
    field("number null", {name("B_C"), length("2")});
    // The last field stays pending and out of this copy, so the loop can judge the same piece
    // against three spellings of one box.
    const std::string crlf = m_transcript.text();
    for (const std::string eol : {"\r\n", "\n", "\r"}) {
        std::string text;
        for (std::size_t at = 0; at < crlf.size(); ++at) {
            if (crlf.compare(at, 2, "\r\n") == 0) {
                text += eol;
                // Steps over the line feed of the pair, which would otherwise be copied after the
                // new line end.
                ++at;
            } else {
                text += crlf[at];
            }
        }
        const std::vector<Finding> found = refusals(text, m_composer.pending);
        // Stops the test here on another count, since the lines below read found[0].
        ASSERT_EQ(found.size(), 1u) << "line ends " << (eol == "\r" ? "CR" : eol == "\n" ? "LF" : "CR LF");
        EXPECT_EQ(found[0].code, "ORA-02264");
        EXPECT_EQ(found[0].subject, "A_B_C_nn");
    }
}

// An apostrophe inside a check value opens a string that runs on into the
// lines after it, as Oracle reads them: nothing after it can be judged.
TEST_F(ComposedBox, AnApostropheInACheckValueSilencesWhatFollows)
{
    table("EMP");
    add();
    field("var check", {name("N"), length("9"), howmany("2"), check("O'Neil"), check("X")});
    EXPECT_EQ(add(), nothing);
    // DATE as a column name gives ORA-00904 in the test of faults above; the silence here comes
    // from the open string alone.
    field("date", {name("DATE")});
    EXPECT_EQ(add(), nothing);
}

} // namespace
