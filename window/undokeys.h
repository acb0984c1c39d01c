// SPDX-License-Identifier: MIT
#pragma once

class QPlainTextEdit;
class QWidget;

// Undo and redo keys act on the box wherever the focus is in the window,
// so an add made with the mouse can be taken back at once.
void undoFromAnywhere(QWidget *window, QPlainTextEdit *box);
