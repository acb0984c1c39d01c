// SPDX-License-Identifier: MIT
#include "fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace {

struct Lookalike {
    const char *classic;
    const char *free; // from Debian's font packages
};

const Lookalike lookalikes[] = {
    // Semi-bold, slightly narrow grotesque: Roboto Condensed's medium cut, which
    // carries a family name of its own. Wider faces clip "Foreign Key" in its box.
    {"Franklin Gothic Demi", "Roboto Condensed Medium"},
    {"Arial", "Liberation Sans"},
    // Chunky, rounded decorative display face.
    {"Ravie", "Cherry Bomb"},
    // Geometric slab serif, narrowed by the condensed stretch the request carries.
    {"Rockwell Condensed", "Roboto Slab"},
};

// Asks for the look-alike straight away when the classic family is missing:
// a failed lookup makes Qt build a fallback list for the missing name, which
// costs more at start-up than loading the face itself.
// (QFontDatabase::hasFamily would ask fontconfig to resolve the name as an
// alias, which costs as much; the list of installed families is cheap.)
QFont requested(const char *family, qreal points)
{
    static const QStringList installed = QFontDatabase::families();
    const QString classic = QLatin1String(family);
    QString chosen = classic;
    if (!installed.contains(classic, Qt::CaseInsensitive)) {
        for (const Lookalike &l : lookalikes) {
            if (classic == QLatin1String(l.classic))
                chosen = QLatin1String(l.free);
        }
    }
    QFont font(chosen);
    font.setPointSizeF(points);
    return font;
}

// Captions are fixed Latin text that the face covers, so they need no
// fallback fonts; building fallback lists is most of what a face costs at start-up.
QFont caption(const char *family, qreal points)
{
    QFont font = requested(family, points);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

} // namespace

void installFontSubstitutes()
{
    for (const Lookalike &l : lookalikes)
        QFont::insertSubstitution(QLatin1String(l.classic), QLatin1String(l.free));
}

QFont franklinGothicDemi()
{
    return caption("Franklin Gothic Demi", 8.25);
}

QFont arial()
{
    return requested("Arial", 9);
}

QFont ravie()
{
    return caption("Ravie", 8.25);
}

QFont rockwellCondensed()
{
    QFont font = caption("Rockwell Condensed", 24);
    font.setStretch(QFont::Condensed);
    return font;
}

QFont withShaping(QFont font, bool shaping)
{
    const QFont::StyleStrategy strategy = font.styleStrategy();
    font.setStyleStrategy(QFont::StyleStrategy(shaping ? strategy & ~QFont::PreferNoShaping
                                                       : strategy | QFont::PreferNoShaping));
    return font;
}
