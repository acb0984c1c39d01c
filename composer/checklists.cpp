// SPDX-License-Identifier: MIT
#include "composer.h"
#include "countanswer.h"
#include "pieces.h"

#include <array>

namespace {

// What goes between the field name and the i-th value. The blanks are uneven
// on purpose: this is the exact text the statement has always carried.
constexpr std::array<std::string_view, 5> quotedleads = {" =  '", "  = '", " =  '", " = '", " = '"};
constexpr std::array<std::string_view, 5> numberleads = {" = ", "  = ", " =  ", " = ", " = "};

} // namespace

void Composer::addcheck(std::string_view type, bool quoted, Prompter &prompter)
{
    if (!askcount(prompter, "How many checks are there?", checkcount) || checkcount < 2 || checkcount > 5)
        return;

    const std::array<std::string *, 5> values = {&check1, &check2, &check3, &check4, &check5};
    for (int i = 0; i < checkcount; ++i)
        *values[i] = prompter.ask("Enter check");

    const auto &leads = quoted ? quotedleads : numberleads;
    const std::string_view end = quoted ? "')" : ")";

    std::string text = join({typedcolumn(type), " CONSTRAINT ", constraintname(tablename, fieldname, "cc"), " CHECK (("});
    for (int i = 0; i < checkcount; ++i) {
        if (i == 1)
            text += " or  (";
        else if (i > 1)
            text += " or (";
        text += join({fieldname, leads[i], *values[i]});
        if (i + 1 < checkcount)
            text += end;
    }
    text += quoted ? "'))," : ")),";
    pending = std::move(text);
}
