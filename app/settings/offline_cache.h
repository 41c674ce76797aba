// app/settings/offline_cache.h: measuring and clearing the offline cache off the UI thread, so
// that a folder of thousands of files never stalls the window. The store is kept alive until
// the worker is done with it.
#pragma once

#include <QCoroTask>

#include <memory>

namespace brevadine::app {

class CacheStore;

// The bytes of every file in the cache folder; 0 for a folder that cannot be listed.
QCoro::Task<qint64> measureOfflineCache(std::shared_ptr<CacheStore> store);
// Deletes the content files (never the queue, profiles, current project, lists or recovery
// copies), then measures again: what could not be deleted still counts.
QCoro::Task<qint64> clearOfflineCache(std::shared_ptr<CacheStore> store);

// "512 B", "1.0 KB" (from 1024 bytes), "2.5 MB" (from 1,048,576), one decimal always shown.
[[nodiscard]] QString formatCacheSize(qint64 bytes);

} // namespace brevadine::app
