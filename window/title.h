// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// Shown in the title bar of the window and of every prompt.
inline QString applicationTitle()
{
    return QStringLiteral("Tabwright");
}
