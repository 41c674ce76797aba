// app/local/cache_store.h: the local copy of what the application read and wrote offline: one
// UTF-8 text file per key in "brevadine_cache" under the application-support folder. Calls are
// made on the one UI thread. Most are synchronous: a read goes to the file, a write replaces it.
// The large files changed often (the cached tree, the queues) are changed instead through
// changeJson, on the store's writer thread, which keeps them parsed; every other call waits for
// what that thread still has to write, so reads see every write and files change in the order
// they were asked to. The recovery copies have a writer thread of their own: a copy is in place
// without waiting for a queue's or the tree's sync on a loaded disk.
#pragma once

#include "app/local/atomic_file.h"
#include "app/local/cache_writer.h"
#include "app/providers/providers.h"

#include <QHash>
#include <QString>

#include <any>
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
    ~CacheStore();   // after the writer thread wrote what it was asked to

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
    // Deletes every cached read but the queue, the profile, the current project and the list
    // (and the recovery copies and bases of unsaved scene text).
    void clearContentCache() const;
    // clearContentCache in two halves, for a caller that deletes on a worker thread: the held
    // values on the UI thread, then the files on any thread.
    void dropHeldValues() const { forgetEveryKey(); }
    void deleteContentFiles() const;

    // Changes the key's JSON text on the writer thread and returns at once (see CacheWriter:
    // the change runs later, on a parse kept from the last one, and takes its values by copy).
    // Throws CacheKeyError, and FileWriteError when the key's last background write failed.
    // `order` says whether the file is synced before its rename or after (CacheWriter::SyncOrder).
    void changeJson(const QString &key, CacheWriter::Change change,
                    CacheWriter::SyncOrder order = CacheWriter::SyncOrder::beforeRename) const;
    // Returns once every change asked for is in its file: before the application ends, in tests.
    void waitForWrites() const;

    // A value parsed from a key's file that its readers keep with the store, so that the next
    // read needs neither the file nor a parse; every reader in the process shares it. The store
    // drops it whenever the file changes another way than through its owner (put, remove,
    // rename, the content-wide calls), and the owner then reads the file again.
    template<typename T>
    [[nodiscard]] std::shared_ptr<T> heldValue(const QString &key) const
    {
        const auto it = m_held.constFind(key);
        const auto *value = it == m_held.constEnd() ? nullptr : std::any_cast<std::shared_ptr<T>>(&it.value());
        return value ? *value : nullptr;
    }
    template<typename T>
    void holdValue(const QString &key, std::shared_ptr<T> value) const { m_held.insert(key, std::move(value)); }

    // The time part of a new operation entry id: `now`, or one more than the last this store
    // handed out when that is later, so that ids stay unique across every queue on the store.
    [[nodiscard]] qint64 nextEntryIdTime(qint64 now) const;

    // The path of a key's file; throws CacheKeyError for a key of no known shape.
    [[nodiscard]] QString pathFor(const QString &key) const;

    // Tests stop here to play a crash between writing and renaming: the synchronous writes on
    // the calling thread, the background ones on the writer thread.
    void setBeforeRenameHook(std::function<void()> hook) { m_beforeRename = std::move(hook); }
    void setBackgroundBeforeRenameHook(const std::function<void()> &hook) const;
    // And here to hold back the sync of a file, as a loaded disk does (CacheWriter::setBeforeSyncHook).
    void setBackgroundBeforeSyncHook(const CacheWriter::SyncHook &hook) const;

private:
    explicit CacheStore(QString folder);
    [[nodiscard]] QStringList cacheFileNames() const;   // plain files, temporary ones left out
    // Before a write made another way: what the writer has of the key is written, then dropped.
    void forgetKey(const QString &key) const;
    void waitForWritesOf(const QString &key) const;
    void forgetEveryKey() const;

    QString m_folder;
    std::function<void()> m_beforeRename;
    // One writer per sync order: a file synced before its rename holds back only the files
    // written after it on its own writer.
    std::unique_ptr<CacheWriter> m_writer;       // the queues, the tree: synced first
    std::unique_ptr<CacheWriter> m_soonWriter;   // the recovery copies: in place first
    mutable QHash<QString, std::any> m_held;   // each a std::shared_ptr of its owner's type
    mutable qint64 m_lastEntryIdTime = 0;
};

// The container's store. Start-up opens it and overrides this provider with it.
extern const Provider<std::shared_ptr<CacheStore>> cacheStoreProvider;

} // namespace brevadine::app
