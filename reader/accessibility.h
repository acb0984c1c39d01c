// SPDX-License-Identifier: MIT
#pragma once

class QString;
class QWidget;

// What assistive technology is told beyond what Qt's own interfaces say.
// Call once the application exists and before the window's controls are made:
// Qt keeps the first interface it makes for a widget.
void installAccessibility();

// Tells a screen reader what just changed out of its sight, such as a line
// added from a button: Orca says "notification" and the text, once. The
// focus stays where it is and nothing is drawn.
void announce(QWidget *window, const QString &text);
