// SPDX-License-Identifier: MIT
#pragma once

#include "fieldoptions.h"
#include "prompter.h"
#include "transcript.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// One question the operation is expected to ask, and the answer to give.
struct Exchange {
    std::string question;
    std::string answer;
};
using Dialogue = std::vector<Exchange>;

// Answers from a script and fails the test on any question out of script.
class ScriptedPrompter : public Prompter {
public:
    ScriptedPrompter(std::initializer_list<Exchange> script) : m_script(script) {}
    explicit ScriptedPrompter(Dialogue script) : m_script(std::move(script)) {}

    std::string ask(const std::string &message) override
    {
        m_asked.push_back(message);
        if (m_next >= m_script.size()) {
            ADD_FAILURE() << "unscripted question: " << message;
            return {};
        }
        const Exchange &exchange = m_script[m_next++];
        EXPECT_EQ(message, exchange.question) << "question " << m_next;
        return exchange.answer;
    }

    // Call at the end of a test: every scripted question must have been asked.
    void expectDone() const
    {
        EXPECT_EQ(m_next, m_script.size()) << "asked " << m_asked.size() << " of " << m_script.size()
                                           << " scripted questions";
    }

    const std::vector<std::string> &asked() const { return m_asked; }

private:
    Dialogue m_script;
    std::size_t m_next = 0;
    std::vector<std::string> m_asked;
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

// "char null pk" -> optchar, optnull and optpk ticked.
inline FieldOptions ticked(const std::string &boxes)
{
    FieldOptions o;
    std::istringstream words(boxes);
    for (std::string w; words >> w;) {
        if (const FieldBox *box = fieldbox("opt" + w))
            o.*box->flag = true;
        else
            ADD_FAILURE() << "unknown box " << w;
    }
    return o;
}
