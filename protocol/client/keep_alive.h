// protocol/client/keep_alive.h: writes a keep-alive item into a stream the application sends
// on, every 30 s, until that stream closes or the keep-alive goes. The server closes streams
// that stay silent; each streaming endpoint names its item (keepAliveItem()).
#pragma once

#include "protocol/clock.h"
#include "protocol/client/stream.h"

#include <chrono>
#include <functional>
#include <memory>

namespace brevadine::protocol {

class StreamKeepAlive
{
public:
    static constexpr std::chrono::milliseconds kInterval{30'000};

    template<typename T>
    StreamKeepAlive(StreamController<T> out, T item, Clock &clock)
        : StreamKeepAlive(clock, [out = std::move(out), item = std::move(item)] {
            if (out.isClosed())
                return false;
            out.add(item);
            return true;
        })
    {}
    StreamKeepAlive(const StreamKeepAlive &) = delete;
    StreamKeepAlive &operator=(const StreamKeepAlive &) = delete;

private:
    StreamKeepAlive(Clock &clock, std::function<bool()> tick);
    void schedule();

    Clock &m_clock;
    std::function<bool()> m_tick;   // false once the stream has closed
    std::unique_ptr<ClockTimer> m_timer;
};

} // namespace brevadine::protocol
