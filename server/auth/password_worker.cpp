// server/auth/password_worker.cpp
#include "server/auth/password_worker.h"

#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>
#include <utility>

namespace brevadine::server {

namespace {

// Finishing the promise is what resumes whoever awaits its future. A refusal is delivered as an
// ordinary empty result, so the waiting side can read it like any other and never meets a
// cancelled future.
template<typename T>
void keep(QPromise<std::optional<T>> &promise, std::optional<T> value)
{
    promise.start();
    promise.addResult(std::move(value));
    promise.finish();
}

} // namespace

PasswordWorker::PasswordWorker()
{
    m_pool.setMaxThreadCount(kThreads);
}

PasswordWorker::~PasswordWorker()
{
    // The queues are taken out under the lock but refused after it: a refusal finishes a promise,
    // and whatever that sets off must not run while the non-recursive lock is held. With the
    // rotation empty, a derivation that ends now starts no other.
    std::map<QString, std::deque<Job>> waiting;
    {
        const std::lock_guard lock(m_lock);
        waiting = std::exchange(m_waiting, {});
        m_rotation.clear();
    }
    for (auto &[subject, queue] : waiting)
        for (const Job &job : queue)
            job(false);
    // Running derivations still use the lock and the counter, which would be destroyed before the
    // pool, declared first, is.
    m_pool.waitForDone();
}

QFuture<std::optional<bool>> PasswordWorker::verify(const QString &subject, const QString &password, const PasswordHash &stored)
{
    // Shared because std::function needs a copyable callable and QPromise can only be moved.
    auto promise = std::make_shared<QPromise<std::optional<bool>>>();
    QFuture<std::optional<bool>> future = promise->future();
    enqueue(subject, [promise, password, stored](bool derive) {
        keep(*promise, derive ? std::optional(verifyPassword(password, stored)) : std::nullopt);
    });
    return future;
}

QFuture<std::optional<PasswordHash>> PasswordWorker::hash(const QString &subject, const QString &password, int iterations)
{
    auto promise = std::make_shared<QPromise<std::optional<PasswordHash>>>();
    QFuture<std::optional<PasswordHash>> future = promise->future();
    enqueue(subject, [promise, password, iterations](bool derive) {
        keep(*promise, derive ? std::optional(hashPassword(password, iterations)) : std::nullopt);
    });
    return future;
}

void PasswordWorker::enqueue(const QString &subject, Job job)
{
    {
        const std::lock_guard lock(m_lock);
        std::deque<Job> &queue = m_waiting[subject];
        if (int(queue.size()) < kWaitingPerSubject) {
            // A subject stands in the rotation exactly once while its queue has entries, so it
            // joins only with its first.
            if (queue.empty())
                m_rotation.push_back(subject);
            queue.push_back(std::move(job));
            startNext();
            return;
        }
    }
    job(false);
}

// With A1, A2, A3 and B1 queued in that order, the rotation is A, B and they start as A1, B1, A2,
// A3.
void PasswordWorker::startNext()
{
    while (m_running < kThreads && !m_rotation.empty()) {
        const QString subject = m_rotation.front();
        m_rotation.pop_front();
        std::deque<Job> &queue = m_waiting[subject];
        Job job = std::move(queue.front());
        queue.pop_front();
        if (queue.empty())
            m_waiting.erase(subject);
        else
            m_rotation.push_back(subject);   // its next waits for every other subject's turn
        ++m_running;
        (void)QtConcurrent::run(&m_pool, [this, job = std::move(job)] {
            job(true);
            // The derivation itself ran without the lock; only handing the free thread to the next
            // subject needs it.
            const std::lock_guard lock(m_lock);
            --m_running;
            startNext();
        });
    }
}

} // namespace brevadine::server
