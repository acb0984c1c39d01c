// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// A word read as a name, by the rules of the SQL Language Reference,
// "Database Object Names and Qualifiers":
//   - a nonquoted name begins with a letter and holds only letters, digits,
//     _, $ and #; Oracle folds it to upper case, so emp and EMP are one name;
//   - a quoted name ("date") keeps its case and may be anything but empty or
//     hold a double quote; reserved words are allowed;
//   - a name is at most 128 bytes, and at most 30 where COMPATIBLE is below
//     12.2 (every release before 12.2), counted without the quotes in the
//     database character set, here AL32UTF8: é is two bytes.
struct Name {
    enum Kind {
        Plain,      // nonquoted, of letters, digits, _, $ and # (it may still begin wrongly)
        Quoted,     // one whole double-quoted name
        Unusual,    // nonquoted with a character Oracle refuses in any name: A-B
        Unknown,    // anything else (EMP_"date"_nn, S.T, symbols outside ASCII): nothing is claimed
    };
    Kind kind = Unknown;
    std::string_view body;      // without the quotes
    std::size_t leastbytes = 0; // the fewest bytes Oracle may count: ı and ſ fold to one byte
    bool ascii = true;

    // A name Oracle accepts as written, whatever its length.
    bool wellformed() const;
    bool beginswell() const; // Plain: its first character is a letter
    bool reserved() const;   // Plain: an Oracle SQL reserved word
};

Name readname(std::string_view word);

// How Oracle compares two names: nonquoted ones folded to upper case. A
// nonquoted name with letters outside ASCII is compared only with other
// nonquoted ones, since the checker does not fold those letters itself.
struct NameKey {
    std::string_view body;
    bool fold = false;
    bool wide = false;

    static NameKey of(const Name &name);
    std::uint64_t hash() const;
    friend bool operator==(const NameKey &a, const NameKey &b);
};
