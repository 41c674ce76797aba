// app/local/live_stream_endpoints.cpp
#include "app/local/live_stream_endpoints.h"

#include "app/state/session_state.h"
#include "protocol/client/client.h"

namespace brevadine::app {

// Builds the default set of stream openers, each forwarding to the matching endpoint of the server
// client: the outgoing stream is moved into connect, an id is added where the endpoint takes one,
// and the incoming stream is returned.
const Provider<LiveStreamEndpoints> liveStreamEndpointsProvider(QStringLiteral("liveStreamEndpointsProvider"), [](Ref &ref) {
    // Read once, when the value is built. The lambdas copy this raw pointer and do not own the
    // client, so it has to outlive them.
    protocol::Client *client = ref.read(clientProvider);
    return LiveStreamEndpoints{
        .projectUpdates = [client](protocol::Stream<QString> out, protocol::Uuid projectId) {
            return client->projectUpdates.connect(std::move(out), projectId);
        },
        .notificationUpdates = [client](protocol::Stream<QString> out, protocol::Uuid profileId) {
            return client->notificationUpdates.connect(std::move(out), profileId);
        },
        .releaseUpdates = [client](protocol::Stream<QString> out) { return client->releaseUpdates.connect(std::move(out)); },
        .presence = [client](protocol::Stream<protocol::PresenceMessage> out) {
            return client->presence.connect(std::move(out));
        },
        .chat = [client](protocol::Stream<protocol::ChatMessage> out, protocol::Uuid teamId) {
            return client->chat.connect(std::move(out), teamId);
        },
    };
});

} // namespace brevadine::app
