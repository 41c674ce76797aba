// server/manuscript/scene_revision_methods.cpp: saved snapshots of a scene, newest first.
#include "server/manuscript/manuscript_methods.h"

#include "common/json_text.h"
#include "protocol/methods.h"
#include "server/dispatch/dispatcher.h"
#include "server/dispatch/on_worker.h"
#include "server/manuscript/access.h"
#include "server/manuscript/manuscript_tree.h"
#include "server/manuscript/text_in_chunks.h"

namespace brevadine::server {

using namespace protocol;
namespace sceneRevisions = protocol::methods::sceneRevisions;

namespace {

// A snapshot holds its scene's whole text, megabytes for a long scene: such a text goes in chunks
// before the call's transaction, as the scene's own does, so that the transaction, which every
// other author's write waits for on SQLite, only names them. A shorter one stays in its row.
PreparedSceneText prepareSnapshotText(const std::optional<QString> &content)
{
    PreparedSceneText text;
    if (!content)
        return text;
    QString encoded = QString::fromStdString(common::writeJson(protocol::toJsonString(*content)));
    if (encoded.size() <= kTextInChunksAbove)
        return text;
    encoded += u'}';   // the text goes last in the row: the chunks end the object
    text.chunks = splitIntoChunks(encoded, QString());
    return text;
}

QCoro::Task<PreparedSceneText> prepareSnapshot(Dispatcher &dispatcher, RecordStore &records, std::optional<QString> content)
{
    // Too short for chunks however it is escaped (at most six characters for one): no worker.
    if (!content || content->size() <= kTextInChunksAbove / 6) {
        PreparedSceneText inRow;
        co_return inRow;
    }
    std::function<PreparedSceneText()> prepare = [content = std::move(content)] { return prepareSnapshotText(content); };
    PreparedSceneText text = co_await onWorker(std::move(prepare));
    co_return co_await writeChunksOf(dispatcher, records, std::move(text));
}

// The snapshot's row up to its text, which its chunks continue. Rows stored whole (all of them
// before, and short ones now) are read the same way.
QString snapshotRowBeforeText(SceneRevision revision)
{
    revision.content.reset();
    QString body = QString::fromStdString(common::writeJson(revision.toJson()));
    if (!body.endsWith(u'}') || body.size() < 3)
        throw StorageError(QStringLiteral("A snapshot's text could not be placed in its row"));
    body.chop(1);
    body += QLatin1String(",\"content\":");
    return body;
}

} // namespace

void addSceneRevisionMethods(Dispatcher &dispatcher, RecordStore &records)
{
    dispatcher.onPrepared<sceneRevisions::createRevision>(
        [&dispatcher, &records](const sceneRevisions::createRevision::Args &args, const QHostAddress &) {
            return prepareSnapshot(dispatcher, records, args.revision.content);
        },
        [&](CallContext &call, const sceneRevisions::createRevision::Args &args) {
            const Scene scene = requireRecord<Scene>(records, call, args.revision.sceneId, Act::Annotate);
            SceneRevision revision = args.revision;
            if (records.classOf(revision.id))
                revision.id = Uuid::random();
            revision.scene = std::nullopt;
            revision.createdAt = call.now();
            const RecordPlace scenePlace = *records.placeOf(scene.id);
            // Sorted by the negated time, so that the newest comes first.
            const RecordPlace place = placeBelow(scenePlace, scene.id, -revision.createdAt.millisecondsSinceEpoch(), revision.title);
            const PreparedSceneText &text = call.prepared<PreparedSceneText>();
            if (text.chunksId) {
                requireAllChunks(records, text, QByteArrayLiteral("The snapshot was not stored in full: nothing was changed; try again"));
                records.putText(SceneRevision::kClassName, revision.id, place, snapshotRowBeforeText(revision), text.chunksId);
            } else {
                records.put(revision, place);
            }
            if (scenePlace.projectId)
                call.projectChanged(*scenePlace.projectId, QStringLiteral("sceneRevision"), revision.id);
            return revision;
        });

    dispatcher.on<sceneRevisions::getRevisionsForScene>(
        [&](CallContext &call, const sceneRevisions::getRevisionsForScene::Args &args) {
            (void)requireRecord<Scene>(records, call, args.sceneId, Act::Read);
            return RecordList<SceneRevision>(records.children<SceneRevision>(args.sceneId));
        });

    dispatcher.on<sceneRevisions::deleteRevision>([&](CallContext &call, const sceneRevisions::deleteRevision::Args &args) {
        if (records.classOf(args.revisionId) != u"SceneRevision")
            return false;
        const RecordPlace place = requirePlace(records, call, args.revisionId, Act::Write);
        records.removeTree(args.revisionId);
        if (place.projectId)
            call.projectChanged(*place.projectId, QStringLiteral("sceneRevision"), args.revisionId);
        return true;
    });
}

} // namespace brevadine::server
