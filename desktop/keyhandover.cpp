// SPDX-License-Identifier: MIT
#include "keyhandover.h"
#include "modalprompt.h"
#include "xhelpers.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <utility>

namespace {

// QT_LOGGING_RULES="tabwright.keys.debug=true" traces the journal, key by key.
Q_LOGGING_CATEGORY(lcKeys, "tabwright.keys", QtWarningMsg)

// Key presses and releases share one layout.
using KeyEvent = xcb_key_press_event_t;

bool isPress(const KeyEvent &e)
{
    return (e.response_type & 0x7f) == XCB_KEY_PRESS;
}

// Qt reads every X event waiting before it delivers any of them, in the
// order read: by the time a press opens a prompt, the keys typed after it
// are already on their way to the window the prompt blocks, where Qt drops
// them. So every key read is noted, and crossed off when it reaches a window.
// When a prompt opens or closes, keys read before the one (or the click)
// that opened or closed it have met their fate: an input method may have
// taken some, and those stay taken. The keys read after it that reach no
// window by the time a window of ours next has the keyboard were dropped:
// they are sent again, in order, to that window. Keys read while a prompt
// is up without the keyboard never reach Qt: they wait, and follow them.
class KeyHandOver : public QObject, public QAbstractNativeEventFilter {
public:
    explicit KeyHandOver(xcb_connection_t *connection)
        : QObject(qApp), m_connection(connection), m_activeWindow(internAtom(connection, "_NET_ACTIVE_WINDOW"))
    {
        qApp->installNativeEventFilter(this);
        qApp->installEventFilter(this);
        // Qt takes a window's activation in a turn after the event that tells it.
        connect(qApp, &QGuiApplication::focusWindowChanged, this, &KeyHandOver::resendLater);
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        auto *event = static_cast<xcb_generic_event_t *>(message);
        // Keys sent again (0x80, synthetic) are noted too: a prompt that closes
        // leaves the rest for the next one.
        switch (event->response_type & 0x7f) {
        case XCB_KEY_PRESS:
        case XCB_KEY_RELEASE: {
            const KeyEvent &key = *reinterpret_cast<KeyEvent *>(event);
            const bool synthetic = (event->response_type & 0x80) != 0;
            // A key sent again to a window that went meanwhile never comes back.
            // Sent keys carry no mark of ours (X gives them only the synthetic
            // bit, which any client's xdotool --window sets too), so they are
            // counted back; one slower than inFlightMilliseconds counts as lost.
            qCDebug(lcKeys) << "read" << (isPress(key) ? "press" : "release") << key.detail << key.time
                            << (synthetic ? "sent again" : "typed") << "in flight" << m_inFlight;
            if (m_inFlight > 0 && m_sentAt.hasExpired(inFlightMilliseconds)) {
                qCDebug(lcKeys) << "  the" << m_inFlight << "in flight count as lost";
                m_inFlight = 0;
            }
            if (m_chord && m_chordReadAt.hasExpired(inFlightMilliseconds))
                releaseHeld();
            if (synthetic && m_inFlight > 0) {
                --m_inFlight;
                // Back while a prompt waits for the keyboard: it waits with the rest.
                if (blocked()) {
                    qCDebug(lcKeys) << "  held";
                    hold(key);
                    return true;
                }
            } else if (!synthetic && (holding() || m_inFlight > 0)) {
                // Keys are about to be sent again, or are on their way back,
                // or wait for a shortcut: this one, typed after them, goes after them.
                qCDebug(lcKeys) << (holding() ? "  held" : "  sent after the others");
                if (holding())
                    hold(key);
                else
                    sendAgain(key, destination(key));
                xcb_flush(m_connection);
                return true;
            }
            if (m_journal.size() == longestJournal)
                m_journal.pop_front();
            m_journal.push_back({key, ++m_read, false, false});
            qCDebug(lcKeys) << "  noted as" << m_read;
            // An input method composes the keys Qt reads into whatever has the
            // focus as they are read, before the shortcut read with them can
            // open a prompt: what comes after an Alt or Ctrl chord waits until
            // the chord is delivered, and then goes where the focus is.
            if (isPress(key) && (key.state & (XCB_MOD_MASK_1 | XCB_MOD_MASK_CONTROL))) {
                m_chord = std::pair(quint32(key.detail), quint64(key.time));
                m_chordReadAt.start();
                QTimer::singleShot(inFlightMilliseconds + 1, this, [this] {
                    if (m_chord && m_chordReadAt.hasExpired(inFlightMilliseconds))
                        releaseHeld();
                });
            }
            break;
        }
        case XCB_FOCUS_IN:
            qCDebug(lcKeys) << "focus in" << reinterpret_cast<xcb_focus_in_event_t *>(event)->event;
            focusComing();
            break;
        case XCB_CLIENT_MESSAGE: {
            // Qt 6.4's xcb plugin takes a _NET_ACTIVE_WINDOW message to one of its
            // windows as that window's activation, as it takes the focus event.
            // Its own request to the window manager comes back to it so, and on a
            // busy machine in an earlier read than the focus event that follows.
            const auto &m = *reinterpret_cast<xcb_client_message_event_t *>(event);
            if (m.format == 32 && m_activeWindow != XCB_ATOM_NONE && m.type == m_activeWindow && isOurs(m.window)) {
                qCDebug(lcKeys) << "activation of" << m.window;
                focusComing();
            }
            break;
        }
        default:
            break;
        }
        return false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type t = event->type();
        if (isModalShowOrHide(watched, event)) {
            qCDebug(lcKeys) << (t == QEvent::Show ? "prompt shown" : "prompt hidden") << "delivered" << m_delivered
                            << "last input" << m_lastInput;
            settle();
            // A prompt closed before it had the keyboard leaves what waited for it.
            if (t == QEvent::Hide)
                QMetaObject::invokeMethod(this, [this] { if (!m_chord) releaseHeld(); }, Qt::QueuedConnection);
            return false;
        }
        if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease) {
            m_lastInput = static_cast<QInputEvent *>(event)->timestamp();
            return false;
        }
        if (t != QEvent::KeyPress && t != QEvent::KeyRelease && t != QEvent::ShortcutOverride)
            return false;
        // A press reaches an object as the shortcut check sees it, or as the
        // window gets it. One that reaches a prompt already closed (typed after
        // its Enter, read in the same turn) is kept for the next window.
        // Qt gives each key to its window first, and then on to widgets; a
        // press it first offers to the shortcuts (ShortcutOverride) and, unless
        // one takes it, then delivers. Offered to a window a prompt blocks, it
        // is dropped all the same.
        auto *window = qobject_cast<QWindow *>(watched);
        if (!window)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (t == QEvent::ShortcutOverride && blockedByPrompt(window))
            return false;
        if (t == QEvent::KeyPress && m_offered == std::pair(key->nativeScanCode(), key->timestamp())) {
            m_offered.reset(); // the press already crossed off when it was offered
            return false;
        }
        const bool press = t != QEvent::KeyRelease;
        for (auto it = m_journal.begin(); it != m_journal.end(); ++it) {
            // Keys reach windows in the order read: one read before the last
            // that did was taken by an input method. (A key typed twice in
            // the same millisecond is told apart this way.)
            if (it->read < m_delivered || isPress(it->event) != press ||
                it->event.detail != key->nativeScanCode() || it->event.time != key->timestamp())
                continue;
            // Reaching a prompt already closed (typed after its Enter, read in
            // the same turn), it is kept for the window that gets the keyboard next.
            if (!window->isVisible()) {
                qCDebug(lcKeys) << "kept from a closed prompt:" << it->read;
                return true;
            }
            if (t == QEvent::ShortcutOverride)
                m_offered = std::pair(key->nativeScanCode(), key->timestamp());
            if (m_chord == std::pair(key->nativeScanCode(), key->timestamp())) {
                // A prompt it opens does so during this delivery: what was held waits for it.
                QMetaObject::invokeMethod(
                    this, [this, chord = m_chord] { if (m_chord == chord) releaseHeld(); }, Qt::QueuedConnection);
            }
            qCDebug(lcKeys) << "reached" << window << t << it->read;
            m_delivered = it->read;
            m_lastInput = key->timestamp();
            m_journal.erase(it);
            break;
        }
        return false;
    }

private:
    static bool isOurs(xcb_window_t id)
    {
        const QWindowList windows = QGuiApplication::topLevelWindows();
        return std::any_of(windows.cbegin(), windows.cend(),
                           [id](QWindow *w) { return w->handle() && xcb_window_t(w->winId()) == id; });
    }

    // What Qt has read so far it delivers before the focus change.
    void focusComing()
    {
        for (Entry &e : m_journal)
            e.beforeFocus = true;
        resendLater();
    }

    struct Entry {
        KeyEvent event;
        quint64 read;     // the how-manieth key read
        bool forPrompt;   // read after what opened or closed a prompt
        bool beforeFocus; // read before a window was last given the keyboard (a focus event, or Qt's activation message)
    };

    // Prompts block every other window of the program.
    static bool blockedByPrompt(QWindow *window)
    {
        QWindow *modal = QGuiApplication::modalWindow();
        return modal && window != modal;
    }

    // A prompt opens or closes now, during the delivery of the last key or
    // click delivered: what was typed before it is settled, what came after
    // is for the prompt. (A key typed in the same millisecond as a click
    // counts as after it.)
    void settle()
    {
        while (!m_journal.empty() &&
               (m_journal.front().read <= m_delivered || m_journal.front().event.time < m_lastInput))
            m_journal.pop_front();
        for (Entry &e : m_journal)
            e.forPrompt = true;
        qCDebug(lcKeys) << "  settled;" << m_journal.size() << "for the prompt";
    }

    // A prompt is up and does not have the keyboard yet.
    static bool blocked()
    {
        QWindow *modal = QGuiApplication::modalWindow();
        return modal && modal->isVisible() && QGuiApplication::focusWindow() != modal;
    }

    void resendLater()
    {
        if (!m_resendQueued)
            QMetaObject::invokeMethod(this, &KeyHandOver::resendDropped, Qt::QueuedConnection);
        m_resendQueued = true;
    }

    // Qt reads a sent key with the modifiers it carries, as they were when it was typed.
    void resendDropped()
    {
        m_resendQueued = false;
        qCDebug(lcKeys) << "resend to" << QGuiApplication::focusWindow() << "blocked" << blocked() << "journal"
                        << m_journal.size() << "held" << m_held.size();
        if (blocked())
            return; // all wait for the prompt's activation
        QWindow *focus = QGuiApplication::focusWindow();
        QWindow *modal = QGuiApplication::modalWindow();
        // Otherwise kept for the window that gets the keyboard next.
        if (focus && (!modal || focus == modal)) {
            while (!m_journal.empty() && m_journal.front().beforeFocus) {
                if (!m_journal.front().forPrompt) {
                    qCDebug(lcKeys) << "  taken by an input method:" << m_journal.front().read;
                    m_journal.pop_front(); // typed with no prompt coming or going: an input method took it
                    continue;
                }
                qCDebug(lcKeys) << "  sent again:" << m_journal.front().read;
                sendAgain(m_journal.front().event, xcb_window_t(focus->winId()));
                m_journal.pop_front();
            }
        }
        // Then what was typed while these waited, in the order typed.
        for (const KeyEvent &key : m_held)
            sendAgain(key, destination(key));
        m_held.clear();
        xcb_flush(m_connection);
    }

    // A key read while a prompt is up without the keyboard waits too: an
    // input method would compose it as read, for whatever has the focus, and
    // Qt would then drop it all the same, or deliver it; so there is no
    // telling whether to send it again.
    bool holding() const { return m_resendQueued || m_chord || blocked(); }

    void hold(const KeyEvent &key)
    {
        if (m_held.size() == longestJournal)
            m_held.pop_front();
        m_held.push_back(key);
    }

    // After a chord is delivered, or given up on (a key that reaches no window
    // of ours), the keys held for it go to the window with the keyboard, unless
    // a prompt is still to get the keyboard: then they go with the dropped ones.
    void releaseHeld()
    {
        qCDebug(lcKeys) << "release" << m_held.size() << "held";
        m_chord.reset();
        if (m_resendQueued || blocked())
            return;
        for (const KeyEvent &key : m_held)
            sendAgain(key, destination(key));
        m_held.clear();
        xcb_flush(m_connection);
    }

    // Where a key held back goes: the window with the keyboard now, or where it was going.
    static xcb_window_t destination(const KeyEvent &key)
    {
        QWindow *focus = QGuiApplication::focusWindow();
        return focus ? xcb_window_t(focus->winId()) : key.event;
    }

    // The server hands sent events back in the order sent, after what it holds already.
    void sendAgain(KeyEvent event, xcb_window_t to)
    {
        event.event = to;
        xcb_send_event(m_connection, false, to, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
        ++m_inFlight;
        m_sentAt.start();
    }

    static constexpr std::size_t longestJournal = 1000;
    static constexpr qint64 inFlightMilliseconds = 500;
    bool m_resendQueued = false;
    std::optional<std::pair<quint32, quint64>> m_chord; // key code and time of an Alt or Ctrl chord not delivered yet
    QElapsedTimer m_chordReadAt;
    std::deque<KeyEvent> m_held; // typed after a focus change or a chord, or while a prompt waits for the keyboard
    int m_inFlight = 0;           // keys sent again that have not come back yet
    QElapsedTimer m_sentAt;
    xcb_connection_t *m_connection;
    xcb_atom_t m_activeWindow; // _NET_ACTIVE_WINDOW
    std::deque<Entry> m_journal;
    quint64 m_read = 0;
    quint64 m_delivered = 0;
    quint64 m_lastInput = 0; // the X time of the last key or click delivered
    std::optional<std::pair<quint32, quint64>> m_offered; // key code and time of a press offered to the shortcuts
};

} // namespace

void handKeysToPromptsOnX11(xcb_connection_t *connection)
{
    static QPointer<KeyHandOver> installed;
    if (!installed)
        installed = new KeyHandOver(connection);
}
