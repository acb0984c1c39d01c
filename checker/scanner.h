// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string_view>

// One piece of text as Oracle reads it. A word is everything up to a blank,
// a parenthesis, a comma, a semicolon, an apostrophe or a comment, with double
// quoted stretches taken whole: EMP_"date"_nn is one word. The checker judges
// a word's name only once it knows what Oracle makes of all of it.
struct Token {
    enum Kind : unsigned char { End, Word, String, Open, Close, Comma, Semicolon };
    std::string_view text;
    Kind kind = End;
    bool pending = false; // from the line to be added, not from the box

    bool is(Kind k) const { return kind == k; }
    // A nonquoted word equal to `keyword` (upper case) in any case.
    bool is(std::string_view keyword) const
    {
        if (kind != Word || text.size() != keyword.size())
            return false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if ((c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c) != keyword[i])
                return false;
        }
        return true;
    }
};

// Reads one text into tokens, skipping blanks, line ends of every kind and comments.
class Scanner {
public:
    Scanner(std::string_view text, bool pending) : m_text(text), m_pending(pending) {}

    // Reads the next token into `t`, field by field where it is kept: building
    // a whole token elsewhere and copying it costs more than the scanning.
    void next(Token &t);
    // False once the text ended inside a string, a quoted name or a /* comment:
    // whatever Oracle reads after it belongs to that.
    bool clean() const { return m_clean; }

private:
    void skipspace();
    void make(Token &t, Token::Kind kind, std::size_t from) const;
    bool endstring(std::size_t from);

    std::string_view m_text;
    std::size_t m_at = 0;
    bool m_pending;
    bool m_clean = true;
};
