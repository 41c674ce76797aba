// app/state/scene_content_save.cpp: the one way a scene's text reaches the server.
#include "app/events/quest_tracker.h"
#include "app/local/cache_keys.h"
#include "app/local/cache_store.h"
#include "app/local/cached_read.h"
#include "app/local/connectivity.h"
#include "app/local/operation_replay.h"
#include "app/local/swapped_ids.h"
#include "app/local/write_queue.h"
#include "app/state/action_support.h"
#include "app/state/deleted_scene_rescue.h"
#include "app/state/live_reload.h"
#include "app/state/project_actions.h"
#include "app/state/project_state.h"
#include "app/state/scene_bases.h"
#include "protocol/client/call_errors.h"
#include "protocol/client/changed_elsewhere.h"
#include "protocol/client/client.h"
#include "protocol/scene_stamp.h"

#include <algorithm>

namespace brevadine::app {

using protocol::Timestamp;
using protocol::Uuid;

namespace {

// The stamp the first offline save since the last replay started from. A later save must not
// carry a newer one, or none: compaction keeps only the last save, and the conflict check
// would then compare with a stamp taken after the author's first offline change.
std::optional<QString> baselineFor(ProviderContainer &container, const QueuedEntries &queued,
                                   const Uuid &sceneId)
{
    const std::string id = idText(sceneId);
    for (const OperationEntry &entry : queued) {
        if (!entry.savesScene(id))
            continue;
        if (const auto it = entry.payload.find(SceneSavePayload::kKeys.baseline); it != entry.payload.end() && it->is_string())
            return QString::fromStdString(it->get<std::string>());
    }
    if (std::optional<QString> based = container.read(sceneBasesProvider)->of(sceneId))
        return based;   // the stamp of the text the editor shows
    const auto &stamp = sceneLastUpdatedProvider(std::optional<Uuid>(sceneId));
    if (!container.holds(stamp))
        return std::nullopt;   // never loaded: reading it now would only start a server call
    const AsyncValue<std::optional<QString>> value = container.read(stamp);
    if (!value.hasData())
        return std::nullopt;
    return value.value().value_or(protocol::noTextYetStamp());   // no text on the server when it was read
}

// The server refused the save because the scene changed there since the text was read.
bool changedElsewhere(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const protocol::ServerCallException &error) {
        return error.statusCode() == protocol::kChangedElsewhere;
    } catch (...) {
        return false;
    }
}

// The server was not reached (or did not answer in time): nothing refused the text.
bool unreachable(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const protocol::ServerCallException &error) {
        return error.statusCode() == protocol::ServerCallException::kSocketFailure;
    } catch (const protocol::CallTimeoutError &) {
        return true;
    } catch (...) {
        return false;
    }
}

// Where an earlier queued save of the scene said it stood. A scene deleted offline is no longer
// in the cached tree, yet the words typed into it after the delete are still saved; compaction
// keeps only the newest save, so it must carry the place on or they would land in no chapter.
DeletedScene queuedPlaceOf(const QueuedEntries &queued, const Uuid &sceneId)
{
    DeletedScene place{.id = sceneId};
    const std::string id = idText(sceneId);
    for (const OperationEntry &entry : queued) {
        if (!entry.savesScene(id))
            continue;
        try {
            const SceneSavePayload earlier = SceneSavePayload::fromJson(entry.payload);
            if (earlier.sceneTitle || earlier.chapterId)
                place = DeletedScene{.id = sceneId, .title = earlier.sceneTitle, .chapterId = earlier.chapterId,
                                     .draftId = earlier.draftId, .bookId = earlier.bookId};
        } catch (const std::exception &) {
            // an entry that does not decode says nothing of the place
        }
    }
    return place;
}

// Offline the cache is the only copy the editor reads back: a failed write must be told.
QCoro::Task<> queueOffline(ProviderContainer &container, Uuid sceneId, QString content, qint64 wordCount,
                           qint64 wordCountDiff, qint64 characterCount, QueuedEntries queued)
{
    const std::shared_ptr<CacheStore> store = container.read(cacheStoreProvider);
    store->put(CK::sceneContent(sceneId), content);
    DeletedScene place = cachedPlaceOf(container, sceneId);   // where the words go if the scene is deleted meanwhile
    if (!place.title && !place.chapterId)
        place = queuedPlaceOf(queued, sceneId);
    const SceneSavePayload payload{.sceneId = sceneId,
                                   .content = content,
                                   .wordCount = wordCount,
                                   .wordCountDiff = wordCountDiff,
                                   .characterCount = characterCount,
                                   .baseline = baselineFor(container, queued, sceneId),
                                   .sceneTitle = place.title,
                                   .chapterId = place.chapterId,
                                   .draftId = place.draftId,
                                   .bookId = place.bookId};
    co_await queueWrite<OpType::saveSceneContent>(container, sceneId.toString(), payload);
}

} // namespace

QCoro::Task<std::optional<Timestamp>> ProjectActions::saveSceneContent(ProviderContainer &container, Uuid sceneId,
                                                                      QString content, qint64 wordCount,
                                                                      qint64 wordCountDiff, qint64 characterCount)
{
    sceneId = serverIdOf(container.read(swappedIdsProvider), sceneId);   // an editor opened before the replay
    liveReloadProvider.notifier(container).markSelfSaved(sceneId);
    sceneWordCountOverridesProvider.notifier(container).set(sceneId, wordCount);
    const std::shared_ptr<CacheStore> store = container.read(cacheStoreProvider);

    // An older save of this scene still queued would be sent after this one and overwrite it:
    // while one waits, the save queues behind it and compaction keeps the newest.
    // The notifier is looked up after every wait: a sign-in may rebuild it meanwhile.
    QueuedEntries queued = writeQueueProvider.notifier(container).queuedEntries();
    const bool queuedBefore = std::ranges::any_of(queued, [id = idText(sceneId)](const OperationEntry &entry) {
        return entry.savesScene(id);
    });
    if (readIsOnline(container) && !queuedBefore) {
        const std::shared_ptr<SceneBases> bases = container.read(sceneBasesProvider);
        const std::optional<QString> basedOn = bases->of(sceneId);
        std::optional<Timestamp> saved;
        std::exception_ptr failure;
        try {
            saved = co_await asOwnSave(container, sceneId, [&] {
                return serverClient(container).projects.saveSceneContent(sceneId, content, wordCount, wordCountDiff,
                                                                         characterCount, basedOn);
            });
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure && changedElsewhere(failure))
            throw SceneConflictError(sceneId.toString());
        if (!failure) {
            if (saved)
                bases->set(sceneId, saved->toIsoString());
            writeThrough(*store, CK::sceneContent(sceneId), content, QStringLiteral("ProjectActions.saveSceneContent"));
            if (wordCountDiff != 0)
                container.invalidate(authorWordGoalHistoryProvider);
            if (wordCountDiff > 0)
                questTracker(container).wordsSaved();
            co_return saved;
        }
        if (!unreachable(failure))
            std::rethrow_exception(failure);
        // Online by the network's word only: the words go the offline way rather than be lost.
        queued = writeQueueProvider.notifier(container).queuedEntries();   // a replay may have moved on meanwhile
    }

    co_await queueOffline(container, sceneId, content, wordCount, wordCountDiff, characterCount, std::move(queued));
    if (queuedBefore && readIsOnline(container))
        writeQueueProvider.notifier(container).flush();   // returns at once while a replay runs
    co_return actionTime(container);
}

QCoro::Task<std::optional<Timestamp>> ProjectActions::queueSceneContent(ProviderContainer &container, Uuid sceneId,
                                                                       QString content, qint64 wordCount,
                                                                       qint64 wordCountDiff, qint64 characterCount)
{
    sceneId = serverIdOf(container.read(swappedIdsProvider), sceneId);
    liveReloadProvider.notifier(container).markSelfSaved(sceneId);
    sceneWordCountOverridesProvider.notifier(container).set(sceneId, wordCount);
    QueuedEntries queued = writeQueueProvider.notifier(container).queuedEntries();
    co_await queueOffline(container, sceneId, std::move(content), wordCount, wordCountDiff, characterCount, std::move(queued));
    // Online nothing else would send it. Not at once: the editor may be going with the application.
    writeQueueProvider.notifier(container).sendSoon();
    co_return actionTime(container);
}

} // namespace brevadine::app
