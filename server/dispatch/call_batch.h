// server/dispatch/call_batch.h: the calls that reach their transaction in the same turn of the
// event loop run one after another in one database transaction, each in a savepoint of its own,
// and share one commit: one sync to disk for all of them instead of one each. A call resumes only
// once that commit is on disk, so no call is answered before what it wrote is durable.
#pragma once

#include "server/dispatch/waiting_call.h"

#include <QObject>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace brevadine::server {

class Database;

class CallBatch
{
    using Waiting = WaitingCall;

public:
    explicit CallBatch(Database &database) : m_database(database) {}
    // Calls still waiting resume later from the event loop with StorageError: their owner must
    // check its own lifetime first.
    ~CallBatch();
    CallBatch(const CallBatch &) = delete;
    CallBatch &operator=(const CallBatch &) = delete;

    // Awaitable: runs `call` with this turn's batch and resumes once the batch is on disk. Throws
    // the batch's StorageError when it could not be committed: then nothing of it was written.
    [[nodiscard]] auto join(std::function<void()> call)
    {
        return awaitCall(std::move(call), [this](std::shared_ptr<Waiting> waiting) { enqueue(std::move(waiting)); });
    }

private:
    void enqueue(std::shared_ptr<Waiting> waiting);
    void runAll();

    Database &m_database;
    std::vector<std::shared_ptr<Waiting>> m_waiting;
    QObject m_context;   // the queued run of the batch goes with the batch
};

} // namespace brevadine::server
