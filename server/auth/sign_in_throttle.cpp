// server/auth/sign_in_throttle.cpp
#include "server/auth/sign_in_throttle.h"

#include "server/storage/database.h"

#include <algorithm>

namespace brevadine::server {

namespace {

// Keeps recent failures in the table sign_in_failures and turns their number into a wait.
// recordFailure() drops the aged rows, stores the new failure under the address and under the
// account, then lets failuresOf() count and delayAfter() work out the wait. Nothing here sleeps:
// the caller gets the duration and holds back its answer.
QString kindName(SignInThrottle::Kind kind)
{
    return kind == SignInThrottle::Kind::Login ? QStringLiteral("login") : QStringLiteral("reset");
}

// Addresses and accounts share one table; the prefix keeps an address from meeting an account.
QString addressKey(const QHostAddress &peer)
{
    return QStringLiteral("address:") + peer.toString();
}

QString accountKey(const QString &account)
{
    return QStringLiteral("account:") + account;
}

} // namespace

std::chrono::milliseconds SignInThrottle::delayAfter(int failures, std::chrono::milliseconds unit)
{
    if (failures <= kFreeFailures || unit.count() <= 0)
        return std::chrono::milliseconds(0);
    // With a unit of 1000 ms, failure 4 waits 1 s, failure 5 waits 2 s and failure 9 waits 32 s;
    // failure 10 comes to 64 s and is cut to 60 s. The limit of 30 bounds the shift however high
    // the count.
    const int doublings = std::min(failures - kFreeFailures - 1, 30);
    const qint64 wait = unit.count() << doublings;
    return std::chrono::milliseconds(std::min<qint64>(wait, std::chrono::milliseconds(kMaxDelay).count()));
}

std::chrono::milliseconds SignInThrottle::recordFailure(Kind kind, const QHostAddress &peer, const QString &account,
                                                        protocol::Timestamp now)
{
    const qint64 at = now.millisecondsSinceEpoch();
    // What has aged out goes with each new failure, so a flood of made-up addresses cannot grow
    // the table without end.
    m_db.run(QStringLiteral("DELETE FROM sign_in_failures WHERE failed_at <= ?"),
             {at - std::chrono::milliseconds(kWindow).count()});
    for (const QString &key : {addressKey(peer), accountKey(account)})
        m_db.run(QStringLiteral("INSERT INTO sign_in_failures (kind, subject, failed_at) VALUES (?, ?, ?)"),
                 {kindName(kind), key, at});
    // Counted after the inserts, so the failure just stored is included.
    return delayAfter(failuresOf(kind, peer, account, now), m_unit);
}

int SignInThrottle::failuresOf(Kind kind, const QHostAddress &peer, const QString &account, protocol::Timestamp now) const
{
    const qint64 since = now.millisecondsSinceEpoch() - std::chrono::milliseconds(kWindow).count();
    int most = 0;
    for (const QString &key : {addressKey(peer), accountKey(account)}) {
        // The same edge as in the deletion: a failure exactly kWindow old no longer counts.
        Database::Rows rows = m_db.run(QStringLiteral("SELECT COUNT(*) FROM sign_in_failures WHERE kind = ? AND subject = ? "
                                                      "AND failed_at > ?"),
                                       {kindName(kind), key, since});
        if (rows.next())
            most = std::max(most, rows.value(0).toInt());
    }
    return most;
}

} // namespace brevadine::server
