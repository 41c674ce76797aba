// richtext/controller/clipboard_monitor.cpp
#include "richtext/controller/clipboard_monitor.h"

#include "richtext/controller/shared_clipboard.h"

namespace brevadine::richtext {

// Polls the clipboard on a one-second timer and calls back on each tick that finds plain text.
ClipboardMonitor::ClipboardMonitor(std::shared_ptr<const SharedClipboard> clipboard) : m_clipboard(std::move(clipboard))
{
    m_timer.setInterval(1000);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { update(); });
}

void ClipboardMonitor::monitorClipboard(bool start, std::function<void()> callback)
{
    if (!start) {
        m_timer.stop();
        return;
    }
    // Calling again while running replaces the callback and restarts the interval.
    m_callback = std::move(callback);
    m_timer.start();
}

void ClipboardMonitor::update()
{
    // A callback that runs an event loop can let the timer fire again; that nested tick is
    // dropped.
    if (m_busy)
        return;
    m_busy = true;
    if (m_clipboard->services.instance().hasClipboardContent() && m_callback)
        m_callback();
    m_busy = false;
}

} // namespace brevadine::richtext
