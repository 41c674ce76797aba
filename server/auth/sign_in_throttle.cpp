// server/auth/sign_in_throttle.cpp
#include "server/auth/sign_in_throttle.h"

#include "server/dispatch/call_failure.h"

namespace brevadine::server {

namespace {

// Counts of this many keys are swept of what has aged out, so that a flood of made-up
// addresses cannot grow the maps without end.
constexpr std::size_t kSweepAbove = 10'000;

} // namespace

SignInThrottle::Attempt::~Attempt()
{
    settle(false, false);
}

void SignInThrottle::Attempt::fail()
{
    settle(true, false);
}

void SignInThrottle::Attempt::succeeded()
{
    settle(false, true);
}

void SignInThrottle::Attempt::settle(bool failed, bool succeeded)
{
    if (m_settled)
        return;
    m_settled = true;
    if (!m_alive.expired())
        m_throttle->end(*this, failed, succeeded);
}

std::chrono::milliseconds SignInThrottle::now() const
{
    return std::chrono::milliseconds(m_clock.currentTime().millisecondsSinceEpoch());
}

SignInThrottle::Count &SignInThrottle::countOf(std::map<Key, Count> &counts, Kind kind, const QString &key,
                                                std::chrono::milliseconds now)
{
    Count &count = counts[{kind, key}];
    while (!count.failures.empty() && count.failures.front() <= now - kWindow)
        count.failures.pop_front();
    return count;
}

std::shared_ptr<SignInThrottle::Attempt> SignInThrottle::begin(Kind kind, const QHostAddress &peer, const QString &account)
{
    const std::chrono::milliseconds at = now();
    if (m_byAddress.size() + m_byAccount.size() > kSweepAbove)
        forgetIdle(at);
    const QString address = peer.toString();
    Count &byAddress = countOf(m_byAddress, kind, address, at);
    Count &byAccount = countOf(m_byAccount, kind, account, at);
    if (int(byAddress.failures.size()) + byAddress.running >= kFailuresPerAddress
        || int(byAccount.failures.size()) + byAccount.running >= kFailuresPerAccount)
        throw CallFailure(429, kind == Kind::Login ? QByteArrayLiteral("Too many failed sign-ins; try again later")
                                                   : QByteArrayLiteral("Too many failed password resets; try again later"));
    ++byAddress.running;
    ++byAccount.running;
    return std::shared_ptr<Attempt>(new Attempt(*this, kind, address, account));
}

void SignInThrottle::end(const Attempt &attempt, bool failed, bool succeeded)
{
    const std::chrono::milliseconds at = now();
    Count &byAddress = countOf(m_byAddress, attempt.m_kind, attempt.m_address, at);
    Count &byAccount = countOf(m_byAccount, attempt.m_kind, attempt.m_account, at);
    byAddress.running = std::max(0, byAddress.running - 1);
    byAccount.running = std::max(0, byAccount.running - 1);
    if (failed) {
        byAddress.failures.push_back(at);
        byAccount.failures.push_back(at);
    }
    if (succeeded)
        byAccount.failures.clear();
}

void SignInThrottle::forgetIdle(std::chrono::milliseconds now)
{
    for (std::map<Key, Count> *counts : {&m_byAddress, &m_byAccount}) {
        for (auto it = counts->begin(); it != counts->end();) {
            Count &count = it->second;
            while (!count.failures.empty() && count.failures.front() <= now - kWindow)
                count.failures.pop_front();
            it = count.failures.empty() && count.running == 0 ? counts->erase(it) : std::next(it);
        }
    }
}

} // namespace brevadine::server
