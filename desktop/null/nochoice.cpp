// SPDX-License-Identifier: MIT
// A build without both X11 and Wayland has no choice between them to make:
// Qt picks its platform, and says in its own words when it cannot start one.
#include "windowsystem.h"

int preparePlatform(int, char **)
{
    return 0;
}

void platformStarted() {}
