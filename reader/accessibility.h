// SPDX-License-Identifier: MIT
#pragma once

class QString;
class QWidget;

// What assistive technology is told beyond what Qt's own interfaces say.
// Call once the application exists and before the window's controls are made:
// Qt keeps the first interface it makes for a widget.
void installAccessibility();

// Gives a window a new accessible object, which a reader takes for another
// window. Orca takes a window it is told of for the one it has as active
// when it is the same object, or one of the same role, name and place; it
// keeps a window as active when it handles the window's deactivation too
// long after the last key (as on a busy machine), and then passes over that
// window's next activation in silence. Only while the window is hidden.
void renewAccessible(QWidget *window);

// Tells a screen reader what just changed out of its sight, such as a line
// added from a button: Orca says "notification" and the text, once. The
// focus stays where it is and nothing is drawn.
void announce(QWidget *window, const QString &text);
