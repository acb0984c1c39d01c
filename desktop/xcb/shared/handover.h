// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>

// The program hands its copied text to the keeper through a pipe as it
// quits. The program gives up waiting after programWaits; the keeper waits
// at least as long for the text, so it never gives up on a program that is
// still writing.
namespace handover {
constexpr std::chrono::milliseconds programWaits{5000};
constexpr std::chrono::milliseconds keeperWaits{10000};
static_assert(keeperWaits >= programWaits, "the keeper must outwait the program");
} // namespace handover
