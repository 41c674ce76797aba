// server/auth/sessions.cpp
#include "server/auth/sessions.h"

#include "common/json_text.h"
#include "server/auth/secret_token.h"
#include "server/dispatch/call_failure.h"
#include "server/server_log.h"
#include "server/storage/database.h"

#include <QSqlQuery>

namespace brevadine::server {

namespace {

// Signs devices in, renews their tokens and finds who is behind a request, with one row of the
// sessions table as the state of each session. start() inserts that row and refresh() overwrites
// it, both with tokens drawn by issue() and an answer built by success(). The row holds digests,
// not the tokens themselves. identify() finds it by the digest of the whole access token, while
// refresh() finds it by the id in front of the dot and then compares the secret.
qint64 plus(Timestamp now, std::chrono::seconds lifetime)
{
    return now.millisecondsSinceEpoch() + qint64(lifetime.count()) * 1000;
}

// The scopes share one column, with spaces between them; doubled spaces add no empty scope, and an
// empty column gives an empty list.
QStringList scopesOf(const QString &stored)
{
    return stored.split(u' ', Qt::SkipEmptyParts);
}

// The one switch of the stored profile that every call asks about; the rest is not decoded.
bool marksPasswordChange(const QVariant &profileBody)
{
    // The join in identify() yields null here when the account has no profile record, which counts
    // as unmarked.
    if (profileBody.isNull())
        return false;
    const protocol::Json profile = common::parseJson(profileBody.toString().toUtf8());
    const auto mark = profile.find("mustChangePassword");
    return mark != profile.end() && mark->is_boolean() && mark->get<bool>();
}

// The token of an "authorization" header value ("Bearer <token>"); empty for any other.
QString bearerToken(const QString &header)
{
    static const QString kBearer = QStringLiteral("Bearer ");
    if (!header.startsWith(kBearer, Qt::CaseInsensitive))
        return {};
    return header.mid(kBearer.size()).trimmed();
}

} // namespace

// Only draws the tokens; nothing is stored until the caller writes their digests. The access token
// opens with the account's id and the refresh token with the session's, which accountNamedBy() and
// refresh() later read back.
Sessions::Pair Sessions::issue(const Uuid &sessionId, const Uuid &accountId, Timestamp now)
{
    Pair pair{accountId.toString() + u'.' + randomToken(), sessionId.toString() + u'.' + randomToken(),
              Timestamp::fromMillisecondsSinceEpoch(plus(now, m_options.accessTokenLifetime))};
    return pair;
}

protocol::AuthSuccess Sessions::success(const Uuid &accountId, const Pair &pair) const
{
    // Read afresh at sign-in and at each renewal, so the answer carries the scopes of that moment.
    // An account that is not found gives an empty list.
    Database::Rows account = m_db.run(QStringLiteral("SELECT scopes FROM accounts WHERE id = ?"), {accountId.toString()});
    std::vector<QString> scopes;
    if (account.next()) {
        for (const QString &scope : scopesOf(account.value(0).toString()))
            scopes.push_back(scope);
    }
    return protocol::AuthSuccess{.authStrategy = QStringLiteral("jwt"), .token = pair.accessToken,
                                 .tokenExpiresAt = pair.accessExpiresAt, .refreshToken = pair.refreshToken,
                                 .authUserId = accountId, .scopeNames = scopes};
}

protocol::AuthSuccess Sessions::start(const Uuid &accountId, Timestamp now)
{
    const Uuid sessionId = Uuid::random();
    const Pair pair = issue(sessionId, accountId, now);
    // Everything after the first dot; neither the id nor base64url contains one. refresh() cuts an
    // offered token at the same place, and the digests match only while both do so.
    const QString secret = pair.refreshToken.section(u'.', 1);
    m_db.run(QStringLiteral("INSERT INTO sessions (id, account_id, access_hash, access_expires_at, refresh_hash, "
                            "refresh_expires_at, created_at) VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {sessionId.toString(), accountId.toString(), secretDigest(pair.accessToken),
              pair.accessExpiresAt.millisecondsSinceEpoch(), secretDigest(secret),
              plus(now, m_options.refreshTokenLifetime), now.millisecondsSinceEpoch()});
    return success(accountId, pair);
}

protocol::AuthSuccess Sessions::refresh(const QString &refreshToken, CallContext &call)
{
    const Timestamp now = call.now();
    const qsizetype dot = refreshToken.indexOf(u'.');
    const QString idText = refreshToken.left(dot);
    // Without a dot indexOf() gives -1, so the first test refuses that as well as an empty id, and
    // the last one refuses an empty secret. All three must pass before the id is parsed.
    if (dot <= 0 || !Uuid::isValidText(idText) || dot + 1 >= refreshToken.size())
        throw CallFailure::exception(protocol::RefreshTokenMalformedException{
            .reason = QStringLiteral("expected a session id, \".\" and a secret")}, 401);
    const Uuid sessionId = Uuid::parse(idText);
    Database::Rows row = m_db.run(QStringLiteral("SELECT account_id, refresh_hash, refresh_expires_at, replaced_refresh_hash "
                                            "FROM sessions WHERE id = ?"),
                             {sessionId.toString()});
    if (!row.next())
        throw CallFailure::exception(protocol::RefreshTokenNotFoundException{.refreshTokenId = sessionId}, 401);
    const Uuid accountId = Uuid::parse(row.value(0).toString());
    const QString storedHash = row.value(1).toString();
    const qint64 expiresAt = row.value(2).toLongLong();
    const QString replacedHash = row.value(3).toString();
    // The values are copied out above, so the query can be closed before the same row is deleted
    // or updated below.
    row.finish();
    const QByteArray offered = secretDigest(refreshToken.mid(dot + 1)).toLatin1();
    // The secret is judged before the expiry, so only a caller with the right one is told that the
    // session has run out.
    if (!constantTimeEquals(offered, storedHash.toLatin1())) {
        const CallFailure refused =
            CallFailure::exception(protocol::RefreshTokenInvalidSecretException{.refreshTokenId = sessionId}, 401);
        // Whoever knows a session's id may offer any secret; only the secret this session had
        // before its last renewal proves that a copy was taken, and only then is it ended.
        if (replacedHash.isEmpty() || !constantTimeEquals(offered, replacedHash.toLatin1())) {
            m_log.warning(QStringLiteral("A refresh token with a wrong secret was offered for session %1; the session "
                                         "stays")
                              .arg(sessionId.toString()));
            throw refused;
        }
        // With secrets A, B and C issued in turn, the row holds C and, as the replaced one, B.
        // Offering B gets here and ends the session; offering A is refused above like any unknown
        // secret.
        end(sessionId);
        call.endStreamsOf(sessionId);
        m_log.warning(QStringLiteral("A replaced refresh token of session %1 was used again; the session is ended")
                          .arg(sessionId.toString()));
        // The refusal must keep the writes of this call, because the deletion of the session is
        // one of them.
        throw refused.keepingWrites();
    }
    if (expiresAt <= now.millisecondsSinceEpoch())
        throw CallFailure::exception(
            protocol::RefreshTokenExpiredException{.refreshTokenId = sessionId,
                                                   .expiredAt = Timestamp::fromMillisecondsSinceEpoch(expiresAt)},
            401);
    // The session keeps its id but gets two new tokens, and its refresh lifetime starts again from
    // now.
    const Pair pair = issue(sessionId, accountId, now);
    // The digest just matched moves to replaced_refresh_hash in the same statement as the new one
    // is stored; without it a second use of the old token could not be told from a guess.
    m_db.run(QStringLiteral("UPDATE sessions SET access_hash = ?, access_expires_at = ?, refresh_hash = ?, "
                            "refresh_expires_at = ?, replaced_refresh_hash = ? WHERE id = ?"),
             {secretDigest(pair.accessToken), pair.accessExpiresAt.millisecondsSinceEpoch(),
              secretDigest(pair.refreshToken.section(u'.', 1)), plus(now, m_options.refreshTokenLifetime), storedHash,
              sessionId.toString()});
    // The streams opened with the replaced access token end with it, as its calls do; the client
    // opens them again with the new one.
    call.endStreamsOf(sessionId);
    return success(accountId, pair);
}

std::optional<Identity> Sessions::identify(const QString &header, Timestamp now) const
{
    const QString token = bearerToken(header);
    if (token.isEmpty())
        return std::nullopt;
    // With the profile's row: every call's gate asks for its mark, and this way it costs no
    // statement of its own.
    static const QString kProfileClass = QString::fromLatin1(protocol::AuthorProfile::kClassName.data(),
                                                             qsizetype(protocol::AuthorProfile::kClassName.size()));
    // The class name is tested in the ON clause and not in WHERE, so an account without a profile
    // record still gets its row. Its placeholder stands first in the text, hence its place in the
    // list of values.
    Database::Rows row = m_db.run(QStringLiteral("SELECT sessions.id, sessions.access_expires_at, accounts.id, "
                                                 "accounts.profile_id, accounts.scopes, accounts.blocked, records.body "
                                                 "FROM sessions JOIN accounts ON accounts.id = sessions.account_id "
                                                 "LEFT JOIN records ON records.id = accounts.profile_id "
                                                 "AND records.class_name = ? WHERE sessions.access_hash = ?"),
                                  {kProfileClass, secretDigest(token)});
    if (!row.next())
        return std::nullopt;
    // A token is already expired in the millisecond it names. The block is checked here at each
    // call, so it takes effect even while the session's row remains.
    if (row.value(1).toLongLong() <= now.millisecondsSinceEpoch() || row.value(5).toInt() != 0)
        return std::nullopt;
    return Identity{Uuid::parse(row.value(0).toString()), Uuid::parse(row.value(2).toString()),
                    Uuid::parse(row.value(3).toString()), scopesOf(row.value(4).toString()),
                    Timestamp::fromMillisecondsSinceEpoch(row.value(1).toLongLong()), marksPasswordChange(row.value(6))};
}

std::optional<QString> Sessions::accountNamedBy(const QString &header)
{
    const QString token = bearerToken(header);
    const qsizetype dot = token.indexOf(u'.');
    // Tokens issued before they named their account have no dot: base64url has none.
    if (dot <= 0 || !Uuid::isValidText(QStringView(token).left(dot)))
        return std::nullopt;
    return token.left(dot);
}

void Sessions::end(const Uuid &sessionId)
{
    // Removes the row alone and does nothing if it is gone already; closing the session's streams
    // is left to the caller, as in refresh().
    m_db.run(QStringLiteral("DELETE FROM sessions WHERE id = ?"), {sessionId.toString()});
}

bool Sessions::isLive(const Uuid &sessionId) const
{
    // Asks only whether the row exists; expiry and blocking are looked at in identify().
    return m_db.run(QStringLiteral("SELECT 1 FROM sessions WHERE id = ?"), {sessionId.toString()}).next();
}

std::vector<Uuid> Sessions::endAllOf(const Uuid &accountId)
{
    return endAllOfExcept(accountId, std::nullopt);
}

std::vector<Uuid> Sessions::endAllOfExcept(const Uuid &accountId, const std::optional<Uuid> &keptSessionId)
{
    std::vector<Uuid> ended;
    Database::Rows rows = m_db.run(QStringLiteral("SELECT id FROM sessions WHERE account_id = ?"), {accountId.toString()});
    while (rows.next()) {
        const Uuid id = Uuid::parse(rows.value(0).toString());
        // An empty optional is unequal to every id, which is how endAllOf() spares no session.
        if (id != keptSessionId)
            ended.push_back(id);
    }
    // The ids are collected and the query closed first, so no row is deleted while the table is
    // still being read.
    rows.finish();
    for (const Uuid &id : ended)
        end(id);
    return ended;
}

} // namespace brevadine::server
