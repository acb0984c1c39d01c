// SPDX-License-Identifier: MIT
// Composes the README's statement in the real window, finding each control by
// its name and answering the real prompts, then prints "ready" and runs until
// stopped, so that scripts/screenshot can take the picture with its frame.
#include "formfixture.h"

#include <QApplication>

#include <cstdio>

namespace {

// Gives up at the first step that does not go as written, because later steps build on what
// earlier ones left in the form.
bool compose(const FormFixture &form)
{
    struct Step {
        // An initializer_list only points at its array, which lives here as long as steps does; a
        // copy of a Step kept beyond compose would dangle.
        std::initializer_list<const char *> boxes;
        const char *button;
        Answers answers;
    };
    // Answers stand in the order the prompts come. For JOB the count 3 calls for exactly three
    // "Enter check" answers, so the two must change together; HIREDATE has no length because a
    // date column is not asked for one.
    const Step steps[] = {
        {{}, "cmdmakenew", {{"Enter table name", QStringLiteral("EMP")}}},
        {{"optnumber", "optnull"}, "cmdaddfield", {{"Enter field name", QStringLiteral("EMPNO")},
                                                   {"Enter length", QStringLiteral("4")}}},
        {{"optvar"}, "cmdaddfield", {{"Enter field name", QStringLiteral("ENAME")},
                                     {"Enter length", QStringLiteral("10")}}},
        {{"optvar", "optcheck"}, "cmdaddfield", {{"Enter field name", QStringLiteral("JOB")},
                                                 {"Enter length", QStringLiteral("9")},
                                                 {"How many checks are there?", QStringLiteral("3")},
                                                 {"Enter check", QStringLiteral("CLERK")},
                                                 {"Enter check", QStringLiteral("MANAGER")},
                                                 {"Enter check", QStringLiteral("ANALYST")}}},
        {{"optdate"}, "cmdaddfield", {{"Enter field name", QStringLiteral("HIREDATE")}}},
        {{"optdate"}, "cmdcomp", {{"How many fields will make up the key?", QStringLiteral("2")},
                                  {"Enter first key field", QStringLiteral("EMPNO")},
                                  {"Enter second key field", QStringLiteral("HIREDATE")}}},
    };
    for (const Step &step : steps) {
        // The || keeps the order: boxes, then the step's button, then cmdadd, which must ask
        // nothing. A missing or extra prompt makes the question lists differ and ends the run.
        if (!form.tick(step.boxes) || form.press(step.button, step.answers) != questionsOf(step.answers) ||
            !form.press("cmdadd").isEmpty())
            return false;
    }
    // Left ticked for the picture.
    return form.tick({"optnumber"});
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tabwright"));
    QApplication::setDesktopFileName(QStringLiteral("tabwright"));
    FormFixture form;
    QApplication::setWindowIcon(form.form()->windowIcon());
    if (!form.shown() || !compose(form)) {
        std::fputs("the statement could not be composed\n", stderr);
        return 1;
    }
    std::puts("ready");
    // Standard output to a pipe is buffered, and exec() does not return while the window is up, so
    // without the flush a waiting reader would not see "ready".
    std::fflush(stdout);
    return QApplication::exec();
}
