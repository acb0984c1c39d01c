// SPDX-License-Identifier: MIT
#pragma once

#include <string>

class QWidget;

// Puts what Add to statement would add (the composer's pending text) into
// the button's tooltip and accessible description, so it can be read
// before it is added.
void showPending(QWidget *button, const std::string &pending);
