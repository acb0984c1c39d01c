// SPDX-License-Identifier: MIT
// One binary for all window tests; the first argument names the test class.
#include <QApplication>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

// Looks the first argument up in a table of runners, creates the application object and passes the
// remaining arguments to the chosen runner, whose result becomes the exit code. A missing or
// unknown name ends with code 2.
int runLayoutTest(int argc, char **argv);
int runComposeTest(int argc, char **argv);
int runPromptTest(int argc, char **argv);
int runExitTest(int argc, char **argv);
int runHostileTest(int argc, char **argv);
int runSessionTest(int argc, char **argv);
int runAccessTest(int argc, char **argv);

int main(int argc, char **argv)
{
    const std::map<std::string, int (*)(int, char **)> tests = {
        {"layout", runLayoutTest}, {"compose", runComposeTest}, {"prompt", runPromptTest}, {"exit", runExitTest},
        {"hostile", runHostileTest}, {"session", runSessionTest},
        {"access", runAccessTest}};
    if (argc < 2 || !tests.count(argv[1])) {
        std::fprintf(stderr, "usage: %s layout|compose|prompt|exit|hostile|session|access [QTest options]\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    const auto run = tests.at(argv[1]);
    // The program name overwrites the test name, so "prog access -v2" reaches the runner as "prog
    // -v2" with a count of 2.
    argv[1] = argv[0];
    return run(argc - 1, argv + 1);
}
