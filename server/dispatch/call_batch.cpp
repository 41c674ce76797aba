// server/dispatch/call_batch.cpp
#include "server/dispatch/call_batch.h"

#include "server/storage/database.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <utility>

namespace brevadine::server {

CallBatch::~CallBatch()
{
    QCoreApplication *application = QCoreApplication::instance();
    for (const std::shared_ptr<Waiting> &waiting : std::exchange(m_waiting, {})) {
        waiting->error = std::make_exception_ptr(StorageError(QStringLiteral("The server is stopping")));
        if (application)
            QMetaObject::invokeMethod(application, [waiting] { waiting->waiter.resume(); }, Qt::QueuedConnection);
    }
}

void CallBatch::enqueue(std::shared_ptr<Waiting> waiting)
{
    m_waiting.push_back(std::move(waiting));
    // The turn ends once the event loop has handed over everything that had come: what is read
    // then joins the next batch.
    if (m_waiting.size() == 1)
        QMetaObject::invokeMethod(&m_context, [this] { runAll(); }, Qt::QueuedConnection);
}

void CallBatch::runAll()
{
    const std::vector<std::shared_ptr<Waiting>> batch = std::exchange(m_waiting, {});
    std::exception_ptr failed;
    try {
        m_database.group([&] {
            for (const std::shared_ptr<Waiting> &waiting : batch)
                waiting->call();
        });
    } catch (const StorageError &) {
        failed = std::current_exception();
    }
    for (const std::shared_ptr<Waiting> &waiting : batch) {
        waiting->error = failed;
        waiting->waiter.resume();
    }
}

} // namespace brevadine::server
