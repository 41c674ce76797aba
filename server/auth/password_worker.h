// server/auth/password_worker.h: key derivation off the event loop. Each derivation holds a core
// for a good part of a second on purpose, so it runs on a small pool of its own: the event loop
// keeps serving every other client, and a burst of sign-ins cannot take every core either.
#pragma once

#include "server/auth/password_hash.h"

#include <QFuture>
#include <QThreadPool>

namespace brevadine::server {

class PasswordWorker
{
public:
    static constexpr int kThreads = 2;

    PasswordWorker();
    ~PasswordWorker();   // waits for the derivations that run

    // Futures rather than tasks: a caller's coroutine awaits them (qcorofuture.h) and owns all
    // that lives across the wait.
    [[nodiscard]] QFuture<bool> verify(const QString &password, const PasswordHash &stored);
    [[nodiscard]] QFuture<PasswordHash> hash(const QString &password, int iterations);

private:
    QThreadPool m_pool;
};

} // namespace brevadine::server
