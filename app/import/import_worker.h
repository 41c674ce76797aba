// app/import/import_worker.h: a parse run on a background worker, its future awaited on the
// interface thread. The worker gets plain values only and touches no widget; what it throws comes
// back as the error's text, since an exception does not cross the thread on its own. A plain
// function, not a coroutine: the caller's lambda is taken before anything waits (g++ 12 loses
// temporaries that live across a co_await), and the caller keeps the future in a named local.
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
QFuture<WorkerResult<T>> inWorker(Work work)
{
    return QtConcurrent::run([work = std::move(work)]() -> WorkerResult<T> {
        try {
            return {work(), {}};
        } catch (const std::exception &error) {
            return {std::nullopt, QString::fromUtf8(error.what())};
        } catch (...) {
            return {std::nullopt, QStringLiteral("unknown error")};
        }
    });
}

} // namespace brevadine::app
