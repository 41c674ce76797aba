// app/local/write_queue.h: the offline write queue as the rest of the application sees it: the
// actions append to it while offline, the offline banner reads its state, and it replays the
// queued writes in order when the connection returns, at start-up and on retry.
#pragma once

#include "app/local/operation_queue.h"
#include "app/providers/providers.h"
#include "common/lifetime_guard.h"
#include "protocol/values/timestamp.h"

#include <QString>
#include <QTimer>

#include <chrono>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace brevadine::app {

// A queued scene save or screenplay block save that the server's copy has overtaken, waiting
// for the author. One of the two ids is set.
struct ConflictEntry
{
    QString entryId;
    QString sceneId;
    QString screenplayId;
    friend bool operator==(const ConflictEntry &, const ConflictEntry &) = default;
};

struct WriteQueueState
{
    QueuedEntries pending;
    bool syncing = false;
    std::optional<QString> lastError;
    std::optional<ConflictEntry> pendingConflict;
    // A text for the author about the queue itself, such as an unreadable queue file set aside.
    std::optional<QString> notice;

    [[nodiscard]] size_t count() const { return pending.size(); }
};

// Temporary ids of items made offline and the ids the server gave them, in the order learned.
using IdMap = std::vector<std::pair<QString, QString>>;

struct ReplayRun;

class WriteQueueNotifier final : public Notifier<WriteQueueState>
{
public:
    WriteQueueState build() override;

    // Appends to the queue file and publishes the queue; starts no replay.
    QCoro::Task<> enqueue(OperationEntry entry);
    // One replay; returns at once while one runs or a conflict waits. Catches its own errors.
    QCoro::Task<> flush();
    // A replay in a few seconds when online, unless one is due sooner: for a write queued while
    // the server refused it, which nothing else would send before the next reconnect.
    void sendSoon();
    // Keep: the offline save goes to the end of the queue without its baseline (a scene) or is
    // sent again without its revision token (a screenplay). Otherwise the server's version
    // stays and the offline save is dropped.
    QCoro::Task<> resolveConflict(bool keep);

    [[nodiscard]] const OperationQueue &queue() const { return *m_queue; }
    // What is still to be sent: the queue file without the entries a replay has performed.
    [[nodiscard]] QueuedEntries queuedEntries() const;

    // How far a replay that has not reached its end got: the id map, which outlives a stop and
    // a restart so that no entry reaches the server with a temporary id its item no longer
    // has, and the last entry performed. It is recorded after every few entries, after each
    // create and before the replay stops, in one small write; the queue file is rewritten
    // once per batch instead of once per entry.
    struct Progress
    {
        IdMap idMap;
        std::optional<QString> doneThrough;
        // The scenes, chapters, drafts and books this queue's deletes removed, with what a book's
        // or draft's delete took with it: a save queued behind one of them is this device's own
        // words in what it deleted, not another's delete.
        std::vector<QString> deletedHere;
    };
    [[nodiscard]] Progress storedProgress() const;
    [[nodiscard]] static OperationEntry substituteIds(const OperationEntry &entry, const IdMap &idMap);

private:
    void publish(QueuedEntries pending, bool syncing, std::optional<QString> error,
                 std::optional<ConflictEntry> conflict);
    void storeProgress(const Progress &progress) const;
    // Drops the performed entries from the queue file and the mark with them.
    void trimPerformed(Progress &progress) const;
    void resolveScreenplayConflict(const ConflictEntry &conflict, bool keep);
    QCoro::Task<> keepOtherVersion(ConflictEntry conflict, bool keepMine);

    // The steps of a replay (flush): the first batch, after what a replay that ended in a crash
    // left; the next batch, the performed entries dropped; the end, on an empty file.
    std::vector<OperationEntry> resumeReplay(Progress &progress);
    [[nodiscard]] std::vector<OperationEntry> nextBatch(Progress &progress) const;
    void completeReplay(const Progress &progress);
    void reconcileCache(const IdMap &idMap) const;
    // A stopped replay: the cache names the server's ids already, the map stays for the rest.
    void stop(Progress progress, std::optional<QString> error, std::optional<ConflictEntry> conflict);
    void readTreeAnew();
    void onConnectivity(const AsyncValue<bool> *previous, const AsyncValue<bool> &next);
    void retryLater();

    std::shared_ptr<CacheStore> m_store;
    protocol::Uuid m_owner;
    std::unique_ptr<OperationQueue> m_queue;
    std::optional<Subscription> m_connectivity;
    std::optional<QString> m_notice;
    std::weak_ptr<ReplayRun> m_run;   // the replay this notifier started, while it runs
    // A replay that failed while online runs again after 5 s, then after twice as long each
    // time, up to 160 s; a replay that ends resets it.
    static constexpr std::chrono::milliseconds kFirstRetry{5000};
    QTimer m_retry;
    int m_failedReplays = 0;
    common::LifetimeGuard m_alive;
};

// When this device saved the scene's words that wait in its queue, the newest save of them; none
// when none waits. Only a queue that runs counts: building one here would start its replay.
[[nodiscard]] std::optional<protocol::Timestamp> queuedSaveTime(ProviderContainer &container, const protocol::Uuid &sceneId);
// The same among entries already read.
[[nodiscard]] std::optional<protocol::Timestamp> queuedSaveTime(const QueuedEntries &entries, const protocol::Uuid &sceneId);

// The signed-in user whose queue it is: one author's writes never replay under another's
// session. By default the loaded profile's account; start-up overrides it with the session's,
// which is known before the profile loads. Invalidated with the author data on every sign-in.
extern const Provider<protocol::Uuid> writeQueueOwnerProvider;
extern const NotifierProvider<WriteQueueNotifier> writeQueueProvider;

} // namespace brevadine::app
