// SPDX-License-Identifier: MIT
// Where the program runs on a platform it knows nothing particular of
// (offscreen, a build without X11 and Wayland, a future port): plain Qt.
#include "windowsystem.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace {

class NullSystem : public WindowSystem {
public:
    const char *name() const override { return "null"; }

    // Qt gives the window under a prompt its activation back only where a
    // window manager does: it is asked for, where the program has the keyboard.
    void promptClosed(QWidget *owner) override
    {
        QWidget *window = owner->window();
        if (window->isVisible() && QGuiApplication::focusWindow() &&
            QGuiApplication::focusWindow() != window->windowHandle())
            window->activateWindow();
    }
};

} // namespace

std::unique_ptr<WindowSystem> nullSystem()
{
    return std::make_unique<NullSystem>();
}
