// SPDX-License-Identifier: MIT
#pragma once

#include "statement.h"

// What Oracle makes of a column's type and size, by the SQL Language
// Reference, "Data Types" (the built-in types' limits):
//   CHAR(n [BYTE|CHAR])      n from 1 to 2000, with any MAX_STRING_SIZE
//   VARCHAR2(n [BYTE|CHAR])  n from 1 to 4000, or to 32767 where MAX_STRING_SIZE is EXTENDED
//   NUMBER(p [, s])          p from 1 to 38 (and *), s from -84 to 127
enum class SizeVerdict {
    Accepted,
    Unknown,            // not a size the checker can judge: CHAR(), CHAR(0), VARCHAR2 without one
    CharTooLong,        // over 2000
    VarcharStandard,    // 4001 to 32767: refused unless MAX_STRING_SIZE is EXTENDED
    VarcharTooLong,     // over 32767
    PrecisionOutOfRange // outside 1 to 38
};

SizeVerdict judgesize(const Element &column);
