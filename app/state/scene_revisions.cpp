// app/state/scene_revisions.cpp
#include "app/state/scene_revisions.h"

#include "app/components/manuscript/ecma_script_space.h"
#include "app/events/state_events.h"
#include "app/state/action_support.h"
#include "app/state/session_state.h"
#include "protocol/client/client.h"

namespace brevadine::app {

using protocol::SceneRevision;
using protocol::Uuid;

const Family<FutureProvider<SceneRevisionList>, std::optional<Uuid>> sceneRevisionsProvider =
    futureFamily<SceneRevisionList, std::optional<Uuid>>(QStringLiteral("sceneRevisionsProvider"),
        [](Ref ref, std::optional<Uuid> sceneId) -> QCoro::Task<SceneRevisionList> {
            if (!sceneId)
                co_return SceneRevisionList{};
            co_return co_await ref.read(clientProvider)->sceneRevisions.getRevisionsForScene(*sceneId);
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
