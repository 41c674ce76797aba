// protocol/client/streaming_endpoints.h: the five endpoints with a method stream. Each
// connect takes the caller's outgoing stream ("incoming" on the server) first and the
// arguments after it, and returns the stream of items at once.
#pragma once

#include "protocol/client/server_client.h"
#include "protocol/records.h"

namespace brevadine::protocol {

// The chat of an author team.
class EndpointChat final : public EndpointBase
{
public:
    explicit EndpointChat(EndpointCaller &caller) : EndpointBase(caller, QStringLiteral("chat")) {}
    // `incoming` carries the user's messages, trimmed, and the keep-alive.
    Stream<ChatMessage> connect(Stream<QString> incoming, Uuid teamId) const;
    // The same with each message as written: its content and its clientId, so that one sent
    // again after a reconnect is stored once and its echo tells which it was. The server takes
    // no other field from it; an empty content is the keep-alive.
    Stream<ChatMessage> connect(Stream<ChatMessage> incoming, Uuid teamId) const;
    QCoro::Task<qint64> getUnreadCount(Uuid teamId) const;
    QCoro::Task<> markRead(Uuid teamId) const;
    // The server neither stores nor relays an empty text.
    static QString keepAliveItem() { return QString(); }
};

// Notifications pushed to the signed-in author.
class EndpointNotificationUpdates final : public EndpointBase
{
public:
    explicit EndpointNotificationUpdates(EndpointCaller &caller)
        : EndpointBase(caller, QStringLiteral("notificationUpdates")) {}
    Stream<AppNotification> connect(Stream<QString> incoming, Uuid authorProfileId) const;
    static QString keepAliveItem() { return QStringLiteral("ping"); }
};

// Presence of the other authors; `incoming` carries this author's own.
class EndpointPresence final : public EndpointBase
{
public:
    explicit EndpointPresence(EndpointCaller &caller) : EndpointBase(caller, QStringLiteral("presence")) {}
    Stream<AuthorPresence> connect(Stream<PresenceMessage> incoming) const;
    static PresenceMessage keepAliveItem() { return PresenceMessage{.status = QStringLiteral("ping")}; }
};

// Changes made to a project's entities elsewhere.
class EndpointProjectUpdates final : public EndpointBase
{
public:
    explicit EndpointProjectUpdates(EndpointCaller &caller) : EndpointBase(caller, QStringLiteral("projectUpdates")) {}
    Stream<ProjectEntityUpdate> connect(Stream<QString> incoming, Uuid projectId) const;
    static QString keepAliveItem() { return QStringLiteral("ping"); }
};

// Announcements of new releases of the application.
class EndpointReleaseUpdates final : public EndpointBase
{
public:
    explicit EndpointReleaseUpdates(EndpointCaller &caller) : EndpointBase(caller, QStringLiteral("releaseUpdates")) {}
    Stream<ReleaseUpdate> connect(Stream<QString> incoming) const;
    static QString keepAliveItem() { return QStringLiteral("ping"); }
};

} // namespace brevadine::protocol
