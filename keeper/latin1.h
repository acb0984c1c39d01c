// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>

// Tabwright's toolkit gives STRING and TEXT as ISO Latin-1 made from the
// UTF-16 text: each code unit above U+00FF becomes '?', so a character beyond
// U+FFFF, two code units, becomes "??". The same from UTF-8; a malformed byte,
// which Tabwright does not send, becomes one '?'.

// Decodes one character at text[at], advancing at; returns how many Latin-1
// bytes it becomes (1 or 2) and its byte in `latin1` (for 1).
inline int nextLatin1(const std::string &text, std::size_t &at, char &latin1)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    int length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                                 : lead >= 0xF0 && lead < 0xF5                                   ? 4
                                                                                                 : 0;
    char32_t point = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    for (int i = 1; i < length; ++i) {
        if (at + std::size_t(i) >= text.size() || (byte(at + std::size_t(i)) & 0xC0) != 0x80) {
            length = 0;
            break;
        }
        point = (point << 6) | (byte(at + std::size_t(i)) & 0x3F);
    }
    // Overlong forms, surrogates and points beyond U+10FFFF are malformed too.
    if ((length == 3 && (point < 0x800 || (point >= 0xD800 && point < 0xE000))) ||
        (length == 4 && (point < 0x10000 || point > 0x10FFFF)))
        length = 0;
    if (length == 0) {
        ++at;
        latin1 = '?';
        return 1;
    }
    at += std::size_t(length);
    latin1 = point <= 0xFF ? char(point) : '?';
    return point > 0xFFFF ? 2 : 1;
}

// Fills `out` with up to `room` bytes of Latin-1 from text[from...], advancing from.
inline std::size_t toLatin1(const std::string &text, std::size_t &from, char *out, std::size_t room)
{
    std::size_t written = 0;
    while (from < text.size()) {
        std::size_t at = from;
        char latin1 = 0;
        const int n = nextLatin1(text, at, latin1);
        if (written + std::size_t(n) > room)
            break;
        out[written++] = latin1;
        if (n == 2)
            out[written++] = '?';
        from = at;
    }
    return written;
}

inline std::size_t latin1Length(const std::string &text)
{
    std::size_t length = 0;
    char latin1 = 0;
    for (std::size_t at = 0; at < text.size();)
        length += std::size_t(nextLatin1(text, at, latin1));
    return length;
}
