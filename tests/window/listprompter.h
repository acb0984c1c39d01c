// SPDX-License-Identifier: MIT
#pragma once

#include "prompter.h"

#include <string>
#include <vector>

// Gives the composer prepared answers in order (empty ones past the end) and
// remembers what it asked, so a window run can be checked against the composer alone.
class ListPrompter : public Prompter {
public:
    explicit ListPrompter(std::vector<std::string> prepared = {}) : answers(std::move(prepared)) {}

    std::string ask(const std::string &message) override
    {
        asked.push_back(message);
        given.push_back(next < answers.size() ? answers[next++] : std::string());
        return given.back();
    }

    void restart(std::vector<std::string> prepared)
    {
        answers = std::move(prepared);
        asked.clear();
        given.clear();
        next = 0;
    }

    std::vector<std::string> answers;
    std::vector<std::string> asked;
    std::vector<std::string> given;
    std::size_t next = 0;
};
