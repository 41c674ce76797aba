// server/auth/accounts.h: e-mail accounts: registration and password reset with a verification
// code, and sign-in. No mail is sent: each code is written to the server's log.
#pragma once

#include "protocol/records.h"
#include "server/auth/password_hash.h"
#include "server/server_options.h"

#include <optional>
#include <vector>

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
             QByteArray serverKey);

    // What a sign-in checks the password against, read before the check runs on a worker. An
    // unknown address gets a stand-in of the same cost, so that the time taken tells nothing.
    struct SignInRecord
    {
        std::optional<Uuid> accountId;
        PasswordHash stored;
    };
    [[nodiscard]] SignInRecord signInRecord(const QString &normalEmail) const;

    // New passwords come hashed (on a worker: hashing holds a core for a good part of a second);
    // checkPassword refuses a weak one before that.
    static void checkPassword(const QString &password);

    Uuid startRegistration(const QString &email, Timestamp now);
    QString verifyRegistrationCode(const Uuid &requestId, const QString &code, Timestamp now);
    protocol::AuthSuccess finishRegistration(const QString &registrationToken, const PasswordHash &password, Timestamp now);
    // After the password matched `record`: a session, unless the account is blocked (403) or its
    // password changed meanwhile (401).
    protocol::AuthSuccess login(const SignInRecord &record, Timestamp now);
    Uuid startPasswordReset(const QString &email, Timestamp now);
    QString verifyPasswordResetCode(const Uuid &requestId, const QString &code, Timestamp now);
    // Both answer the sessions they ended, whose streams the caller closes.
    std::vector<Uuid> finishPasswordReset(const QString &resetToken, const PasswordHash &newPassword, Timestamp now);
    // The signed-in author's own new password; clears a required change. Other sessions end.
    std::vector<Uuid> setPassword(const Uuid &accountId, const Uuid &sessionId, const PasswordHash &newPassword);
    // The address a password-reset request was made for; none for an unknown request.
    [[nodiscard]] std::optional<QString> emailOfResetRequest(const Uuid &requestId) const;

    // The author profile made with the account, by its sign-in account.
    [[nodiscard]] std::optional<Uuid> profileOf(const Uuid &accountId) const;
    // The profile of the account registered under the address, in any spelling of its case.
    [[nodiscard]] std::optional<Uuid> profileOfEmail(const QString &email) const;
    // The account's normalised address.
    [[nodiscard]] std::optional<QString> emailOf(const Uuid &accountId) const;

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
    // What is stored of a code: keyed, and bound to its request, so that a stored value neither
    // gives the code away nor fits another request.
    [[nodiscard]] QString codeDigest(const QString &purpose, const Uuid &requestId, const QString &code) const;

    Database &m_db;
    RecordStore &m_records;
    Sessions &m_sessions;
    ServerLog &m_log;
    const ServerOptions &m_options;
    QByteArray m_serverKey;
    // Checked against for an unknown address, so that a login costs one derivation either way.
    PasswordHash m_unknownAccountHash;
};

// Trimmed and lower-cased; a CallFailure (400) when it is no e-mail address (a control
// character such as NUL included: it would reach the log and the database).
[[nodiscard]] QString normalizedEmail(const QString &email);

} // namespace brevadine::server
