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

#include <functional>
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

} // namespace brevadine::app
