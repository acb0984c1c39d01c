// SPDX-License-Identifier: MIT
#pragma once

#include <QKeySequence>
#include <QList>

class QAbstractButton;
class QWidget;

// What assistive technology is told where Qt's own interfaces fall short.
// Each call marks widgets and drops any interface Qt already made for them,
// since Qt makes one while a widget is still being built when a screen
// reader is listening.

// Presents the members inside group, so a reader announces the group's
// name with them, while on screen they stay children of their own parent.
void presentInGroup(QWidget *group, const QList<QAbstractButton *> &members);

// The key that presses the button though it has no mnemonic, such as Escape
// for a dialog's Cancel, which the dialog handles itself.
void setAccessibleKeyBinding(QAbstractButton *button, const QKeySequence &key);

// For a scroll area's viewport: it stands in for the area, which alone
// reports the keyboard focus.
void reportNoFocus(QWidget *viewport);

// Makes the dialog report itself modal while it blocks its window.
void reportModality(QWidget *dialog);
