// app/state/top_window_bar_state.h: how editors reach the top window bar: they push the current
// project's word count and the time of the last save; while no bar is shown (narrow window,
// distraction-free mode) a push does nothing.
#pragma once

#include "app/providers/providers.h"
#include "protocol/values/timestamp.h"

#include <QDateTime>

#include <memory>
#include <optional>

namespace brevadine::app {

class TopWindowBarSink
{
public:
    virtual ~TopWindowBarSink() = default;
    virtual void setWordCount(int count) = 0;
    virtual void setLastSaved(const QDateTime &time) = 0;
};

class TopWindowBarState
{
public:
    // The bar on screen; a new bar replaces the previous one, a bar that goes detaches itself.
    void attach(TopWindowBarSink *bar) { m_bar = bar; }
    void detach(TopWindowBarSink *bar);
    [[nodiscard]] bool isShown() const { return m_bar != nullptr; }

    void setWordCount(int count);
    void setLastSaved(const QDateTime &time);

private:
    TopWindowBarSink *m_bar = nullptr;
};

extern const Provider<std::shared_ptr<TopWindowBarState>> topWindowBarStateProvider;

// Words of the author's that the server has taken: the bar's save time is the server's time of
// them, or now where the server gave none. Words that wait in the queue are on this device only
// and are not told: their delivery is their save.
void showSaveOnServer(ProviderContainer &container, const std::optional<protocol::Timestamp> &savedAt);

} // namespace brevadine::app
