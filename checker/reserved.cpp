// SPDX-License-Identifier: MIT
#include "reserved.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace {

// Oracle Database SQL Language Reference, appendix "Oracle SQL Reserved Words"
// (as of 19c): words that cannot be nonquoted identifiers. Left out on purpose,
// since Oracle accepts them as table and column names: COLUMN_VALUE and
// NESTED_TABLE_ID (reserved only as attribute names, note 1 of the list) and
// PRIVILEGES (on the lists of older releases only). Keywords that are not
// on the list (NAME, FIRST, KEY, CONSTRAINT, PRIMARY, ...) are not reserved.
constexpr std::array<std::string_view, 108> words = {
    "ACCESS",    "ADD",        "ALL",       "ALTER",      "AND",       "ANY",        "AS",        "ASC",
    "AUDIT",     "BETWEEN",    "BY",        "CHAR",       "CHECK",     "CLUSTER",    "COLUMN",    "COMMENT",
    "COMPRESS",  "CONNECT",    "CREATE",    "CURRENT",    "DATE",      "DECIMAL",    "DEFAULT",   "DELETE",
    "DESC",      "DISTINCT",   "DROP",      "ELSE",       "EXCLUSIVE", "EXISTS",     "FILE",      "FLOAT",
    "FOR",       "FROM",       "GRANT",     "GROUP",      "HAVING",    "IDENTIFIED", "IMMEDIATE", "IN",
    "INCREMENT", "INDEX",      "INITIAL",   "INSERT",     "INTEGER",   "INTERSECT",  "INTO",      "IS",
    "LEVEL",     "LIKE",       "LOCK",      "LONG",       "MAXEXTENTS", "MINUS",     "MLSLABEL",  "MODE",
    "MODIFY",    "NOAUDIT",    "NOCOMPRESS", "NOT",       "NOWAIT",    "NULL",       "NUMBER",    "OF",
    "OFFLINE",   "ON",         "ONLINE",    "OPTION",     "OR",        "ORDER",      "PCTFREE",   "PRIOR",
    "PUBLIC",    "RAW",        "RENAME",    "RESOURCE",   "REVOKE",    "ROW",        "ROWID",     "ROWNUM",
    "ROWS",      "SELECT",     "SESSION",   "SET",        "SHARE",     "SIZE",       "SMALLINT",  "START",
    "SUCCESSFUL", "SYNONYM",   "SYSDATE",   "TABLE",      "THEN",      "TO",         "TRIGGER",   "UID",
    "UNION",     "UNIQUE",     "UPDATE",    "USER",       "VALIDATE",  "VALUES",     "VARCHAR",   "VARCHAR2",
    "VIEW",      "WHENEVER",   "WHERE",     "WITH",
};

// Each word of at most ten letters and digits as one number, so that a look-up
// compares numbers: base 37, letters 1 to 26, digits 27 to 36.
constexpr std::uint64_t code(std::string_view word)
{
    std::uint64_t value = 0;
    for (char c : word) {
        const char u = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
        const unsigned digit = u >= 'A' && u <= 'Z' ? unsigned(u - 'A' + 1) : u >= '0' && u <= '9' ? unsigned(u - '0' + 27) : 0;
        if (digit == 0)
            return 0;
        value = value * 37 + digit;
    }
    return value;
}

constexpr std::array<std::uint64_t, words.size()> codes = [] {
    std::array<std::uint64_t, words.size()> out{};
    for (std::size_t i = 0; i < words.size(); ++i) {
        // Insertion sort: std::sort is not constexpr in C++17.
        const std::uint64_t c = code(words[i]);
        std::size_t j = i;
        for (; j > 0 && out[j - 1] > c; --j)
            out[j] = out[j - 1];
        out[j] = c;
    }
    return out;
}();

// For each length, the first letters of the words of that length: most names
// are ruled out before the search.
constexpr std::array<std::uint32_t, 11> firsts = [] {
    std::array<std::uint32_t, 11> out{};
    for (std::string_view w : words)
        out[w.size()] |= 1u << (w[0] - 'A');
    return out;
}();

} // namespace

bool isreserved(std::string_view word)
{
    constexpr std::size_t longest = 10; // MAXEXTENTS, NOCOMPRESS, SUCCESSFUL
    if (word.empty() || word.size() > longest)
        return false;
    const char first = word[0] >= 'a' && word[0] <= 'z' ? char(word[0] - 'a' + 'A') : word[0];
    if (first < 'A' || first > 'Z' || !(firsts[word.size()] & (1u << (first - 'A'))))
        return false;
    const std::uint64_t c = code(word);
    return c != 0 && std::binary_search(codes.begin(), codes.end(), c);
}
