// tests/app/server_time_clock.h: a device's clock that reads the test server's time, so that the
// ages a device shows of the server's stamps read the same on every run; timers are the system's.
#pragma once

#include "protocol/clock.h"

namespace brevadine::app::testing {

class ServerTimeClock final : public protocol::Clock
{
public:
    explicit ServerTimeClock(protocol::Clock &server) : m_server(server) {}
    std::chrono::milliseconds elapsed() const override { return m_system.elapsed(); }
    protocol::Timestamp currentTime() const override
    {
        return protocol::Timestamp::fromMicrosecondsSinceEpoch(m_server.currentTime().microsecondsSinceEpoch() + ahead.count() * 1000);
    }
    std::unique_ptr<protocol::ClockTimer> startTimer(std::chrono::milliseconds delay, std::function<void()> callback) override
    {
        return m_system.startTimer(delay, std::move(callback));
    }
    std::chrono::milliseconds ahead{0};   // how far the device's clock runs before the server's

private:
    protocol::Clock &m_server;
    protocol::SystemClock m_system;
};

} // namespace brevadine::app::testing
