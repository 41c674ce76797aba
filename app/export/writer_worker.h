// app/export/writer_worker.h: a book writer run on a worker thread, so that the dialog keeps
// drawing its progress (and can be closed) while a long draft is written. The writers touch no
// widget, file or network; what one throws comes back on the interface thread with its text.
#pragma once

#include "export/errors.h"

#include <QByteArray>
#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>
#include <QCoroTask>

#include <QCoreApplication>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace brevadine::app {

struct WrittenFile
{
    QByteArray bytes;
    std::optional<QString> error;
};

// `write` runs on a worker with its own copy of what it captured. Callers pass a named
// std::function: g++ 12 destroys a temporary that lives across co_await twice.
inline QCoro::Task<QByteArray> writeOnWorker(std::function<QByteArray()> write)
{
    QFuture<WrittenFile> running = QtConcurrent::run([write = std::move(write)]() -> WrittenFile {
        try {
            return {write(), std::nullopt};
        } catch (const std::exception &error) {
            return {{}, QString::fromUtf8(error.what())};
        }
    });
    WrittenFile written = co_await running;
    if (written.error)
        throw exporter::ExportError(*written.error);
    co_return written.bytes;
}

// A writer that reports its steps and can be stopped between them. It is handed a step callback
// to call after each step (steps done, steps in all); the callback answers false once `stop` is
// set, and the writer then gives up and answers none.
using SteppedStep = std::function<bool(int done, int total)>;
using SteppedWrite = std::function<std::optional<QByteArray>(const SteppedStep &step)>;

// `shown` hears of each step on the interface thread, while `watcher` lives. Callers pass named
// locals, as for writeOnWorker.
inline QCoro::Task<std::optional<QByteArray>> writeOnWorker(SteppedWrite write, std::shared_ptr<std::atomic_bool> stop,
                                                            QObject *watcher, std::function<void(int, int)> shown)
{
    QPointer<QObject> guard(watcher);
    const SteppedStep step = [stop, guard, shown](int done, int total) {
        // The guard is read only on the interface thread, inside the queued call.
        QMetaObject::invokeMethod(qApp, [guard, shown, done, total] {
            if (guard && shown)
                shown(done, total);
        }, Qt::QueuedConnection);
        return !stop->load();
    };
    struct Stepped
    {
        std::optional<QByteArray> bytes;
        std::optional<QString> error;
    };
    QFuture<Stepped> running = QtConcurrent::run([write = std::move(write), step]() -> Stepped {
        try {
            return {write(step), std::nullopt};
        } catch (const std::exception &error) {
            return {std::nullopt, QString::fromUtf8(error.what())};
        }
    });
    Stepped written = co_await running;
    if (written.error)
        throw exporter::ExportError(*written.error);
    co_return written.bytes;
}

} // namespace brevadine::app
