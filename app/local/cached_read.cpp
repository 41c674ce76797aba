// app/local/cached_read.cpp
#include "app/local/cached_read.h"

#include "app/local/clock_provider.h"

namespace brevadine::app {
namespace cached_read_detail {

// Holds the non-template side of the cached reads: the log line for a read that ran out of tries,
// the write-through to the store, and the read of a plain text. fetchStringWithCache runs its
// fetch inside tryThreeTimes, and the flag that returns decides between the fetched result and the
// stored copy.
QString errorText(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

void reportFallback(const char *function, const QString &label, const std::exception_ptr &error)
{
    qDebug().noquote() << QStringLiteral("%1[%2] failed after %3 attempts, serving cache: %4")
                              .arg(QLatin1String(function), label).arg(kTries).arg(errorText(error));
}

} // namespace cached_read_detail

RetryPauses retryPauses(const Ref &ref)
{
    return RetryPauses(*ref.read(clockProvider), ref.alive());
}

void writeThrough(const CacheStore &store, const QString &key, const QString &text, const QString &reader)
{
    // Only FileWriteError is absorbed here. Anything else thrown by put leaves this function and,
    // inside an attempt, counts as a failed try.
    try {
        store.put(key, text);
    } catch (const FileWriteError &error) {
        qWarning().noquote() << reader + QStringLiteral(" could not keep its result in the cache: ")
                                    + QString::fromUtf8(error.what());
    }
}

QCoro::Task<std::optional<QString>> fetchStringWithCache(std::shared_ptr<CacheStore> store, QString key,
                                                         Fetch<QString> fetch, QString label, RetryPauses pauses)
{
    std::optional<QString> result;
    // The lambda captures by reference because the locals live in this coroutine's frame, which
    // stays suspended until the tries are over.
    const bool fetched = co_await cached_read_detail::tryThreeTimes(pauses, [&]() -> QCoro::Task<> {
        std::optional<QString> text = co_await fetch();
        if (text)
            writeThrough(*store, key, *text, QStringLiteral("fetchStringWithCache[") + label + u']');
        result = std::move(text);
    }, "fetchStringWithCache", label);
    // A fetch that succeeded with nothing returns nothing, even if the store holds an older copy.
    if (fetched)
        co_return result;
    co_return store->get(key);
}

} // namespace brevadine::app
