// SPDX-License-Identifier: MIT
#pragma once

#include "prompter.h"

#include <cstdint>
#include <optional>
#include <string_view>

// Reads the answer to a "how many" prompt. A count is an optional sign and
// ASCII digits, with blanks and tabs around it allowed, in -32768..32767.
// Anything else (including the empty answer of a cancelled prompt) is no count.
std::optional<std::int16_t> readcount(std::string_view answer);

// Asks a "how many" question and stores the answer in `count` when it is one;
// otherwise `count` keeps its last value. Returns whether a count was read.
bool askcount(Prompter &prompter, const std::string &question, std::int16_t &count);
