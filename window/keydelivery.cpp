// SPDX-License-Identifier: MIT
#include "keydelivery.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

#include <memory>

namespace {

// The window's actions, then its controls' access keys, in the order the
// controls were made; an access key two controls share moves the focus to
// the next of them, as Qt's own shortcut map does.
bool pressShortcut(QWidget *window, const QKeyEvent &key)
{
    const QKeySequence pressed(key.keyCombination());
    const QList<QAction *> actions = window->actions();
    for (QAction *action : actions) {
        if (action->isEnabled() && action->shortcuts().contains(pressed)) {
            action->trigger();
            return true;
        }
    }
    QList<QAbstractButton *> matches;
    const QList<QAbstractButton *> buttons = window->findChildren<QAbstractButton *>();
    for (QAbstractButton *b : buttons) {
        if (b->isEnabled() && b->isVisibleTo(window) && QKeySequence::mnemonic(b->text()) == pressed)
            matches << b;
    }
    if (matches.isEmpty())
        return false;
    if (matches.size() == 1) {
        pressByAccessKey(matches.front(), false);
        return true;
    }
    const qsizetype current = matches.indexOf(window->focusWidget());
    pressByAccessKey(matches.at((current + 1) % matches.size()), true);
    return true;
}

} // namespace

void pressByAccessKey(QAbstractButton *button, bool ambiguous)
{
    if (ambiguous || button->isCheckable()) {
        if (button->focusPolicy() != Qt::NoFocus)
            button->setFocus(Qt::ShortcutFocusReason);
        button->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    }
    if (!ambiguous)
        button->click();
}

void deliverKey(QWidget *window, const QKeyEvent &key)
{
    QWidget *target = window->focusWidget() ? window->focusWidget() : window;
    if (key.type() == QEvent::KeyPress) {
        QKeyEvent offer(QEvent::ShortcutOverride, key.key(), key.modifiers(), key.nativeScanCode(),
                        key.nativeVirtualKey(), key.nativeModifiers(), key.text(), key.isAutoRepeat(), key.count());
        offer.setTimestamp(key.timestamp());
        offer.ignore();
        QCoreApplication::sendEvent(target, &offer);
        if (!offer.isAccepted() && pressShortcut(window, key))
            return;
    }
    std::unique_ptr<QEvent> copy(key.clone());
    QCoreApplication::sendEvent(target, copy.get());
}
