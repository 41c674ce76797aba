// app/local/cached_read.cpp
#include "app/local/cached_read.h"

namespace brevadine::app {
namespace cached_read_detail {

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

void putThrough(const CacheStore &store, const QString &key, const QString &text, const char *function, const QString &label)
{
    try {
        store.put(key, text);
    } catch (const FileWriteError &error) {
        qWarning().noquote() << QStringLiteral("%1[%2] could not keep the result in the cache: %3")
                                    .arg(QLatin1String(function), label, QString::fromUtf8(error.what()));
    }
}

} // namespace cached_read_detail

QCoro::Task<std::optional<QString>> fetchStringWithCache(std::shared_ptr<CacheStore> store, QString key,
                                                         Fetch<QString> fetch, QString label, protocol::Clock &clock)
{
    std::optional<QString> result;
    const bool fetched = co_await cached_read_detail::tryThreeTimes(clock, [&]() -> QCoro::Task<> {
        std::optional<QString> text = co_await fetch();
        if (text)
            cached_read_detail::putThrough(*store, key, *text, "fetchStringWithCache", label);
        result = std::move(text);
    }, "fetchStringWithCache", label);
    if (fetched)
        co_return result;
    co_return store->get(key);
}

} // namespace brevadine::app
