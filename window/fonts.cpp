// SPDX-License-Identifier: MIT
#include "fonts.h"

namespace {

QFont requested(const QString &family, qreal points)
{
    QFont font(family);
    font.setPointSizeF(points);
    return font;
}

} // namespace

void installFontSubstitutes()
{
    // Semi-bold, slightly narrow grotesque: Roboto Condensed's medium cut, which
    // carries a family name of its own. Wider faces clip "Foreign Key" in its box.
    QFont::insertSubstitution(QStringLiteral("Franklin Gothic Demi"), QStringLiteral("Roboto Condensed Medium"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    // Chunky, rounded decorative display face.
    QFont::insertSubstitution(QStringLiteral("Ravie"), QStringLiteral("Cherry Bomb"));
    // Geometric slab serif, narrowed by the condensed stretch the request carries.
    QFont::insertSubstitution(QStringLiteral("Rockwell Condensed"), QStringLiteral("Roboto Slab"));
}

QFont franklinGothicDemi()
{
    return requested(QStringLiteral("Franklin Gothic Demi"), 8.25);
}

QFont arial()
{
    return requested(QStringLiteral("Arial"), 9);
}

QFont ravie()
{
    return requested(QStringLiteral("Ravie"), 8.25);
}

QFont rockwellCondensed()
{
    QFont font = requested(QStringLiteral("Rockwell Condensed"), 24);
    font.setStretch(QFont::Condensed);
    return font;
}
