// SPDX-License-Identifier: MIT
#pragma once

class QString;
class QWidget;

// Tells a screen reader what just changed out of its sight, such as a line
// added from a button: Orca says "notification" and the text, once. The
// focus stays where it is and nothing is drawn.
void announce(QWidget *window, const QString &text);
