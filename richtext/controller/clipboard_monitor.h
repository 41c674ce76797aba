// richtext/controller/clipboard_monitor.h: checks the clipboard every second while the toolbar's
// paste button is shown, so the button knows whether there is anything to paste.
#pragma once

#include <QTimer>

#include <functional>
#include <memory>

namespace brevadine::richtext {

struct SharedClipboard;

class ClipboardMonitor
{
public:
    explicit ClipboardMonitor(std::shared_ptr<const SharedClipboard> clipboard);
    // start true: begin checking, calling back whenever the clipboard holds text; false: stop.
    void monitorClipboard(bool start, std::function<void()> callback);
    [[nodiscard]] bool isRunning() const { return m_timer.isActive(); }

private:
    void update();

    std::shared_ptr<const SharedClipboard> m_clipboard;
    QTimer m_timer;
    std::function<void()> m_callback;
    bool m_busy = false;   // a check that outlasts a tick is not started twice
};

} // namespace brevadine::richtext
