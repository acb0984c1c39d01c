// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

#include <string>

class QWidget;

// Puts what Add to statement would add (the composer's pending text) into
// the button's tooltip and accessible description, so it can be read
// before it is added. With nothing pending, pressing adds an empty line to
// a box that holds text and nothing to an empty one, so the box's state
// is told too. Under the line come what Oracle would refuse in it, a
// sentence each.
void showPending(QWidget *button, const std::string &pending, bool boxEmpty, const QStringList &refusals = {});
