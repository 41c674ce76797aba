// server/auth/sign_in_throttle.h: failed sign-ins and password resets counted per client address
// and per account (its e-mail address), so that guessing a password or a code runs into a wall
// long before it could succeed. An attempt still running counts as failed until it ends, so that
// many sent at once are held to the same limit. Kept in memory: a restart forgets the counts.
#pragma once

#include "common/lifetime_guard.h"
#include "protocol/clock.h"

#include <QHostAddress>
#include <QString>

#include <chrono>
#include <deque>
#include <map>
#include <memory>

namespace brevadine::server {

class SignInThrottle
{
public:
    enum class Kind { Login, PasswordReset };
    static constexpr int kFailuresPerAccount = 5;
    static constexpr int kFailuresPerAddress = 20;
    static constexpr std::chrono::minutes kWindow{15};

    // One attempt: counts against its address and account until it is dropped; fail() makes it
    // a failure that counts for the window, succeeded() forgets the account's failures.
    class Attempt
    {
    public:
        ~Attempt();
        Attempt(const Attempt &) = delete;
        Attempt &operator=(const Attempt &) = delete;
        void fail();
        void succeeded();

    private:
        friend class SignInThrottle;
        Attempt(SignInThrottle &throttle, Kind kind, QString address, QString account)
            : m_throttle(&throttle), m_alive(throttle.m_alive.token()), m_kind(kind), m_address(std::move(address)),
              m_account(std::move(account))
        {
        }
        void settle(bool failed, bool succeeded);

        SignInThrottle *m_throttle;
        common::LifetimeToken m_alive;   // an attempt may end after the throttle
        Kind m_kind;
        QString m_address;
        QString m_account;
        bool m_settled = false;
    };

    explicit SignInThrottle(protocol::Clock &clock) : m_clock(clock) {}

    // A new attempt, or a CallFailure with 429 (the client's "Too many failed ... attempts")
    // when the address or the account is at its limit. The account is a normalised e-mail address.
    [[nodiscard]] std::shared_ptr<Attempt> begin(Kind kind, const QHostAddress &peer, const QString &account);

private:
    struct Count
    {
        std::deque<std::chrono::milliseconds> failures;   // within the window, oldest first
        int running = 0;
    };
    using Key = std::pair<Kind, QString>;
    Count &countOf(std::map<Key, Count> &counts, Kind kind, const QString &key, std::chrono::milliseconds now);
    void end(const Attempt &attempt, bool failed, bool succeeded);
    void forgetIdle(std::chrono::milliseconds now);
    std::chrono::milliseconds now() const;

    protocol::Clock &m_clock;
    std::map<Key, Count> m_byAddress;
    std::map<Key, Count> m_byAccount;
    common::LifetimeGuard m_alive;
};

} // namespace brevadine::server
