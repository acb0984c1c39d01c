// SPDX-License-Identifier: MIT
#include "undokeys.h"
#include "accessibility.h"
#include "spokenchange.h"

#include <QPlainTextEdit>
#include <QShortcut>

namespace {

// Focus is elsewhere, so a reader hears nothing of the box unless told.
void stepAloud(QWidget *window, QPlainTextEdit *box, bool redo)
{
    const QString before = box->toPlainText();
    if (redo)
        box->redo();
    else
        box->undo();
    announce(window, spokenStep(before, box->toPlainText(), redo));
}

} // namespace

// With the focus in the box these never fire: the box claims its own undo
// and redo keys (ShortcutOverride), so each press is handled once, and the
// reader's own feedback on editing speaks for it.
void undoFromAnywhere(QWidget *window, QPlainTextEdit *box)
{
    auto *undo = new QShortcut(QKeySequence::Undo, window);
    QObject::connect(undo, &QShortcut::activated, box, [window, box] { stepAloud(window, box, false); });
    auto *redo = new QShortcut(QKeySequence::Redo, window);
    QObject::connect(redo, &QShortcut::activated, box, [window, box] { stepAloud(window, box, true); });
}
