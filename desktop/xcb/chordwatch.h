// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

#include <QEvent>
#include <QtGlobal>

class QObject;

// On X11 Qt's compose handling, and an input method, take each key as it is
// read from the X server, before Qt delivers the keys and clicks read
// earlier: a pending dead key would turn Alt+M or Ctrl+Z into an accented
// letter, and what is composed after a shortcut or a click would reach the
// focus before the shortcut or click has acted. No Qt event shows a key or
// a click as it is read, so this watches the X events themselves: each Alt
// or Ctrl chord and each click is told to `read` (its Qt event type and time)
// as it is read, synchronously, so that the window can settle the
// composition there, for as long as `owner` lives. Clicks come as core X
// events or, where the X server has XInput 2 and Qt 6.4 reads them through
// it, as its button events.
void watchInputAsRead(QObject *owner, std::function<void(QEvent::Type type, quint64 timestamp)> read);
