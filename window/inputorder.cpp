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

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// QT_LOGGING_RULES="tabwright.input.debug=true" traces where each input goes.
Q_LOGGING_CATEGORY(lcInput, "tabwright.input", QtWarningMsg)

using State = InputOrder::State;
using Input = InputOrder::Input;
using To = InputOrder::To;

// Each of Qt's inputs and the desktop's has one row in every state; the
// operation's events have a row where they can come.
constexpr bool eachInputOnce()
{
    for (State state : {State::Idle, State::Prompting, State::Between}) {
        for (int i = 0; i <= int(Input::OperationEnds); ++i) {
            int rows = 0;
            for (const InputOrder::Row &row : InputOrder::table)
                rows += row.state == state && row.input == Input(i);
            if (rows > 1 || (rows == 0 && i <= int(Input::ReadAhead)))
                return false;
        }
    }
    return true;
}
static_assert(eachInputOnce());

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

bool atForm(Input input)
{
    switch (input) {
    case Input::KeyAtPrompt:
    case Input::OverrideAtPrompt:
    case Input::ClickAtPrompt:
    case Input::TextAtPrompt:
        return false;
    default:
        return true;
    }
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

const InputOrder::Row *InputOrder::rowFor(State state, Input input)
{
    const auto row = std::find_if(std::begin(table), std::end(table),
                                  [&](const Row &r) { return r.state == state && r.input == input; });
    return row == std::end(table) ? nullptr : row;
}

InputOrder::Operation::Operation(InputOrder &order) : m_order(order)
{
    m_order.step(Input::OperationStarts);
}

InputOrder::Operation::~Operation()
{
    m_order.step(Input::OperationEnds);
}

void InputOrder::promptShown(QWidget *prompt)
{
    m_now.prompt = prompt;
    step(Input::PromptShown);
}

void InputOrder::promptHidden()
{
    step(Input::PromptHidden);
}

void InputOrder::readAhead(QEvent::Type type, quint64 timestamp)
{
    qCDebug(lcInput) << "read ahead" << type << timestamp;
    step(Input::ReadAhead);
    const Awaited awaited{type, timestamp, false};
    m_now.awaited = awaited;
    QTimer::singleShot(awaitMilliseconds, this, [this, awaited] {
        if (m_now.awaited && m_now.awaited->sameInput(awaited)) {
            qCDebug(lcInput) << "not delivered in time" << awaited.type << awaited.timestamp;
            releaseHeld();
        }
    });
}

// The row's action first, in the state the event found (what settling
// commits goes where that state sends it), then its next state.
void InputOrder::step(Input input)
{
    const Row *row = rowFor(m_now.state, input);
    if (!row)
        return;
    qCDebug(lcInput) << input << "in" << m_now.state << "to" << row->to << "then" << row->next;
    if (row->to == To::Settle && (input == Input::ReadAhead || !std::exchange(m_now.settledAsRead, false)))
        settle();
    m_now.state = row->next;
    // The chord offered to the shortcuts has acted: the text composed after
    // it is now kept behind it at once. Left to the next turn, it would let
    // an input method's later keys (a Return that answers) pass it.
    if (input == Input::OperationStarts && m_now.awaited && m_now.awaited->offered)
        releaseHeld();
    if (row->to == To::Deliver)
        deliverLater();
}

// Qt's own commit() commits what its input context knows of: Qt 6.8's IBus
// context, with IBus 1.5.32, knows nothing and clears the text shown as
// composing. So the text the focus widget shows is committed here, to it,
// and the input method is then only told to forget it: its
// commit() as well would commit the text twice where it does know (Qt 6.4).
void InputOrder::settle()
{
    QInputMethod *method = QGuiApplication::inputMethod();
    const QPointer<QObject> at = m_now.composingAt;
    const QString text = m_now.composing;
    if (at && at == QGuiApplication::focusObject() && !text.isEmpty()) {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        send(at, &commit);
    } else {
        method->commit();
    }
    method->reset();
}

// An input method's text has reached the widget: what it shows composing there.
void InputOrder::delivered(QObject *receiver, const QEvent &event)
{
    if (event.type() != QEvent::InputMethod)
        return;
    const auto &text = static_cast<const QInputMethodEvent &>(event);
    m_now.composingAt = receiver;
    m_now.composing = text.preeditString();
}

// The text an input method composed after the awaited input goes after it.
void InputOrder::releaseHeld()
{
    m_now.awaited.reset();
    for (Kept &held : m_now.held)
        m_now.kept.push_back(std::move(held));
    m_now.held.clear();
    deliverLater();
}

bool InputOrder::promptUp() const
{
    return m_now.state == State::Prompting && m_now.prompt && m_now.prompt->isVisible();
}

// Qt gives the window system's input to a window first, then to its widgets;
// an input method's text goes to a widget.
std::optional<InputOrder::Input> InputOrder::inputOf(QObject *watched, const QEvent &event) const
{
    const QEvent::Type t = event.type();
    if (t == QEvent::InputMethod) {
        auto *widget = qobject_cast<QWidget *>(watched);
        QWidget *top = widget ? widget->window() : nullptr;
        if (top && top == m_form)
            return Input::TextAtForm;
        if (top && top == m_now.prompt)
            return Input::TextAtPrompt;
        return std::nullopt;
    }
    auto *window = qobject_cast<QWindow *>(watched);
    const bool form = window && window == m_form->windowHandle();
    if (!form && !(window && m_now.prompt && window == m_now.prompt->windowHandle()))
        return std::nullopt;
    if (isKey(t))
        return form ? Input::KeyAtForm : Input::KeyAtPrompt;
    if (t == QEvent::ShortcutOverride)
        return form ? Input::OverrideAtForm : Input::OverrideAtPrompt;
    if (isClick(t))
        return form ? Input::ClickAtForm : Input::ClickAtPrompt;
    if (form && isDrop(t))
        return Input::Drop;
    if (form && t == QEvent::Close)
        return Input::Close;
    return std::nullopt;
}

bool InputOrder::eventFilter(QObject *watched, QEvent *event)
{
    if (event == m_now.forwarding) {
        delivered(watched, *event);
        return false;
    }
    const std::optional<Input> input = inputOf(watched, *event);
    if (!input)
        return false;
    if ((input == Input::TextAtForm || input == Input::TextAtPrompt) && m_now.awaited) {
        qCDebug(lcInput) << *input << "held for" << m_now.awaited->type << m_now.awaited->timestamp;
        m_now.held.push_back({*input, std::unique_ptr<QEvent>(event->clone())});
        return true;
    }
    const bool release = meetAwaited(*event);
    const bool handled = arrive(*input, event);
    if (!handled)
        delivered(watched, *event);
    if (release)
        releaseHeld();
    return handled;
}

// Whether this is the awaited input itself, delivered: offered to the
// shortcuts first, a chord has acted if no key press follows it; the text
// held for it follows it (true: once this has gone where it goes).
bool InputOrder::meetAwaited(const QEvent &event)
{
    const QEvent::Type t = event.type();
    if (!m_now.awaited || !(isKey(t) || isClick(t) || t == QEvent::ShortcutOverride))
        return false;
    const auto &delivered = static_cast<const QInputEvent &>(event);
    const Awaited is{t == QEvent::ShortcutOverride ? QEvent::KeyPress : t, quint64(delivered.timestamp()), false};
    // A chord's modifier is pressed in the same millisecond as its key, as often as not.
    if (m_now.awaited->sameInput(is) && (isClick(t) || isChordKey(static_cast<const QKeyEvent &>(event)))) {
        // What it starts settles nothing more; the next turn ends that where
        // it started no operation, and releases what a chord that a shortcut
        // took was awaited for.
        if (m_now.state == State::Idle)
            m_now.settledAsRead = true;
        deliverLater();
        if (t != QEvent::ShortcutOverride)
            return true;
        m_now.awaited->offered = true;
    } else if (isKey(t) && m_now.awaited->type == QEvent::KeyPress && is.timestamp > m_now.awaited->timestamp) {
        // An input method gives keys back in the order they were typed: a
        // key typed after the chord comes once the chord has been given back,
        // or taken by the input method, and is not coming. The text held was
        // composed before this key.
        releaseHeld();
    }
    return false;
}

// Input as it arrives meets its row in the state; behind kept input it waits
// its turn, as between prompts. A drag cannot wait: a drop meets the state.
bool InputOrder::arrive(Input input, QEvent *event)
{
    const State at = m_now.kept.empty() || input == Input::Drop ? m_now.state : State::Between;
    const Row &row = *rowFor(at, input);
    const bool qts = (row.to == To::Form || row.to == To::Prompt) && qtsWay(row.to, input);
    qCDebug(lcInput) << input << event->type() << "in" << m_now.state << "kept" << m_now.kept.size() << "to"
                     << row.to << (qts ? "Qt's way" : "")
                     << (isKey(event->type()) ? static_cast<QKeyEvent *>(event)->key() : 0);
    // Qt moves the focus to what a press lands on through the input
    // method's commit(), which may lose what is composing (see settle());
    // a press the window system did not tell as read (XInput's) settles here,
    // before Qt delivers it.
    if (event->type() == QEvent::MouseButtonPress && (row.to == To::Form || row.to == To::Prompt) &&
        !m_now.composing.isEmpty())
        settle();
    if (qts)
        return false;
    switch (row.to) {
    case To::Form:
    case To::Prompt:
    case To::Keep:
        if (input == Input::OverrideAtForm || input == Input::OverrideAtPrompt) {
            // Taken from the shortcuts: the key itself follows.
            event->accept();
        } else if (row.to == To::Keep) {
            if (input == Input::Close)
                event->ignore();
            keep(input, *event);
        } else {
            byHand(row.to, input, *event);
        }
        return true;
    case To::Refuse:
        // A refused close leaves the window as it is.
        if (input == Input::Close || input == Input::Drop)
            event->ignore();
        return true;
    case To::Settle:
    case To::Deliver:
        break;
    }
    return false;
}

// Qt sends it there itself, and for a key matches that window's shortcuts
// only where it is Qt's active window.
bool InputOrder::qtsWay(To to, Input input) const
{
    if (to == To::Prompt)
        return !atForm(input) && promptUp();
    const bool key = input == Input::KeyAtForm || input == Input::OverrideAtForm;
    return atForm(input) && (!key || QApplication::activeWindow() == m_form);
}

// As Qt would have delivered it there. A click counts against the state the
// input before it left: on the window it was made on, while that is up.
void InputOrder::byHand(To to, Input input, QEvent &event)
{
    QWidget *window = to == To::Form ? m_form : m_now.prompt.data();
    if (!window)
        return;
    switch (input) {
    case Input::KeyAtForm:
    case Input::KeyAtPrompt:
        deliverKey(window, static_cast<const QKeyEvent &>(event));
        return;
    case Input::TextAtForm:
    case Input::TextAtPrompt: {
        std::unique_ptr<QEvent> copy(event.clone());
        send(window->focusWidget() ? window->focusWidget() : window, copy.get());
        return;
    }
    case Input::ClickAtForm:
    case Input::ClickAtPrompt:
        if (atForm(input) == (to == To::Form) && (to == To::Form || promptUp()))
            click(window, event);
        return;
    case Input::Close:
        window->close();
        return;
    default:
        return;
    }
}

// To the control under it, as a click made on it: a press and its release.
void InputOrder::click(QWidget *window, QEvent &event)
{
    const QEvent::Type t = event.type();
    if (t == QEvent::Wheel) {
        send(window->windowHandle(), &event);
        return;
    }
    const auto &m = static_cast<const QMouseEvent &>(event);
    QWidget *target = window->childAt(m.position().toPoint());
    if (t == QEvent::MouseButtonRelease && m_now.pressedOn && m_now.pressedOn->window() == window)
        target = m_now.pressedOn;
    if (!target)
        target = window;
    if (t != QEvent::MouseButtonRelease) {
        m_now.pressedOn = target;
        if (target->focusPolicy() & Qt::ClickFocus)
            target->setFocus(Qt::MouseFocusReason);
    }
    QMouseEvent click(t, target->mapFrom(window, m.position()), m.scenePosition(), m.globalPosition(), m.button(),
                      m.buttons(), m.modifiers(), m.pointingDevice());
    click.setTimestamp(m.timestamp());
    send(target, &click);
}

// A click is kept as its values, in an event of its own rather than a clone:
// a clone shares its QEventPoint (implicitly shared) with the event Qt
// delivered, and nothing documents that Qt leaves that point alone afterwards.
void InputOrder::keep(Input input, const QEvent &event)
{
    std::unique_ptr<QEvent> copy;
    const QEvent::Type t = event.type();
    if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease || t == QEvent::MouseButtonDblClick) {
        const auto &m = static_cast<const QMouseEvent &>(event);
        auto mouse = std::make_unique<QMouseEvent>(t, m.position(), m.scenePosition(), m.globalPosition(), m.button(),
                                                   m.buttons(), m.modifiers(), m.pointingDevice());
        mouse->setTimestamp(m.timestamp());
        copy = std::move(mouse);
    } else {
        copy.reset(event.clone());
    }
    m_now.kept.push_back({input, std::move(copy)});
}

void InputOrder::deliverLater()
{
    if (std::exchange(m_now.deliveryQueued, true))
        return;
    QMetaObject::invokeMethod(this, &InputOrder::deliverKept, Qt::QueuedConnection);
}

// The kept input's turn, one at a time: what one delivers may open a prompt,
// which takes the rest from here.
void InputOrder::deliverKept()
{
    m_now.deliveryQueued = false;
    // What the input read ahead started has begun, or it started nothing.
    if (m_now.state == State::Idle)
        m_now.settledAsRead = false;
    // The chord was offered to the shortcuts and no key press followed: a shortcut took it.
    if (m_now.awaited && m_now.awaited->offered)
        releaseHeld();
    while (!m_now.kept.empty()) {
        const Row *row = rowFor(m_now.state, m_now.kept.front().input);
        if (row->to == To::Keep)
            return;
        Kept kept = std::move(m_now.kept.front());
        m_now.kept.pop_front();
        qCDebug(lcInput) << "kept" << kept.input << "in" << m_now.state << "to" << row->to << "left" << m_now.kept.size();
        if (row->to != To::Refuse)
            byHand(row->to, kept.input, *kept.event);
    }
}

// What is sent here passes this filter once; what it leads to is filtered as ever.
void InputOrder::send(QObject *receiver, QEvent *event)
{
    QEvent *outer = std::exchange(m_now.forwarding, event);
    QCoreApplication::sendEvent(receiver, event);
    m_now.forwarding = outer;
}
