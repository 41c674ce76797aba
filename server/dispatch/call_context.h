// server/dispatch/call_context.h: what one call knows besides its arguments: who makes it
// (always from the token, never from an argument), the time, and the project changes and
// notifications it made, which go to the streams once the call's transaction has committed.
#pragma once

#include "protocol/records.h"

#include <QHostAddress>
#include <QString>
#include <QStringList>

#include <any>
#include <memory>
#include <optional>
#include <vector>

namespace brevadine::server {

using protocol::Timestamp;
using protocol::Uuid;

struct Identity
{
    Uuid sessionId;
    Uuid accountId;
    Uuid profileId;
    QStringList scopes;
    Timestamp accessExpiresAt;   // the token's own end: a stream opened with it ends then too
    bool mustChangePassword = false;   // the mark in the author's stored profile, read with the session
    [[nodiscard]] bool isAdmin() const { return scopes.contains(QStringLiteral("admin")); }
};

// What a preparation made (Dispatcher::onPrepared), with the call's arguments it decoded on a
// worker: the handler reads those rather than decoding the call's JSON again on the event loop.
struct PreparedCall
{
    std::any value;
    std::shared_ptr<const void> arguments;   // the method's Args
};

class CallContext
{
public:
    CallContext(std::optional<Identity> identity, Timestamp now, QHostAddress peer = {}, std::any prepared = {})
        : m_identity(std::move(identity)), m_now(now), m_peer(std::move(peer)), m_prepared(std::move(prepared))
    {
    }

    // The session's identity; a call without one fails as unauthorised.
    [[nodiscard]] const Identity &identity() const;
    [[nodiscard]] const std::optional<Identity> &optionalIdentity() const { return m_identity; }
    [[nodiscard]] Timestamp now() const { return m_now; }
    // The address the call came from; null for calls made in-process.
    [[nodiscard]] const QHostAddress &peer() const { return m_peer; }
    // What the method's preparation (Dispatcher::onPrepared) made before the transaction.
    template<typename T>
    [[nodiscard]] const T &prepared() const
    {
        if (const auto *call = std::any_cast<PreparedCall>(&m_prepared))
            return std::any_cast<const T &>(call->value);
        return std::any_cast<const T &>(m_prepared);
    }
    // The arguments the preparation decoded, of the method's Args; null when there was none.
    template<typename Args>
    [[nodiscard]] const Args *preparedArguments() const
    {
        const auto *call = std::any_cast<PreparedCall>(&m_prepared);
        return call ? static_cast<const Args *>(call->arguments.get()) : nullptr;
    }

    // Refuses (403) unless the session is this author's or an administrator's.
    void requireAuthor(const Uuid &profileId) const;

    void projectChanged(const Uuid &projectId, const QString &entityType, const Uuid &entityId);
    [[nodiscard]] const std::vector<protocol::ProjectEntityUpdate> &projectUpdates() const { return m_updates; }
    // A notification stored by this call: it goes to its author's streams once committed.
    void notificationCreated(const protocol::AppNotification &notification) { m_notifications.push_back(notification); }
    [[nodiscard]] const std::vector<protocol::AppNotification> &createdNotifications() const { return m_notifications; }
    // A session this call signed out, or whose access token it replaced: the streams opened with
    // it close once the call has committed, as its calls would be refused.
    void endStreamsOf(const Uuid &sessionId) { m_endedSessions.push_back(sessionId); }
    [[nodiscard]] const std::vector<Uuid> &streamsToEnd() const { return m_endedSessions; }

private:
    std::optional<Identity> m_identity;
    Timestamp m_now;
    QHostAddress m_peer;
    std::any m_prepared;
    std::vector<protocol::ProjectEntityUpdate> m_updates;
    std::vector<protocol::AppNotification> m_notifications;
    std::vector<Uuid> m_endedSessions;
};

} // namespace brevadine::server
