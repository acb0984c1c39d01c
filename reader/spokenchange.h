// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

// What a screen reader is told of a change to the box made from outside it.
// Orca reads the box as the user edits it there, but an add pressed on a
// button, or an undo or redo pressed on one, changes the box out of its sight.

// After Add to statement: the piece that was pending, and whether the box
// was empty before (an empty piece then added nothing, else an empty line);
// last, what Oracle would refuse in it, a sentence each.
QString spokenAdd(const QString &piece, bool boxWasEmpty, const QStringList &refusals = {});

// After an undo or redo: what the step took out and put back, from the box's
// plain text before and after it.
QString spokenStep(const QString &before, const QString &after, bool redo);
