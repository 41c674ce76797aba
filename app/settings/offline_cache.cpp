// app/settings/offline_cache.cpp
#include "app/settings/offline_cache.h"

#include "app/local/cache_store.h"

#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>

namespace brevadine::app {

QCoro::Task<qint64> measureOfflineCache(std::shared_ptr<CacheStore> store)
{
    if (!store)
        co_return 0;
    QFuture<qint64> measuring = QtConcurrent::run([store] { return store->cacheSize(); });
    co_return co_await measuring;
}

QCoro::Task<qint64> clearOfflineCache(std::shared_ptr<CacheStore> store)
{
    if (!store)
        co_return 0;
    store->dropHeldValues();   // the readers' parsed copies live on this thread
    QFuture<qint64> clearing = QtConcurrent::run([store] {
        store->deleteContentFiles();
        return store->cacheSize();
    });
    const qint64 left = co_await clearing;
    store->dropHeldValues();   // a read meanwhile may have held a file that is gone now
    co_return left;
}

QString formatCacheSize(qint64 bytes)
{
    if (bytes < 1024)
        return QStringLiteral("%1 B").arg(bytes);
    if (bytes < 1024 * 1024)
        return QStringLiteral("%1 KB").arg(double(bytes) / 1024.0, 0, 'f', 1);
    return QStringLiteral("%1 MB").arg(double(bytes) / (1024.0 * 1024.0), 0, 'f', 1);
}

} // namespace brevadine::app
