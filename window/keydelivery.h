// SPDX-License-Identifier: MIT
#pragma once

class QAbstractButton;
class QKeyEvent;
class QWidget;

// A press by a button's access key acts at once: Qt animates such a press
// for 100 ms before it clicks, and anything typed or clicked meanwhile would
// act before it. A letter two controls share only moves the focus.
void pressByAccessKey(QAbstractButton *button, bool ambiguous);

// Delivers a key to `window` as Qt delivers one the window system gives it:
// offered to its focus widget as a shortcut override first, then to the
// window's shortcuts (its actions) and its controls' access keys, and
// otherwise delivered. For keys that reach the program where Qt's own
// shortcut matching cannot see them: a key sent with QCoreApplication::sendEvent
// is never matched against shortcuts, and Qt matches only for the active window.
void deliverKey(QWidget *window, const QKeyEvent &key);
