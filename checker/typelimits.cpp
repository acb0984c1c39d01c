// SPDX-License-Identifier: MIT
#include "typelimits.h"

#include <optional>

namespace {

// A whole number of ASCII digits; anything beyond nine digits counts as huge.
std::optional<long> number(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        if (value < 1000000000)
            value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<long> signednumber(std::string_view text)
{
    // Only a minus is taken as a sign; +2 gives no number.
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    const std::optional<long> magnitude = number(text);
    if (!magnitude)
        return std::nullopt;
    return negative ? -*magnitude : *magnitude;
}

bool absent(const Token &t) { return t.is(Token::End); }

} // namespace

SizeVerdict judgesize(const Element &c)
{
    // Hides the function of the same name, hence ::number below.
    const bool number = c.type.is("NUMBER");
    // CHAR and NUMBER may stand without a size. VARCHAR2 may not: it goes on and becomes Unknown,
    // as its sizeread is false.
    if (c.type.is("DATE") || (!c.sized && !c.type.is("VARCHAR2")))
        return SizeVerdict::Accepted;
    // The size tokens may be left over from an earlier item unless this is set.
    if (!c.sizeread)
        return SizeVerdict::Unknown;

    if (number) {
        if (!absent(c.unit))
            return SizeVerdict::Unknown;
        // A missing scale counts as 0; one that is no number makes the verdict Unknown, unless the
        // precision is out of range.
        const std::optional<long> scale = absent(c.scale) ? std::optional<long>(0) : signednumber(c.scale.text);
        const bool scaleknown = scale && *scale >= -84 && *scale <= 127;
        if (c.size.text == "*")
            return scaleknown ? SizeVerdict::Accepted : SizeVerdict::Unknown;
        const std::optional<long> precision = ::number(c.size.text);
        if (!precision)
            return SizeVerdict::Unknown;
        // Judged before the scale, so NUMBER(40,200) reports its precision.
        if (*precision < 1 || *precision > 38)
            return SizeVerdict::PrecisionOutOfRange;
        return scaleknown ? SizeVerdict::Accepted : SizeVerdict::Unknown;
    }

    // CHAR and VARCHAR2: a length, in bytes or characters.
    if (!absent(c.scale) || (!absent(c.unit) && !c.unit.is("BYTE") && !c.unit.is("CHAR")))
        return SizeVerdict::Unknown;
    const std::optional<long> length = ::number(c.size.text);
    if (!length || *length == 0)
        return SizeVerdict::Unknown;
    if (c.type.is("CHAR"))
        return *length > 2000 ? SizeVerdict::CharTooLong : SizeVerdict::Accepted;
    // The higher limit goes first: 40000 is too long under either setting, 5000 only under the
    // standard one.
    if (*length > 32767)
        return SizeVerdict::VarcharTooLong;
    return *length > 4000 ? SizeVerdict::VarcharStandard : SizeVerdict::Accepted;
}
