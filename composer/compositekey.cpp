// SPDX-License-Identifier: MIT
#include "composer.h"
#include "countanswer.h"
#include "join.h"

// The key line also closes the table, hence the "));" at its end.
void Composer::compositekey(Prompter &prompter)
{
    const std::optional<std::int16_t> count = readcount(prompter.ask("How many fields will make up the key?"));
    if (!count)
        return;
    keycount = *count;

    if (keycount == 2) {
        key1 = prompter.ask("Enter first key field");
        key2 = prompter.ask("Enter second key field");
        pending = join({"CONSTRAINT ", tablename, "_", key1, "_", "pk ", "PRIMARY KEY ", "(", key1, ", ", key2, "));"});
    } else if (keycount == 3) {
        key1 = prompter.ask("Enter first key field");
        key2 = prompter.ask("Enter second key field");
        key3 = prompter.ask("Enter third primary key");
        pending = join({"CONSTRAINT ", tablename, "_", key1, "_", "pk ", "PRIMARY KEY ", "(", key1, ", ", key2, ", ",
                        key3, "));"});
    }
}
