// server/auth/sign_in_throttle.h: failed sign-ins and password-reset codes counted per client
// address and per account (its e-mail address), so that guessing runs slower and slower. Only
// failures are slowed: the password is checked first and the right one is answered at once, so
// that nobody can lock an owner out by failing in the owner's name, from the owner's own address
// included (every local caller is 127.0.0.1). The failures are stored with the call's
// transaction, so a restart keeps them.
#pragma once

#include "protocol/values/timestamp.h"

#include <QHostAddress>
#include <QString>

#include <chrono>

namespace brevadine::server {

class Database;

class SignInThrottle
{
public:
    enum class Kind { Login, PasswordReset };
    static constexpr std::chrono::minutes kWindow{15};
    // Failures within the window answered at once: a mistyped password costs nothing.
    static constexpr int kFreeFailures = 3;
    // The longest wait, well inside the client's time-out of a call.
    static constexpr std::chrono::seconds kMaxDelay{60};

    // `unit`: the wait after the first failure beyond the free ones; it doubles with each further
    // one. Tests shorten it.
    SignInThrottle(Database &database, std::chrono::milliseconds unit) : m_db(database), m_unit(unit) {}

    // The wait before the answer to the `failures`-th failure within the window.
    [[nodiscard]] static std::chrono::milliseconds delayAfter(int failures, std::chrono::milliseconds unit);

    // Stores a failure against the address and the account, in the caller's transaction (which
    // must keep its writes), and answers how long its answer waits: failures sent at once see each
    // other, so a burst waits longer and longer as well.
    [[nodiscard]] std::chrono::milliseconds recordFailure(Kind kind, const QHostAddress &peer, const QString &account,
                                                          protocol::Timestamp now);
    // The failures of the window stored for the address or the account, whichever has more.
    [[nodiscard]] int failuresOf(Kind kind, const QHostAddress &peer, const QString &account,
                                 protocol::Timestamp now) const;

private:
    Database &m_db;
    std::chrono::milliseconds m_unit;
};

} // namespace brevadine::server
