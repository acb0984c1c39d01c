// SPDX-License-Identifier: MIT
// The composer's two seams, played by the tests, the window tests and the
// fuzzer alike: a Prompter that answers from a script and records the
// conversation, and a Transcript that keeps the statement in memory.
#pragma once

#include "prompter.h"
#include "transcript.h"

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// One question the composer is expected to ask, and the answer to give.
struct Exchange {
    std::string question;
    std::string answer;
};
using Dialogue = std::vector<Exchange>;

// Answers in order from its script, or from a function for each question;
// past the script's end it answers empty text, as a cancelled prompt does.
// It records every question with the answer it got.
class ScriptedPrompter : public Prompter {
public:
    ScriptedPrompter() = default;
    ScriptedPrompter(std::initializer_list<Exchange> script) : m_script(script) {}
    explicit ScriptedPrompter(Dialogue script) : m_script(std::move(script)) {}
    // Answers only: any question is fine.
    explicit ScriptedPrompter(const std::vector<std::string> &answers) { restart(answers); }
    explicit ScriptedPrompter(std::function<std::string()> answer) : m_answer(std::move(answer)) {}

    std::string ask(const std::string &message) override
    {
        asked.push_back(message);
        const std::size_t next = given.size();
        given.push_back(m_answer ? m_answer() : next < m_script.size() ? m_script[next].answer : std::string());
        return given.back();
    }

    // A new script of answers only; forgets the conversation so far.
    void restart(const std::vector<std::string> &answers)
    {
        m_script.clear();
        for (const std::string &a : answers)
            m_script.push_back({std::string(), a});
        forget();
    }
    void forget()
    {
        asked.clear();
        given.clear();
    }

    // Questions asked out of script, by number from 1: one beyond its end, or
    // not the scripted one (a script of answers only takes any question).
    std::vector<std::string> offScript() const
    {
        std::vector<std::string> off;
        for (std::size_t i = 0; i < asked.size(); ++i) {
            if (i >= m_script.size() || (!m_script[i].question.empty() && asked[i] != m_script[i].question))
                off.push_back(std::to_string(i + 1) + ": " + asked[i]);
        }
        return off;
    }
    // Whether every scripted question was asked.
    bool done() const { return asked.size() >= m_script.size(); }

    std::vector<std::string> asked;
    std::vector<std::string> given;

private:
    Dialogue m_script;
    std::function<std::string()> m_answer;
};

// Keeps only the two required operations, so the base class's append is what runs.
class MemoryTranscript : public Transcript {
public:
    explicit MemoryTranscript(std::string text = {}) : m_text(std::move(text)) {}
    std::string text() const override { return m_text; }
    void settext(const std::string &text) override { m_text = text; }

private:
    std::string m_text;
};
