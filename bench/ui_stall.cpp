// bench/ui_stall.cpp
#include "bench/ui_stall.h"

#include <algorithm>

namespace brevadine::bench {

UiStall::UiStall()
{
    m_ticks.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_ticks, &QTimer::timeout, [this] { m_longestNs = std::max(m_longestNs, m_sinceTick.nsecsElapsed()); m_sinceTick.restart(); });
    m_sinceTick.start();
    m_ticks.start(1);
}

double UiStall::longestMs() const
{
    // The stretch since the last tick counts too: the work may have ended inside a stall.
    return double(std::max(m_longestNs, m_sinceTick.nsecsElapsed())) / 1e6;
}

} // namespace brevadine::bench
