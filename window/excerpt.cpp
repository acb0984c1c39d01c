// SPDX-License-Identifier: MIT
#include "excerpt.h"

#include <QTextBoundaryFinder>

// Counts graphemes, so an accented letter is never split: "abcde" with a longest of 3 gives "abc"
// and 2 left.
Excerpt excerpt(const QString &text, qsizetype longest)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    qsizetype cut = text.size();
    while (graphemes.toNextBoundary() != -1) {
        if (++count == longest)
            cut = graphemes.position();
    }
    if (count <= longest)
        return {text, 0};
    return {text.left(cut), count - longest};
}
