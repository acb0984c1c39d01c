// SPDX-License-Identifier: MIT
#include "composer.h"
#include "pieces.h"

namespace {

constexpr std::string_view date = "DATE";

// The first ticked of the sized types, or none; a plain or key definition uses no other.
std::string_view sizedword(const FieldOptions &options)
{
    return options.optchar     ? "CHAR"
           : options.optvar    ? "VARCHAR2"
           : options.optnumber ? "NUMBER"
                               : std::string_view();
}

} // namespace

void Composer::addfield(const FieldOptions &options, Prompter &prompter)
{
    fieldname = prompter.ask("Enter field name");

    const std::string_view sized = sizedword(options);
    if (!sized.empty())
        fieldlength = prompter.ask("Enter length");

    // Appended: a sized column and a DATE column ticked together both land in `pending`, back to back.
    if (!sized.empty())
        addcolumn(sized, options.optnull);
    if (options.optdate)
        addcolumn(date, options.optnull);

    // Each of these replaces `pending`, so the last that applies wins.
    const std::string_view keytype = !sized.empty() ? sized : options.optdate ? date : std::string_view();
    if (!keytype.empty())
        addkeys(keytype, options, prompter);

    if (options.optcheck) {
        if (options.optchar)
            addcheck("CHAR", true, prompter);
        if (options.optvar)
            addcheck("VARCHAR2", true, prompter);
        if (options.optnumber)
            addcheck("NUMBER", false, prompter);
    }
}

std::string Composer::typedcolumn(std::string_view type) const
{
    if (type == date)
        return join({fieldname, " ", date});
    return join({fieldname, " ", type, "(", fieldlength, ")"});
}

void Composer::addcolumn(std::string_view type, bool notnull)
{
    if (notnull)
        pending += join({typedcolumn(type), " CONSTRAINT ", constraintname(tablename, fieldname, "nn"), " NOT NULL,"});
    else
        pending += join({typedcolumn(type), ","});
}
