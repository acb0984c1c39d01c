// SPDX-License-Identifier: MIT
#include "composer.h"
#include "join.h"

// A key definition is a whole column definition of its own, so it replaces
// `pending` rather than appending to it.
void Composer::addkeys(const FieldOptions &options, Prompter &prompter)
{
    std::string typedcolumn;
    if (options.optchar)
        typedcolumn = join({fieldname, " ", "CHAR", "(", fieldlength, ")"});
    else if (options.optvar)
        typedcolumn = join({fieldname, " ", "VARCHAR2", "(", fieldlength, ")"});
    else if (options.optnumber)
        typedcolumn = join({fieldname, " ", "NUMBER", "(", fieldlength, ")"});
    else if (options.optdate)
        typedcolumn = join({fieldname, " ", "DATE"});
    else
        return;

    if (options.optpk)
        pending = join({typedcolumn, " ", "CONSTRAINT ", tablename, "_", fieldname, "_", "pk", " PRIMARY KEY", ","});

    if (options.optfk) {
        reftable = prompter.ask("Which table will it reference?");
        pending = join({typedcolumn, " ", "CONSTRAINT ", tablename, "_", fieldname, "_", "fk", " REFERENCES ",
                        reftable, "(", fieldname, "),"});
    }
}
