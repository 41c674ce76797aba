// server/auth/password_worker.h: key derivation off the event loop. Each derivation holds a core
// for a good part of a second on purpose, so it runs on a small pool of its own: the event loop
// keeps serving every other client, and a burst of sign-ins cannot take every core either.
//
// The derivations wait in turns by whom they are for, one queue per subject served in rotation,
// so that a crowd of sign-ins of one kind (strangers trying unknown addresses, say) holds no one
// else back longer than a derivation or so: the owner signing in is next after the current ones.
// A subject's queue has room for a few; beyond that a derivation is not run at all.
#pragma once

#include "server/auth/password_hash.h"

#include <QFuture>
#include <QString>
#include <QThreadPool>

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

namespace brevadine::server {

class PasswordWorker
{
public:
    static constexpr int kThreads = 2;
    // What one subject may have waiting; the strangers' subject (every unknown address) is one.
    static constexpr int kWaitingPerSubject = 16;

    PasswordWorker();
    ~PasswordWorker();   // waits for the derivations that run; those still waiting are refused

    // Futures rather than tasks: a caller's coroutine awaits them (qcorofuture.h) and owns all
    // that lives across the wait. `subject` names whose turn it is (an account and the address
    // it is tried from, or the strangers); a full queue answers none at once: nothing was checked.
    [[nodiscard]] QFuture<std::optional<bool>> verify(const QString &subject, const QString &password, const PasswordHash &stored);
    [[nodiscard]] QFuture<std::optional<PasswordHash>> hash(const QString &subject, const QString &password, int iterations);

private:
    // A derivation, or (false) its refusal: the future is kept either way.
    using Job = std::function<void(bool derive)>;
    void enqueue(const QString &subject, Job job);
    void startNext();   // with m_lock held

    QThreadPool m_pool;
    std::mutex m_lock;
    std::map<QString, std::deque<Job>> m_waiting;
    std::deque<QString> m_rotation;   // the subjects with derivations waiting, whose turn is next first
    int m_running = 0;
};

} // namespace brevadine::server
