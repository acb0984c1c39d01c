// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Reads the answer to a "how many" prompt. A count is an optional sign and
// ASCII digits, with blanks and tabs around it allowed, in -32768..32767.
// Anything else (including the empty answer of a cancelled prompt) is no count.
std::optional<std::int16_t> readcount(std::string_view answer);
