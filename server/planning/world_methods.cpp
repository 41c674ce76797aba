// server/planning/world_methods.cpp: the "world" and "worldNodeMention" endpoints: a project's
// world-building entries as a tree (a node sits below its parent node, else below the project,
// so deleting a folder deletes what it holds), the templates of their fields, and where scenes
// mention them. Parent chains are walked with a visited set: a cycle in stored data ends the
// walk instead of looping.
#include "server/planning/planning_methods.h"

#include "protocol/methods.h"
#include "server/dispatch/dispatcher.h"
#include "server/manuscript/manuscript_tree.h"
#include "server/planning/planning_access.h"

#include <set>

namespace brevadine::server {

using namespace protocol;
namespace world = protocol::methods::world;
namespace worldNodeMention = protocol::methods::worldNodeMention;

namespace {

// One notice names one entry. A move that renumbers a whole row of siblings is still announced
// once, under the id of the entry that moved.
void nodeChanged(CallContext &call, const WorldNode &node)
{
    call.projectChanged(node.projectId, QStringLiteral("worldNode"), node.id);
}

// `projectPlace` is the project's place at every depth, not the parent entry's; the parent is
// given by id alone. Related records are cleared from the copy, so the stored entry refers to them
// by id only.
void storeNode(RecordStore &records, WorldNode node, const RecordPlace &projectPlace)
{
    node.project = std::nullopt;
    node.parent = std::nullopt;
    node.template_ = std::nullopt;
    node.children.reset();
    node.sceneLinks.reset();
    node.timelineEventLinks.reset();
    const Uuid parent = node.parentId.value_or(node.projectId);
    const QString search = node.name;
    records.put(node, placeBelow(projectPlace, parent, node.sortOrder, search));
}

// The siblings a node has below a parent (none: the top of the project's tree).
std::vector<WorldNode> siblingsBelow(const RecordStore &records, const WorldNode &node)
{
    // Uses the same fallback to the project as storeNode, and the two must stay alike or entries
    // would be counted below one parent and stored below another. An entry already stored there is
    // in the result itself.
    return records.children<WorldNode>(node.parentId.value_or(node.projectId));
}

// A parent for the node: an entry of the same project that is neither the node nor below it.
void checkParent(const RecordStore &records, const CallContext &call, const WorldNode &node)
{
    // An entry without a parent goes to the top of the project, and there is no chain to check.
    if (!node.parentId)
        return;
    std::optional<Uuid> current = node.parentId;
    std::set<Uuid> visited;
    // Climbs from the proposed parent to the top. With B in A and C in B, moving A below C visits
    // C, then B, then meets A and is refused.
    while (current && visited.insert(*current).second) {
        // Tested before the lookup, so an entry named as its own parent is refused in the first
        // round.
        if (*current == node.id)
            throw CallFailure::badRequest(QStringLiteral("An entry cannot be moved below itself"));
        // Each ancestor is held against node.projectId, so callers must have set the project, and
        // the id as well, before they call checkParent.
        const WorldNode ancestor = requireRelated<WorldNode>(
            records, call, *current, Act::Read, [&](const WorldNode &found) { return found.projectId == node.projectId; }, "parent entry");
        current = ancestor.parentId;
    }
}

// Orders the siblings below the node's parent with the node at `position` (clamped).
void placeAmongSiblings(RecordStore &records, WorldNode node, qint64 position, const RecordPlace &projectPlace)
{
    // node.parentId must already be the new parent. The list shows what is stored, so an entry
    // coming from elsewhere is not in it, while one moved within the same parent is and has to be
    // taken out first.
    std::vector<WorldNode> siblings = siblingsBelow(records, node);
    std::erase_if(siblings, [&](const WorldNode &sibling) { return sibling.id == node.id; });
    // The position counts the siblings without the entry itself. Moving A to 2 among A, B, C
    // leaves B, C and gives B, C, A; a position of 9 also ends at 2, and -1 becomes 0. The clamp
    // also keeps the insert within the vector.
    position = std::clamp<qint64>(position, 0, qint64(siblings.size()));
    siblings.insert(siblings.begin() + position, std::move(node));
    // The whole row is numbered from 0 without gaps and stored again, so that the record and its
    // place carry the same number.
    for (size_t i = 0; i < siblings.size(); ++i) {
        siblings[i].sortOrder = qint64(i);
        storeNode(records, siblings[i], projectPlace);
    }
}

void addNodes(Dispatcher &dispatcher, RecordStore &records)
{
    dispatcher.on<world::createNode>([&](CallContext &call, const world::createNode::Args &args) {
        const ProjectRow project = requireProject(records, call, args.node.projectId, Act::Write);
        WorldNode node = args.node;
        // The id is set before checkParent, which compares ancestors with it. As it is new, no
        // chain can contain it, and for a new entry the check comes down to the parent's project.
        node.id = Uuid::random();
        checkParent(records, call, node);
        // Counted before the entry is stored, so it goes last: below a parent that holds two
        // entries it gets 2.
        node.sortOrder = qint64(siblingsBelow(records, node).size());
        node.createdAt = call.now();
        node.updatedAt.reset();
        storeNode(records, node, project.place);
        nodeChanged(call, node);
        // Read back from the store, so the answer has the related records cleared as storeNode
        // left them, not as the request sent them.
        return *records.find<WorldNode>(node.id);
    });

    dispatcher.on<world::getAllNodes>([&](CallContext &call, const world::getAllNodes::Args &args) {
        (void)requireProject(records, call, args.projectId, Act::Read);
        // A flat list of entries from every depth; parentId and sortOrder carry the shape of the
        // tree.
        return RecordList<WorldNode>(records.ofProject<WorldNode>(args.projectId));
    });

    dispatcher.on<world::updateNode>([&](CallContext &call, const world::updateNode::Args &args) {
        const WorldNode stored = requireRecord<WorldNode>(records, call, args.node.id, Act::Write);
        refuseStaleSave(stored, args.expectedLastUpdated, "world node");
        WorldNode saved = args.node;
        // Has to come before checkParent, which tests the ancestors against this project. Taken
        // from the request, it would let an entry be checked against a project it is not in.
        saved.projectId = stored.projectId;
        saved.createdAt = stored.createdAt;
        saved.updatedAt = nextStamp(versionOf(stored), call.now());
        checkParent(records, call, saved);
        const RecordPlace projectPlace = *records.placeOf(stored.projectId);
        // A change to or from the top counts as well, since an empty parentId differs from a set
        // one. The stored entry is still below its old parent at this point, so it is not counted
        // among its new siblings. With the parent unchanged, the sortOrder sent is kept.
        if (saved.parentId != stored.parentId)
            saved.sortOrder = qint64(siblingsBelow(records, saved).size());   // last below its new parent
        storeNode(records, saved, projectPlace);
        nodeChanged(call, saved);
        return *records.find<WorldNode>(saved.id);
    });

    dispatcher.on<world::moveNode>([&](CallContext &call, const world::moveNode::Args &args) {
        WorldNode node = requireRecord<WorldNode>(records, call, args.nodeId, Act::Write);
        // Kept before it is overwritten: the row the entry leaves is found by it further down.
        const std::optional<Uuid> formerParent = node.parentId;
        node.parentId = args.newParentId;
        node.updatedAt = call.now();
        checkParent(records, call, node);
        const RecordPlace projectPlace = *records.placeOf(node.projectId);
        // Works on a copy of the entry, so the local one keeps its old sortOrder; after this only
        // its ids are used.
        placeAmongSiblings(records, node, args.newSortOrder, projectPlace);
        // Closes the gap in the row the entry left: 0, 1, 2 without the middle one becomes 0, 1.
        // It must run after the entry is stored below its new parent, or the entry would still be
        // found here. Within the same parent placeAmongSiblings has already numbered the row.
        if (formerParent != node.parentId) {
            qint64 position = 0;
            for (WorldNode sibling : records.children<WorldNode>(formerParent.value_or(node.projectId))) {
                sibling.sortOrder = position++;
                storeNode(records, sibling, projectPlace);
            }
        }
        nodeChanged(call, node);
        return true;
    });

    dispatcher.on<world::deleteNode>([&](CallContext &call, const world::deleteNode::Args &args) {
        const WorldNode node = requireRecord<WorldNode>(records, call, args.nodeId, Act::Write);
        records.removeTree(node.id);   // a folder's entries with it
        nodeChanged(call, node);
        return true;
    });
}

void addTemplates(Dispatcher &dispatcher, RecordStore &records)
{
    dispatcher.on<world::getTemplates>([&](CallContext &call, const world::getTemplates::Args &args) {
        (void)requireProject(records, call, args.projectId, Act::Read);
        return RecordList<WorldNodeTemplate>(records.children<WorldNodeTemplate>(args.projectId));
    });

    // Makes a template or saves one, depending on whether the request carries an id.
    dispatcher.on<world::saveTemplate>([&](CallContext &call, const world::saveTemplate::Args &args) {
        WorldNodeTemplate saved = args.template_;
        // With an id the template must already exist, and its stored project replaces the one
        // sent, so a save cannot carry it into another project.
        if (saved.id) {
            const WorldNodeTemplate stored = requireRecord<WorldNodeTemplate>(records, call, *saved.id, Act::Write);
            saved.projectId = stored.projectId;
        }
        if (!saved.projectId)
            throw CallFailure::badRequest(QStringLiteral("A template belongs to a project"));
        const ProjectRow project = requireProject(records, call, *saved.projectId, Act::Write);
        if (saved.name.isEmpty())   // surrounding spaces are the author's
            throw CallFailure::badRequest(QStringLiteral("A template name cannot be empty"));
        // Assigned only after the checks have passed; from here on the id can be dereferenced.
        if (!saved.id)
            saved.id = Uuid::random();
        saved.project = std::nullopt;
        const qint64 order = qint64(records.children<WorldNodeTemplate>(project.project.id).size());
        // A new id has no place yet and takes the count, so a fourth template gets 3. One that is
        // stored keeps its number, since the count would send it to the end at every save.
        const std::optional<RecordPlace> existing = records.placeOf(*saved.id);
        records.putJson(WorldNodeTemplate::kClassName, *saved.id,
                        placeBelow(project.place, project.project.id, existing ? existing->sortOrder : order, saved.name),
                        saved.toJson());
        call.projectChanged(project.project.id, QStringLiteral("worldNodeTemplate"), *saved.id);
        return saved;
    });

    // Answers false, with nothing removed and nobody told, while an entry of the project still
    // names the template; true means it is gone.
    dispatcher.on<world::deleteTemplate>([&](CallContext &call, const world::deleteTemplate::Args &args) {
        const WorldNodeTemplate stored = requireRecord<WorldNodeTemplate>(records, call, args.templateId, Act::Write);
        // A template an entry still uses stays: the entry's fields would lose their labels.
        if (stored.projectId)
            for (const WorldNode &node : records.ofProject<WorldNode>(*stored.projectId))
                if (node.templateId == args.templateId)
                    return false;
        records.removeTree(args.templateId);
        // projectId is optional, and without one there is no project to notify.
        if (stored.projectId)
            call.projectChanged(*stored.projectId, QStringLiteral("worldNodeTemplate"), args.templateId);
        return true;
    });
}

// The scene, checked against the session, and its project.
std::pair<Scene, Uuid> requireScene(const RecordStore &records, const CallContext &call, const Uuid &sceneId, Act act)
{
    Scene scene = requireRecord<Scene>(records, call, sceneId, act);
    // The project is read from the scene's place in the record table. The place can be
    // dereferenced because requireRecord has just found the scene.
    const std::optional<Uuid> projectId = records.placeOf(sceneId)->projectId;
    if (!projectId)
        throw CallFailure::notFound();
    return {std::move(scene), *projectId};
}

void addMentions(Dispatcher &dispatcher, RecordStore &records)
{
    // Replaces all mentions of the scene with the list sent, so an empty list clears them. The
    // right to annotate is enough; the scene itself is not changed.
    dispatcher.on<worldNodeMention::syncMentions>([&](CallContext &call, const worldNodeMention::syncMentions::Args &args) {
        const auto [scene, projectId] = requireScene(records, call, args.sceneId, Act::Annotate);
        for (const WorldNodeMention &mention : args.mentions)
            (void)requireRelated<WorldNode>(records, call, mention.worldNodeId, Act::Read,
                                            [&](const WorldNode &node) { return node.projectId == projectId; }, "world node");
        // Comes after every mention has been checked, so one wrong entry leaves the stored
        // mentions as they were.
        records.removeChildren<WorldNodeMention>(scene.id);
        const RecordPlace scenePlace = *records.placeOf(scene.id);
        qint64 order = 0;
        for (WorldNodeMention mention : args.mentions) {
            // Id, scene and project are set here whatever the request held. The project matters
            // most: getMentionedScenes finds mentions by it.
            mention.id = Uuid::random();
            mention.sceneId = scene.id;
            mention.projectId = projectId;
            mention.worldNode = std::nullopt;
            mention.scene = std::nullopt;
            // The order is the position in the list sent. An entry mentioned twice gives two
            // records; the lookups below reduce them to one.
            records.put(mention, placeBelow(scenePlace, scene.id, order++));
        }
        call.projectChanged(projectId, QStringLiteral("worldNodeMention"), scene.id);
    });

    dispatcher.on<worldNodeMention::getMentionedWorldNodes>([&](CallContext &call, const worldNodeMention::getMentionedWorldNodes::Args &args) {
        const auto [scene, projectId] = requireScene(records, call, args.sceneId, Act::Read);
        RecordList<WorldNode> nodes;
        std::set<Uuid> seen;
        for (const WorldNodeMention &mention : records.children<WorldNodeMention>(scene.id)) {
            // Only the first mention of an entry counts, so mentions of A, B, A answer A, B.
            if (!seen.insert(mention.worldNodeId).second)
                continue;
            if (std::optional<WorldNode> node = records.find<WorldNode>(mention.worldNodeId))
                nodes.push_back(std::move(*node));   // an entry deleted since the scan is left out
        }
        return nodes;
    });

    dispatcher.on<worldNodeMention::getMentionedScenes>([&](CallContext &call, const worldNodeMention::getMentionedScenes::Args &args) {
        const WorldNode node = requireRecord<WorldNode>(records, call, args.worldNodeId, Act::Read);
        RecordList<Scene> scenes;
        std::set<Uuid> seen;
        // Mentions sit below scenes, so nothing leads from an entry to them; the mentions of the
        // whole project are gone through and filtered by entry.
        for (const WorldNodeMention &mention : records.ofProject<WorldNodeMention>(node.projectId)) {
            // The entry is compared first, so a scene is marked as seen only by a mention of this
            // entry. The other way round, a scene that mentions another entry first would be
            // marked by that one and left out.
            if (mention.worldNodeId != node.id || !seen.insert(mention.sceneId).second)
                continue;
            // A mention whose scene is no longer found is passed over.
            if (std::optional<Scene> scene = records.find<Scene>(mention.sceneId))
                scenes.push_back(std::move(*scene));
        }
        return scenes;
    });
}

} // namespace

// The handlers registered here keep a reference to the store, which must outlast them.
void addWorldMethods(Dispatcher &dispatcher, RecordStore &records)
{
    addNodes(dispatcher, records);
    addTemplates(dispatcher, records);
    addMentions(dispatcher, records);
}

} // namespace brevadine::server
