// server/dispatch/reader_pool.h: threads that run the calls that only read, each on a database
// connection of its own, beside the event loop, which writes. A read resumes its caller on the
// event loop once it has run.
#pragma once

#include "server/dispatch/waiting_call.h"

#include <QObject>

#include <condition_variable>
#include <coroutine>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace brevadine::server {

class Database;

class ReaderPool
{
    using Waiting = WaitingCall;

public:
    // The threads start with the first read; 0 threads: one fewer than the machine's cores, at
    // most 12. A draft's tree read is mostly decoding and encoding on its reader, so the readers
    // are what uses the cores.
    explicit ReaderPool(Database &database, int threads = 0);
    // Lets the reads that run end, drops those still queued; every caller still waiting resumes
    // later from the event loop with StorageError, so its owner must check its own lifetime first.
    ~ReaderPool();
    ReaderPool(const ReaderPool &) = delete;
    ReaderPool &operator=(const ReaderPool &) = delete;

    // Awaitable: runs `call` on a reader thread and resumes on the event loop; rethrows what
    // `call` threw.
    [[nodiscard]] auto run(std::function<void()> call)
    {
        return awaitCall(std::move(call), [this](std::shared_ptr<Waiting> waiting) { post(std::move(waiting)); });
    }

    // Whether a read still has to be answered: run, or running, or its answer not yet handed
    // back on the event loop. Event loop only.
    [[nodiscard]] bool answering() const { return !m_pending.empty(); }

private:
    void post(std::shared_ptr<Waiting> waiting);
    void work();
    void resume(const std::shared_ptr<Waiting> &waiting);

    Database &m_database;
    int m_size;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::shared_ptr<Waiting>> m_queue;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
    std::set<std::shared_ptr<Waiting>> m_pending;   // event loop only: posted and not yet resumed
    QObject m_context;   // the resumptions go with the pool
};

} // namespace brevadine::server
