// app/local/write_queue.cpp
#include "app/local/write_queue.h"

#include "app/local/cache_keys.h"
#include "app/local/clock_provider.h"
#include "app/local/connectivity.h"
#include "app/local/operation_replay.h"
#include "app/state/live_reload.h"
#include "app/state/local_deletes.h"
#include "app/local/swapped_ids.h"
#include "app/state/project_state.h"
#include "app/state/scene_bases.h"
#include "app/state/scene_revisions.h"
#include "app/state/screenplay_state.h"
#include "app/state/session_state.h"
#include "protocol/client/client.h"
#include "protocol/client/notice_text.h"

#include <QDebug>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTimer>

#include <deque>

namespace brevadine::app {

namespace {

bool isOnlineValue(const AsyncValue<bool> *value)
{
    return !value || isOnline(*value);
}

bool changesWordCounts(const OperationEntry &entry)
{
    if (entry.type != OpType::saveSceneContent)
        return false;
    const auto it = entry.payload.find(SceneSavePayload::kKeys.wordCountDiff);
    return it != entry.payload.end() && it->is_number_integer() && it->get<qint64>() != 0;
}

// The words of a scene's Delta JSON text, for the snapshot's count.
qint64 wordsOfDelta(const std::optional<QString> &delta)
{
    if (!delta)
        return 0;
    const common::Json ops = common::parseJson(delta->toStdString());
    QString plain;
    if (ops.is_array())
        for (const common::Json &op : ops)
            if (op.is_object() && op.contains("insert") && op["insert"].is_string())
                plain += QString::fromStdString(op["insert"].get<std::string>());
    return snapshotWordCount(plain);
}

// The replay's view of the queue: superseded entries dropped from the file before any call.
std::vector<OperationEntry> compactQueueFile(const OperationQueue &queue)
{
    const std::vector<OperationEntry> loaded = queue.load();
    std::vector<OperationEntry> compacted = OperationQueue::compact(loaded);
    if (compacted.size() != loaded.size())
        queue.save(compacted);
    return compacted;
}

using Progress = WriteQueueNotifier::Progress;

void writeProgress(CacheStore &store, const protocol::Uuid &owner, const Progress &progress)
{
    if (progress.idMap.empty() && !progress.doneThrough && progress.deletedHere.empty()) {
        store.remove(CK::queueProgress(owner));
        return;
    }
    Json pairs = Json::array();
    for (const auto &[temporary, server] : progress.idMap)
        pairs.push_back(Json::array({temporary.toStdString(), server.toStdString()}));
    Json json{{"idMap", std::move(pairs)}};
    if (progress.doneThrough)
        json["doneThrough"] = progress.doneThrough->toStdString();
    if (!progress.deletedHere.empty()) {
        Json deleted = Json::array();
        for (const QString &id : progress.deletedHere)
            deleted.push_back(id.toStdString());
        json["deletedHere"] = std::move(deleted);
    }
    store.put(CK::queueProgress(owner), QString::fromStdString(common::writeJson(json)));
}

} // namespace

// One replay's own state. It outlives the notifier, which a sign-in may rebuild while an entry
// is in flight: that entry is still recorded as done, in the file of its own owner.
struct ReplayRun
{
    // How far the replay got is recorded after this many entries: each record is a durable
    // write, and one per entry would cost more than most server calls. A create is recorded at
    // once: the entries after it need its server id, and sent twice it makes a second item.
    static constexpr int kEntriesPerRecord = 32;

    std::shared_ptr<CacheStore> store;
    protocol::Uuid owner;
    ProviderContainer &container;
    Progress progress;
    bool wordCountsChanged = false;
    int unrecorded = 0;   // entries performed since the last record
    QStringList notices;  // what the replay tells the author once it stops or ends

    void record()
    {
        writeProgress(*store, owner, progress);
        unrecorded = 0;
    }
    void recordIfBehind()
    {
        if (unrecorded > 0)
            record();
    }
};

namespace {

// How one entry's replay ended: performed, or stopped by a conflict or a failure.
struct EntryOutcome
{
    std::optional<QString> created;   // the id the server gave a created item
    std::optional<QString> conflictScene;
    std::optional<QString> conflictScreenplay;
    std::optional<QString> stored;    // the version the server stored the item at
    std::vector<QString> deletedWith; // what a book's or draft's delete took with it
    std::exception_ptr failure;
};

// Why a replay stopped before the end of the file; empty when the notifier is gone.
struct ReplayStop
{
    std::optional<QString> error;
    std::optional<ConflictEntry> conflict;
};

// A replayed scene save makes the device's own words the server's text: the saves of that scene
// queued since, based on the stamp it was based on, are based on the one it made, so that their
// replay does not take the device's own save for a change made elsewhere.
void rebaseLaterSaves(ReplayRun &run, const OperationEntry &performed)
{
    if (performed.type != OpType::saveSceneContent)
        return;
    const SceneSavePayload saved = SceneSavePayload::fromJson(performed.payload);
    const std::optional<QString> stamp = run.container.read(sceneBasesProvider)->of(saved.sceneId);
    if (!stamp || !saved.baseline)
        return;
    const OperationQueue queue(run.store, run.owner, *run.container.read(clockProvider), [](const QString &) {});
    std::vector<OperationEntry> entries = queue.load();
    const std::string sceneId = saved.sceneId.toString().toStdString();
    bool changed = false;
    for (OperationEntry &entry : entries) {
        if (entry.id == performed.id || !entry.savesScene(sceneId))
            continue;
        const auto it = entry.payload.find(SceneSavePayload::kKeys.baseline);
        if (it != entry.payload.end() && it->is_string() && it->get<std::string>() == saved.baseline->toStdString()) {
            *it = stamp->toStdString();
            changed = true;
        }
    }
    if (changed)
        queue.save(entries);
}

// The same for any other kind whose entries name the version they were based on ("basedOn"):
// the later writes of the item based on the version this one was based on are based on the one
// it stored.
void rebaseLaterWrites(ReplayRun &run, const OperationEntry &performed, const std::optional<QString> &stored)
{
    const std::string_view itemKey = opKind(performed.type).compactedBy;
    const auto basedOn = performed.payload.find("basedOn");
    if (!stored || itemKey.empty() || basedOn == performed.payload.end() || !basedOn->is_string())
        return;
    const auto item = performed.payload.find(itemKey);
    if (item == performed.payload.end())
        return;
    const OperationQueue queue(run.store, run.owner, *run.container.read(clockProvider), [](const QString &) {});
    std::vector<OperationEntry> entries = queue.load();
    bool changed = false;
    for (OperationEntry &entry : entries) {
        if (entry.id == performed.id || entry.type != performed.type)
            continue;
        const auto sameItem = entry.payload.find(itemKey);
        const auto later = entry.payload.find("basedOn");
        if (sameItem != entry.payload.end() && *sameItem == *item && later != entry.payload.end() && *later == *basedOn) {
            *later = stored->toStdString();
            changed = true;
        }
    }
    if (changed)
        queue.save(entries);
}

// What this queue deleted is known to the rest of this run as the author's own delete.
void markSentFromQueue(ProviderContainer &container, const QString &id)
{
    if (protocol::Uuid::isValidText(id))
        container.read(localDeletesProvider)->markSentFromQueue(protocol::Uuid::parse(id.toLower()));
}

// The scene, chapter, draft or book a delete entry removes; none for any other entry.
std::optional<QString> itemDeletedBy(const OperationEntry &entry)
{
    switch (entry.type) {
    case OpType::deleteScene:
    case OpType::deleteChapter:
    case OpType::deleteDraft:
    case OpType::deleteBook: break;
    default: return std::nullopt;
    }
    const auto id = entry.payload.find(ItemPayload::kKeys.id);
    if (id == entry.payload.end() || !id->is_string())
        return std::nullopt;
    return QString::fromStdString(id->get<std::string>());
}

// Sends one entry.
QCoro::Task<EntryOutcome> performEntry(ReplayRun &run, OperationEntry substituted)
{
    EntryOutcome outcome;
    ReplayMemory memory;
    memory.learn = [&run](const QString &temporary, const QString &server) {
        run.progress.idMap.emplace_back(temporary, server);
        run.record();
    };
    memory.isServerId = [&run](const QString &id) {
        return std::ranges::any_of(run.progress.idMap, [&](const auto &pair) { return pair.second == id; });
    };
    memory.tell = [&run](const QString &text) { run.notices.push_back(text); };
    memory.stored = [&outcome](const QString &version) { outcome.stored = version; };
    memory.deletedWith = [&outcome](const QString &id) { outcome.deletedWith.push_back(id); };
    try {
        outcome.created = co_await replayOperation(run.container, substituted, std::move(memory));
    } catch (const SceneConflictError &conflict) {
        outcome.conflictScene = conflict.sceneId();
    } catch (const ScreenplayConflictError &conflict) {
        outcome.conflictScreenplay = conflict.documentId();
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    co_return outcome;
}

// Once the server took an entry, it counts as done, with the id the server gave its item, and
// the run records that with the next record: a restart neither sends it again nor loses that id.
void completeEntry(ReplayRun &run, const QString &entryId, const OperationEntry &substituted,
                   const EntryOutcome &outcome)
{
    const std::optional<QString> &created = outcome.created;
    if (const std::optional<QString> removed = itemDeletedBy(substituted)) {
        run.progress.deletedHere.push_back(*removed);
        markSentFromQueue(run.container, *removed);
    }
    // Recorded with the delete: after a restart the server has nothing left to say where they stood.
    for (const QString &within : outcome.deletedWith) {
        run.progress.deletedHere.push_back(within);
        markSentFromQueue(run.container, within);
    }
    rebaseLaterSaves(run, substituted);
    rebaseLaterWrites(run, substituted, outcome.stored);
    const std::optional<QString> tempId = opKind(substituted.type).temporaryId(substituted.payload);
    // A create is recorded at once. One that learned its id early, or that a stopped replay
    // had made, is mapped once.
    const bool create = tempId && created;
    if (create && *tempId != *created
        && std::ranges::find(run.progress.idMap, std::pair(*tempId, *created)) == run.progress.idMap.end())
        run.progress.idMap.emplace_back(*tempId, *created);
    run.progress.doneThrough = entryId;
    if (create || ++run.unrecorded >= ReplayRun::kEntriesPerRecord)
        run.record();
}

// What an entry's outcome makes of the replay: on it, or stopped. Whatever stops the replay,
// what was performed is on record first.
std::optional<ReplayStop> finishEntry(ReplayRun &run, const QString &entryId, const OperationEntry &substituted,
                                      const EntryOutcome &outcome, const common::LifetimeToken &alive)
{
    const bool conflicted = outcome.conflictScene || outcome.conflictScreenplay;
    if (!conflicted && !outcome.failure)
        completeEntry(run, entryId, substituted, outcome);
    if (alive.expired() || conflicted || outcome.failure)
        run.recordIfBehind();
    if (alive.expired())
        return ReplayStop{};
    if (conflicted) {
        const ConflictEntry waiting{entryId, outcome.conflictScene.value_or(QString()), outcome.conflictScreenplay.value_or(QString())};
        return ReplayStop{std::nullopt, waiting};
    }
    if (outcome.failure)
        return ReplayStop{protocol::noticeText(outcome.failure), std::nullopt};
    run.wordCountsChanged = run.wordCountsChanged || changesWordCounts(substituted);
    return std::nullopt;
}

// Renames and updates land the same when sent twice: they may go while the entries before them
// are still on their way, and those in flight behind an entry that stops the replay are sent
// again by the next one. Every other kind waits for what is in flight and goes alone.
constexpr std::size_t kEntriesInFlight = 6;

bool mayGoAlongside(const OperationEntry &entry)
{
    switch (entry.type) {
    case OpType::renameScene:
    case OpType::renameChapter:
    case OpType::renameDraft:
    case OpType::renameBook:
    case OpType::renamePart:
        return true;
    default:
        return entry.type != OpType::saveSceneContent && isCompactedKind(entry.type);
    }
}

// Every id an entry names, its nested record texts included: entries naming one of the same
// ids (the same item, or its parent) stay in order.
QSet<QString> idsNamedBy(const OperationEntry &entry)
{
    static const QRegularExpression uuid(QStringLiteral("[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}"));
    QSet<QString> ids;
    const QString text = QString::fromStdString(common::writeJson(entry.payload));
    for (auto it = uuid.globalMatch(text); it.hasNext();)
        ids.insert(it.next().captured().toLower());
    return ids;
}

struct InFlight
{
    QString entryId;
    OperationEntry substituted;
    QSet<QString> ids;
    QCoro::Task<EntryOutcome> outcome;
};

// The oldest entry in flight, landed: in order, so that how far the replay got never passes an
// entry still on its way.
QCoro::Task<std::optional<ReplayStop>> landOldest(std::shared_ptr<ReplayRun> run, std::deque<InFlight> &flying,
                                                  common::LifetimeToken alive)
{
    InFlight oldest = std::move(flying.front());
    flying.pop_front();
    const EntryOutcome outcome = co_await std::move(oldest.outcome);
    co_return finishEntry(*run, oldest.entryId, oldest.substituted, outcome, alive);
}

// A stopped replay still waits for the entries on their way; they are not recorded as done.
QCoro::Task<> letLand(std::deque<InFlight> &flying)
{
    for (InFlight &entry : flying)
        (void)co_await std::move(entry.outcome);
    flying.clear();
}

// The entries of one batch in order, under the server's ids learned so far, up to the first
// that stops the replay.
QCoro::Task<std::optional<ReplayStop>> replayBatch(std::shared_ptr<ReplayRun> run, std::vector<OperationEntry> batch,
                                                   common::LifetimeToken alive)
{
    std::deque<InFlight> flying;
    for (const OperationEntry &entry : batch) {
        OperationEntry substituted = WriteQueueNotifier::substituteIds(entry, run->progress.idMap);
        const bool alongside = mayGoAlongside(substituted);
        const QSet<QString> ids = alongside ? idsNamedBy(substituted) : QSet<QString>();
        const auto mustWait = [&] {
            return !alongside || flying.size() >= kEntriesInFlight
                   || std::ranges::any_of(flying, [&](const InFlight &other) { return other.ids.intersects(ids); });
        };
        while (!flying.empty() && mustWait()) {
            std::optional<ReplayStop> stop = co_await landOldest(run, flying, alive);
            if (stop) {
                co_await letLand(flying);
                co_return stop;
            }
        }
        if (alongside) {
            QCoro::Task<EntryOutcome> outcome = performEntry(*run, substituted);
            flying.push_back(InFlight{entry.id, std::move(substituted), ids, std::move(outcome)});
            continue;
        }
        const EntryOutcome outcome = co_await performEntry(*run, substituted);
        if (std::optional<ReplayStop> stop = finishEntry(*run, entry.id, substituted, outcome, alive))
            co_return stop;
    }
    while (!flying.empty()) {
        std::optional<ReplayStop> stop = co_await landOldest(run, flying, alive);
        if (stop) {
            co_await letLand(flying);
            co_return stop;
        }
    }
    co_return std::nullopt;
}

// The container's queues whose replay runs now, by owner. A notifier rebuilt while its replay
// waits on the server (a sign-in resets the author data) must not start a second replay of the
// same file, which would send the entry in flight again.
const Provider<std::shared_ptr<QSet<QString>>> runningReplaysProvider(QStringLiteral("runningReplaysProvider"),
    [](Ref &) { return std::make_shared<QSet<QString>>(); });

} // namespace

WriteQueueState WriteQueueNotifier::build()
{
    m_store = ref().read(cacheStoreProvider);
    m_owner = ref().read(writeQueueOwnerProvider);
    m_queue = std::make_unique<OperationQueue>(m_store, m_owner, *ref().read(clockProvider),
                                               [this](const QString &text) { m_notice = text; });
    m_retry.setSingleShot(true);
    QObject::connect(&m_retry, &QTimer::timeout, &m_retry, [this] {
        if (isOnline(ref().read(connectivityProvider)))
            flush();
    });
    m_connectivity = ref().container().listen(connectivityProvider,
        [this](const AsyncValue<bool> *previous, const AsyncValue<bool> &next) { onConnectivity(previous, next); });
    // Closed while the container still stands: on its teardown the listener's map may be gone.
    // A replay that waits on the server records what it performed: the application may be
    // ending, and nothing would record it later.
    ref().onDispose([this] {
        m_connectivity.reset();
        if (const std::shared_ptr<ReplayRun> run = m_run.lock()) {
            try {
                run->recordIfBehind();
            } catch (const std::exception &error) {
                qWarning().noquote() << QStringLiteral("WriteQueueNotifier: ") + QString::fromUtf8(error.what());
            }
        }
    });

    WriteQueueState initial;
    initial.pending = queuedEntries();
    initial.notice = m_notice;
    if (!initial.pending.empty() && isOnline(ref().read(connectivityProvider))) {
        // After the build: a replay publishes states the build must not swallow.
        QTimer::singleShot(0, [this, alive = m_alive.token()] {
            if (!alive.expired())
                flush();
        });
    }
    return initial;
}

// Online, nothing else would try again: a failure the server gets over (a restart, a passing
// refusal) must not hold the queue, and its banner, until the author thinks of Retry.
void WriteQueueNotifier::retryLater()
{
    if (!isOnline(ref().read(connectivityProvider)))
        return;   // the reconnect replays
    const int doublings = std::min(m_failedReplays++, 5);
    m_retry.start(kFirstRetry * (1 << doublings));
}

void WriteQueueNotifier::sendSoon()
{
    if (!m_retry.isActive() && isOnline(ref().read(connectivityProvider)))
        m_retry.start(kFirstRetry);
}

void WriteQueueNotifier::onConnectivity(const AsyncValue<bool> *previous, const AsyncValue<bool> &next)
{
    if (!isOnlineValue(previous) && isOnline(next) && !state().pending.empty())
        flush();
}

void WriteQueueNotifier::publish(QueuedEntries pending, bool syncing, std::optional<QString> error,
                                 std::optional<ConflictEntry> conflict)
{
    setState(WriteQueueState{std::move(pending), syncing, std::move(error), std::move(conflict), m_notice});
}

QCoro::Task<> WriteQueueNotifier::enqueue(OperationEntry entry)
{
    m_queue->enqueue(entry);
    // Built field by field: a copy of the state would copy the whole pending list once more.
    const WriteQueueState &current = state();
    WriteQueueState next{queuedEntries(), current.syncing, current.lastError, current.pendingConflict, m_notice};
    setState(std::move(next));
    co_return;
}

QueuedEntries WriteQueueNotifier::queuedEntries() const
{
    QueuedEntries entries = m_queue->entries();
    if (const std::optional<QString> done = storedProgress().doneThrough) {
        const auto it = std::ranges::find(entries, *done, &OperationEntry::id);
        if (it != entries.end())
            entries.dropFront(size_t(it - entries.begin()) + 1);
    }
    return entries;
}

WriteQueueNotifier::Progress WriteQueueNotifier::storedProgress() const
{
    Progress progress;
    const std::optional<QString> text = m_store->get(CK::queueProgress(m_owner));
    if (!text)
        return progress;
    try {
        const Json json = common::parseJson(text->toStdString());
        for (const Json &pair : json.at("idMap"))
            progress.idMap.emplace_back(QString::fromStdString(pair.at(0).get<std::string>()),
                                        QString::fromStdString(pair.at(1).get<std::string>()));
        if (const auto done = json.find("doneThrough"); done != json.end() && done->is_string())
            progress.doneThrough = QString::fromStdString(done->get<std::string>());
        if (const auto deleted = json.find("deletedHere"); deleted != json.end() && deleted->is_array())
            for (const Json &id : *deleted)
                if (id.is_string())
                    progress.deletedHere.push_back(QString::fromStdString(id.get<std::string>()));
    } catch (const std::exception &error) {
        qWarning().noquote() << QStringLiteral("WriteQueueNotifier: ") + QString::fromUtf8(error.what());
    }
    return progress;
}

void WriteQueueNotifier::storeProgress(const Progress &progress) const
{
    writeProgress(*m_store, m_owner, progress);
}

void WriteQueueNotifier::trimPerformed(Progress &progress) const
{
    if (!progress.doneThrough)
        return;
    std::vector<OperationEntry> entries = m_queue->load();
    const auto it = std::ranges::find(entries, *progress.doneThrough, &OperationEntry::id);
    if (it != entries.end()) {
        entries.erase(entries.begin(), it + 1);
        m_queue->save(entries);
    }
    progress.doneThrough.reset();
    storeProgress(progress);
}

OperationEntry WriteQueueNotifier::substituteIds(const OperationEntry &entry, const IdMap &idMap)
{
    if (idMap.empty())
        return entry;
    // On the text, so that ids inside the nested record texts are reached too.
    QString text = QString::fromStdString(common::writeJson(entry.payload));
    for (const auto &[temporary, server] : idMap)
        text.replace(temporary, server);
    OperationEntry substituted = entry;
    substituted.payload = common::parseJson(text.toStdString());
    return substituted;
}

void WriteQueueNotifier::reconcileCache(const IdMap &idMap) const
{
    for (const auto &[temporary, server] : idMap) {
        if (temporary == server || !protocol::Uuid::isValidText(temporary) || !protocol::Uuid::isValidText(server))
            continue;
        const QString from = CK::sceneContent(protocol::Uuid::parse(temporary.toLower()));
        if (const std::optional<QString> content = m_store->get(from)) {
            m_store->put(CK::sceneContent(protocol::Uuid::parse(server.toLower())), *content);
            m_store->remove(from);
        }
    }
    for (const auto &[temporary, server] : idMap)
        m_store->replaceAllContent(temporary, server);
}

void WriteQueueNotifier::stop(Progress progress, std::optional<QString> error, std::optional<ConflictEntry> conflict)
{
    try {
        trimPerformed(progress);
        reconcileCache(progress.idMap);
        swappedIdsProvider.notifier(ref().container()).record(progress.idMap);   // open tabs follow the cache
    } catch (const std::exception &failure) {
        qWarning().noquote() << QStringLiteral("WriteQueueNotifier: ") + QString::fromUtf8(failure.what());
    }
    if (!progress.idMap.empty())
        readTreeAnew();
    publish(queuedEntries(), false, std::move(error), std::move(conflict));
}

// The screens made new writes with the old ids otherwise. A listener that fails on the tree's
// fresh read (it rethrows the error of the read before) must not leave the replay unfinished:
// the queue would say it syncs for ever and never try again.
void WriteQueueNotifier::readTreeAnew()
{
    try {
        ref().invalidate(initialLoadProvider);
    } catch (const std::exception &error) {
        qWarning().noquote() << QStringLiteral("WriteQueueNotifier: the tree's fresh read: ") + QString::fromUtf8(error.what());
    }
}

std::vector<OperationEntry> WriteQueueNotifier::resumeReplay(Progress &progress)
{
    progress = storedProgress();
    for (const QString &id : progress.deletedHere)
        markSentFromQueue(ref().container(), id);   // by a replay that stopped, in an earlier run perhaps
    trimPerformed(progress);   // a replay that ended in a crash
    std::vector<OperationEntry> batch = compactQueueFile(*m_queue);
    if (batch.empty())
        m_queue->clear();
    publish(batch, !batch.empty(), std::nullopt, std::nullopt);
    return batch;
}

std::vector<OperationEntry> WriteQueueNotifier::nextBatch(Progress &progress) const
{
    trimPerformed(progress);
    return compactQueueFile(*m_queue);
}

void WriteQueueNotifier::completeReplay(const Progress &progress)
{
    if (!progress.idMap.empty()) {
        reconcileCache(progress.idMap);
        swappedIdsProvider.notifier(ref().container()).record(progress.idMap);
        readTreeAnew();
    }
    storeProgress({});
}

QCoro::Task<> WriteQueueNotifier::flush()
{
    const QString running = m_owner.toString();
    // Held here: the set outlives the container's teardown, which may end this replay.
    const std::shared_ptr<QSet<QString>> runningReplays = ref().container().read(runningReplaysProvider);
    if (state().syncing || state().pendingConflict || runningReplays->contains(running))
        co_return;
    const common::LifetimeToken alive = m_alive.token();
    runningReplays->insert(running);
    // Released before a stop publishes, so that a listener may start the next replay; and on
    // every other way out.
    const auto release = [runningReplays, running] { runningReplays->remove(running); };
    const auto released = qScopeGuard(release);
    const auto run = std::make_shared<ReplayRun>(ReplayRun{m_store, m_owner, ref().container()});
    m_run = run;
    // What an earlier replay told is no news now: the same words told again (another copy of the
    // same note, say) must show again.
    m_notice.reset();
    std::optional<ReplayStop> stopped;
    try {
        std::vector<OperationEntry> batch = resumeReplay(run->progress);
        // Entries queued while the replay runs are replayed by it too: it ends on an empty file.
        while (!batch.empty() && !stopped) {
            stopped = co_await replayBatch(run, std::move(batch), alive);
            if (!stopped)
                batch = nextBatch(run->progress);
        }
        if (!stopped)
            completeReplay(run->progress);
    } catch (const std::exception &error) {
        // The queue file or the cache could not be written: stop, keeping what is left.
        stopped = ReplayStop{QString::fromUtf8(error.what()), std::nullopt};
    }
    if (alive.expired())
        co_return;
    release();
    if (!run->notices.isEmpty())
        m_notice = run->notices.join(u' ');
    if (run->wordCountsChanged) {
        ref().invalidate(authorWordGoalHistoryProvider);
        // Today's figure counted the sent saves' words from the queue: the server counts them now,
        // also when the replay stopped after them.
        ref().invalidate(authorDailyWordGoalProvider);
    }
    if (stopped) {
        if (stopped->error)
            retryLater();
        stop(std::move(run->progress), std::move(stopped->error), std::move(stopped->conflict));
        co_return;
    }
    m_failedReplays = 0;
    m_retry.stop();
    publish(queuedEntries(), false, std::nullopt, std::nullopt);
}

// Only the refused save loses its token: the saves queued after it name the blocks it sends, so
// they match once it is through. Dropping it leaves the cached copy holding the author's blocks,
// which the server no longer has: the copy goes, and the next read brings the server's.
void WriteQueueNotifier::resolveScreenplayConflict(const ConflictEntry &conflict, bool keep)
{
    if (!keep) {
        m_queue->remove(conflict.entryId);
        m_store->remove(CK::screenplayDocument(protocol::Uuid::parse(conflict.screenplayId)));
        ref().invalidate(screenplayDocumentProvider(std::optional(protocol::Uuid::parse(conflict.screenplayId))));
        return;
    }
    std::vector<OperationEntry> entries = m_queue->load();
    const auto it = std::ranges::find(entries, conflict.entryId, &OperationEntry::id);
    if (it == entries.end())
        return;
    it->payload.erase(ScreenplaySavePayload::kKeys.expectedRevisionToken);
    m_queue->save(entries);
}

// Whichever version of the scene loses stays on the server as a snapshot of it: the other
// device's text when the author keeps the offline one, the offline text otherwise.
QCoro::Task<> WriteQueueNotifier::keepOtherVersion(ConflictEntry conflict, bool keepMine)
{
    const std::vector<OperationEntry> entries = m_queue->load();
    const auto it = std::ranges::find(entries, conflict.entryId, &OperationEntry::id);
    if (it == entries.end())
        co_return;
    const SceneSavePayload payload = SceneSavePayload::fromJson(it->payload);
    ProviderContainer &container = ref().container();
    if (keepMine) {
        const std::optional<QString> theirs = co_await ref().read(clientProvider)->projects.getSceneContent(payload.sceneId);
        co_await SceneRevisionActions::createRevision(container, theirs, payload.sceneId,
                                                      otherDeviceSnapshotTitle(), wordsOfDelta(theirs));
    } else {
        co_await SceneRevisionActions::createSnapshotOfOwnWords(container, payload.content, payload.sceneId,
                                                                QStringLiteral("My offline version"), payload.wordCount);
    }
}

QCoro::Task<> WriteQueueNotifier::resolveConflict(bool keep)
{
    const std::optional<ConflictEntry> conflict = state().pendingConflict;
    if (!conflict)
        co_return;
    if (conflict->screenplayId.isEmpty()) {
        const common::LifetimeToken alive = m_alive.token();
        std::optional<QString> failure;
        try {
            co_await keepOtherVersion(*conflict, keep);
        } catch (const std::exception &) {
            failure = protocol::noticeText(std::current_exception());
        }
        if (alive.expired())
            co_return;
        if (failure) {
            // Nothing changed: the next replay meets the conflict again and asks anew.
            publish(queuedEntries(), false, failure, std::nullopt);
            co_return;
        }
    }
    if (!conflict->screenplayId.isEmpty()) {
        resolveScreenplayConflict(*conflict, keep);
    } else if (keep) {
        // The author's text wins: the saves of that scene lose their baseline where they stand,
        // so a save the author made while the question waited stays the one that is sent last.
        std::vector<OperationEntry> entries = m_queue->load();
        const auto it = std::ranges::find(entries, conflict->entryId, &OperationEntry::id);
        if (it != entries.end()) {
            const std::string sceneId = it->payload.value(SceneSavePayload::kKeys.sceneId, std::string());
            for (auto later = it; later != entries.end(); ++later)
                if (later->savesScene(sceneId))
                    later->payload.erase(SceneSavePayload::kKeys.baseline);
            m_queue->save(entries);
        }
    } else {
        m_queue->remove(conflict->entryId);
        // The cached copy holds the dropped words: it goes, and the clean tabs read the server's.
        const protocol::Uuid sceneId = protocol::Uuid::parse(conflict->sceneId);
        m_store->remove(CK::sceneContent(sceneId));
        // The manuscript counts the server's text, not the dropped one: the tree read anew has its count.
        sceneWordCountOverridesProvider.notifier(ref().container()).forget(sceneId);
        ref().invalidate(initialLoadProvider);
        liveReloadProvider.notifier(ref().container()).reloadSiblingScene(sceneId, QString());   // runs on by itself
    }
    publish(queuedEntries(), false, std::nullopt, std::nullopt);
    if (!state().pending.empty())
        flush();
}

std::optional<protocol::Timestamp> queuedSaveTime(ProviderContainer &container, const protocol::Uuid &sceneId)
{
    if (!container.holds(writeQueueProvider))
        return std::nullopt;
    try {
        return queuedSaveTime(writeQueueProvider.notifier(container).queuedEntries(), sceneId);
    } catch (const std::exception &) {
        return std::nullopt;   // no queue here (no signed-in author): nothing of this device waits
    }
}

std::optional<protocol::Timestamp> queuedSaveTime(const QueuedEntries &entries, const protocol::Uuid &sceneId)
{
    std::optional<qint64> newest;
    const std::string id = sceneId.toString().toStdString();
    for (const OperationEntry &entry : entries)
        if (entry.savesScene(id))
            newest = std::max(newest.value_or(entry.createdAt), entry.createdAt);
    if (!newest)
        return std::nullopt;
    return protocol::Timestamp::fromMillisecondsSinceEpoch(*newest);
}

const Provider<protocol::Uuid> writeQueueOwnerProvider(QStringLiteral("writeQueueOwnerProvider"), [](Ref &ref) {
    const std::optional<protocol::AuthorProfile> author = currentProfile(ref.read(authorProfileProvider));
    return author ? author->authUserId : protocol::Uuid();
});

const NotifierProvider<WriteQueueNotifier> writeQueueProvider(QStringLiteral("writeQueueProvider"));

} // namespace brevadine::app
