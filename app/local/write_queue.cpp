// app/local/write_queue.cpp
#include "app/local/write_queue.h"

#include "app/local/cache_keys.h"
#include "app/local/clock_provider.h"
#include "app/local/connectivity.h"
#include "app/local/operation_replay.h"
#include "app/state/project_state.h"
#include "app/state/session_state.h"
#include "protocol/client/call_errors.h"

#include <QDebug>
#include <QScopeGuard>
#include <QSet>
#include <QTimer>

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
    const auto it = entry.payload.find("wordCountDiff");
    return it != entry.payload.end() && it->is_number_integer() && it->get<qint64>() != 0;
}

std::optional<QString> tempIdOf(const OperationEntry &entry)
{
    const auto it = entry.payload.find("tempId");
    if (it == entry.payload.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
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

// The queues whose replay runs now, by owner. A notifier rebuilt while its replay waits on the
// server (a sign-in resets the author data) must not start a second replay of the same file,
// which would send the entry in flight again.
QSet<QString> &runningReplays()
{
    static QSet<QString> running;
    return running;
}

} // namespace

WriteQueueState WriteQueueNotifier::build()
{
    m_store = ref().read(cacheStoreProvider);
    m_owner = ref().read(writeQueueOwnerProvider);
    m_queue = std::make_unique<OperationQueue>(m_store, m_owner, *ref().read(clockProvider),
                                               [this](const QString &text) { m_notice = text; });
    m_connectivity = ref().container().listen(connectivityProvider,
        [this](const AsyncValue<bool> *previous, const AsyncValue<bool> &next) { onConnectivity(previous, next); });
    // Closed while the container still stands: on its teardown the listener's map may be gone.
    ref().onDispose([this] { m_connectivity.reset(); });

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

void WriteQueueNotifier::onConnectivity(const AsyncValue<bool> *previous, const AsyncValue<bool> &next)
{
    if (!isOnlineValue(previous) && isOnline(next) && !state().pending.empty())
        flush();
}

void WriteQueueNotifier::publish(std::vector<OperationEntry> pending, bool syncing, std::optional<QString> error,
                                 std::optional<ConflictEntry> conflict)
{
    setState(WriteQueueState{std::move(pending), syncing, std::move(error), std::move(conflict), m_notice});
}

QCoro::Task<> WriteQueueNotifier::enqueue(OperationEntry entry)
{
    m_queue->enqueue(entry);
    WriteQueueState next = state();
    next.pending = queuedEntries();
    next.notice = m_notice;
    setState(std::move(next));
    co_return;
}

std::vector<OperationEntry> WriteQueueNotifier::queuedEntries() const
{
    std::vector<OperationEntry> entries = m_queue->load();
    if (const std::optional<QString> done = storedProgress().doneThrough) {
        const auto it = std::ranges::find(entries, *done, &OperationEntry::id);
        if (it != entries.end())
            entries.erase(entries.begin(), it + 1);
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
    } catch (const std::exception &error) {
        qWarning().noquote() << QStringLiteral("WriteQueueNotifier: ") + QString::fromUtf8(error.what());
    }
    return progress;
}

void WriteQueueNotifier::storeProgress(CacheStore &store, const protocol::Uuid &owner, const Progress &progress)
{
    if (progress.idMap.empty() && !progress.doneThrough) {
        store.remove(CK::queueProgress(owner));
        return;
    }
    Json pairs = Json::array();
    for (const auto &[temporary, server] : progress.idMap)
        pairs.push_back(Json::array({temporary.toStdString(), server.toStdString()}));
    Json json{{"idMap", std::move(pairs)}};
    if (progress.doneThrough)
        json["doneThrough"] = progress.doneThrough->toStdString();
    store.put(CK::queueProgress(owner), QString::fromStdString(common::writeJson(json)));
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
    } catch (const std::exception &failure) {
        qWarning().noquote() << QStringLiteral("WriteQueueNotifier: ") + QString::fromUtf8(failure.what());
    }
    if (!progress.idMap.empty())
        ref().invalidate(initialLoadProvider);   // screens made new writes with the old ids otherwise
    publish(queuedEntries(), false, std::move(error), std::move(conflict));
}

QCoro::Task<> WriteQueueNotifier::flush()
{
    const QString running = m_owner.toString();
    if (state().syncing || state().pendingConflict || runningReplays().contains(running))
        co_return;
    const common::LifetimeToken alive = m_alive.token();
    // Copies: the entry in flight is recorded as done even if this notifier is gone meanwhile.
    const std::shared_ptr<CacheStore> store = m_store;
    const protocol::Uuid owner = m_owner;
    runningReplays().insert(running);
    // Released before a stop publishes, so that a listener may start the next replay; and on
    // every other way out.
    const auto release = [running] { runningReplays().remove(running); };
    const auto released = qScopeGuard(release);
    ProviderContainer &container = ref().container();
    Progress progress;
    bool wordCountsChanged = false;
    try {
        progress = storedProgress();
        trimPerformed(progress);   // a replay that ended in a crash
        std::vector<OperationEntry> batch = compactQueueFile(*m_queue);
        if (batch.empty())
            m_queue->clear();
        publish(batch, !batch.empty(), std::nullopt, std::nullopt);
        // Entries queued while the replay runs are replayed by it too: it ends on an empty file.
        while (!batch.empty()) {
            for (const OperationEntry &entry : batch) {
                const OperationEntry substituted = substituteIds(entry, progress.idMap);
                std::optional<QString> result;
                std::exception_ptr failure;
                std::optional<QString> conflictScene;
                try {
                    result = co_await replayOperation(container, substituted);
                } catch (const SceneConflictError &conflict) {
                    conflictScene = conflict.sceneId();
                } catch (...) {
                    failure = std::current_exception();
                }
                if (!conflictScene && !failure) {
                    if (const std::optional<QString> tempId = tempIdOf(substituted); tempId && result)
                        progress.idMap.emplace_back(*tempId, *result);
                    progress.doneThrough = entry.id;
                    storeProgress(*store, owner, progress);
                }
                if (alive.expired())
                    co_return;
                if (conflictScene) {
                    release();
                    stop(std::move(progress), std::nullopt, ConflictEntry{entry.id, *conflictScene});
                    co_return;
                }
                if (failure) {
                    release();
                    stop(std::move(progress), protocol::errorText(failure), std::nullopt);
                    co_return;
                }
                wordCountsChanged = wordCountsChanged || changesWordCounts(substituted);
            }
            trimPerformed(progress);
            batch = compactQueueFile(*m_queue);
        }
        if (!progress.idMap.empty()) {
            reconcileCache(progress.idMap);
            ref().invalidate(initialLoadProvider);
        }
        storeProgress({});
    } catch (const std::exception &error) {
        // The queue file or the cache could not be written: stop, keeping what is left.
        if (alive.expired())
            co_return;
        release();
        stop(std::move(progress), QString::fromUtf8(error.what()), std::nullopt);
        co_return;
    }
    release();
    if (wordCountsChanged)
        ref().invalidate(authorWordGoalHistoryProvider);
    publish(queuedEntries(), false, std::nullopt, std::nullopt);
}

QCoro::Task<> WriteQueueNotifier::resolveConflict(bool keep)
{
    const std::optional<ConflictEntry> conflict = state().pendingConflict;
    if (!conflict)
        co_return;
    if (keep) {
        // The author's text wins: the saves of that scene lose their baseline where they stand,
        // so a save the author made while the question waited stays the one that is sent last.
        std::vector<OperationEntry> entries = m_queue->load();
        const auto it = std::ranges::find(entries, conflict->entryId, &OperationEntry::id);
        if (it != entries.end()) {
            const std::string sceneId = it->payload.value("sceneId", std::string());
            for (auto later = it; later != entries.end(); ++later)
                if (later->savesScene(sceneId))
                    later->payload.erase("baseline");
            m_queue->save(entries);
        }
    } else {
        m_queue->remove(conflict->entryId);
    }
    publish(queuedEntries(), false, std::nullopt, std::nullopt);
    if (!state().pending.empty())
        flush();
}

const Provider<protocol::Uuid> writeQueueOwnerProvider(QStringLiteral("writeQueueOwnerProvider"), [](Ref &ref) {
    const std::optional<protocol::AuthorProfile> author = currentProfile(ref.read(authorProfileProvider));
    return author ? author->authUserId : protocol::Uuid();
});

const NotifierProvider<WriteQueueNotifier> writeQueueProvider(QStringLiteral("writeQueueProvider"));

} // namespace brevadine::app
