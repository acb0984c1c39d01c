// SPDX-License-Identifier: MIT
#include "source.h"

// Fills a token from the box until that runs out, then from the line, unless an unclosed box
// swallowed it.
void Source::scan(Token &t)
{
    if (!m_inpending) {
        m_box.next(t);
        if (!t.is(Token::End))
            return;
        if (!m_box.clean()) {
            m_swallowed = true;
            return;
        }
        m_inpending = true;
    }
    if (m_swallowed) {
        t = Token();
        return;
    }
    m_pending.next(t);
}
