// SPDX-License-Identifier: MIT
// Native Wayland: the compositor gives a new window the keyboard, gives the
// window under a prompt its keyboard back as the prompt goes, and refuses
// to be asked for either; Qt 6.4 has no way to tell it that a prompt is
// modal. So nothing is done here beyond what Qt does.
#include "windowsystem.h"

namespace {

class WaylandSystem : public WindowSystem {
public:
    const char *name() const override { return "wayland"; }
};

} // namespace

std::unique_ptr<WindowSystem> waylandSystem()
{
    return std::make_unique<WaylandSystem>();
}
