// protocol/client/streaming_endpoints.cpp
#include "protocol/client/streaming_endpoints.h"

namespace brevadine::protocol {
namespace {

// Maps endpoint methods to the server's method and argument names. Each connect wraps the caller's
// stream with inputStream and returns the stream from openStream at once, so a failure to open
// reaches the listener as a stream error. The unary methods return a task from call instead, and
// awaiting it gives the result or throws.
const QString kConnect = QStringLiteral("connect");
const QString kIncoming = QStringLiteral("incoming");

} // namespace

Stream<ChatMessage> EndpointChat::connect(Stream<QString> incoming, Uuid teamId) const
{
    return openStream<ChatMessage>(kConnect, {arg("teamId", teamId)}, {inputStream(kIncoming, incoming)});
}

Stream<ChatMessage> EndpointChat::connect(Stream<ChatMessage> incoming, Uuid teamId) const
{
    // Opens the same server method as the QString overload; the item type alone decides how
    // inputStream encodes what is sent.
    return openStream<ChatMessage>(kConnect, {arg("teamId", teamId)}, {inputStream(kIncoming, incoming)});
}

QCoro::Task<qint64> EndpointChat::getUnreadCount(Uuid teamId) const
{
    return call<qint64>(QStringLiteral("getUnreadCount"), {arg("teamId", teamId)});
}

QCoro::Task<> EndpointChat::markRead(Uuid teamId) const
{
    // With void the answer's body is not decoded, but a failed call still throws.
    return call<void>(QStringLiteral("markRead"), {arg("teamId", teamId)});
}

Stream<AppNotification> EndpointNotificationUpdates::connect(Stream<QString> incoming, Uuid authorProfileId) const
{
    return openStream<AppNotification>(kConnect, {arg("authorProfileId", authorProfileId)}, {inputStream(kIncoming, incoming)});
}

Stream<AuthorPresence> EndpointPresence::connect(Stream<PresenceMessage> incoming) const
{
    return openStream<AuthorPresence>(kConnect, {}, {inputStream(kIncoming, incoming)});
}

Stream<ProjectEntityUpdate> EndpointProjectUpdates::connect(Stream<QString> incoming, Uuid projectId) const
{
    return openStream<ProjectEntityUpdate>(kConnect, {arg("projectId", projectId)}, {inputStream(kIncoming, incoming)});
}

Stream<ReleaseUpdate> EndpointReleaseUpdates::connect(Stream<QString> incoming) const
{
    // No arguments, yet the input stream still goes along; a default-constructed Stream has a null
    // core, so take it from a StreamController.
    return openStream<ReleaseUpdate>(kConnect, {}, {inputStream(kIncoming, incoming)});
}

} // namespace brevadine::protocol
