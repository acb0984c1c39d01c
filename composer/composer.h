// SPDX-License-Identifier: MIT
#pragma once

#include "fieldoptions.h"
#include "prompter.h"
#include "transcript.h"

#include <cstdint>
#include <string>
#include <string_view>

// Builds a CREATE TABLE statement piece by piece.
//
// Each operation asks its questions through the Prompter and writes the
// generated text into `pending`; only addtostatement moves `pending` into the
// Transcript, as a new line. A statement therefore grows like this:
//
//   makenewtable    -> CREATE TABLE EMP(
//   addfield        -> ENAME VARCHAR2(10),            (one per column)
//   compositekey    -> CONSTRAINT EMP_A_pk PRIMARY KEY (A, B));
//
// with an addtostatement after each. How an operation writes `pending`:
//
//   makenewtable, compositekey    replace it
//   addfield, plain and NOT NULL  append (a sized and a DATE column both land)
//   addfield, keys and checks     replace it, so the later section wins:
//                                 check over foreign key over primary key over
//                                 the plain definition
//
// Every field keeps its last value across calls, and answers are joined in
// exactly as typed: nothing is checked, trimmed or quoted, because the user
// is writing their own SQL.
struct Composer {
    std::string tablename;
    std::string pending;
    std::string fieldname;
    std::string fieldlength;
    std::int16_t checkcount = 0;
    std::string check1;
    std::string check2;
    std::string check3;
    std::string check4;
    std::string check5;
    std::string reftable;
    std::int16_t keycount = 0;
    std::string key1;
    std::string key2;
    std::string key3;

    void makenewtable(Prompter &prompter);
    void addtostatement(Transcript &transcript);
    void addfield(const FieldOptions &options, Prompter &prompter);
    void compositekey(Prompter &prompter);

private:
    // The sections of addfield, in the order they run; `type` is a type word such as "CHAR".
    void addcolumn(std::string_view type, bool notnull);
    void addkeys(std::string_view type, const FieldOptions &options, Prompter &prompter);
    void addcheck(std::string_view type, bool quoted, Prompter &prompter);

    // "ENAME VARCHAR2(10)", or "HIREDATE DATE", which has no length: how every definition begins.
    std::string typedcolumn(std::string_view type) const;
};
