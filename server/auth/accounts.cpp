// server/auth/accounts.cpp
#include "server/auth/accounts.h"

#include "server/auth/password_hash.h"
#include "server/auth/secret_token.h"
#include "server/auth/sessions.h"
#include "server/dispatch/call_failure.h"
#include "server/server_log.h"
#include "server/storage/database.h"
#include "server/storage/record_store.h"

#include <QSqlQuery>

namespace brevadine::server {

namespace {

// These texts are stored in the purpose column and go into the code's digest, so a code or token
// for one purpose does not pass for the other. Changing one makes the pending requests of that
// kind unusable.
const QString kRegistration = QStringLiteral("registration");
const QString kReset = QStringLiteral("reset");

// In milliseconds since the epoch, as expires_at is stored: a now of 1000 and a lifetime of 600 s
// give 601000.
qint64 expiry(Timestamp now, std::chrono::seconds lifetime)
{
    return now.millisecondsSinceEpoch() + qint64(lifetime.count()) * 1000;
}

} // namespace

QString normalizedEmail(const QString &email)
{
    const QString normal = email.trimmed().toLower();
    // -1 when there is no @ and 0 when nothing precedes it, both caught by at <= 0. A second @
    // shows as a different last index.
    const qsizetype at = normal.indexOf(u'@');
    const bool control = std::any_of(normal.begin(), normal.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
    if (normal.size() > 320 || at <= 0 || at != normal.lastIndexOf(u'@') || at == normal.size() - 1
        || normal.contains(u' ') || control)
        throw CallFailure::badRequest(QStringLiteral("Not an e-mail address"));
    return normal;
}

// m_unknownAccountHash is a random hash and salt with the configured iteration count. signInRecord
// hands it out for an address without an account, so that there is a password check to do there
// too.
Accounts::Accounts(Database &database, RecordStore &records, Sessions &sessions, ServerLog &log,
                   const ServerOptions &options, QByteArray serverKey)
    : m_db(database), m_records(records), m_sessions(sessions), m_log(log), m_options(options),
      m_serverKey(std::move(serverKey)), m_unknownAccountHash{randomBytes(32).toBase64(), randomBytes(16).toBase64(), options.passwordIterations}
{
}

// Works on the plain password, so it has to run before hashing: the methods that store a password
// receive only the finished PasswordHash. The length counts UTF-16 units.
void Accounts::checkPassword(const QString &password)
{
    if (password.size() < kMinPasswordLength)
        throw CallFailure::badRequest(QStringLiteral("The password needs at least %1 characters").arg(kMinPasswordLength));
    // Eight NULs are eight characters, but no keyboard types them: a control character in a
    // password is a client's fault, and one that a C string would cut short.
    if (std::any_of(password.begin(), password.end(), [](QChar c) { return c.category() == QChar::Other_Control; }))
        throw CallFailure::badRequest(QStringLiteral("A password may not hold control characters"));
}

// The request's id is part of the digest, so the same code drawn for two requests is stored as two
// different values, and the key means that the stored value alone is not enough to try codes
// against. startRequest and verifyCode must build it alike.
QString Accounts::codeDigest(const QString &purpose, const Uuid &requestId, const QString &code) const
{
    return keyedDigest(m_serverKey, purpose + u':' + requestId.toString() + u':' + code);
}

// The address must already be normalized: the comparison is exact, and a capital letter would find
// nothing.
std::optional<Accounts::Account> Accounts::accountByEmail(const QString &email) const
{
    Database::Rows row = m_db.run(QStringLiteral("SELECT id, profile_id, blocked FROM accounts WHERE email = ?"), {email});
    if (!row.next())
        return std::nullopt;
    return Account{Uuid::parse(row.value(0).toString()), Uuid::parse(row.value(1).toString()), row.value(2).toInt() != 0};
}

std::optional<Uuid> Accounts::profileOf(const Uuid &accountId) const
{
    Database::Rows row = m_db.run(QStringLiteral("SELECT profile_id FROM accounts WHERE id = ?"), {accountId.toString()});
    if (!row.next())
        return std::nullopt;
    return Uuid::parse(row.value(0).toString());
}

// Normalizes the address itself, so a malformed one throws badRequest, while a well-formed one
// without an account gives nullopt.
std::optional<Uuid> Accounts::profileOfEmail(const QString &email) const
{
    const std::optional<Account> account = accountByEmail(normalizedEmail(email));
    return account ? std::optional(account->profileId) : std::nullopt;
}

std::optional<QString> Accounts::emailOf(const Uuid &accountId) const
{
    Database::Rows row = m_db.run(QStringLiteral("SELECT email FROM accounts WHERE id = ?"), {accountId.toString()});
    if (!row.next())
        return std::nullopt;
    return row.value(0).toString();
}

// Both purposes start here, and sendCode carries the difference: whether this address may get a
// code. A row is stored and an id returned in either case; without a code the row is stored as
// used, so that it can be neither verified nor redeemed.
Uuid Accounts::startRequest(const QString &purpose, const QString &email, bool sendCode, Timestamp now)
{
    // The answer is the same whether or not the address has an account, so that nobody learns
    // from it which addresses are registered; only the log tells the difference.
    const Uuid id = Uuid::random();
    const QString code = randomCode(kCodeLength);
    bool tooMany = false;
    if (sendCode) {
        // Counts unexpired rows whether used or not. The update below marks older codes as used,
        // and counting only unused rows would let each new request reset the limit.
        Database::Rows recent = m_db.run(QStringLiteral("SELECT COUNT(*) FROM auth_requests WHERE purpose = ? AND email = ? "
                                                   "AND expires_at > ?"),
                                    {purpose, email, now.millisecondsSinceEpoch()});
        tooMany = recent.next() && recent.value(0).toInt() >= kRequestsPerLifetime;
        recent.finish();
        // Only the newest code of an address works.
        m_db.run(QStringLiteral("UPDATE auth_requests SET used = 1 WHERE purpose = ? AND email = ? AND used = 0 "
                                "AND code_hash <> ''"),
                 {purpose, email});
    }
    // Turning sendCode off here makes the insert below store the row as used. The caller is not
    // told and gets an id as usual.
    if (tooMany) {
        sendCode = false;
        m_log.info(QStringLiteral("No %1 code for %2: too many requests, the next is possible when an earlier code expires")
                       .arg(purpose, email));
    }
    // token_hash stays NULL until verifyCode puts a token's digest there. The code itself is not
    // stored, only its digest, which is written even when no code was sent.
    m_db.run(QStringLiteral("INSERT INTO auth_requests (id, purpose, email, code_hash, attempts, expires_at, "
                            "token_hash, used) VALUES (?, ?, ?, ?, 0, ?, NULL, ?)"),
             {id.toString(), purpose, email, codeDigest(purpose, id, code), expiry(now, m_options.verificationLifetime),
              sendCode ? 0 : 1});
    // The case of too many requests has had its own log line above, so each request leaves exactly
    // one.
    if (sendCode)
        m_log.info(QStringLiteral("No mail is sent: %1 verification code for %2 is %3 (request %4)")
                       .arg(purpose, email, code, id.toString()));
    else if (!tooMany)
        m_log.info(QStringLiteral("No %1 code for %2: %3").arg(purpose, email,
                                                              purpose == kRegistration
                                                                  ? QStringLiteral("the address is registered already")
                                                                  : QStringLiteral("the address has no account")));
    return id;
}

// Trades a right code for a token, which redeemToken accepts once. An unknown id, the wrong
// purpose, a spent request and a wrong code all get the same refusal, so the answer does not tell
// which it was.
QString Accounts::verifyCode(const QString &purpose, const Uuid &requestId, const QString &code, Timestamp now)
{
    Database::Rows row = m_db.run(QStringLiteral("SELECT code_hash, attempts, expires_at, used FROM auth_requests "
                                            "WHERE id = ? AND purpose = ?"),
                             {requestId.toString(), purpose});
    const CallFailure refused = CallFailure::badRequest(QStringLiteral("The verification code is wrong or has expired"));
    if (!row.next())
        throw refused;
    const QString codeHash = row.value(0).toString();
    const int attempts = row.value(1).toInt();
    // A request expires at the very millisecond of expires_at. An empty code_hash marks one
    // already verified, whose code must not yield a second token.
    const bool spent = row.value(3).toInt() != 0 || row.value(2).toLongLong() <= now.millisecondsSinceEpoch()
        || attempts >= kCodeAttempts || codeHash.isEmpty();
    row.finish();
    if (spent)
        throw refused;
    // Spaces around the code and capitals are forgiven, which works only while randomCode draws
    // lower-case codes. The comparison takes the same time wherever the digests differ.
    if (!constantTimeEquals(codeDigest(purpose, requestId, code.trimmed().toLower()).toLatin1(), codeHash.toLatin1())) {
        // The raised count has to outlast the failure thrown next, hence keepingWrites(); if it
        // were lost with the refusal, kCodeAttempts would not be reached.
        m_db.run(QStringLiteral("UPDATE auth_requests SET attempts = ? WHERE id = ?"), {attempts + 1, requestId.toString()});
        throw refused.keepingWrites();
    }
    // Only the token's digest is stored; the token itself goes to the caller. Emptying code_hash
    // also takes the row out of reach of startRequest's update, so asking for a newer code does
    // not end a request that is already verified. The lifetime starts anew for the last step.
    const QString token = randomToken();
    // The code is used up; from now on only the token carries the request on.
    m_db.run(QStringLiteral("UPDATE auth_requests SET code_hash = '', token_hash = ?, expires_at = ? WHERE id = ?"),
             {secretDigest(token), expiry(now, m_options.verificationLifetime), requestId.toString()});
    return token;
}

// Gives the address the token was issued for, so the last step relies on the stored address and
// not on one sent by the client. An unknown, used or expired token and one for the other purpose
// get the same answer.
QString Accounts::redeemToken(const QString &purpose, const QString &token, Timestamp now)
{
    Database::Rows row = m_db.run(QStringLiteral("SELECT id, email, expires_at FROM auth_requests "
                                            "WHERE token_hash = ? AND purpose = ? AND used = 0"),
                             {secretDigest(token), purpose});
    if (!row.next() || row.value(2).toLongLong() <= now.millisecondsSinceEpoch())
        throw CallFailure::badRequest(QStringLiteral("The request has expired; start again"));
    // Read out before finish(), after which the row's values are gone.
    const QString id = row.value(0).toString();
    const QString email = row.value(1).toString();
    row.finish();
    // Makes the token good for one use: a second call no longer matches used = 0.
    m_db.run(QStringLiteral("UPDATE auth_requests SET used = 1 WHERE id = ?"), {id});
    return email;
}

Uuid Accounts::startRegistration(const QString &email, Timestamp now)
{
    const QString normal = normalizedEmail(email);
    // A code goes out only if the address is still free, the reverse of startPasswordReset.
    return startRequest(kRegistration, normal, !accountByEmail(normal), now);
}

QString Accounts::verifyRegistrationCode(const Uuid &requestId, const QString &code, Timestamp now)
{
    return verifyCode(kRegistration, requestId, code, now);
}

// The last step of registration: the token stands for the verified address, and hash comes
// ready-made from a password already checked. The new account is signed in at once.
protocol::AuthSuccess Accounts::finishRegistration(const QString &registrationToken, const PasswordHash &hash,
                                                   Timestamp now)
{
    const QString email = redeemToken(kRegistration, registrationToken, now);
    // The address was free when the request started, but another verified request may have
    // registered it since.
    if (accountByEmail(email))
        throw CallFailure::badRequest(QStringLiteral("This e-mail address is registered already"));
    const Uuid accountId = Uuid::random();
    // A new account has done none of the first-run set-up: the application offers its wizard.
    const protocol::AuthorProfile profile{.authUserId = accountId, .setupStep = 0, .createdAt = now};
    // The account row names the profile and the profile's authUserId names the account, so this
    // insert and the put below belong together: with only one of them, profileOf would lead to a
    // missing record or the profile to no account.
    m_db.run(QStringLiteral("INSERT INTO accounts (id, email, password_hash, password_salt, password_iterations, "
                            "profile_id, scopes, blocked, created_at) VALUES (?, ?, ?, ?, ?, ?, '', 0, ?)"),
             {accountId.toString(), email, QString::fromLatin1(hash.hash), QString::fromLatin1(hash.salt),
              hash.iterations, profile.id.toString(), now.millisecondsSinceEpoch()});
    m_records.put(profile, RecordPlace{.ownerId = profile.id});
    m_log.info(QStringLiteral("Registered %1").arg(email));
    return m_sessions.start(accountId, now);
}

Accounts::SignInRecord Accounts::signInRecord(const QString &normalEmail) const
{
    Database::Rows row = m_db.run(QStringLiteral("SELECT id, password_hash, password_salt, password_iterations "
                                            "FROM accounts WHERE email = ?"),
                             {normalEmail});
    if (!row.next())
        return SignInRecord{std::nullopt, m_unknownAccountHash};
    return SignInRecord{Uuid::parse(row.value(0).toString()),
                        PasswordHash{row.value(1).toByteArray(), row.value(2).toByteArray(), row.value(3).toInt()}};
}

// Does not check the password itself: the caller must have checked it against record.stored before
// coming here. What is left is to see that the account still stands as it was read, and to start
// the session.
protocol::AuthSuccess Accounts::login(const SignInRecord &record, Timestamp now)
{
    // An address without an account ends in the same failure as a password changed meanwhile.
    if (!record.accountId)
        throw CallFailure::unauthorized();
    Database::Rows row = m_db.run(QStringLiteral("SELECT password_hash, blocked FROM accounts WHERE id = ?"),
                             {record.accountId->toString()});
    // The password was checked against what was stored then; a reset since makes it stale.
    if (!row.next() || row.value(0).toByteArray() != record.stored.hash)
        throw CallFailure::unauthorized();
    const bool blocked = row.value(1).toInt() != 0;
    row.finish();
    // Comes after the hash comparison, so that being blocked is told only for a record that is
    // still current.
    if (blocked)
        throw CallFailure::forbidden();
    return m_sessions.start(*record.accountId, now);
}

Uuid Accounts::startPasswordReset(const QString &email, Timestamp now)
{
    const QString normal = normalizedEmail(email);
    // A code goes out only if the address has an account.
    return startRequest(kReset, normal, accountByEmail(normal).has_value(), now);
}

QString Accounts::verifyPasswordResetCode(const Uuid &requestId, const QString &code, Timestamp now)
{
    return verifyCode(kReset, requestId, code, now);
}

// Returns the sessions it ended. A blocked account stays blocked: only the password columns
// change, and login still refuses it.
std::vector<Uuid> Accounts::finishPasswordReset(const QString &resetToken, const PasswordHash &hash, Timestamp now)
{
    const QString email = redeemToken(kReset, resetToken, now);
    const std::optional<Account> account = accountByEmail(email);
    // The account may have gone since the request began; the answer is that of an expired token.
    if (!account)
        throw CallFailure::badRequest(QStringLiteral("The request has expired; start again"));
    // Hash, salt and iterations change together, as a hash can be checked only with the salt and
    // count it was made with. The new hash also makes login refuse any SignInRecord read before
    // this point.
    m_db.run(QStringLiteral("UPDATE accounts SET password_hash = ?, password_salt = ?, password_iterations = ? "
                            "WHERE id = ?"),
             {QString::fromLatin1(hash.hash), QString::fromLatin1(hash.salt), hash.iterations, account->id.toString()});
    // A new password ends every session, so that whoever knew the old one is signed out.
    std::vector<Uuid> ended = m_sessions.endAllOf(account->id);
    m_log.info(QStringLiteral("Password reset for %1").arg(email));
    return ended;
}

// Changes the password of a signed-in account; sessionId is the session that stays. Returns the
// sessions that were ended.
std::vector<Uuid> Accounts::setPassword(const Uuid &accountId, const Uuid &sessionId, const PasswordHash &hash)
{
    m_db.run(QStringLiteral("UPDATE accounts SET password_hash = ?, password_salt = ?, password_iterations = ? WHERE id = ?"),
             {QString::fromLatin1(hash.hash), QString::fromLatin1(hash.salt), hash.iterations, accountId.toString()});
    if (const std::optional<Uuid> profileId = profileOf(accountId)) {
        // The profile is written back only if it carried the flag. A missing account or profile
        // skips this part, and the sessions are still ended.
        if (std::optional<protocol::AuthorProfile> profile = m_records.find<protocol::AuthorProfile>(*profileId);
            profile && profile->mustChangePassword) {
            profile->mustChangePassword = false;
            m_records.put(*profile, RecordPlace{.ownerId = profile->id});
        }
    }
    // Whoever knew the old password is signed out; the device that set the new one stays in.
    return m_sessions.endAllOfExcept(accountId, sessionId);
}

// Finds the address of a reset request whatever its state, used and expired ones included, so a
// result does not mean that the request is still good. The id of a registration request gives
// nullopt.
std::optional<QString> Accounts::emailOfResetRequest(const Uuid &requestId) const
{
    Database::Rows row = m_db.run(QStringLiteral("SELECT email FROM auth_requests WHERE id = ? AND purpose = ?"),
                             {requestId.toString(), kReset});
    return row.next() ? std::optional(row.value(0).toString()) : std::nullopt;
}

} // namespace brevadine::server
