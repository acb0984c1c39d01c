// SPDX-License-Identifier: MIT
#include "inputorder.h"
#include "keydelivery.h"

#include <QApplication>
#include <QInputEvent>
#include <QInputMethod>
#include <QLoggingCategory>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// QT_LOGGING_RULES="tabwright.input.debug=true" traces where each input goes.
Q_LOGGING_CATEGORY(lcInput, "tabwright.input", QtWarningMsg)

bool isKey(QEvent::Type t)
{
    return t == QEvent::KeyPress || t == QEvent::KeyRelease;
}

bool isClick(QEvent::Type t)
{
    return t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease || t == QEvent::MouseButtonDblClick ||
           t == QEvent::Wheel;
}

bool isDrop(QEvent::Type t)
{
    return t == QEvent::DragEnter || t == QEvent::DragMove || t == QEvent::Drop;
}

// Alt or Ctrl held with a key that is not itself a modifier.
bool isChordKey(const QKeyEvent &key)
{
    switch (key.key()) {
    case Qt::Key_Alt:
    case Qt::Key_Control:
    case Qt::Key_Shift:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
        return false;
    default:
        return key.modifiers() & (Qt::AltModifier | Qt::ControlModifier);
    }
}

// How long an input method's text waits at most for the input read before
// it: a chord the input method took for itself never comes, and neither may
// any key after it. A busy machine answers a chord late, so this is generous.
constexpr int awaitMilliseconds = 2000;

} // namespace

InputOrder::InputOrder(QWidget *form) : m_form(form)
{
    qApp->installEventFilter(this);
}

InputOrder::~InputOrder()
{
    qApp->removeEventFilter(this);
}

InputOrder::Operation::Operation(InputOrder &order) : m_order(order)
{
    if (!m_order.m_settledAsRead)
        m_order.settle();
    if (m_order.m_operations++ == 0 && m_order.m_state == State::Idle)
        m_order.m_state = State::Between;
    // The chord offered to the shortcuts has acted: the text composed after
    // it is now kept behind it at once. Left to the next delivery, it would
    // let an input method's later keys (a Return that answers) pass it.
    if (m_order.m_awaited && m_order.m_awaited->offered)
        m_order.releaseHeld();
}

InputOrder::Operation::~Operation()
{
    if (--m_order.m_operations == 0) {
        m_order.m_settledAsRead = false;
        if (m_order.m_state == State::Between) {
            m_order.m_state = State::Idle;
            m_order.deliverLater();
        }
    }
}

void InputOrder::promptShown(QWidget *prompt)
{
    m_settledAsRead = false;
    m_prompt = prompt;
    m_state = State::Prompting;
    deliverLater();
}

void InputOrder::promptHidden()
{
    m_state = m_operations > 0 ? State::Between : State::Idle;
    deliverLater();
}

void InputOrder::readAhead(QEvent::Type type, quint64 timestamp)
{
    settle();
    const Awaited awaited{type, timestamp, false};
    qCDebug(lcInput) << "read ahead" << type << timestamp;
    m_awaited = awaited;
    QTimer::singleShot(awaitMilliseconds, this, [this, awaited] {
        if (m_awaited && m_awaited->sameInput(awaited)) {
            qCDebug(lcInput) << "not delivered in time" << QEvent::Type(awaited.type) << awaited.timestamp;
            releaseHeld();
        }
    });
}

void InputOrder::settle()
{
    QInputMethod *method = QGuiApplication::inputMethod();
    method->commit();
    method->reset();
}

// The text an input method composed after the awaited input goes after it.
void InputOrder::releaseHeld()
{
    m_awaited.reset();
    for (Kept &held : m_held)
        m_kept.push_back(std::move(held));
    m_held.clear();
    deliverLater();
}

bool InputOrder::isPrompt(const QWindow *window) const
{
    return m_prompt && m_prompt->windowHandle() == window;
}

bool InputOrder::promptUp() const
{
    return m_state == State::Prompting && m_prompt && m_prompt->isVisible();
}

bool InputOrder::eventFilter(QObject *watched, QEvent *event)
{
    if (event == m_forwarding)
        return false;
    const QEvent::Type t = event->type();
    if (t == QEvent::InputMethod)
        return routeInputMethod(watched, event);
    if (!isKey(t) && !isClick(t) && !isDrop(t) && t != QEvent::ShortcutOverride && t != QEvent::Close)
        return false;
    // Qt gives the window system's input to a window first, then to its widgets.
    auto *window = qobject_cast<QWindow *>(watched);
    if (!window || (window != m_form->windowHandle() && !isPrompt(window)))
        return false;
    return route(window, event);
}

bool InputOrder::route(QWindow *window, QEvent *event)
{
    const QEvent::Type t = event->type();
    if (isPrompt(window) && (t == QEvent::Close || isDrop(t)))
        return false;
    if (t == QEvent::Close) {
        // Closing the form, like a click on the dragon, waits for the input
        // made before it; with a prompt up it is refused, as on a blocked window.
        if (m_state == State::Idle && m_kept.empty())
            return false;
        if (m_state == State::Between || !m_kept.empty())
            keep(window, event);
        event->ignore();
        return true;
    }
    if (isDrop(t)) {
        // Nothing is dropped on the form while an operation runs.
        if (m_state == State::Idle)
            return false;
        event->ignore();
        return true;
    }

    // The awaited input itself: offered to the shortcuts first, a chord has
    // acted if no key press follows it; the text held for it follows it.
    bool release = false;
    if (m_awaited) {
        const auto *input = static_cast<QInputEvent *>(event);
        const Awaited delivered{t == QEvent::ShortcutOverride ? QEvent::KeyPress : t, quint64(input->timestamp()), false};
        // A chord's modifier is pressed in the same millisecond as its key, as often as not.
        if (m_awaited->sameInput(delivered) && (isClick(t) || isChordKey(*static_cast<QKeyEvent *>(event)))) {
            m_settledAsRead = true;
            // The next delivery ends it where the input started no operation,
            // and releases what a chord that a shortcut took was awaited for.
            deliverLater();
            if (t == QEvent::ShortcutOverride)
                m_awaited->offered = true;
            else
                release = true;
        } else if (isKey(t) && m_awaited->type == QEvent::KeyPress && delivered.timestamp > m_awaited->timestamp) {
            // An input method gives keys back in the order they were typed:
            // a key typed after the chord comes once the chord has been given
            // back, or taken by the input method, and is not coming. The text
            // held was composed before this key.
            releaseHeld();
        }
    }
    const bool handled = routeInput(window, event);
    if (release)
        releaseHeld();
    return handled;
}

bool InputOrder::routeInput(QWindow *window, QEvent *event)
{
    const QEvent::Type t = event->type();
    const bool keptFirst = !m_kept.empty();

    // Where Qt itself sends it.
    bool qtsWay = false;
    if (!keptFirst) {
        switch (m_state) {
        case State::Prompting:
            qtsWay = isPrompt(window) && promptUp();
            break;
        case State::Between:
            break;
        case State::Idle:
            // Qt matches shortcuts only for its active window: a key that reaches the
            // form before Qt has activated it (or a prompt that has gone) is delivered by hand.
            qtsWay = window == m_form->windowHandle() && (isClick(t) || QApplication::activeWindow() == m_form);
            break;
        }
    }
    qCDebug(lcInput) << t << "at" << window << "state" << int(m_state) << "kept" << m_kept.size()
                     << (qtsWay ? "Qt's way" : "") << (isKey(t) ? static_cast<QKeyEvent *>(event)->key() : 0);
    if (qtsWay)
        return false;
    if (t == QEvent::ShortcutOverride) {
        // Taken from the shortcuts: the key itself follows.
        event->accept();
        return true;
    }
    if (keptFirst || m_state == State::Between) {
        keep(window, event);
        return true;
    }
    if (m_state == State::Prompting) {
        if (isKey(t))
            toPrompt(*event);
        // A click on the form while a prompt is up is ignored, as on a blocked window.
        return true;
    }
    // Idle: keys for the form that Qt would not match against its shortcuts.
    if (isKey(t)) {
        toForm(*event);
        return true;
    }
    return false;
}

bool InputOrder::routeInputMethod(QObject *receiver, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(receiver);
    if (!widget)
        return false;
    QWidget *top = widget->window();
    if (top != m_form && top != m_prompt)
        return false;
    qCDebug(lcInput) << "input method's text at" << widget << "state" << int(m_state) << "kept" << m_kept.size()
                     << "held" << m_held.size() << "awaiting" << m_awaited.has_value();
    if (m_awaited) {
        m_held.push_back({nullptr, std::unique_ptr<QEvent>(event->clone())});
        return true;
    }
    if (!m_kept.empty() || m_state == State::Between) {
        keep(nullptr, event);
        return true;
    }
    if (m_state == State::Prompting) {
        if (top == m_prompt && promptUp())
            return false;
        toPrompt(*event);
        return true;
    }
    if (top == m_form)
        return false;
    toForm(*event);
    return true;
}

// A click is kept as its values, in an event of its own rather than a clone:
// a clone shares its QEventPoint (implicitly shared) with the event Qt
// delivered, and nothing documents that Qt leaves that point alone afterwards.
void InputOrder::keep(QWindow *window, const QEvent *event)
{
    std::unique_ptr<QEvent> copy;
    const QEvent::Type t = event->type();
    if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease || t == QEvent::MouseButtonDblClick) {
        const auto *m = static_cast<const QMouseEvent *>(event);
        auto mouse = std::make_unique<QMouseEvent>(t, m->position(), m->scenePosition(), m->globalPosition(),
                                                   m->button(), m->buttons(), m->modifiers(), m->pointingDevice());
        mouse->setTimestamp(m->timestamp());
        copy = std::move(mouse);
    } else {
        copy.reset(event->clone());
    }
    m_kept.push_back({window, std::move(copy)});
}

void InputOrder::deliverLater()
{
    if (m_deliveryQueued)
        return;
    m_deliveryQueued = true;
    QMetaObject::invokeMethod(this, &InputOrder::deliverKept, Qt::QueuedConnection);
}

// One at a time: what one delivers may open a prompt, which takes the rest from here.
void InputOrder::deliverKept()
{
    m_deliveryQueued = false;
    // What the input read ahead started has begun, or it started nothing.
    if (m_operations == 0)
        m_settledAsRead = false;
    // The chord was offered to the shortcuts and no key press followed: a shortcut took it.
    if (m_awaited && m_awaited->offered)
        releaseHeld();
    while (!m_kept.empty() && m_state != State::Between) {
        Kept kept = std::move(m_kept.front());
        m_kept.pop_front();
        deliver(kept);
    }
}

void InputOrder::deliver(Kept &kept)
{
    const QEvent::Type t = kept.event->type();
    qCDebug(lcInput) << "deliver kept" << t << "state" << int(m_state) << "left" << m_kept.size();
    if (t == QEvent::Close) {
        if (m_state == State::Idle)
            m_form->close();
        return;
    }
    if (!isClick(t)) {
        if (m_state == State::Prompting)
            toPrompt(*kept.event);
        else
            toForm(*kept.event);
        return;
    }
    // A click counts against the state the input before it left: on the form
    // it acts once no operation runs, and on a prompt only while that is up.
    QWidget *window = nullptr;
    if (kept.window && kept.window == m_form->windowHandle() && m_state == State::Idle)
        window = m_form;
    else if (kept.window && isPrompt(kept.window) && promptUp())
        window = m_prompt;
    if (!window)
        return;
    if (t == QEvent::Wheel) {
        send(kept.window, kept.event.get());
        return;
    }
    // To the control under it, as a click made on it: a press and its release.
    const auto &m = static_cast<const QMouseEvent &>(*kept.event);
    QWidget *target = window->childAt(m.position().toPoint());
    if (t == QEvent::MouseButtonRelease && m_pressedOn && m_pressedOn->window() == window)
        target = m_pressedOn;
    if (!target)
        target = window;
    if (t != QEvent::MouseButtonRelease) {
        m_pressedOn = target;
        if (target->focusPolicy() & Qt::ClickFocus)
            target->setFocus(Qt::MouseFocusReason);
    }
    QMouseEvent click(t, target->mapFrom(window, m.position()), m.scenePosition(), m.globalPosition(), m.button(),
                      m.buttons(), m.modifiers(), m.pointingDevice());
    click.setTimestamp(m.timestamp());
    send(target, &click);
}

void InputOrder::toPrompt(const QEvent &event)
{
    if (!m_prompt)
        return;
    if (isKey(event.type())) {
        deliverKey(m_prompt, static_cast<const QKeyEvent &>(event));
        return;
    }
    std::unique_ptr<QEvent> copy(event.clone());
    send(m_prompt->focusWidget() ? m_prompt->focusWidget() : m_prompt.data(), copy.get());
}

void InputOrder::toForm(const QEvent &event)
{
    if (isKey(event.type())) {
        deliverKey(m_form, static_cast<const QKeyEvent &>(event));
        return;
    }
    std::unique_ptr<QEvent> copy(event.clone());
    send(m_form->focusWidget() ? m_form->focusWidget() : m_form, copy.get());
}

// What is sent here passes this filter once; what it leads to is filtered as ever.
void InputOrder::send(QObject *receiver, QEvent *event)
{
    QEvent *outer = std::exchange(m_forwarding, event);
    QCoreApplication::sendEvent(receiver, event);
    m_forwarding = outer;
}
