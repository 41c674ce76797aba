// server/manuscript/scene_revision_methods.cpp: saved snapshots of a scene, newest first.
#include "server/manuscript/manuscript_methods.h"

#include "protocol/methods.h"
#include "server/dispatch/dispatcher.h"
#include "server/manuscript/access.h"
#include "server/manuscript/manuscript_tree.h"

namespace brevadine::server {

using namespace protocol;
namespace sceneRevisions = protocol::methods::sceneRevisions;

void addSceneRevisionMethods(Dispatcher &dispatcher, RecordStore &records)
{
    dispatcher.on<sceneRevisions::createRevision>([&](CallContext &call, const sceneRevisions::createRevision::Args &args) {
        const Scene scene = requireRecord<Scene>(records, call, args.revision.sceneId, Act::Annotate);
        SceneRevision revision = args.revision;
        if (records.classOf(revision.id))
            revision.id = Uuid::random();
        revision.scene = std::nullopt;
        revision.createdAt = call.now();
        const RecordPlace scenePlace = *records.placeOf(scene.id);
        // Sorted by the negated time, so that the newest comes first.
        records.put(revision, placeBelow(scenePlace, scene.id, -revision.createdAt.millisecondsSinceEpoch(),
                                         revision.title));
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
