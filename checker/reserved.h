// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

// Whether `word` (ASCII, any case) is one of Oracle's SQL reserved words.
bool isreserved(std::string_view word);
