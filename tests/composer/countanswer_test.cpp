// SPDX-License-Identifier: MIT
#include "countanswer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Checks which typed answers readcount turns into a number and which it turns into nothing. Each
// case pairs an answer with the expected value, or nullopt for a rejection.
struct CountCase {
    std::string answer;
    std::optional<int> count;
};

void PrintTo(const CountCase &c, std::ostream *os)
{
    *os << testing::PrintToString(c.answer);
}

class ReadCount : public testing::TestWithParam<CountCase> {};

TEST_P(ReadCount, ReadsOnlyWholeSixteenBitNumbers)
{
    const CountCase &c = GetParam();
    const std::optional<std::int16_t> got = readcount(c.answer);
    // An assertion rather than an expectation: it ends the test on a mismatch, so the dereferences
    // below run only when both sides hold a value.
    ASSERT_EQ(got.has_value(), c.count.has_value());
    if (got) {
        EXPECT_EQ(*got, *c.count);
    }
}

// Spaces and tabs around the number are dropped, but a newline is not. Range decides, not length:
// twenty digits ending in 2 pass, while 32768 fails by one. The last case gives its length
// explicitly, since the string would otherwise end at the NUL.
INSTANTIATE_TEST_SUITE_P(Answers, ReadCount, testing::Values(
    CountCase{"2", 2},
    CountCase{"  3\t", 3},
    CountCase{"\t 5 ", 5},
    CountCase{"+4", 4},
    CountCase{"-1", -1},
    CountCase{"0", 0},
    CountCase{"-0", 0},
    CountCase{"0003", 3},
    CountCase{"32767", 32767},
    CountCase{"-32768", -32768},
    CountCase{"00000000000000000002", 2},
    CountCase{"", std::nullopt},
    CountCase{"   ", std::nullopt},
    CountCase{"+", std::nullopt},
    CountCase{"-", std::nullopt},
    CountCase{"two", std::nullopt},
    CountCase{"3.0", std::nullopt},
    CountCase{"3e0", std::nullopt},
    CountCase{"0x3", std::nullopt},
    CountCase{"3 4", std::nullopt},
    CountCase{"+-3", std::nullopt},
    CountCase{"- 3", std::nullopt},
    CountCase{"3\n", std::nullopt},
    CountCase{"\xC2\xA0" "3", std::nullopt},        // no-break space is not a blank
    CountCase{"\xEF\xBC\x93", std::nullopt},        // fullwidth digit three
    CountCase{"32768", std::nullopt},
    CountCase{"-32769", std::nullopt},
    CountCase{"40000", std::nullopt},
    CountCase{"99999999999999999999999", std::nullopt},
    CountCase{std::string("3\0", 2), std::nullopt}));

} // namespace
