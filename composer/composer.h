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
// Each operation asks its questions through the Prompter and leaves one
// generated piece in `pending`; only addtostatement moves `pending` into the
// Transcript, as a new line. A statement therefore grows like this:
//
//   makenewtable    -> CREATE TABLE EMP(
//   addfield        -> ENAME VARCHAR2(10),            (one per column)
//   compositekey    -> CONSTRAINT EMP_A_pk PRIMARY KEY (A, B));
//
// with an addtostatement after each. Every field keeps its last value across
// calls, and answers are joined in exactly as typed: nothing is checked,
// trimmed or quoted, because the user is writing their own SQL.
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
    void addcolumn(const FieldOptions &options);
    void addkeys(const FieldOptions &options, Prompter &prompter);
    void addcheck(std::string_view typepiece, bool quoted, Prompter &prompter);
};
