// app/state/top_window_bar_state.cpp
#include "app/state/top_window_bar_state.h"

namespace brevadine::app {

void TopWindowBarState::detach(TopWindowBarSink *bar)
{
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

} // namespace brevadine::app
