// tests/workspace/update_stream_plug.h: a device's live update stream as the network leaves it
// when the device goes away: the open connection carries nothing more and does not know it.
#pragma once

#include "app/local/live_stream_endpoints.h"
#include "protocol/client/client.h"

#include <memory>
#include <utility>
#include <vector>

namespace brevadine::app::testing {

// The laptop's update stream as a stopped forwarder leaves it: the connection that was open
// carries nothing any more and does not know it; one opened after the device is back works.
// Or as a slow link has it: the updates come, late.
struct UpdateStreamPlug
{
    struct Line
    {
        protocol::StreamController<protocol::ProjectEntityUpdate> out;
        bool dead = false;
        bool holding = false;
        std::vector<protocol::ProjectEntityUpdate> held;
    };
    void unplug()
    {
        unplugged = true;
        for (const std::shared_ptr<Line> &line : lines)
            line->dead = true;
    }
    // The updates wait until release(), in order.
    void hold()
    {
        for (const std::shared_ptr<Line> &line : lines)
            line->holding = true;
    }
    void release()
    {
        for (const std::shared_ptr<Line> &line : lines) {
            line->holding = false;
            for (const protocol::ProjectEntityUpdate &update : std::exchange(line->held, {}))
                line->out.add(update);
        }
    }
    protocol::Stream<protocol::ProjectEntityUpdate> open(protocol::Client &client, protocol::Stream<QString> out, const protocol::Uuid &projectId)
    {
        auto line = std::make_shared<Line>();
        line->dead = unplugged;
        lines.push_back(line);
        const protocol::Stream<protocol::ProjectEntityUpdate> served = client.projectUpdates.connect(std::move(out), projectId);
        served.whenLive([line] { if (!line->dead) line->out.markLive(); });
        served.listen(
            nullptr,
            [line](const protocol::ProjectEntityUpdate &update) {
                if (line->dead)
                    return;
                if (line->holding)
                    line->held.push_back(update);
                else
                    line->out.add(update);
            },
            [line](const std::exception_ptr &error) { if (!line->dead) line->out.fail(error); },
            [line] { if (!line->dead) line->out.close(); });
        return line->out.stream();
    }

    bool unplugged = false;
    std::vector<std::shared_ptr<Line>> lines;
};

// The laptop's live streams, the update stream opened by `projectUpdates`.
inline LiveStreamEndpoints laptopStreams(protocol::Client *client, LiveStreamEndpoints::Open<protocol::ProjectEntityUpdate, protocol::Uuid> projectUpdates)
{
    return LiveStreamEndpoints{
        .projectUpdates = std::move(projectUpdates),
        .notificationUpdates = [client](protocol::Stream<QString> out, protocol::Uuid id) {
            return client->notificationUpdates.connect(std::move(out), id);
        },
        .releaseUpdates = [client](protocol::Stream<QString> out) { return client->releaseUpdates.connect(std::move(out)); },
        .presence = [client](protocol::Stream<protocol::PresenceMessage> out) { return client->presence.connect(std::move(out)); },
        .chat = [client](protocol::Stream<protocol::ChatMessage> out, protocol::Uuid id) { return client->chat.connect(std::move(out), id); },
    };
}

} // namespace brevadine::app::testing
