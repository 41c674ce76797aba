// server/auth/accounts.h: e-mail accounts: registration and password reset with a verification
// code, and sign-in. No mail is sent: each code is written to the server's log.
#pragma once

#include "protocol/records.h"
#include "server/auth/password_hash.h"
#include "server/server_options.h"

#include <optional>

namespace brevadine::server {

class Database;
class RecordStore;
class ServerLog;
class Sessions;

using protocol::Timestamp;
using protocol::Uuid;

class Accounts
{
public:
    static constexpr int kCodeLength = 8;
    static constexpr int kCodeAttempts = 5;   // then the request is spent
    // Codes sent to one address for one purpose within a code's lifetime; later requests get
    // none. With the attempts per code this bounds the guesses anyone can make at a code.
    static constexpr int kRequestsPerLifetime = 3;
    static constexpr qsizetype kMinPasswordLength = 8;

    // `serverKey`: the key that pending codes are stored under (loadServerKey).
    Accounts(Database &database, RecordStore &records, Sessions &sessions, ServerLog &log, const ServerOptions &options,
             QByteArray serverKey)
        : m_db(database), m_records(records), m_sessions(sessions), m_log(log), m_options(options),
          m_serverKey(std::move(serverKey))
    {
    }

    Uuid startRegistration(const QString &email, Timestamp now);
    QString verifyRegistrationCode(const Uuid &requestId, const QString &code, Timestamp now);
    protocol::AuthSuccess finishRegistration(const QString &registrationToken, const QString &password, Timestamp now);
    protocol::AuthSuccess login(const QString &email, const QString &password, Timestamp now);
    Uuid startPasswordReset(const QString &email, Timestamp now);
    QString verifyPasswordResetCode(const Uuid &requestId, const QString &code, Timestamp now);
    void finishPasswordReset(const QString &resetToken, const QString &newPassword, Timestamp now);
    // The signed-in author's own new password; clears a required change. Other sessions end.
    void setPassword(const Uuid &accountId, const Uuid &sessionId, const QString &newPassword);

    // The author profile made with the account, by its sign-in account.
    [[nodiscard]] std::optional<Uuid> profileOf(const Uuid &accountId) const;

private:
    struct Account
    {
        Uuid id;
        Uuid profileId;
        bool blocked = false;
    };
    [[nodiscard]] std::optional<Account> accountByEmail(const QString &email) const;
    Uuid startRequest(const QString &purpose, const QString &email, bool sendCode, Timestamp now);
    QString verifyCode(const QString &purpose, const Uuid &requestId, const QString &code, Timestamp now);
    // The e-mail address of an unspent, verified request with this token; the request is spent.
    QString redeemToken(const QString &purpose, const QString &token, Timestamp now);
    static void checkPassword(const QString &password);
    // What is stored of a code: keyed, and bound to its request, so that a stored value neither
    // gives the code away nor fits another request.
    [[nodiscard]] QString codeDigest(const QString &purpose, const Uuid &requestId, const QString &code) const;

    Database &m_db;
    RecordStore &m_records;
    Sessions &m_sessions;
    ServerLog &m_log;
    const ServerOptions &m_options;
    QByteArray m_serverKey;
    // Checked against for an unknown address, so that a login costs one hash either way.
    std::optional<PasswordHash> m_unknownAccountHash;
};

// Trimmed and lower-cased; a CallFailure (400) when it is no e-mail address.
[[nodiscard]] QString normalizedEmail(const QString &email);

} // namespace brevadine::server
