// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string_view>

// One piece of text as Oracle reads it. A word is everything up to a blank,
// a parenthesis, a comma, a semicolon, an apostrophe or a comment, with double
// quoted stretches taken whole: EMP_"date"_nn is one word. The checker judges
// a word's name only once it knows what Oracle makes of all of it.
struct Token {
    enum Kind { End, Word, String, Open, Close, Comma, Semicolon };
    Kind kind = End;
    std::string_view text;
    bool pending = false; // from the line to be added, not from the box

    bool is(Kind k) const { return kind == k; }
    // A nonquoted word equal to `keyword` (upper case) in any case.
    bool is(std::string_view keyword) const;
};

// Reads one text into tokens, skipping blanks, line ends of every kind and comments.
class Scanner {
public:
    Scanner(std::string_view text, bool pending) : m_text(text), m_pending(pending) {}

    Token next();
    // False once the text ended inside a string, a quoted name or a /* comment:
    // whatever Oracle reads after it belongs to that.
    bool clean() const { return m_clean; }

private:
    void skipspace();
    Token make(Token::Kind kind, std::size_t from) const;
    bool endstring(std::size_t from);

    std::string_view m_text;
    std::size_t m_at = 0;
    bool m_pending;
    bool m_clean = true;
};
