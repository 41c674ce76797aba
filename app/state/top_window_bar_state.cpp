// app/state/top_window_bar_state.cpp
#include "app/state/top_window_bar_state.h"

#include "app/local/clock_provider.h"

namespace brevadine::app {

// Forwards word counts and save times to whichever bar is attached, through a plain pointer that
// this class does not own; a push made while none is attached is dropped, not kept for the next
// bar.
void TopWindowBarState::detach(TopWindowBarSink *bar)
{
    // After attach(A) and attach(B), a late detach(A) leaves B in place.
    if (m_bar == bar)
        m_bar = nullptr;
}

void TopWindowBarState::setWordCount(int count)
{
    if (m_bar)
        m_bar->setWordCount(count);
}

void TopWindowBarState::setLastSaved(const QDateTime &time)
{
    if (m_bar)
        m_bar->setLastSaved(time);
}

const Provider<std::shared_ptr<TopWindowBarState>> topWindowBarStateProvider(
    QStringLiteral("topWindowBarStateProvider"), [](Ref &) { return std::make_shared<TopWindowBarState>(); });

void showSaveOnServer(ProviderContainer &container, const std::optional<protocol::Timestamp> &savedAt)
{
    container.read(topWindowBarStateProvider)->setLastSaved(savedAt.value_or(container.read(clockProvider)->currentTime()).toDateTime());
}

} // namespace brevadine::app
