// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>

// The window's fonts go by their classic names; where a family is not
// installed, the free look-alike registered here as its substitute is used.
// Call installFontSubstitutes() before asking for any of them.
void installFontSubstitutes();

QFont franklinGothicDemi();
QFont arial();
QFont ravie();
QFont rockwellCondensed();

// The font without typographic shaping (no kerning or ligatures for Latin text;
// scripts that need shaping keep it), or with it again: laying out megabytes
// of text costs about half as much without.
QFont withShaping(QFont font, bool shaping);
