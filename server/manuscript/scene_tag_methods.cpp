// server/manuscript/scene_tag_methods.cpp: a project's tags and their links to its scenes.
#include "server/manuscript/manuscript_methods.h"

#include "protocol/methods.h"
#include "server/dispatch/dispatcher.h"
#include "server/manuscript/access.h"
#include "server/manuscript/manuscript_tree.h"

namespace brevadine::server {

using namespace protocol;
namespace sceneTags = protocol::methods::sceneTags;

namespace {

// Registers the calls that create and list a project's tags and that tie them to scenes. A tag is
// stored below its project and a link below its scene, so finding a scene's tags means reading the
// scene's links and looking up the tag each one names. The handlers check access before they read
// or change these records, and a write reports itself to the project only after the store has
// changed.
std::optional<SceneTagLink> linkOf(const RecordStore &records, const Uuid &sceneId, const Uuid &tagId)
{
    for (SceneTagLink &link : records.children<SceneTagLink>(sceneId)) {
        if (link.tagId == tagId)
            return std::move(link);
    }
    return std::nullopt;
}

} // namespace

void addSceneTagMethods(Dispatcher &dispatcher, RecordStore &records)
{
    dispatcher.on<sceneTags::createTag>([&](CallContext &call, const sceneTags::createTag::Args &args) {
        const Project project = requireRecord<Project>(records, call, args.tag.projectId, Act::Write);
        SceneTag tag = args.tag;
        if (tag.name.trimmed().isEmpty())
            throw CallFailure::badRequest(QStringLiteral("A tag needs a name"));
        // The caller may propose an id, but one already in use by any class would clash with that
        // record, so the tag gets a fresh one; the returned tag carries the id that was stored.
        if (records.classOf(tag.id))
            tag.id = Uuid::random();
        tag.name = tag.name.trimmed();
        // The embedded project and links are dropped: the tag's place ties it to its project, and
        // links are rows of their own.
        tag.project = std::nullopt;
        tag.sceneLinks.reset();
        tag.createdAt = call.now();
        tag.updatedAt.reset();
        const RecordPlace projectPlace = *records.placeOf(project.id);
        records.put(tag, placeBelow(projectPlace, project.id, tag.createdAt.millisecondsSinceEpoch()));
        call.projectChanged(project.id, QStringLiteral("sceneTag"), tag.id);
        return tag;
    });

    dispatcher.on<sceneTags::getAllTags>([&](CallContext &call, const sceneTags::getAllTags::Args &args) {
        (void)requireRecord<Project>(records, call, args.projectId, Act::Read);
        return RecordList<SceneTag>(records.children<SceneTag>(args.projectId));
    });

    dispatcher.on<sceneTags::getTagsForScene>([&](CallContext &call, const sceneTags::getTagsForScene::Args &args) {
        (void)requireRecord<Scene>(records, call, args.sceneId, Act::Read);
        RecordList<SceneTag> tags;
        for (const SceneTagLink &link : records.children<SceneTagLink>(args.sceneId)) {
            // A link whose tag is no longer found is passed over, so the list can be shorter than
            // the scene's links.
            if (std::optional<SceneTag> tag = records.find<SceneTag>(link.tagId))
                tags.push_back(std::move(*tag));
        }
        return tags;
    });

    dispatcher.on<sceneTags::linkTagToScene>([&](CallContext &call, const sceneTags::linkTagToScene::Args &args) {
        (void)requireRecord<Scene>(records, call, args.sceneId, Act::Write);
        (void)requireRecord<SceneTag>(records, call, args.tagId, Act::Read);
        // The dereference relies on requireRecord having found the scene just above; the same
        // holds for the tag's place below.
        const RecordPlace scenePlace = *records.placeOf(args.sceneId);
        if (scenePlace.projectId != records.placeOf(args.tagId)->projectId)
            throw CallFailure::badRequest(QStringLiteral("The tag belongs to another project"));
        // Linking twice gives back the first link, with no second row and no change reported.
        if (std::optional<SceneTagLink> existing = linkOf(records, args.sceneId, args.tagId))
            return std::move(*existing);
        const SceneTagLink link{.sceneId = args.sceneId, .tagId = args.tagId, .createdAt = call.now()};
        records.put(link, placeBelow(scenePlace, args.sceneId, link.createdAt.millisecondsSinceEpoch()));
        if (scenePlace.projectId)
            call.projectChanged(*scenePlace.projectId, QStringLiteral("sceneTagLink"), link.id);
        return link;
    });

    dispatcher.on<sceneTags::unlinkTagFromScene>([&](CallContext &call, const sceneTags::unlinkTagFromScene::Args &args) {
        (void)requireRecord<Scene>(records, call, args.sceneId, Act::Write);
        const std::optional<SceneTagLink> link = linkOf(records, args.sceneId, args.tagId);
        if (!link)
            return false;
        // The place is read before the removal, because the row's project is still needed
        // afterwards to report the change.
        const RecordPlace place = *records.placeOf(link->id);
        records.removeTree(link->id);
        if (place.projectId)
            call.projectChanged(*place.projectId, QStringLiteral("sceneTagLink"), link->id);
        return true;
    });
}

} // namespace brevadine::server
