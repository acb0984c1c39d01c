// SPDX-License-Identifier: MIT
#pragma once

#include "doubles.h"
#include "fieldoptions.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

// The questions asked were the scripted ones, in order, and none beyond.
inline void expectOnScript(const ScriptedPrompter &prompter)
{
    for (const std::string &question : prompter.offScript())
        ADD_FAILURE() << "question out of script: " << question;
}

// ... and every scripted question was asked.
inline void expectDone(const ScriptedPrompter &prompter)
{
    expectOnScript(prompter);
    EXPECT_TRUE(prompter.done()) << "asked only " << prompter.asked.size() << " scripted questions";
}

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
