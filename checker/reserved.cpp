// SPDX-License-Identifier: MIT
#include "reserved.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

// Oracle Database SQL Language Reference, appendix "Oracle SQL Reserved Words"
// (as of 19c): words that cannot be nonquoted identifiers. Left out on purpose,
// since Oracle accepts them as table and column names: COLUMN_VALUE and
// NESTED_TABLE_ID (reserved only as attribute names, note 1 of the list) and
// PRIVILEGES (on the lists of older releases only). Keywords that are not
// on the list (NAME, FIRST, KEY, CONSTRAINT, PRIMARY, ...) are not reserved.
// Sorted, for the binary search.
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

} // namespace

bool isreserved(std::string_view word)
{
    constexpr std::size_t longest = 10; // MAXEXTENTS, NOCOMPRESS, SUCCESSFUL
    if (word.empty() || word.size() > longest)
        return false;
    char upper[longest];
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = word[i];
        upper[i] = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    }
    return std::binary_search(words.begin(), words.end(), std::string_view(upper, word.size()));
}
