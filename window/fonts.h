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
