// app/workspace/tabs_of_deleted_items.cpp
#include "app/workspace/tabs_of_deleted_items.h"

#include <algorithm>
#include <string>

namespace brevadine::app {
namespace {

// The tabs of an item of the project's tree, which go when it goes.
bool standsInTheTree(const WorkspaceTab &tab)
{
    switch (tab.kind()) {
    case WorkspaceTabKind::scene:
    case WorkspaceTabKind::chapter:
    case WorkspaceTabKind::book:
    case WorkspaceTabKind::corkboard:
    case WorkspaceTabKind::plotGrid: return true;
    default: return false;
    }
}

// Whether the tab still has something to show. A tab of any other kind counts as held, so neither
// list below can contain it. A tree tab whose target is no UUID has no place and counts as gone.
bool holds(const protocol::Project &project, const WorkspaceTab &tab)
{
    return !standsInTheTree(tab) || !placeOfTab(tab, project).empty();
}

bool isDelete(OpType type)
{
    return type == OpType::deleteScene || type == OpType::deleteChapter || type == OpType::deleteDraft || type == OpType::deleteBook;
}

// Searches the whole payload as JSON text, so the id counts in whatever field it stands, and no
// operation type needs its own lookup.
bool names(const OperationEntry &entry, const QString &id)
{
    return entry.payload.dump().find(id.toStdString()) != std::string::npos;
}

} // namespace

std::optional<protocol::Uuid> targetUuidOf(const WorkspaceTab &tab)
{
    try {
        return protocol::Uuid::parse(tab.targetId());
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

// The tree is asked first, so payloads are written out and searched only for tabs whose item is
// missing.
QStringList tabsOfDeletedItems(const std::vector<WorkspaceTab> &tabs, const protocol::Project &project, const QueuedEntries &queued)
{
    QStringList gone;
    for (const WorkspaceTab &tab : tabs) {
        const QString &id = tab.targetId();
        if (holds(project, tab))
            continue;
        // A queued delete names the item too, but it is the reason the tree lacks it, not a
        // replay still to give it its id.
        if (std::ranges::any_of(queued, [&](const OperationEntry &entry) { return !isDelete(entry.type) && names(entry, id); }))
            continue;
        gone << tab.id();
    }
    return gone;
}

// The path runs from the item outwards: a scene gives scene, chapter, draft, book, while a
// corkboard gives draft, book.
std::vector<protocol::Uuid> placeOfTab(const WorkspaceTab &tab, const protocol::Project &project)
{
    if (!standsInTheTree(tab))
        return {};
    const bool sceneTab = tab.kind() == WorkspaceTabKind::scene;
    const bool bookTab = tab.kind() == WorkspaceTabKind::book;
    // A chapter tab is the one kind left when all three flags are false.
    const bool draftTab = tab.kind() == WorkspaceTabKind::corkboard || tab.kind() == WorkspaceTabKind::plotGrid;
    const std::optional<protocol::Uuid> id = targetUuidOf(tab);
    if (!id)
        return {};
    // Read in place, at every tree for every open tab: no copies of the lists.
    if (!project.books)
        return {};
    for (const protocol::Book &book : *project.books) {
        if (bookTab && book.id == *id)
            return {book.id};
        // A book tab never looks below its own level, and a book without a draft list is passed
        // over.
        if (bookTab || !book.drafts)
            continue;
        for (const protocol::Draft &draft : *book.drafts) {
            if (draftTab && draft.id == *id)
                return {draft.id, book.id};
            if (draftTab || !draft.chapters)
                continue;
            for (const protocol::Chapter &chapter : *draft.chapters) {
                // Book and draft tabs have moved on above, so a tab that is not a scene's is a
                // chapter's here.
                if (!sceneTab && chapter.id == *id)
                    return {chapter.id, draft.id, book.id};
                if (sceneTab && chapter.scenes)
                    for (const protocol::Scene &scene : *chapter.scenes)
                        if (scene.id == *id)
                            return {scene.id, chapter.id, draft.id, book.id};
            }
        }
    }
    return {};
}

QStringList tabsOfItemsDeletedHere(const std::vector<WorkspaceTab> &tabs, const protocol::Project &project, const LocalDeletes &deletedHere,
                                   const TabPlaces &places)
{
    QStringList gone;
    for (const WorkspaceTab &tab : tabs) {
        if (holds(project, tab))
            continue;
        // A tab with no recorded place gets an empty one, and its own id then stands in. With a
        // place, a holder's delete counts too: a scene tab recorded as scene, chapter, draft, book
        // closes when only the chapter was deleted here. If no id matches, as after a delete on
        // another device, the tab stays.
        std::vector<protocol::Uuid> place = places.value(tab.id());
        if (const std::optional<protocol::Uuid> id = targetUuidOf(tab); id && place.empty())
            place.push_back(*id);
        if (std::ranges::any_of(place, [&](const protocol::Uuid &each) { return deletedHere.byThisDevice(each); }))
            gone << tab.id();
    }
    return gone;
}

// Only content saves count, so a queued create or rename of the scene gives false, as does an
// empty list of ids.
bool queuesWordsFor(const QueuedEntries &queued, const QStringList &sceneIds)
{
    return std::ranges::any_of(queued, [&](const OperationEntry &entry) {
        return entry.type == OpType::saveSceneContent
               && std::ranges::any_of(sceneIds, [&](const QString &id) { return names(entry, id); });
    });
}

} // namespace brevadine::app
