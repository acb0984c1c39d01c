// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// Asks the user one question and waits for the answer.
class Prompter {
public:
    virtual ~Prompter() = default;

    // Returns the typed text (UTF-8), or empty text when the prompt is cancelled or closed.
    virtual std::string ask(const std::string &message) = 0;
};
