// SPDX-License-Identifier: MIT
#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>

#include <deque>
#include <memory>
#include <optional>
#include <utility>

class QEvent;
class QWidget;
class QWindow;

// Every key, click and input method's text takes effect in the order the
// user made them, against the state that the input before it leaves.
//
// A prompt is modal to the user but not to Qt: Qt drops every key that
// reaches a window a modal window blocks, and until the window system gives
// a new prompt the keyboard, keys still go to the window it covers. So while
// a prompt is up, this keeps the form from reacting to any key, click or
// drop (the form keeps its look), and hands the keys and input method text
// that reach it to the prompt; a click on the form is ignored, as on a
// blocked window. Between two prompts of one operation, and until the
// operation has returned, input is kept, and then goes where the state it
// meets sends it: into the next prompt, or to the form. Input that arrives
// while kept input waits goes after it.
//
// Which window gets which input, by state (X11 with a window manager;
// elsewhere the compositor or Qt moves the keyboard, and the rest holds):
//
//   Idle       the form has the keyboard, and the window system and Qt
//              send it its own input. Keys read late for the hidden prompt
//              (typed at it before it hid) still come to the prompt's window,
//              which lives on hidden: they go to the form. So do keys Qt
//              sends the hidden prompt while it is still Qt's focus window.
//   Prompting  the prompt's one native window is shown. It asks for the
//              keyboard once mapped, only where a window of the program has
//              it then; until the window manager gives it the keyboard (or
//              never, where the user is in another program) the form's keys
//              and input method text go to the prompt, the form's clicks
//              nowhere. The prompt's own input is Qt's to deliver.
//   Between    the prompt hid, and gave the keyboard back to the form before
//              unmapping (so no key goes to no window); whatever arrives, at
//              the form or the hidden prompt, is kept for the next prompt or
//              for the form once the operation is over. Then Qt's focus
//              window is made the form again, where the program had the
//              keyboard.
//
// Qt 6.4 commits and resets the input method whenever the focus moves from
// one widget to another, and offers no public way to move it without: a
// syllable typed across the very moment a new prompt takes the keyboard
// from the form is split there. Before that moment and after it, an input
// method's text lands whole in the prompt.
class InputOrder : public QObject {
public:
    explicit InputOrder(QWidget *form);
    ~InputOrder() override;

    // What a press starts, from the press to its return: the prompts it asks
    // open and close meanwhile. It starts by settling what an input method
    // is composing, unless the input that started it was read ahead: that
    // was settled as it was read, and until the operation's first prompt
    // shows, whatever is composing was typed after it; settling that would
    // cut it in two.
    class Operation {
    public:
        explicit Operation(InputOrder &order);
        ~Operation();
        Operation(const Operation &) = delete;
        Operation &operator=(const Operation &) = delete;

    private:
        InputOrder &m_order;
    };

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

private:
    // The one place that settles: commits what an input method shows as
    // being composed, where it stands, and forgets a pending dead key or
    // Compose sequence. As a chord or click is read, and as an operation
    // starts unless what started it was read ahead.
    void settle();

    enum class State {
        Idle,      // no operation runs: input goes where Qt sends it
        Prompting, // a prompt is up: the form's input goes to it
        Between,   // an operation runs with no prompt up: input is kept
    };

    struct Kept {
        QPointer<QWindow> window; // where a click was made
        std::unique_ptr<QEvent> event;
    };

    bool route(QWindow *window, QEvent *event);
    bool routeInput(QWindow *window, QEvent *event);
    void releaseHeld();
    bool routeInputMethod(QObject *receiver, QEvent *event);
    void keep(QWindow *window, const QEvent *event);
    void deliverLater();
    void deliverKept();
    void deliver(Kept &kept);
    void toPrompt(const QEvent &event);
    void toForm(const QEvent &event);
    void send(QObject *receiver, QEvent *event);
    bool isPrompt(const QWindow *window) const;
    bool promptUp() const;

    QWidget *m_form;
    QPointer<QWidget> m_prompt;
    QPointer<QWidget> m_pressedOn; // where a click delivered here was pressed
    State m_state = State::Idle;
    int m_operations = 0;
    std::deque<Kept> m_kept;
    bool m_deliveryQueued = false;
    QEvent *m_forwarding = nullptr; // sent on by this, not to be filtered again
    struct Awaited {
        QEvent::Type type;
        quint64 timestamp;
        bool offered; // a chord offered to the shortcuts, its key press not delivered
        bool sameInput(const Awaited &o) const { return type == o.type && timestamp == o.timestamp; }
    };
    std::optional<Awaited> m_awaited;
    std::deque<Kept> m_held; // an input method's text that waits for the awaited input
    bool m_settledAsRead = false; // the input taking effect was read ahead, and settled then
};
