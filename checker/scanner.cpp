// SPDX-License-Identifier: MIT
#include "scanner.h"

namespace {

bool isspace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// Where a word ends: what begins another token or a comment.
bool endsword(std::string_view text, std::size_t at)
{
    const char c = text[at];
    if (isspace(c) || c == '(' || c == ')' || c == ',' || c == ';' || c == '\'')
        return true;
    const char next = at + 1 < text.size() ? text[at + 1] : '\0';
    return (c == '-' && next == '-') || (c == '/' && next == '*');
}

// q'[...]' and its kin: the prefixes after which an apostrophe opens a quote of one's own choosing.
bool isqprefix(std::string_view word)
{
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

bool Token::is(std::string_view keyword) const
{
    if (kind != Word || text.size() != keyword.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (upper(text[i]) != keyword[i])
            return false;
    }
    return true;
}

void Scanner::skipspace()
{
    while (m_at < m_text.size()) {
        const char c = m_text[m_at];
        const char next = m_at + 1 < m_text.size() ? m_text[m_at + 1] : '\0';
        if (isspace(c)) {
            ++m_at;
        } else if (c == '-' && next == '-') {
            // A line comment ends at a line end of any kind.
            const std::size_t end = m_text.find_first_of("\r\n", m_at);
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

Token Scanner::make(Token::Kind kind, std::size_t from) const
{
    return {kind, m_text.substr(from, m_at - from), m_pending};
}

// From the opening apostrophe at `from`: an apostrophe doubled stands for itself.
bool Scanner::endstring(std::size_t from)
{
    std::size_t at = from + 1;
    for (;;) {
        const std::size_t quote = m_text.find('\'', at);
        if (quote == std::string_view::npos)
            break;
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

Token Scanner::next()
{
    skipspace();
    if (m_at >= m_text.size())
        return {Token::End, {}, m_pending};

    const std::size_t from = m_at;
    switch (m_text[m_at]) {
    case '(': ++m_at; return make(Token::Open, from);
    case ')': ++m_at; return make(Token::Close, from);
    case ',': ++m_at; return make(Token::Comma, from);
    case ';': ++m_at; return make(Token::Semicolon, from);
    case '\'':
        if (!endstring(from))
            return {Token::End, {}, m_pending};
        return make(Token::String, from);
    default:
        break;
    }

    while (m_at < m_text.size() && !endsword(m_text, m_at)) {
        if (m_text[m_at] == '"') {
            const std::size_t end = m_text.find('"', m_at + 1);
            if (end == std::string_view::npos) {
                m_at = m_text.size();
                m_clean = false;
                return {Token::End, {}, m_pending};
            }
            m_at = end + 1;
        } else {
            ++m_at;
        }
    }

    // q'<...>' : a quote whose closing is its own delimiter and an apostrophe.
    const std::string_view word = m_text.substr(from, m_at - from);
    if (isqprefix(word) && m_at + 1 < m_text.size() && m_text[m_at] == '\'') {
        const char close = closer(m_text[m_at + 1]);
        for (std::size_t at = m_at + 2; at + 1 < m_text.size(); ++at) {
            if (m_text[at] == close && m_text[at + 1] == '\'') {
                m_at = at + 2;
                return make(Token::String, from);
            }
        }
        m_at = m_text.size();
        m_clean = false;
        return {Token::End, {}, m_pending};
    }
    return make(Token::Word, from);
}
