// SPDX-License-Identifier: MIT
#include "undokeys.h"

#include <QPlainTextEdit>
#include <QShortcut>

// With the focus in the box these never fire: the box claims its own undo
// and redo keys (ShortcutOverride), so each press is handled once.
void undoFromAnywhere(QWidget *window, QPlainTextEdit *box)
{
    auto *undo = new QShortcut(QKeySequence::Undo, window);
    QObject::connect(undo, &QShortcut::activated, box, &QPlainTextEdit::undo);
    auto *redo = new QShortcut(QKeySequence::Redo, window);
    QObject::connect(redo, &QShortcut::activated, box, &QPlainTextEdit::redo);
}
