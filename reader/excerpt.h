// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The head of a long text, as a reader shows or speaks it: never a character
// cut in two (a surrogate pair, an emoji sequence, a letter with its accents),
// and what is left counted as the user counts characters.
struct Excerpt {
    QString shown;
    qsizetype left = 0; // graphemes after `shown`
};

// At most `longest` graphemes of `text`; the whole text when it is that short.
Excerpt excerpt(const QString &text, qsizetype longest);

// "… and 12 more characters." for what `excerpt` left out; empty when nothing was.
QString leftOut(const Excerpt &excerpt);
