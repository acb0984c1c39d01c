// SPDX-License-Identifier: MIT
#pragma once

#include <QRect>

// The layout is drawn in twips; at 96 dots per inch a logical pixel is 15 of them.
constexpr int twipsPerPixel = 15;

constexpr QRect twips(int left, int top, int width, int height)
{
    return QRect(left / twipsPerPixel, top / twipsPerPixel, width / twipsPerPixel, height / twipsPerPixel);
}
