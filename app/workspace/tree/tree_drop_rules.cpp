// app/workspace/tree/tree_drop_rules.cpp
#include "app/workspace/tree/tree_drop_rules.h"

#include <algorithm>
#include <set>

namespace brevadine::app {
namespace {

// Answers what a drag or a move may do, working only on the lists passed in and changing none of
// them. canDropOn judges a hover or drop, dropFolderOf turns the accepted target into a parent id,
// and movedFolder yields the record to write. canDropOn and movedFolder both rely on the upward
// walk in isDescendantFolder to keep a folder out of its own subtree. Folder pointers found here
// point into the caller's list and are valid only as long as it is unchanged.
const protocol::PlanningFolder *folderOf(const protocol::RecordList<protocol::PlanningFolder> &folders, const protocol::Uuid &id)
{
    const auto at = std::find_if(folders.begin(), folders.end(), [&](const protocol::PlanningFolder &folder) { return folder.id == id; });
    return at == folders.end() ? nullptr : &*at;
}

} // namespace

bool isPlanningDraggable(const WSNode &node)
{
    return node.id && (node.kind == WSKind::planningFolder || treeNodeIsPlanningItem(node.kind));
}

// Walks from the folder up through its parents. With C in B and B in A, asking whether C is inside
// A visits C, B, then A and answers yes.
bool isDescendantFolder(const protocol::Uuid &folderId, const protocol::Uuid &ancestorId,
                        const protocol::RecordList<protocol::PlanningFolder> &folders)
{
    std::set<protocol::Uuid> seen;
    std::optional<protocol::Uuid> current = folderId;
    // insert reports false for an id already visited, which is what stops a loop of parents.
    while (current && seen.insert(*current).second) {
        if (*current == ancestorId)
            return true;
        const protocol::PlanningFolder *folder = folderOf(folders, *current);
        current = folder ? folder->parentId : std::nullopt;
    }
    return false;
}

bool canDropOn(const WSNode &dragged, const WSNode &target, const protocol::RecordList<protocol::PlanningFolder> &folders)
{
    // The test for a missing category matters because two empty optionals compare equal and would
    // pass as the same category.
    if (!isPlanningDraggable(dragged) || (target.kind != WSKind::planningCat && target.kind != WSKind::planningFolder)
        || !dragged.planningCat || dragged.planningCat != target.planningCat)
        return false;
    if (dragged.kind != WSKind::planningFolder)
        return true;
    if (target.kind == WSKind::planningCat)
        return true;
    if (!target.id || target.id == dragged.id)
        return false;
    // The walk starts at the target and looks for the dragged folder; swapping the arguments would
    // refuse moves to an ancestor instead. Both ids are known to be set by now.
    return !isDescendantFolder(*target.id, *dragged.id, folders);
}

// None also comes back for kinds that accept no drop, so ask canDropOn first.
std::optional<protocol::Uuid> dropFolderOf(const WSNode &target)
{
    return target.kind == WSKind::planningFolder ? target.id : std::nullopt;
}

std::optional<protocol::PlanningFolder> movedFolder(const protocol::RecordList<protocol::PlanningFolder> &folders,
                                                    const protocol::Uuid &folderId, std::optional<protocol::Uuid> newParent)
{
    const protocol::PlanningFolder *folder = folderOf(folders, folderId);
    // Two empty parents compare equal, so a top-level folder moved to the top level gives nothing
    // to write.
    if (!folder || folder->parentId == newParent)
        return std::nullopt;
    // This also catches the folder as its own parent, since the walk begins with newParent itself.
    if (newParent && isDescendantFolder(*newParent, folderId, folders))
        return std::nullopt;
    protocol::PlanningFolder moved = *folder;
    moved.parentId = newParent;
    return moved;
}

std::optional<std::vector<protocol::Uuid>> partOrderAfterMove(const protocol::RecordList<protocol::BookPart> &parts,
                                                              const protocol::Uuid &partId, bool up)
{
    std::vector<protocol::BookPart> sorted(parts.begin(), parts.end());
    // Stable, so parts with equal sortOrder keep their order in the list.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) { return a.sortOrder < b.sortOrder; });
    const auto at = std::find_if(sorted.begin(), sorted.end(), [&](const protocol::BookPart &part) { return part.id == partId; });
    if (at == sorted.end())
        return std::nullopt;
    // The iterator difference is signed, so moving the first part up gives -1 and is caught by the
    // range test below.
    const auto position = at - sorted.begin();
    const auto neighbour = up ? position - 1 : position + 1;
    if (neighbour < 0 || neighbour >= static_cast<decltype(neighbour)>(sorted.size()))
        return std::nullopt;
    // Only positions change, not the sortOrder values: for A, B, C, moving C up returns A, C, B.
    std::swap(sorted[size_t(position)], sorted[size_t(neighbour)]);
    std::vector<protocol::Uuid> ids;
    for (const protocol::BookPart &part : sorted)
        ids.push_back(part.id);
    return ids;
}

} // namespace brevadine::app
