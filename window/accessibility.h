// SPDX-License-Identifier: MIT
#pragma once

// What assistive technology is told beyond what Qt's own interfaces say.
// Call once the application exists and before the window's controls are made:
// Qt keeps the first interface it makes for a widget.
void installAccessibility();
