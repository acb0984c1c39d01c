// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>

// The window asks for its fonts by their classic names; where a family is
// not installed, Qt falls back to the free look-alike registered here.
void installFontSubstitutes();

QFont franklinGothicDemi();
QFont arial();
QFont ravie();
QFont rockwellCondensed();
