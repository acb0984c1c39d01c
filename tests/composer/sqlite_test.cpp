// SPDX-License-Identifier: MIT
// The composed text is real SQL: SQLite runs it and enforces its constraints.
#include "composer.h"
#include "fakes.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

namespace {

// Builds two tables through the Composer, runs the transcript in an in-memory SQLite database,
// then inserts good and bad rows to see the constraints act. The fixture's helpers each make the
// composer produce a pending line and then append it to the shared transcript. One Composer serves
// the whole test, so the table name given first reaches the constraint names of later fields. DEPT
// has to exist and hold a row before rows of EMP can refer to it.
Exchange name(const std::string &n) { return {"Enter field name", n}; }
Exchange length(const std::string &l) { return {"Enter length", l}; }

class ComposedStatement : public testing::Test {
protected:
    void SetUp() override
    {
        // sqlite3_open returns the connection through a pointer argument, so it lands in a plain
        // local before m_db takes over closing it.
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
        m_db.reset(db);
        // SQLite normally leaves foreign keys unenforced on a new connection; without this the row
        // pointing at department 99 would be accepted.
        ASSERT_TRUE(run("PRAGMA foreign_keys = ON;"));
    }

    // Presses Add field with these boxes, answering from the script, then Add to statement.
    void field(const std::string &boxes, const Dialogue &dialogue)
    {
        ScriptedPrompter prompter(dialogue);
        m_composer.addfield(ticked(boxes), prompter);
        expectDone(prompter);
        m_composer.addtostatement(m_transcript);
    }

    void table(const std::string &tablename)
    {
        ScriptedPrompter prompter({{"Enter table name", tablename}});
        m_composer.makenewtable(prompter);
        expectOnScript(prompter);
        m_composer.addtostatement(m_transcript);
    }

    bool run(const std::string &sql)
    {
        char *error = nullptr;
        const int rc = sqlite3_exec(m_db.get(), sql.c_str(), nullptr, nullptr, &error);
        // Copied before the message is freed, and emptied on success, so m_error always describes
        // the latest run.
        m_error = error ? error : "";
        sqlite3_free(error);
        return rc == SQLITE_OK;
    }

    Composer m_composer;
    MemoryTranscript m_transcript;
    std::string m_error;

private:
    struct Close {
        void operator()(sqlite3 *db) const { sqlite3_close(db); }
    };
    std::unique_ptr<sqlite3, Close> m_db;
};

TEST_F(ComposedStatement, RunsInSqliteWithItsConstraintsInForce)
{
    // A table with a one-column key cannot be closed by a composite key line,
    // so its last line is typed by hand, as a user would.
    table("DEPT");
    // The pk box matters to the second table: SQLite wants a referenced column to be a primary key
    // or unique, and EMP's DEPTNO refers to this one.
    field("number pk", {name("DEPTNO"), length("2")});
    m_transcript.settext(m_transcript.text() + "\r\nDNAME VARCHAR2(14));");
    ASSERT_TRUE(run(m_transcript.text())) << m_error << "\n" << m_transcript.text();
    ASSERT_TRUE(run("INSERT INTO DEPT VALUES (10, 'ACCOUNTING');")) << m_error;

    // Only the text is cleared. DEPT stays in the database, and leaving its statement in the
    // transcript would try to create it again.
    m_transcript.settext("");
    table("EMP");
    // Ticking null produces NOT NULL, as the expected text below shows.
    field("number null", {name("EMPNO"), length("4")});
    field("var", {name("ENAME"), length("10")});
    field("var check", {name("JOB"), length("9"), {"How many checks are there?", "3"}, {"Enter check", "CLERK"},
                        {"Enter check", "MANAGER"}, {"Enter check", "ANALYST"}});
    field("number check", {name("GRADE"), length("1"), {"How many checks are there?", "2"}, {"Enter check", "1"},
                           {"Enter check", "2"}});
    field("number fk", {name("DEPTNO"), length("2"), {"Which table will it reference?", "DEPT"}});
    field("date", {name("HIREDATE")});
    ScriptedPrompter key({{"How many fields will make up the key?", "2"},
                          {"Enter first key field", "EMPNO"},
                          {"Enter second key field", "HIREDATE"}});
    // Must come after the last field, because the key line ends with the bracket and semicolon
    // that close the statement.
    m_composer.compositekey(key);
    expectDone(key);
    m_composer.addtostatement(m_transcript);

    // Compared to the byte, uneven spaces in the CHECK lists included. Answers for a var field
    // come out quoted, those for a number field bare.
    EXPECT_EQ(m_transcript.text(),
              "CREATE TABLE EMP(\r\n"
              "EMPNO NUMBER(4) CONSTRAINT EMP_EMPNO_nn NOT NULL,\r\n"
              "ENAME VARCHAR2(10),\r\n"
              "JOB VARCHAR2(9) CONSTRAINT EMP_JOB_cc CHECK ((JOB =  'CLERK') or  (JOB  = 'MANAGER') or (JOB =  "
              "'ANALYST')),\r\n"
              "GRADE NUMBER(1) CONSTRAINT EMP_GRADE_cc CHECK ((GRADE = 1) or  (GRADE  = 2)),\r\n"
              "DEPTNO NUMBER(2) CONSTRAINT EMP_DEPTNO_fk REFERENCES DEPT(DEPTNO),\r\n"
              "HIREDATE DATE,\r\n"
              "CONSTRAINT EMP_EMPNO_pk PRIMARY KEY (EMPNO, HIREDATE));");
    ASSERT_TRUE(run(m_transcript.text())) << m_error;

    const std::string columns = "INSERT INTO EMP (EMPNO, ENAME, JOB, GRADE, DEPTNO, HIREDATE) VALUES ";
    EXPECT_TRUE(run(columns + "(7369, 'SMITH', 'CLERK', 1, 10, '1980-12-17');")) << m_error;
    EXPECT_TRUE(run(columns + "(7566, 'JONES', 'MANAGER', 2, 10, '1981-04-02');")) << m_error;

    // Each rejected row from here on breaks a single rule, so the error text can be tied to one
    // constraint. SQLite would otherwise let NULL into this composite key, so the refusal comes
    // from the NOT NULL on EMPNO.
    EXPECT_FALSE(run(columns + "(NULL, 'NOBODY', 'CLERK', 1, 10, '1981-01-01');"));
    EXPECT_NE(m_error.find("NOT NULL"), std::string::npos) << m_error;

    EXPECT_FALSE(run(columns + "(7000, 'PILOT', 'PILOT', 1, 10, '1981-01-01');"));
    EXPECT_NE(m_error.find("EMP_JOB_cc"), std::string::npos) << m_error;

    EXPECT_FALSE(run(columns + "(7001, 'SEVEN', 'CLERK', 7, 10, '1981-01-01');"));
    EXPECT_NE(m_error.find("EMP_GRADE_cc"), std::string::npos) << m_error;

    // SQLite reports a repeated primary key as a failed UNIQUE constraint, hence the word searched
    // for.
    EXPECT_FALSE(run(columns + "(7369, 'TWIN', 'ANALYST', 2, 10, '1980-12-17');"));
    EXPECT_NE(m_error.find("UNIQUE"), std::string::npos) << m_error;
    EXPECT_TRUE(run(columns + "(7369, 'LATER', 'ANALYST', 2, 10, '1990-01-01');")) << "only the pair is unique";

    EXPECT_FALSE(run(columns + "(7900, 'ORPHAN', 'CLERK', 1, 99, '1981-12-03');"));
    EXPECT_NE(m_error.find("FOREIGN KEY"), std::string::npos) << m_error;
}

} // namespace
