// app/state/scene_revisions.cpp
#include "app/state/scene_revisions.h"

#include "app/components/manuscript/ecma_script_space.h"
#include "app/events/state_events.h"
#include "app/local/cache_store.h"
#include "app/state/action_support.h"
#include "app/state/session_state.h"
#include "protocol/client/client.h"

#include <QCoreApplication>

namespace brevadine::app {

using protocol::SceneRevision;
using protocol::Uuid;

namespace {
// A scene's snapshots that hold this device's words, their ids a line each: a key of the
// cache's per-item shape, read only here.
QString ownWordsSnapshotsKey(const Uuid &sceneId)
{
    return QStringLiteral("own_words_snapshots_") + sceneId.toString();
}

QStringList snapshotsOfOwnWords(const std::shared_ptr<CacheStore> &store, const Uuid &sceneId)
{
    const std::optional<QString> text = store ? store->get(ownWordsSnapshotsKey(sceneId)) : std::nullopt;
    return text ? text->split(u'\n', Qt::SkipEmptyParts) : QStringList();
}
} // namespace

QString otherDeviceSnapshotTitle()
{
    return QCoreApplication::translate("SceneRevisionActions", "Version from another device");
}

QString ownWordsSnapshotTitle()
{
    return QCoreApplication::translate("SceneRevisionActions", "My version");
}

void markSnapshotOfOwnWords(ProviderContainer &container, const SceneRevision &revision)
{
    const std::shared_ptr<CacheStore> store = container.read(cacheStoreProvider);
    QStringList own = snapshotsOfOwnWords(store, revision.sceneId);
    if (!store || revision.title != otherDeviceSnapshotTitle() || own.contains(revision.id.toString()))
        return;
    own << revision.id.toString();
    store->put(ownWordsSnapshotsKey(revision.sceneId), own.join(u'\n'));
    container.invalidate(sceneRevisionsProvider(std::optional(revision.sceneId)));
}

const Family<FutureProvider<SceneRevisionList>, std::optional<Uuid>> sceneRevisionsProvider =
    futureFamily<SceneRevisionList, std::optional<Uuid>>(QStringLiteral("sceneRevisionsProvider"),
        [](Ref ref, std::optional<Uuid> sceneId) -> QCoro::Task<SceneRevisionList> {
            if (!sceneId)
                co_return SceneRevisionList{};
            const std::shared_ptr<CacheStore> store = ref.read(cacheStoreProvider);
            SceneRevisionList revisions = co_await ref.read(clientProvider)->sceneRevisions.getRevisionsForScene(*sceneId);
            // Named on the device that kept its own text; here the text is this device's.
            const QStringList own = snapshotsOfOwnWords(store, *sceneId);
            for (SceneRevision &revision : revisions)
                if (revision.title == otherDeviceSnapshotTitle() && own.contains(revision.id.toString()))
                    revision.title = ownWordsSnapshotTitle();
            co_return revisions;
        });

QCoro::Task<SceneRevision> SceneRevisionActions::createRevision(ProviderContainer &container, std::optional<QString> content,
                                                                Uuid sceneId, QString title, qint64 wordCount)
{
    SceneRevision revision;   // Uuid::random() gives the new id
    revision.kind = protocol::SceneRevisionKind::manual;
    revision.sceneId = sceneId;
    revision.title = std::move(title);
    revision.content = std::move(content);
    revision.wordCount = wordCount;
    revision.createdAt = actionTime(container);
    const SceneRevision saved = co_await serverClient(container).sceneRevisions.createRevision(revision);
    AppEvent::fire<SceneSnapshotCreatedEvent>(container, saved);
    container.invalidate(sceneRevisionsProvider(std::optional(sceneId)));
    co_return saved;
}

QCoro::Task<> SceneRevisionActions::deleteRevision(ProviderContainer &container, Uuid revisionId, Uuid sceneId, QString title)
{
    (void)co_await serverClient(container).sceneRevisions.deleteRevision(revisionId);
    AppEvent::fire<SceneSnapshotDeletedEvent>(container, title);
    container.invalidate(sceneRevisionsProvider(std::optional(sceneId)));
}

qint64 snapshotWordCount(const std::optional<QString> &plainText)
{
    if (!plainText)
        return 0;
    qint64 words = 0;
    bool inWord = false;
    for (const QChar c : *plainText) {
        const bool space = isEcmaScriptSpace(c.unicode());
        if (!space && !inWord)
            ++words;
        inWord = !space;
    }
    return words;
}

} // namespace brevadine::app
