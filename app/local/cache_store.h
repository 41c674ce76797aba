// app/local/cache_store.h: the local copy of what the application read and wrote offline: one
// UTF-8 text file per key in "brevadine_cache" under the application-support folder. No content
// is held in memory; every read goes to the file. Calls are synchronous and short, so on the
// one UI thread no two of them interleave.
#pragma once

#include "app/local/atomic_file.h"
#include "app/providers/providers.h"

#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

namespace brevadine::app {

// A key that is not "op_queue" (or a name starting with it) nor a builder's prefix and id.
// Such a key could share a file with another key after the name mapping; refusing it keeps
// one key's data from overwriting another's.
class CacheKeyError : public std::invalid_argument
{
public:
    using std::invalid_argument::invalid_argument;
};

class CacheStore
{
public:
    // Creates "<applicationSupport>/brevadine_cache" with missing parents; throws FileWriteError
    // when it cannot. Removes temporary files a crash left behind.
    static std::shared_ptr<CacheStore> open(const QString &applicationSupportFolder);

    // The file name of a key: every character outside a-z, A-Z, 0-9 becomes "_".
    static QString fileNameFor(const QString &key);

    [[nodiscard]] const QString &folder() const { return m_folder; }

    // The whole text, or nothing when the file is missing; FileReadError when it is there but
    // cannot be read (an unreadable queue must not pass for an empty one).
    [[nodiscard]] std::optional<QString> get(const QString &key) const;
    [[nodiscard]] bool contains(const QString &key) const;
    // Replaces the file atomically; throws FileWriteError: a lost write is never silent.
    void put(const QString &key, const QString &text) const;
    // Deletes the key's file if it exists; throws FileWriteError when it exists and stays.
    void remove(const QString &key) const;
    // Renames a key's file to another key's (setting a file aside); throws FileWriteError.
    void rename(const QString &fromKey, const QString &toKey) const;

    // Replaces a text in every cached file but the queue files (temporary ids becoming server
    // ids). A file that cannot be read is skipped; one that cannot be written does not stop the
    // others, and the first such FileWriteError is thrown once they are done.
    void replaceAllContent(const QString &from, const QString &to) const;
    // Bytes of every file in the folder, queue files included.
    [[nodiscard]] qint64 cacheSize() const;
    // Deletes every cached read but the queue, the profile, the current project and the list.
    void clearContentCache() const;

    // The path of a key's file; throws CacheKeyError for a key of no known shape.
    [[nodiscard]] QString pathFor(const QString &key) const;

    // Tests stop here to play a crash between writing and renaming.
    void setBeforeRenameHook(std::function<void()> hook) { m_beforeRename = std::move(hook); }

private:
    explicit CacheStore(QString folder) : m_folder(std::move(folder)) {}
    [[nodiscard]] QStringList cacheFileNames() const;   // plain files, temporary ones left out

    QString m_folder;
    std::function<void()> m_beforeRename;
};

// The one store of the process. Start-up opens it and overrides this provider with it.
extern const Provider<std::shared_ptr<CacheStore>> cacheStoreProvider;

} // namespace brevadine::app
