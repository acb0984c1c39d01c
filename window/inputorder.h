// SPDX-License-Identifier: MIT
#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>

#include <deque>
#include <memory>
#include <optional>

class QWidget;
class QWindow;

// Every key, click and input method's text takes effect in the order the
// user made them, against the state that the input before it leaves.
//
// A prompt is modal to the user but not to Qt: Qt drops every key that
// reaches a window a modal window blocks, and until the window system gives
// a new prompt the keyboard, keys still go to the window it covers. So the
// form's input goes by the table below, which says where each input goes in
// each state (X11 with a window manager; elsewhere the compositor or Qt moves
// the keyboard, and the rest holds):
//
//   Idle       no operation runs: the form has the keyboard and Qt sends it
//              its own input. Keys read late for the hidden prompt, or sent
//              to it while it is still Qt's focus window, go to the form.
//   Prompting  an operation's prompt is up, and takes the keyboard once
//              mapped, where the program has it. Until then (or never, where
//              the user is in another program) the form's keys and input
//              method text go to the prompt; its clicks, drops and closing go
//              nowhere, as on a blocked window. The prompt's own input is Qt's.
//   Between    an operation runs with no prompt up: the prompt hid, and gave
//              the keyboard back to the form before unmapping, so no key goes
//              to no window. Whatever arrives is kept for the next prompt, or
//              for the form once the operation is over.
//
// Kept input goes, in its turn, where its own row sends it in the state then;
// input that arrives while kept input waits goes after it. An input method's
// text waits while a chord or click read before it is not yet delivered.
//
// Qt 6.4 commits and resets the input method whenever the focus moves from
// one widget to another, and offers no public way to move it without: a
// syllable typed across the very moment a new prompt takes the keyboard
// from the form is split there. Before that moment and after it, an input
// method's text lands whole in the prompt.
class InputOrder : public QObject {
    Q_OBJECT
public:
    enum class State : quint8 {
        Idle,      // no operation runs
        Prompting, // an operation runs and its prompt is up
        Between,   // an operation runs with no prompt up
    };
    Q_ENUM(State)

    // Qt's events at the form's window (or, for an input method's text, at
    // its widgets) or at the prompt's; the prompt's own closing and drops
    // are its own. Then what the desktop reports, and the operation's events.
    enum class Input : quint8 {
        KeyAtForm, KeyAtPrompt,           // a key pressed or released
        OverrideAtForm, OverrideAtPrompt, // a key press offered to the shortcuts
        ClickAtForm, ClickAtPrompt,       // a mouse button or wheel
        TextAtForm, TextAtPrompt,         // an input method's text
        Drop,                             // dragged onto the form
        Close,                            // the window manager's close of the form
        ReadAhead,                        // a chord or click read, not yet delivered
        OperationStarts, PromptShown, PromptHidden, OperationEnds,
    };
    Q_ENUM(Input)

    enum class To : quint8 {
        // To that window: Qt's way where Qt sent it there, and for a key where
        // Qt matches that window's shortcuts (its active window); otherwise by
        // hand, as Qt would. A shortcut override sent on by hand is taken, and
        // its key offered by hand.
        Form,
        Prompt,
        Keep,    // kept for its turn (a shortcut override is taken, its key kept)
        Refuse,  // nowhere, as on a blocked window
        Settle,  // settles what is being composed, once for each input
        Deliver, // kept input takes its turn, once the event loop turns
    };
    Q_ENUM(To)

    struct Row {
        State state;
        Input input;
        To to;
        State next;
    };
    // A row for each input that can come in each state: the form's input
    // while a prompt is up goes to it, and between prompts it waits.
    static constexpr Row table[] = {
        {State::Idle, Input::KeyAtForm, To::Form, State::Idle},
        {State::Idle, Input::KeyAtPrompt, To::Form, State::Idle},
        {State::Idle, Input::OverrideAtForm, To::Form, State::Idle},
        {State::Idle, Input::OverrideAtPrompt, To::Form, State::Idle},
        {State::Idle, Input::ClickAtForm, To::Form, State::Idle},
        {State::Idle, Input::ClickAtPrompt, To::Refuse, State::Idle},
        {State::Idle, Input::TextAtForm, To::Form, State::Idle},
        {State::Idle, Input::TextAtPrompt, To::Form, State::Idle},
        {State::Idle, Input::Drop, To::Form, State::Idle},
        {State::Idle, Input::Close, To::Form, State::Idle},
        {State::Idle, Input::ReadAhead, To::Settle, State::Idle},
        {State::Idle, Input::OperationStarts, To::Settle, State::Between},

        {State::Prompting, Input::KeyAtForm, To::Prompt, State::Prompting},
        {State::Prompting, Input::KeyAtPrompt, To::Prompt, State::Prompting},
        {State::Prompting, Input::OverrideAtForm, To::Prompt, State::Prompting},
        {State::Prompting, Input::OverrideAtPrompt, To::Prompt, State::Prompting},
        {State::Prompting, Input::ClickAtForm, To::Refuse, State::Prompting},
        {State::Prompting, Input::ClickAtPrompt, To::Prompt, State::Prompting},
        {State::Prompting, Input::TextAtForm, To::Prompt, State::Prompting},
        {State::Prompting, Input::TextAtPrompt, To::Prompt, State::Prompting},
        {State::Prompting, Input::Drop, To::Refuse, State::Prompting},
        {State::Prompting, Input::Close, To::Refuse, State::Prompting},
        {State::Prompting, Input::ReadAhead, To::Settle, State::Prompting},
        {State::Prompting, Input::PromptHidden, To::Deliver, State::Between},

        {State::Between, Input::KeyAtForm, To::Keep, State::Between},
        {State::Between, Input::KeyAtPrompt, To::Keep, State::Between},
        {State::Between, Input::OverrideAtForm, To::Keep, State::Between},
        {State::Between, Input::OverrideAtPrompt, To::Keep, State::Between},
        {State::Between, Input::ClickAtForm, To::Keep, State::Between},
        {State::Between, Input::ClickAtPrompt, To::Keep, State::Between},
        {State::Between, Input::TextAtForm, To::Keep, State::Between},
        {State::Between, Input::TextAtPrompt, To::Keep, State::Between},
        {State::Between, Input::Drop, To::Refuse, State::Between},
        {State::Between, Input::Close, To::Keep, State::Between},
        {State::Between, Input::ReadAhead, To::Settle, State::Between},
        {State::Between, Input::PromptShown, To::Deliver, State::Prompting},
        {State::Between, Input::OperationEnds, To::Deliver, State::Idle},
    };

    explicit InputOrder(QWidget *form);
    ~InputOrder() override;

    // Where the table has brought it.
    State state() const { return m_now.state; }

    // What a press starts, from the press to its return: the prompts it asks
    // open and close meanwhile, and only then. It starts by settling what an
    // input method is composing, unless the input that started it was read
    // ahead: that was settled as it was read, and whatever is composing now
    // was typed after it; settling that would cut it in two.
    class Operation {
    public:
        explicit Operation(InputOrder &order);
        ~Operation();
        Operation(const Operation &) = delete;
        Operation &operator=(const Operation &) = delete;

    private:
        InputOrder &m_order;
    };

    // Only inside an operation: a prompt outside one has no row.
    void promptShown(QWidget *prompt);
    void promptHidden();

    // Input the window system has read but Qt has not delivered yet (an Alt
    // or Ctrl chord's key press, a click), told as it is read. Qt composes
    // each key as it reads it, so what is being composed is settled at once,
    // before the chord or click can act on it. An input method composes the
    // keys read after it at once, into whatever has the focus, so its text
    // waits until an event of this type and time (and for a key, a chord:
    // Alt or Ctrl with a key that is no modifier) is delivered, a key typed
    // after a chord comes instead, or two seconds pass.
    void readAhead(QEvent::Type type, quint64 timestamp);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The one place that settles: commits what an input method shows as
    // being composed, where it stands, and forgets a pending dead key or
    // Compose sequence. Virtual so that a test, with no input method to see
    // it in, can count it.
    virtual void settle();

private:
    struct Kept {
        Input input;
        std::unique_ptr<QEvent> event;
    };
    struct Awaited {
        QEvent::Type type;
        quint64 timestamp;
        bool offered; // a chord offered to the shortcuts, its key press not delivered
        bool sameInput(const Awaited &o) const { return type == o.type && timestamp == o.timestamp; }
    };
    // All the order knows besides its form.
    struct OrderState {
        State state = State::Idle;
        QPointer<QWidget> prompt;
        std::deque<Kept> kept;         // waiting for its turn, in order
        bool deliveryQueued = false;   // the kept input's turn is queued
        std::optional<Awaited> awaited; // read ahead, not yet delivered
        std::deque<Kept> held;         // an input method's text waiting for it
        bool settledAsRead = false;    // it was delivered with no operation running, and settled as read
        QPointer<QWidget> pressedOn;   // where a click delivered by hand was pressed
        QPointer<QObject> composingAt; // where an input method's text delivered last shows composing
        QString composing;             // and what it shows there
        QEvent *forwarding = nullptr;  // sent on by this, not to be filtered again
    };

    static const Row *rowFor(State state, Input input);
    std::optional<Input> inputOf(QObject *watched, const QEvent &event) const;
    void step(Input input);
    bool arrive(Input input, QEvent *event);
    bool meetAwaited(const QEvent &event);
    bool qtsWay(To to, Input input) const;
    void byHand(To to, Input input, QEvent &event);
    void click(QWidget *window, QEvent &event);
    void keep(Input input, const QEvent &event);
    void releaseHeld();
    void deliverLater();
    void deliverKept();
    void send(QObject *receiver, QEvent *event);
    void delivered(QObject *receiver, const QEvent &event);
    bool promptUp() const;

    QWidget *const m_form;
    OrderState m_now;
};
