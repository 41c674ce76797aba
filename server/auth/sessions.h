// server/auth/sessions.h: the sessions of signed-in devices. An access token ("<account id>.<secret>")
// lives for minutes and names its session; the refresh token ("<session id>.<secret>") is
// exchanged once for a new pair, so a stolen refresh token that is used after its owner's turns
// the session off.
#pragma once

#include "protocol/records.h"
#include "server/dispatch/call_context.h"
#include "server/server_options.h"

#include <optional>
#include <vector>

namespace brevadine::server {

class Database;
class ServerLog;

class Sessions
{
public:
    Sessions(Database &database, ServerLog &log, const ServerOptions &options)
        : m_db(database), m_log(log), m_options(options)
    {
    }

    [[nodiscard]] protocol::AuthSuccess start(const Uuid &accountId, Timestamp now);
    // The renewed session, or a CallFailure carrying one of the four refresh-token exceptions.
    // A renewal and a replay both end the streams of the session (CallContext::endStreamsOf).
    [[nodiscard]] protocol::AuthSuccess refresh(const QString &refreshToken, CallContext &call);
    // The identity behind an "authorization" header value ("Bearer <token>"); none for a
    // missing, unknown, expired or blocked one.
    [[nodiscard]] std::optional<Identity> identify(const QString &header, Timestamp now) const;
    // The account an authorisation header's access token names, read from the token alone and
    // unchecked: what keeps one author's writes from all their devices in one line before the
    // call's own transaction identifies it. identify() finds the account from the whole token,
    // so a token whose account was changed is refused. None for a token of another form.
    [[nodiscard]] static std::optional<QString> accountNamedBy(const QString &header);
    void end(const Uuid &sessionId);
    [[nodiscard]] bool isLive(const Uuid &sessionId) const;
    // The sessions ended, whose streams the caller closes.
    std::vector<Uuid> endAllOf(const Uuid &accountId);
    std::vector<Uuid> endAllOfExcept(const Uuid &accountId, const std::optional<Uuid> &keptSessionId);

private:
    struct Pair
    {
        QString accessToken;
        QString refreshToken;
        Timestamp accessExpiresAt;
    };
    Pair issue(const Uuid &sessionId, const Uuid &accountId, Timestamp now);
    [[nodiscard]] protocol::AuthSuccess success(const Uuid &accountId, const Pair &pair) const;

    Database &m_db;
    ServerLog &m_log;
    const ServerOptions &m_options;
};

} // namespace brevadine::server
