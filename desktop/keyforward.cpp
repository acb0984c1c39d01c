// SPDX-License-Identifier: MIT
#include "keyforward.h"
#include "modalprompt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <deque>
#include <memory>

namespace {

// Where keys reach the program as Qt's events alone (Wayland), Qt drops a
// key at a window a prompt blocks before any public hook sees it. But the
// keys typed after the press that opens a prompt have mostly been read by
// then and wait in Qt's queue: just before a prompt opens they are taken
// out of the queue, while no window is blocked yet, and kept; so is every
// key that reaches the program while a prompt closes or kept keys wait,
// which would otherwise go to the closed prompt or to the window behind it
// before the next prompt opens.
// Clicks read meanwhile are dropped, as the prompt would have dropped them.
// Kept keys go, in order, to the entry of the prompt that is up, or else to
// the focus, in a later turn of the event loop: a prompt they close must
// have finished opening. They go as plain key events, past any input
// method. Keys read after that, before the compositor gives the prompt the
// keyboard, Qt 6.4 still drops: it checks whether a modal window blocks
// theirs before it makes any event of them, even the offer to the
// shortcuts, and on Wayland no native event filter sees them either.
class KeyForward : public QObject {
public:
    KeyForward() : QObject(qApp) { qApp->installEventFilter(this); }

    // Only what has been read already: no new input is read meanwhile.
    void takeTypedAhead()
    {
        if (m_draining)
            return;
        m_draining = true;
        QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
        m_draining = false;
        deliverLater();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type t = event->type();
        if (isModalShowOrHide(watched, event)) {
            m_closing = t == QEvent::Hide;
            deliverLater();
            return false;
        }
        auto *window = qobject_cast<QWindow *>(watched);
        if (!window || m_delivering)
            return false;
        if (m_draining && (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease ||
                           t == QEvent::MouseButtonDblClick || t == QEvent::Wheel))
            return true;
        if (t != QEvent::KeyPress && t != QEvent::KeyRelease && t != QEvent::ShortcutOverride)
            return false;
        if (!m_draining && !m_closing && m_kept.empty())
            return false;
        // A press is kept as it is offered to the shortcuts (taking the offer
        // keeps it from them); the same press delivered next is dropped.
        auto *key = static_cast<QKeyEvent *>(event);
        if (t != QEvent::KeyPress)
            m_kept.push_back(std::make_unique<QKeyEvent>(
                t == QEvent::ShortcutOverride ? QEvent::KeyPress : t, key->key(), key->modifiers(),
                key->nativeScanCode(), key->nativeVirtualKey(), key->nativeModifiers(), key->text(),
                key->isAutoRepeat(), key->count()));
        if (t == QEvent::ShortcutOverride) {
            key->accept();
            deliverLater();
        }
        return true;
    }

private:
    void deliverLater()
    {
        if (m_pending)
            return;
        m_pending = true;
        QMetaObject::invokeMethod(this, &KeyForward::deliver, Qt::QueuedConnection);
    }

    void deliver()
    {
        m_pending = false;
        if (m_draining)
            return; // the prompt is not open yet: it delivers when it is
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal && m_closing && !m_waited) {
            // The next prompt of the same operation opens as soon as the last one's turn ends.
            m_waited = true;
            deliverLater();
            return;
        }
        m_waited = false;
        m_closing = false;
        QWidget *target = modal ? modal->focusWidget() : QApplication::focusWidget();
        if (!target) {
            m_kept.clear();
            return;
        }
        m_delivering = true;
        while (!m_kept.empty() && !m_closing) {
            std::unique_ptr<QKeyEvent> key = std::move(m_kept.front());
            m_kept.pop_front();
            QCoreApplication::sendEvent(target, key.get());
        }
        m_delivering = false;
    }

    std::deque<std::unique_ptr<QKeyEvent>> m_kept;
    bool m_closing = false;    // a prompt closed; the keys after it wait for what comes next
    bool m_pending = false;    // a delivery is on its way
    bool m_waited = false;     // it waited a turn for a next prompt
    bool m_delivering = false; // keys sent now are the kept ones
    bool m_draining = false;   // the keys read before a prompt opens are taken
};

QPointer<KeyForward> forward;

} // namespace

void forwardKeysToPrompts()
{
    if (!forward)
        forward = new KeyForward;
}

void takeKeysTypedAhead()
{
    if (forward)
        forward->takeTypedAhead();
}
