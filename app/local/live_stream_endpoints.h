// app/local/live_stream_endpoints.h: how the stream notifiers open their five method streams.
// By default the server client's endpoints; tests put streams of their own in place.
#pragma once

#include "app/providers/providers.h"
#include "protocol/client/stream.h"
#include "protocol/records.h"

#include <functional>

namespace brevadine::app {

struct LiveStreamEndpoints
{
    template<typename In, typename... Args>
    using Open = std::function<protocol::Stream<In>(protocol::Stream<QString>, Args...)>;

    Open<protocol::ProjectEntityUpdate, protocol::Uuid> projectUpdates;
    Open<protocol::AppNotification, protocol::Uuid> notificationUpdates;
    Open<protocol::ReleaseUpdate> releaseUpdates;
    std::function<protocol::Stream<protocol::AuthorPresence>(protocol::Stream<protocol::PresenceMessage>)> presence;
    // By team; each item written is a message with its clientId (an empty one keeps it alive).
    std::function<protocol::Stream<protocol::ChatMessage>(protocol::Stream<protocol::ChatMessage>, protocol::Uuid)> chat;
};

extern const Provider<LiveStreamEndpoints> liveStreamEndpointsProvider;

} // namespace brevadine::app
