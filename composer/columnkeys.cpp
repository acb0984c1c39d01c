// SPDX-License-Identifier: MIT
// The primary and foreign key of a single column; a key over several columns is compositekey.
#include "composer.h"
#include "pieces.h"

void Composer::addkeys(std::string_view type, const FieldOptions &options, Prompter &prompter)
{
    if (options.optpk)
        pending = join({typedcolumn(type), " CONSTRAINT ", constraintname(tablename, fieldname, "pk"), " PRIMARY KEY,"});

    if (options.optfk) {
        reftable = prompter.ask("Which table will it reference?");
        pending = join({typedcolumn(type), " CONSTRAINT ", constraintname(tablename, fieldname, "fk"), " REFERENCES ",
                        reftable, "(", fieldname, "),"});
    }
}
