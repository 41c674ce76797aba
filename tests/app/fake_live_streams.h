// tests/app/fake_live_streams.h: the four live streams played by the test: each open hands the
// notifier a stream the test writes into, fails or ends, and records what the notifier sent.
#pragma once

#include "app/local/clock_provider.h"
#include "app/local/live_stream_endpoints.h"
#include "app/providers/providers.h"
#include "tests/protocol/client/manual_clock.h"

#include <memory>
#include <stdexcept>
#include <vector>

namespace brevadine::app::testing {

// One stream endpoint: every open makes a new server end; what the client writes is kept.
template<typename Out, typename In>
class FakeStreamEndpoint
{
public:
    protocol::Stream<In> open(protocol::Stream<Out> outgoing)
    {
        auto channel = std::make_shared<Channel>();
        outgoing.listen(
            nullptr, [channel](const Out &item) { channel->sent.push_back(item); }, {}, [channel] { channel->closed = true; });
        m_channels.push_back(channel);
        m_server = protocol::StreamController<In>();
        return m_server.stream();
    }

    [[nodiscard]] int opens() const { return int(m_channels.size()); }
    // What the client wrote into the outgoing channel of the given open (the last by default).
    [[nodiscard]] const std::vector<Out> &sent(int open = -1) const { return channel(open).sent; }
    [[nodiscard]] bool closed(int open = -1) const { return channel(open).closed; }
    void push(In item) const { m_server.add(std::move(item)); }
    // The server has taken the last open (its answer to the open command).
    void markLive() const { m_server.markLive(); }
    void fail() const { m_server.fail(std::make_exception_ptr(std::runtime_error("connection reset"))); }
    void end() const { m_server.close(); }

private:
    struct Channel
    {
        std::vector<Out> sent;
        bool closed = false;
    };
    const Channel &channel(int open) const { return *m_channels.at(size_t(open < 0 ? opens() + open : open)); }

    std::vector<std::shared_ptr<Channel>> m_channels;
    protocol::StreamController<In> m_server;
};

struct FakeLiveStreams
{
    FakeStreamEndpoint<QString, protocol::ProjectEntityUpdate> projectUpdates;
    std::vector<protocol::Uuid> projectKeys;
    FakeStreamEndpoint<QString, protocol::AppNotification> notificationUpdates;
    std::vector<protocol::Uuid> notificationKeys;
    FakeStreamEndpoint<QString, protocol::ReleaseUpdate> releaseUpdates;
    FakeStreamEndpoint<protocol::PresenceMessage, protocol::AuthorPresence> presence;

    // Puts these streams and the clock in place of the server's.
    void install(ProviderContainer &container, protocol::testing::ManualClock &clock)
    {
        container.overrideWithValue(clockProvider, static_cast<protocol::Clock *>(&clock));
        container.overrideWithValue(liveStreamEndpointsProvider, LiveStreamEndpoints{
            .projectUpdates = [this](protocol::Stream<QString> out, protocol::Uuid id) {
                projectKeys.push_back(id);
                return projectUpdates.open(std::move(out));
            },
            .notificationUpdates = [this](protocol::Stream<QString> out, protocol::Uuid id) {
                notificationKeys.push_back(id);
                return notificationUpdates.open(std::move(out));
            },
            .releaseUpdates = [this](protocol::Stream<QString> out) { return releaseUpdates.open(std::move(out)); },
            .presence = [this](protocol::Stream<protocol::PresenceMessage> out) { return presence.open(std::move(out)); },
        });
    }
};

} // namespace brevadine::app::testing
