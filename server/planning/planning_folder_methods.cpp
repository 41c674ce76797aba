// server/planning/planning_folder_methods.cpp: the "planningFolder" endpoint: the folders in
// which a project's planning items are filed, one tree per category. A folder names its parent
// by id; every folder row stands directly below its project, so that a move is one field. A
// deleted folder takes its subfolders and every item filed in any of them, as the client's
// offline delete does with its cache.
#include "server/planning/planning_methods.h"

#include "protocol/methods.h"
#include "server/dispatch/dispatcher.h"
#include "server/manuscript/manuscript_tree.h"
#include "server/planning/planning_access.h"

#include <set>

namespace brevadine::server {

using namespace protocol;
namespace planningFolder = protocol::methods::planningFolder;

namespace {

void folderChanged(CallContext &call, const PlanningFolder &folder)
{
    call.projectChanged(folder.projectId, QStringLiteral("planningFolder"), folder.id);
}

// The folder and every folder below it. Each id is visited once, so parent links that run in
// a circle (which the checks below never let in) still end.
std::set<Uuid> subtreeOf(const std::vector<PlanningFolder> &folders, const Uuid &rootId)
{
    std::set<Uuid> subtree{rootId};
    std::vector<Uuid> stack{rootId};
    while (!stack.empty()) {
        const Uuid id = stack.back();
        stack.pop_back();
        for (const PlanningFolder &folder : folders)
            if (folder.parentId == id && subtree.insert(folder.id).second)
                stack.push_back(folder.id);
    }
    return subtree;
}

// A parent of the same project and category, and not the folder itself or one below it.
void planningFolderMethodsCheckParent(const RecordStore &records, const CallContext &call, const PlanningFolder &folder)
{
    if (!folder.parentId)
        return;
    (void)requireRelated<PlanningFolder>(
        records, call, *folder.parentId, Act::Read,
        [&](const PlanningFolder &parent) { return parent.projectId == folder.projectId && parent.category == folder.category; },
        "parent folder");
    if (subtreeOf(records.children<PlanningFolder>(folder.projectId), folder.id).contains(*folder.parentId))
        throw CallFailure::badRequest(QStringLiteral("A folder cannot move into itself"));
}

void storeFolder(RecordStore &records, PlanningFolder folder, const RecordPlace &projectPlace)
{
    folder.parent = std::nullopt;
    folder.children.reset();
    const QString search = folder.name;
    records.put(folder, placeBelow(projectPlace, folder.projectId, 0, search));
}

// Removes the project's items of one kind that are filed in a folder of the set.
template<typename Item>
void removeFiledItems(RecordStore &records, CallContext &call, const Uuid &projectId, const std::set<Uuid> &folders,
                      const char *entityType)
{
    for (const Item &item : records.children<Item>(projectId)) {
        if (item.folderId && folders.contains(*item.folderId)) {
            records.removeTree(item.id);
            call.projectChanged(projectId, QString::fromLatin1(entityType), item.id);
        }
    }
}

} // namespace

void addPlanningFolderMethods(Dispatcher &dispatcher, RecordStore &records)
{
    dispatcher.on<planningFolder::createFolder>([&](CallContext &call, const planningFolder::createFolder::Args &args) {
        PlanningFolder folder = args.folder;
        const ProjectRow project = requireProject(records, call, folder.projectId, Act::Write);
        folder.id = Uuid::random();
        folder.name = requiredName(folder.name, "name");
        folder.createdAt = call.now();
        folder.updatedAt.reset();
        planningFolderMethodsCheckParent(records, call, folder);
        storeFolder(records, folder, project.place);
        folderChanged(call, folder);
        folder.parent = std::nullopt;
        folder.children.reset();
        return folder;
    });

    dispatcher.on<planningFolder::updateFolder>([&](CallContext &call, const planningFolder::updateFolder::Args &args) {
        PlanningFolder folder = args.folder;
        const PlanningFolder stored = requireRecord<PlanningFolder>(records, call, folder.id, Act::Write);
        // A folder stays in its project and its category's tree; only its name and parent move.
        folder.projectId = stored.projectId;
        folder.category = stored.category;
        folder.createdAt = stored.createdAt;
        folder.name = requiredName(folder.name, "name");
        folder.updatedAt = call.now();
        planningFolderMethodsCheckParent(records, call, folder);
        storeFolder(records, folder, *records.placeOf(stored.projectId));
        folderChanged(call, folder);
        folder.parent = std::nullopt;
        folder.children.reset();
        return folder;
    });

    dispatcher.on<planningFolder::deleteFolder>([&](CallContext &call, const planningFolder::deleteFolder::Args &args) {
        const PlanningFolder stored = requireRecord<PlanningFolder>(records, call, args.folderId, Act::Write);
        const Uuid projectId = stored.projectId;
        const std::set<Uuid> subtree = subtreeOf(records.children<PlanningFolder>(projectId), stored.id);
        removeFiledItems<MindMap>(records, call, projectId, subtree, "mindMap");
        removeFiledItems<ResearchBoard>(records, call, projectId, subtree, "researchBoard");
        removeFiledItems<Timeline>(records, call, projectId, subtree, "timeline");
        removeFiledItems<Plot>(records, call, projectId, subtree, "plot");
        removeFiledItems<Note>(records, call, projectId, subtree, "note");
        for (const Uuid &id : subtree) {
            records.removeTree(id);
            call.projectChanged(projectId, QStringLiteral("planningFolder"), id);
        }
        return true;
    });

    dispatcher.on<planningFolder::getFoldersForProject>(
        [&](CallContext &call, const planningFolder::getFoldersForProject::Args &args) {
            (void)requireProject(records, call, args.projectId, Act::Read);
            return RecordList<PlanningFolder>(records.children<PlanningFolder>(args.projectId));
        });
}

} // namespace brevadine::server
