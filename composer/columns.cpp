// SPDX-License-Identifier: MIT
#include "composer.h"
#include "join.h"

// Asks about one column and leaves its definition in `pending`. The answers go into fieldname and
// fieldlength, which the later sections read, so both questions come before them. The plain
// definition is written first, then the keys and the check lists replace it where they apply.
void Composer::addfield(const FieldOptions &options, Prompter &prompter)
{
    fieldname = prompter.ask("Enter field name");

    const bool sized = options.optchar || options.optvar || options.optnumber;
    if (sized)
        fieldlength = prompter.ask("Enter length");

    addcolumn(options);
    addkeys(options, prompter);

    if (options.optcheck) {
        // These are separate tests, so with CHAR and NUMBER both ticked each asks for its own
        // list, and the last one accepted stays in `pending`.
        if (options.optchar)
            addcheck(" CHAR", true, prompter);
        if (options.optvar)
            addcheck(" VARCHAR2", true, prompter);
        if (options.optnumber)
            addcheck(" NUMBER", false, prompter);
    }
}

// The plain definitions append, so a sized column and a DATE column ticked
// together both land in `pending`, back to back.
void Composer::addcolumn(const FieldOptions &options)
{
    // The first ticked type wins: with optvar and optnumber both set, only VARCHAR2 is written.
    const char *sizedword = options.optchar     ? "CHAR"
                            : options.optvar    ? "VARCHAR2"
                            : options.optnumber ? "NUMBER"
                                                : nullptr;
    if (sizedword) {
        if (options.optnull)
            pending += join({fieldname, " ", sizedword, "(", fieldlength, ")", " ", "CONSTRAINT", " ",
                             tablename, "_", fieldname, "_", "nn", " ", "NOT NULL", ","});
        else
            pending += join({fieldname, " ", sizedword, "(", fieldlength, ")", ","});
    }

    if (options.optdate) {
        if (options.optnull)
            pending += join({fieldname, " ", "DATE", " ", "CONSTRAINT", " ", tablename, "_", fieldname, "_",
                             "nn", " ", "NOT NULL", ","});
        else
            pending += join({fieldname, " DATE", ","});
    }
}
