// protocol/client/keep_alive.cpp
#include "protocol/client/keep_alive.h"

namespace brevadine::protocol {

StreamKeepAlive::StreamKeepAlive(Clock &clock, std::function<bool()> tick) : m_clock(clock), m_tick(std::move(tick))
{
    schedule();
}

void StreamKeepAlive::schedule()
{
    // The first item goes out 30 s after construction; a tick returning true arms the next, false
    // ends the chain.
    m_timer = m_clock.startTimer(kInterval, [this] {
        if (m_tick())
            schedule();
    });
}

} // namespace brevadine::protocol
