// app/import/import_worker.h: a parse run on a background worker and awaited on the interface
// thread. The worker gets plain values only and touches no widget; what it throws comes back as
// the error's text, since an exception does not cross the thread on its own.
#pragma once

#include <QString>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>
#include <QCoroTask>

#include <exception>
#include <optional>

namespace brevadine::app {

template<typename T>
struct WorkerResult
{
    std::optional<T> value;   // none when the work threw
    QString error;
};

template<typename T, typename Work>
QCoro::Task<WorkerResult<T>> inWorker(Work work)
{
    QFuture<WorkerResult<T>> future = QtConcurrent::run([work = std::move(work)]() -> WorkerResult<T> {
        try {
            return {work(), {}};
        } catch (const std::exception &error) {
            return {std::nullopt, QString::fromUtf8(error.what())};
        } catch (...) {
            return {std::nullopt, QStringLiteral("unknown error")};
        }
    });
    co_return co_await future;
}

} // namespace brevadine::app
