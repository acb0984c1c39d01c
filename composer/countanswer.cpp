// SPDX-License-Identifier: MIT
#include "countanswer.h"

#include <limits>

namespace {

// Turns a typed answer into a 16-bit count: blanks come off, then one sign, and what is left must
// be digits. Askcount passes the prompt's answer through this and touches the caller's count only
// on success.
bool isblank(char c) { return c == ' ' || c == '\t'; }
bool isdigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::optional<std::int16_t> readcount(std::string_view answer)
{
    while (!answer.empty() && isblank(answer.front()))
        answer.remove_prefix(1);
    while (!answer.empty() && isblank(answer.back()))
        answer.remove_suffix(1);

    bool negative = false;
    // Only one sign is taken, so "+-3" fails at the digit loop, as does "- 3".
    if (!answer.empty() && (answer.front() == '+' || answer.front() == '-')) {
        negative = answer.front() == '-';
        answer.remove_prefix(1);
    }
    if (answer.empty())
        return std::nullopt;

    // Magnitude may reach 32768 for the negative limit; stop before anything can overflow.
    constexpr long limit = 32768;
    long magnitude = 0;
    for (char c : answer) {
        if (!isdigit(c))
            return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        // Checked after each digit, so magnitude never exceeds 327689 however long the answer is.
        if (magnitude > limit)
            return std::nullopt;
    }
    const long value = negative ? -magnitude : magnitude;
    // "32768" passes the loop and is refused here, while "-32768" fits.
    if (value > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(value);
}

bool askcount(Prompter &prompter, const std::string &question, std::int16_t &count)
{
    const std::optional<std::int16_t> answer = readcount(prompter.ask(question));
    if (answer)
        count = *answer;
    return answer.has_value();
}
