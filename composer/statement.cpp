// SPDX-License-Identifier: MIT
#include "composer.h"
#include "pieces.h"

// Opens a table in `pending` and moves finished pieces into the transcript, with CR LF before a
// piece unless the box is empty.
void Composer::makenewtable(Prompter &prompter)
{
    tablename = prompter.ask("Enter table name");
    pending = join({"CREATE TABLE", " ", tablename, "("});
}

void Composer::addtostatement(Transcript &transcript)
{
    if (transcript.isempty())
        transcript.append(pending);
    else
        transcript.append(join({"\r\n", pending}));
    pending.clear();
}
