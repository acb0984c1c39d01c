// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

#include <QEvent>
#include <QtGlobal>

class QWidget;

// The one face of what depends on the windowing system the program runs on
// (X11 or Wayland). The window calls these and never speaks to an X server
// or a compositor itself. Behind it stand one implementation for each
// windowing system (desktop/xcb, desktop/wayland) and one for any other
// platform, or a build without those parts (desktop/null), which behaves as
// plain Qt does; one is picked once QApplication exists.
namespace Desktop {

// Before QApplication exists: chooses the platform and applies it, and turns
// Qt failing to start it, or hanging, into one line on stderr and exit
// status 1. Returns 0 to go on, or the exit status to end with after saying
// why on stderr.
int prepare(int argc, char **argv);

// Once QApplication exists: lets Qt's messages through again, and on X11
// keeps a copied statement served after the program has quit.
void started();

// The windowing system the program found: "xcb", "wayland" or "null".
const char *name();

// For the main window, once its controls exist: without a window manager the
// window takes the keyboard when it first appears, and the window destroyed
// by another program ends this one as a quit does. Where the window system's input can be
// seen as it is read (X11), `read` is told of each chord's key press and each
// click then, synchronously, before Qt composes the next key and before it
// delivers this one: the type of the event Qt will deliver and the timestamp
// it will carry (QInputEvent::timestamp()).
void install(QWidget *window, std::function<void(QEvent::Type type, quint64 timestamp)> read);

// Just before a prompt is shown, and once it is: it takes the keyboard only
// where a window of the program has it, and otherwise asks for attention;
// the window manager is told it is modal. Just before it is hidden, and once
// the operation that asked is over (owner: the window it was opened over):
// that window has the keyboard again, where the program had it.
void promptShowing(QWidget *prompt);
void promptShown(QWidget *prompt);
void promptHiding(QWidget *prompt);
void promptClosed(QWidget *owner);

} // namespace Desktop
