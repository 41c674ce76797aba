// app/local/operation_queue.h: the persistent queue of writes made offline, oldest first, in
// the cache file "op_queue". The entries are read from the file once and then held with the
// store, shared by every queue object of the owner; a change updates them at once and hands
// the same change to the store's writer thread, which rewrites the whole file atomically. Calls
// are synchronous, so on the UI thread two changes never interleave and no entry is lost or
// brought back.
#pragma once

#include "app/local/cache_store.h"
#include "app/local/operation_entry.h"
#include "app/local/queued_entries.h"
#include "protocol/clock.h"

#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace brevadine::app {

class QueueError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class OperationQueue
{
public:
    // Told, with a text for the author, when an unreadable queue file was set aside.
    using SetAsideNotice = std::function<void(const QString &text)>;

    // The queue of the signed-in user `owner`, in the cache file of that user.
    OperationQueue(std::shared_ptr<CacheStore> store, const protocol::Uuid &owner, protocol::Clock &clock,
                   SetAsideNotice notice = {});

    // The entries in order. A file that cannot be read (not JSON, an entry of the wrong shape or
    // of an unknown kind) is moved aside under its own name and the author told; the queue then
    // reads as empty, and no later write can overwrite the unread entries.
    [[nodiscard]] std::vector<OperationEntry> load() const;
    // The same entries, shared: no payload is copied.
    [[nodiscard]] QueuedEntries entries() const;
    // Appends at the end. Throws QueueError for an id the queue holds already, FileWriteError
    // when the file cannot be written: the caller must not believe the write was kept.
    void enqueue(const OperationEntry &entry) const;
    void save(const std::vector<OperationEntry> &entries) const;
    void remove(const QString &id) const;
    void clear() const;

    // A new entry id: microseconds since the epoch, "_", the suffix. The time part grows with
    // every id made on this store, so two writes in one clock tick still differ.
    [[nodiscard]] QString newEntryId(const QString &suffix) const;
    [[nodiscard]] qint64 nowMilliseconds() const { return m_clock.currentTime().millisecondsSinceEpoch(); }

    // Of each group of entries of a compacted kind for one item only the last stays, at its
    // place; everything else keeps its place and order. Pure.
    [[nodiscard]] static std::vector<OperationEntry> compact(const std::vector<OperationEntry> &entries);

    static const QString kSetAsideText;

private:
    struct HeldEntries;
    // The entries the store holds, read from the file first when it holds none.
    [[nodiscard]] std::shared_ptr<HeldEntries> held() const;
    [[nodiscard]] QueuedEntries::Shared readQueueFile() const;

    std::shared_ptr<CacheStore> m_store;
    QString m_key;
    protocol::Clock &m_clock;
    SetAsideNotice m_notice;
};

} // namespace brevadine::app
