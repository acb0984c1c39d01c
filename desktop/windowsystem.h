// SPDX-License-Identifier: MIT
#pragma once

#include <QEvent>
#include <QtGlobal>

#include <functional>
#include <memory>

class QWidget;

// What one windowing system does behind desktop.h, in Qt's terms; desktop.cpp
// picks one once QApplication exists. Each call's default is what a platform
// with nothing of its own does: nothing. Each call is described in desktop.h.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;
    virtual const char *name() const = 0;
    virtual void started() {}
    virtual void install(QWidget *, std::function<void(QEvent::Type, quint64)>) {}
    virtual void promptShowing(QWidget *) {}
    virtual void promptShown(QWidget *) {}
    virtual void promptHiding(QWidget *) {}
    virtual void promptClosed(QWidget *) {}
};

// One for each windowing system a build has (desktop/xcb, desktop/wayland),
// and the one for any other platform (desktop/null).
std::unique_ptr<WindowSystem> xcbSystem();
std::unique_ptr<WindowSystem> waylandSystem();
std::unique_ptr<WindowSystem> nullSystem();

// Before QApplication exists, where the build has both X11 and Wayland
// (platform.*): chooses and applies the platform for this process, and until
// platformStarted() turns Qt failing to start it, or hanging, into one line
// on stderr and exit status 1; returns 0 to go on, or the exit status to end
// with. platformStarted() releases what it holds and lets Qt's messages
// through again. A build without both does nothing here (desktop/null).
int preparePlatform(int argc, char **argv);
void platformStarted();
