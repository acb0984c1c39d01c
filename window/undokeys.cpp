// SPDX-License-Identifier: MIT
#include "undokeys.h"
#include "accessibility.h"
#include "spokenchange.h"

#include <QPlainTextEdit>
#include <QAction>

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
    // Window actions rather than shortcuts: keys delivered by hand find them among the window's actions.
    for (const bool redo : {false, true}) {
        auto *step = new QAction(window);
        step->setShortcuts(redo ? QKeySequence::Redo : QKeySequence::Undo);
        QObject::connect(step, &QAction::triggered, box, [window, box, redo] { stepAloud(window, box, redo); });
        window->addAction(step);
    }
}
