// SPDX-License-Identifier: MIT
#include "desktop.h"
#include "windowsystem.h"

#include <QGuiApplication>

#include <memory>
#include <utility>

namespace {

// The window systems this build has, by the name Qt gives its platform
// plugin (a prefix: "wayland" is also "wayland-egl"); the null one takes
// whatever is left.
struct Known {
    const char *platform;
    std::unique_ptr<WindowSystem> (*make)();
};
const Known known[] = {
#if TABWRIGHT_HAVE_X11
    {"xcb", xcbSystem},
#endif
#if TABWRIGHT_HAVE_WAYLAND
    {"wayland", waylandSystem},
#endif
    {"", nullSystem},
};

std::unique_ptr<WindowSystem> picked;

WindowSystem &windowSystem()
{
    if (!picked) {
        const QString platform = QGuiApplication::platformName();
        for (const Known &k : known) {
            if (platform.startsWith(QLatin1String(k.platform)) && (picked = k.make()))
                break;
        }
    }
    return *picked;
}

} // namespace

namespace Desktop {

int prepare(int argc, char **argv)
{
    return preparePlatform(argc, argv);
}

void started()
{
    platformStarted();
    windowSystem().started();
}

const char *name()
{
    return windowSystem().name();
}

void install(QWidget *window, std::function<void(QEvent::Type type, quint64 timestamp)> read)
{
    windowSystem().install(window, std::move(read));
}

void promptShowing(QWidget *prompt)
{
    windowSystem().promptShowing(prompt);
}

void promptShown(QWidget *prompt)
{
    windowSystem().promptShown(prompt);
}

void promptHiding(QWidget *prompt)
{
    windowSystem().promptHiding(prompt);
}

void promptClosed(QWidget *owner)
{
    windowSystem().promptClosed(owner);
}

} // namespace Desktop
