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

    Token next();
    const Token &peek(std::size_t ahead = 0);
    // Whether the line to be added is read at all.
    bool swallowed() const { return m_swallowed; }

private:
    Token scan();

    Scanner m_box;
    Scanner m_pending;
    bool m_inpending = false;
    bool m_swallowed = false;
    std::array<Token, 2> m_ahead;
    std::size_t m_count = 0;
};
