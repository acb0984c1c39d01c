// SPDX-License-Identifier: MIT
#pragma once

#include "scanner.h"
#include "source.h"

#include <cstdint>
#include <vector>

// What the reader makes of the statements Tabwright writes, and of hand
// edits in the same shapes:
//
//   CREATE TABLE EMP(
//   EMPNO NUMBER(4) CONSTRAINT EMP_EMPNO_nn NOT NULL,        a column with its constraints
//   JOB VARCHAR2(9) CONSTRAINT EMP_JOB_cc CHECK ((JOB =  'CLERK') or  (JOB  = 'MANAGER')),
//   DEPTNO NUMBER(2) CONSTRAINT EMP_DEPTNO_fk REFERENCES DEPT(DEPTNO),
//   CONSTRAINT EMP_EMPNO_pk PRIMARY KEY (EMPNO, HIREDATE));  a table constraint, the list's end, the statement's end
//
// Each item between the commas of the column list is one Element. What the
// reader cannot follow it skips to the item's end, with its parentheses, and
// the element says it was not read whole; a CREATE TABLE met anywhere starts a
// new statement, as if the one before had been closed.

// A range of Element::words.
struct Words {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    std::uint32_t size() const { return last - first; }
};

struct Constraint {
    enum Kind { NotNull, Null, PrimaryKey, Unique, ForeignKey, Check };
    Kind kind = Check;
    Token name;       // End when it has none
    Words columns;    // a table constraint's columns
    Token table;      // REFERENCES table
    Words references; // REFERENCES table(columns); empty when none are named
    // CHECK (...) as Tabwright writes it, ((X = 'a') or  (X  = 'b')), with
    // literal values: the column names compared; otherwise listed is false.
    bool listed = false;
    Words compared;
};

struct Element {
    bool column = false; // a column definition (name and type read); else a table constraint
    Token name;
    Token type;          // CHAR, VARCHAR2, NUMBER or DATE as written
    bool sized = false;    // parentheses follow the type
    bool sizeread = false; // and hold a size of a known shape:
    Token size;            // CHAR(size unit), NUMBER(size, scale); unit and scale End when absent
    Token unit;
    Token scale;
    std::vector<Constraint> constraints; // those read whole, in order
    std::vector<Token> words;
    bool whole = false;  // read to its comma or the list's closing parenthesis

    void clear();
    Words list(std::uint32_t first) const { return {first, static_cast<std::uint32_t>(words.size())}; }
};

// Told of each statement as it is read.
class Listener {
public:
    virtual ~Listener() = default;
    // CREATE TABLE name( ; `name` is End when the opener has none.
    virtual void opened(const Token &name) = 0;
    virtual void element(const Element &element) = 0;
    // The statement ended; `closed`: every element was read whole, the list
    // closed, and a semicolon followed.
    virtual void ended(bool closed) = 0;
};

void readstatements(Source &source, Listener &listener);
