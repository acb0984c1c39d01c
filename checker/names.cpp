// SPDX-License-Identifier: MIT
#include "names.h"
#include "reserved.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace {

constexpr bool isletter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// What each ASCII character is to a nonquoted name.
enum Class : unsigned char { Other, NameChar, Refused };

// Refused: characters that end a nonquoted name wherever they stand, so that
// no reading of the word makes it a valid name or anything else that could
// stand there. Left out: . and @ (schema.table, table@link), : and & (binds
// and client substitutions), which make a word Unknown instead.
constexpr std::array<Class, 128> classes = [] {
    std::array<Class, 128> table{};
    for (int c = 0; c < 128; ++c) {
        if (isletter(char(c)) || (c >= '0' && c <= '9') || c == '_' || c == '$' || c == '#')
            table[c] = NameChar;
    }
    for (char c : std::string_view("-+*/%!?~^=<>|\\[]{}`"))
        table[static_cast<unsigned char>(c)] = Refused;
    return table;
}();

// Letters outside ASCII that the checker knows as letters: Latin, Greek,
// Cyrillic, kana, Hangul and the common CJK ideographs. Any other character
// outside ASCII makes the name Unknown, so its class is never guessed.
constexpr std::array<std::pair<char32_t, char32_t>, 16> letters = {{
    {0xC0, 0xD6},     {0xD8, 0xF6},     {0xF8, 0x2AF},    {0x386, 0x386},   {0x388, 0x38A},   {0x38C, 0x38C},
    {0x38E, 0x3A1},   {0x3A3, 0x3F5},   {0x3F7, 0x3FF},   {0x400, 0x481},   {0x48A, 0x52F},   {0x1E00, 0x1EFF},
    {0x3041, 0x3096}, {0x30A1, 0x30FA}, {0x4E00, 0x9FA5}, {0xAC00, 0xD7A3},
}};

bool isknownletter(char32_t c)
{
    for (const auto &[first, last] : letters)
        if (c >= first && c <= last)
            return true;
    return false;
}

// Decodes one UTF-8 character at `at`; its size, or 0 where the bytes are no character.
std::size_t decode(std::string_view text, std::size_t at, char32_t &c)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    std::size_t size = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (lead >= 0xF8 || size == 0 || at + size > text.size())
        return 0;
    c = lead & (0x7F >> size);
    for (std::size_t i = 1; i < size; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (byte(i) & 0x3F);
    }
    constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least[size] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return size;
}

char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

} // namespace

Name readname(std::string_view word)
{
    Name name;
    if (word.size() >= 2 && word.front() == '"' && word.back() == '"') {
        const std::string_view body = word.substr(1, word.size() - 2);
        if (body.empty() || body.find('"') != std::string_view::npos || body.find('\0') != std::string_view::npos)
            return name;
        for (std::size_t at = 0; at < body.size();) {
            char32_t c = 0;
            const std::size_t size = static_cast<unsigned char>(body[at]) < 0x80 ? 1 : decode(body, at, c);
            if (size == 0)
                return name;
            name.ascii = name.ascii && size == 1;
            at += size;
        }
        name.kind = Name::Quoted;
        name.body = body;
        name.leastbytes = body.size();
        return name;
    }

    if (word.empty())
        return name;
    bool refused = false;
    std::size_t least = 0;
    for (std::size_t at = 0; at < word.size();) {
        const char c = word[at];
        if (static_cast<unsigned char>(c) < 0x80) {
            const Class k = classes[static_cast<unsigned char>(c)];
            if (k == Other)
                return name;
            refused = refused || k == Refused;
            ++at;
            ++least;
            continue;
        }
        char32_t wide = 0;
        const std::size_t size = decode(word, at, wide);
        if (size == 0 || !isknownletter(wide))
            return name;
        name.ascii = false;
        // Dotless ı and long ſ fold to I and S: Oracle may count one byte.
        least += wide == 0x131 || wide == 0x17F ? 1 : size;
        at += size;
    }
    name.kind = refused ? Name::Unusual : Name::Plain;
    name.body = word;
    name.leastbytes = least;
    return name;
}

bool Name::beginswell() const
{
    return kind == Plain && (isletter(body.front()) || static_cast<unsigned char>(body.front()) >= 0x80);
}

bool Name::reserved() const { return kind == Plain && ascii && isreserved(body); }

bool Name::wellformed() const { return kind == Quoted || (beginswell() && !reserved()); }

NameKey NameKey::of(const Name &name)
{
    return {name.body, name.kind == Name::Plain, name.kind == Name::Plain && !name.ascii};
}

// Eight bytes at a time, with nonquoted letters folded to upper case in the word itself.
std::uint64_t NameKey::hash() const
{
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t highs = 0x8080808080808080u;
    std::uint64_t h = (wide ? 0x9E3779B97F4A7C15u : 0xCBF29CE484222325u) ^ body.size();
    for (std::size_t at = 0; at < body.size(); at += 8) {
        std::uint64_t x = 0;
        if (body.size() - at >= 8)
            std::memcpy(&x, body.data() + at, 8);
        else
            std::memcpy(&x, body.data() + at, body.size() - at);
        if (fold) {
            const std::uint64_t low = x & ~highs;
            const std::uint64_t atleasta = low + (0x80 - 'a') * ones;
            const std::uint64_t abovez = low + (0x80 - 'z' - 1) * ones;
            const std::uint64_t lower = atleasta & ~abovez & ~x & highs;
            x -= lower >> 2;
        }
        h = (h ^ x) * 0x9FB21C651E98DF25u;
        h ^= h >> 29;
    }
    // The table takes the low bits: mix the high ones down.
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93u;
    return h ^ (h >> 32);
}

bool operator==(const NameKey &a, const NameKey &b)
{
    if (a.wide != b.wide || a.body.size() != b.body.size())
        return false;
    for (std::size_t i = 0; i < a.body.size(); ++i) {
        const char x = a.fold ? upper(a.body[i]) : a.body[i];
        const char y = b.fold ? upper(b.body[i]) : b.body[i];
        if (x != y)
            return false;
    }
    return true;
}
