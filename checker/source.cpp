// SPDX-License-Identifier: MIT
#include "source.h"

Token Source::scan()
{
    if (!m_inpending) {
        Token t = m_box.next();
        if (!t.is(Token::End))
            return t;
        if (!m_box.clean()) {
            m_swallowed = true;
            return t;
        }
        m_inpending = true;
    }
    if (m_swallowed)
        return {};
    return m_pending.next();
}

const Token &Source::peek(std::size_t ahead)
{
    while (m_count <= ahead)
        m_ahead[m_count++] = scan();
    return m_ahead[ahead];
}

Token Source::next()
{
    if (m_count == 0)
        return scan();
    const Token t = m_ahead[0];
    m_ahead[0] = m_ahead[1];
    --m_count;
    return t;
}
