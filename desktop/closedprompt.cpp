// SPDX-License-Identifier: MIT
#include "closedprompt.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <deque>

namespace {

// True while Qt still has a native window with this id.
bool qtHasWindow(xcb_window_t id)
{
    const QWindowList windows = QGuiApplication::allWindows();
    return std::any_of(windows.cbegin(), windows.cend(),
                       [id](const QWindow *w) { return w->handle() && xcb_window_t(w->winId()) == id; });
}

class ClosedPromptKeys : public QObject, public QAbstractNativeEventFilter {
public:
    explicit ClosedPromptKeys(QWidget *window) : QObject(window), m_window(window)
    {
        setObjectName(QStringLiteral("closedPromptKeys"));
        qApp->installNativeEventFilter(this);
    }

    void remember(xcb_window_t prompt)
    {
        if (std::find(m_prompts.cbegin(), m_prompts.cend(), prompt) != m_prompts.cend())
            return;
        m_prompts.push_back(prompt);
        // Keys can be read late for the last few prompts only.
        if (m_prompts.size() > keptPrompts)
            m_prompts.pop_front();
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        auto *event = static_cast<xcb_generic_event_t *>(message);
        const uint8_t kind = event->response_type & 0x7f;
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE)
            return false;
        // A key press and a key release share their layout.
        auto *key = reinterpret_cast<xcb_key_press_event_t *>(event);
        if (std::find(m_prompts.cbegin(), m_prompts.cend(), key->event) == m_prompts.cend() ||
            qtHasWindow(key->event) || !m_window->isVisible())
            return false;
        key->event = xcb_window_t(m_window->winId());
        key->child = XCB_WINDOW_NONE;
        return false;
    }

private:
    static constexpr std::size_t keptPrompts = 8;
    QWidget *m_window;
    std::deque<xcb_window_t> m_prompts;
};

} // namespace

void readdressKeysOfClosedPrompts(QWidget *window)
{
    new ClosedPromptKeys(window);
}

void promptWindowShown(QWidget *window, xcb_window_t prompt)
{
    // Found by its name: the class has no meta-object of its own to find it by.
    if (QObject *keys = window->findChild<QObject *>(QStringLiteral("closedPromptKeys"), Qt::FindDirectChildrenOnly))
        static_cast<ClosedPromptKeys *>(keys)->remember(prompt);
}
