// SPDX-License-Identifier: MIT
#include "composer.h"
#include "countanswer.h"
#include "pieces.h"

#include <array>

// The key line also closes the table, hence the "));" at its end.
void Composer::compositekey(Prompter &prompter)
{
    if (!askcount(prompter, "How many fields will make up the key?", keycount) || (keycount != 2 && keycount != 3))
        return;

    // The third question is worded differently from the first two.
    constexpr std::array<const char *, 3> questions = {"Enter first key field", "Enter second key field",
                                                       "Enter third primary key"};
    const std::array<std::string *, 3> keys = {&key1, &key2, &key3};
    std::string list;
    for (int i = 0; i < keycount; ++i) {
        *keys[i] = prompter.ask(questions[i]);
        list += join({i == 0 ? "" : ", ", *keys[i]});
    }
    pending = join({"CONSTRAINT ", constraintname(tablename, key1, "pk"), " PRIMARY KEY (", list, "));"});
}
