// SPDX-License-Identifier: MIT
#include "scanner.h"

#include <array>

namespace {

// Cuts one text into tokens whose text is a view into it. Each call of next() skips blanks and
// comments, then decides from the first byte whether a single mark, a string or a word begins, and
// moves m_at past it. Two tables built at compile time classify the bytes. A string, quoted
// stretch or block comment that has no end moves m_at to the end of the text and clears m_clean,
// so later calls give End.
constexpr bool isspace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

constexpr std::array<bool, 256> spaces = [] {
    std::array<bool, 256> table{};
    // The counter is an int because an unsigned char could not reach 256 and the loop would not
    // end.
    for (int c = 0; c < 256; ++c)
        table[c] = isspace(char(c));
    return table;
}();

// What a byte does inside a word: the box is long, so a word is scanned with one look-up a byte.
enum Role : unsigned char { InWord, EndsWord, MaybeComment, OpensQuote };

constexpr std::array<Role, 256> roles = [] {
    // Entries start as InWord, the enumerator of value 0, so a byte not named below, one above 127
    // included, is part of a word.
    std::array<Role, 256> table{};
    for (int c = 0; c < 256; ++c) {
        if (isspace(char(c)) || c == '(' || c == ')' || c == ',' || c == ';' || c == '\'')
            table[c] = EndsWord;
    }
    table['-'] = table['/'] = MaybeComment;
    table['"'] = OpensQuote;
    return table;
}();

// q'[...]' and its kin: the prefixes after which an apostrophe opens a quote of one's own choosing.
bool isqprefix(std::string_view word)
{
    // For nq'[a]' the N is dropped and the Q left is what counts.
    if (word.size() == 2 && upper(word[0]) == 'N')
        word.remove_prefix(1);
    return word.size() == 1 && upper(word[0]) == 'Q';
}

char closer(char open)
{
    switch (open) {
    case '[': return ']';
    case '{': return '}';
    case '(': return ')';
    case '<': return '>';
    default: return open;
    }
}

} // namespace

void Scanner::skipspace()
{
    while (m_at < m_text.size()) {
        const char c = m_text[m_at];
        const char next = m_at + 1 < m_text.size() ? m_text[m_at + 1] : '\0';
        if (spaces[static_cast<unsigned char>(c)]) {
            ++m_at;
        } else if (c == '-' && next == '-') {
            // A line comment ends at a line end of any kind.
            const std::size_t end = m_text.find_first_of("\r\n", m_at);
            // Stops on the line end itself, which the next turn skips as a blank.
            m_at = end == std::string_view::npos ? m_text.size() : end;
        } else if (c == '/' && next == '*') {
            const std::size_t end = m_text.find("*/", m_at + 2);
            if (end == std::string_view::npos) {
                m_at = m_text.size();
                m_clean = false;
            } else {
                m_at = end + 2;
            }
        } else {
            return;
        }
    }
}

void Scanner::make(Token &t, Token::Kind kind, std::size_t from) const
{
    t.kind = kind;
    // m_at must already be past the token; for End both positions are equal and the text is empty.
    t.text = m_text.substr(from, m_at - from);
    t.pending = m_pending;
}

// From the opening apostrophe at `from`: an apostrophe doubled stands for itself.
bool Scanner::endstring(std::size_t from)
{
    std::size_t at = from + 1;
    for (;;) {
        const std::size_t quote = m_text.find('\'', at);
        if (quote == std::string_view::npos)
            break;
        // In 'it''s' the apostrophe at 3 is followed by one at 4, so the search goes on from 5 and
        // finds the end at 6.
        if (quote + 1 < m_text.size() && m_text[quote + 1] == '\'') {
            at = quote + 2;
            continue;
        }
        m_at = quote + 1;
        return true;
    }
    m_at = m_text.size();
    m_clean = false;
    return false;
}

void Scanner::next(Token &t)
{
    skipspace();
    if (m_at >= m_text.size())
        return make(t, Token::End, m_at);

    const std::size_t from = m_at;
    switch (m_text[m_at]) {
    case '(': ++m_at; return make(t, Token::Open, from);
    case ')': ++m_at; return make(t, Token::Close, from);
    case ',': ++m_at; return make(t, Token::Comma, from);
    case ';': ++m_at; return make(t, Token::Semicolon, from);
    case '\'':
        if (!endstring(from))
            return make(t, Token::End, m_at);
        return make(t, Token::String, from);
    default:
        break;
    }

    // The first byte here is neither a blank, a mark nor a comment's start, so the word gets at
    // least one byte and next() moves forward.
    while (m_at < m_text.size()) {
        const Role role = roles[static_cast<unsigned char>(m_text[m_at])];
        if (role == InWord) {
            ++m_at;
        } else if (role == EndsWord) {
            break;
        } else if (role == MaybeComment) {
            // -- and /* begin a comment, which ends the word.
            const char next = m_at + 1 < m_text.size() ? m_text[m_at + 1] : '\0';
            // a-b stays one word, while a--b ends after a.
            if (next == (m_text[m_at] == '-' ? '-' : '*'))
                break;
            ++m_at;
        } else {
            const std::size_t end = m_text.find('"', m_at + 1);
            if (end == std::string_view::npos) {
                m_at = m_text.size();
                m_clean = false;
                return make(t, Token::End, m_at);
            }
            m_at = end + 1;
        }
    }

    // q'<...>' : a quote whose closing is its own delimiter and an apostrophe.
    const std::string_view word = m_text.substr(from, m_at - from);
    if (isqprefix(word) && m_at + 1 < m_text.size() && m_text[m_at] == '\'') {
        const char close = closer(m_text[m_at + 1]);
        // Starts after the delimiter, so that it cannot close itself. In q'[it's]' the inner
        // apostrophe follows t, not ], and is passed over.
        for (std::size_t at = m_at + 2; at + 1 < m_text.size(); ++at) {
            if (m_text[at] == close && m_text[at + 1] == '\'') {
                m_at = at + 2;
                return make(t, Token::String, from);
            }
        }
        m_at = m_text.size();
        m_clean = false;
        return make(t, Token::End, m_at);
    }
    return make(t, Token::Word, from);
}
