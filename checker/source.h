// SPDX-License-Identifier: MIT
#pragma once

#include "scanner.h"

#include <array>
#include <cstddef>

// The box and then the line to be added, as one stream of tokens, with two
// tokens of look-ahead. The line lands after a line break, so no token spans
// the two; but when the box ends inside a string, quoted name or comment, that
// swallows the line, and the stream ends there.
class Source {
public:
    Source(std::string_view box, std::string_view pending) : m_box(box, false), m_pending(pending, true) {}

    Token next()
    {
        const Token &t = peek();
        m_first = (m_first + 1) % m_ahead.size();
        --m_count;
        return t;
    }
    const Token &peek(std::size_t ahead = 0)
    {
        while (m_count <= ahead) {
            scan(m_ahead[(m_first + m_count) % m_ahead.size()]);
            ++m_count;
        }
        return m_ahead[(m_first + ahead) % m_ahead.size()];
    }
    // Whether the line to be added is read at all.
    bool swallowed() const { return m_swallowed; }

private:
    void scan(Token &t);

    Scanner m_box;
    Scanner m_pending;
    bool m_inpending = false;
    bool m_swallowed = false;
    // Two tokens of look-ahead, and room for the one just taken.
    std::array<Token, 4> m_ahead;
    std::size_t m_first = 0;
    std::size_t m_count = 0;
};
