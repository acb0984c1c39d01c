// SPDX-License-Identifier: MIT
#include "excerpt.h"

#include <QCoreApplication>
#include <QTextBoundaryFinder>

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

// Without a translation %n has no plural forms, so the English singular is its own text.
QString leftOut(const Excerpt &excerpt)
{
    if (excerpt.left == 0)
        return QString();
    const char *text = excerpt.left == 1 ? "… and %n more character." : "… and %n more characters.";
    return QCoreApplication::translate("Form1", text, nullptr, int(excerpt.left));
}
