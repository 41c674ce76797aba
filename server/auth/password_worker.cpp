// server/auth/password_worker.cpp
#include "server/auth/password_worker.h"

#include <QtConcurrent/QtConcurrentRun>

namespace brevadine::server {

PasswordWorker::PasswordWorker()
{
    m_pool.setMaxThreadCount(kThreads);
}

PasswordWorker::~PasswordWorker()
{
    m_pool.waitForDone();
}

QFuture<bool> PasswordWorker::verify(const QString &password, const PasswordHash &stored)
{
    return QtConcurrent::run(&m_pool, [password, stored] { return verifyPassword(password, stored); });
}

QFuture<PasswordHash> PasswordWorker::hash(const QString &password, int iterations)
{
    return QtConcurrent::run(&m_pool, [password, iterations] { return hashPassword(password, iterations); });
}

} // namespace brevadine::server
