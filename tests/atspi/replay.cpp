// SPDX-License-Identifier: MIT
// Runs the composer through the operations and answers read from stdin, one
// a line, and prints the questions it asked, a line "=", then the transcript.
//   makenewtable | add | addfield BOX... | compositekey | answer TEXT
// BOX is one of char var number date null pk fk check.
#include "composer.h"
#include "doubles.h"

#include <functional>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

FieldOptions boxes(std::istringstream &words)
{
    FieldOptions o;
    for (std::string w; words >> w;) {
        const FieldBox *box = fieldbox("opt" + w);
        if (!box)
            throw std::runtime_error("unknown box " + w);
        o.*box->flag = true;
    }
    return o;
}

} // namespace

int main()
{
    Composer composer;
    ScriptedPrompter prompter;
    std::vector<std::string> answers;
    MemoryTranscript transcript;
    std::vector<std::function<void()>> operations;
    try {
        for (std::string line; std::getline(std::cin, line);) {
            std::istringstream words(line);
            std::string op;
            words >> op;
            if (op == "answer") {
                answers.push_back(line.size() > 7 ? line.substr(7) : std::string());
            } else if (op == "makenewtable") {
                operations.push_back([&] { composer.makenewtable(prompter); });
            } else if (op == "add") {
                operations.push_back([&] { composer.addtostatement(transcript); });
            } else if (op == "addfield") {
                const FieldOptions o = boxes(words);
                operations.push_back([&composer, &prompter, o] { composer.addfield(o, prompter); });
            } else if (op == "compositekey") {
                operations.push_back([&] { composer.compositekey(prompter); });
            } else if (!op.empty()) {
                throw std::runtime_error("unknown operation " + op);
            }
        }
    } catch (const std::exception &e) {
        std::cerr << e.what() << '\n';
        return 2;
    }
    prompter.restart(answers);
    for (const auto &operation : operations)
        operation();
    for (const std::string &q : prompter.asked)
        std::cout << q << '\n';
    std::cout << "=\n" << transcript.text();
    return 0;
}
