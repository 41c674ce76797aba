// app/workspace/tree/tree_menu.cpp
#include "app/workspace/tree/tree_menu.h"

namespace brevadine::app {
namespace {

using A = TreeAction;
using I = MenuIcon;
using WT = protocol::WorldNodeType;

// Type stays at its default, Type::item, and worldType and children stay empty. The label goes
// through fromUtf8 because some labels hold characters outside ASCII, such as the ellipsis in
// "Preview…".
MenuEntry item(const char *label, MenuIcon icon, TreeAction action)
{
    return MenuEntry{.label = QString::fromUtf8(label), .icon = icon, .action = action};
}
// A divider has no label and no action. The menu callbacks in the tree dereference entry.action,
// so an entry of this type must not be treated as one the user can choose.
MenuEntry divider() { return MenuEntry{.type = MenuEntry::Type::divider}; }

// The five categories share one action, and the entry does not say which category it stands for
// apart from its label. The category travels on the node that is sent with the request.
MenuEntry planningCreate(WSPlanningCat category)
{
    return MenuEntry{.label = planningCreateLabel(category), .icon = I::add, .action = A::createPlanningItem};
}

// Builds head, then the world's add entries, then tail. Both lists come by value so that their
// entries, some with nested children, can be moved out instead of copied.
std::vector<MenuEntry> withWorldAdds(std::vector<MenuEntry> head, std::vector<MenuEntry> tail)
{
    std::vector<MenuEntry> entries = std::move(head);
    // The loop keeps the returned temporary vector alive until it ends, so it is allowed to bind a
    // non-const reference to its entries and move from them.
    for (MenuEntry &entry : worldAddEntries())
        entries.push_back(std::move(entry));
    for (MenuEntry &entry : tail)
        entries.push_back(std::move(entry));
    return entries;
}

// Requires node.episode to be set, since it is dereferenced without a check. menuEntriesFor calls
// this only after testing it.
std::vector<MenuEntry> episodeEntries(const WSNode &node, const MenuFacts &facts)
{
    const qint64 order = node.episode->sortOrder;
    std::vector<MenuEntry> entries{item("Open", I::openInNew, A::open), item("Edit Episode Details", I::editOutlined, A::editEpisode)};
    // The sort order is read as a position counted from 0. In a season of three episodes, order 0
    // gets only Move Later, order 1 gets both moves and order 2 gets only Move Earlier.
    if (order > 0)
        entries.push_back(item("Move Earlier", I::arrowUpward, A::moveEpisodeEarlier));
    // The count is none when the episode's season was not found. Without it the last position is
    // unknown, so Move Later is left out.
    if (facts.episodeCount && order < *facts.episodeCount - 1)
        entries.push_back(item("Move Later", I::arrowDownward, A::moveEpisodeLater));
    entries.push_back(divider());
    entries.push_back(item("Delete Episode", I::deleteBin, A::deleteEpisode));
    return entries;
}

// Unlike an episode's menu, this one also works for a node without its record: the creation, edit
// and delete entries stay and both moves are left out.
std::vector<MenuEntry> seasonEntries(const WSNode &node, const MenuFacts &facts)
{
    std::vector<MenuEntry> entries{item("New Episode", I::add, A::newEpisode), item("Edit Season", I::editOutlined, A::editSeason)};
    const qint64 order = node.season ? node.season->sortOrder : 0;
    if (node.season && order > 0)
        entries.push_back(item("Move Earlier", I::arrowUpward, A::moveSeasonEarlier));
    // With the default count of 0 the test reads order < -1, so a project whose seasons are not
    // known offers no Move Later for orders from 0 up.
    if (node.season && order < facts.seasonCount - 1)
        entries.push_back(item("Move Later", I::arrowDownward, A::moveSeasonLater));
    entries.push_back(divider());
    entries.push_back(item("Delete Season", I::deleteBin, A::deleteSeason));
    return entries;
}

} // namespace

QString planningCreateLabel(WSPlanningCat category)
{
    // There is no default case, so a compiler that warns about unhandled enumerators can point
    // here when a category is added. The empty string below answers values that match no case.
    switch (category) {
    case WSPlanningCat::mindMaps: return QStringLiteral("New Mind Map");
    case WSPlanningCat::researchBoards: return QStringLiteral("New Research Board");
    case WSPlanningCat::timelines: return QStringLiteral("New Timeline");
    case WSPlanningCat::plots: return QStringLiteral("New Plot");
    case WSPlanningCat::notes: return QStringLiteral("New Note");
    }
    return {};
}

// Built on the first call and kept until the program ends, so callers may hold the reference. The
// order of the groups and of the types inside them is the order the "Add Node" submenu shows.
const std::vector<WorldTypeGroup> &worldTypeGroups()
{
    static const std::vector<WorldTypeGroup> groups{
        {"Characters & Society",
         {{WT::character, "Character"}, {WT::culture, "Culture"}, {WT::religion, "Religion"}, {WT::government, "Government"},
          {WT::education, "Education"}, {WT::language, "Language"}, {WT::sport, "Sport"}}},
        {"Places", {{WT::location, "Location"}, {WT::business, "Business"}, {WT::transportation, "Transportation"}}},
        {"Nature", {{WT::species, "Species"}, {WT::flora, "Flora"}, {WT::fauna, "Fauna"}, {WT::food, "Food"}}},
        {"History & Events", {{WT::historicalEvent, "Historical Event"}, {WT::war, "War"}, {WT::time, "Time"}}},
        {"Items & Magic", {{WT::magic, "Magic"}, {WT::weapon, "Weapon"}, {WT::armor, "Armor"}, {WT::commerce, "Commerce"}}}};
    return groups;
}

// Returns two top-level entries. "Add Node" nests two levels: five group submenus, which together
// hold 21 type entries. A type added to worldTypeGroups appears here without further work.
std::vector<MenuEntry> worldAddEntries()
{
    MenuEntry add{.type = MenuEntry::Type::submenu, .label = QStringLiteral("Add Node"), .icon = I::add};
    for (const WorldTypeGroup &group : worldTypeGroups()) {
        MenuEntry sub{.type = MenuEntry::Type::submenu, .label = QString::fromUtf8(group.title)};
        // The type entries all carry the action addWorldNode, so worldType is what tells them
        // apart once one is chosen. For instance "Add War" sends addWorldNode with WT::war.
        for (const WorldTypeChoice &choice : group.types)
            sub.children.push_back(MenuEntry{.label = QStringLiteral("Add ") + QString::fromUtf8(choice.label), .icon = I::worldType,
                                             .action = A::addWorldNode, .worldType = choice.type});
        add.children.push_back(std::move(sub));
    }
    return {item("Add Folder", I::createNewFolder, A::addWorldFolder), std::move(add)};
}

// None and a list mean different things to the tree: refreshLook shows a section's "+" button
// exactly when this returns a value. Returning an empty list instead of none would show a button
// that opens nothing.
std::optional<std::vector<MenuEntry>> sectionCreateEntries(WSSection section, std::optional<protocol::ProjectType> projectType)
{
    switch (section) {
    case WSSection::planning: return std::nullopt;
    case WSSection::books:
        // An empty projectType compares unequal to any value, so without a project the general
        // book list is returned.
        if (projectType == protocol::ProjectType::screenplay)
            return std::vector{item("New Screenplay", I::movie, A::newScreenplay), item("New Season", I::layers, A::newSeason)};
        return std::vector{item("New Book", I::add, A::newBook), item("New Picture Book", I::bookOutlined, A::newPictureBook),
                           item("New Comic Book", I::panelGrid, A::newComicBook), item("New Screenplay", I::movie, A::newScreenplay)};
    case WSSection::world: {
        std::vector<MenuEntry> entries = worldAddEntries();
        entries.push_back(item("Manage Templates", I::tune, A::manageWorldTemplates));   // the section's own menu only
        return entries;
    }
    }
    return std::nullopt;
}

// A kind without a case falls through to the empty list at the end, and showContextMenu then opens
// no menu. Conditions inside a case depend on the node's own fields; only episodes and seasons
// also need facts.
std::vector<MenuEntry> menuEntriesFor(const WSNode &node, const MenuFacts &facts)
{
    switch (node.kind) {
    case WSKind::book:
        return {item("Open", I::openInNew, A::open), item("Preview…", I::phone, A::previewBook),
                item("Formatting Theme…", I::openBook, A::formatBook), item("New Draft", I::drawPen, A::newDraft),
                item("Rename Book", I::editOutlined, A::renameBook), divider(), item("Delete Book", I::deleteBin, A::deleteBook)};
    case WSKind::pictureBook: return {item("Open", I::openInNew, A::open), item("New Page", I::notePlus, A::newPictureBookPage)};
    case WSKind::pictureBookPage:
        return {item("Open", I::openInNew, A::open), divider(), item("Delete Page", I::deleteOutlined, A::deletePictureBookPage)};
    case WSKind::comicBook:
    case WSKind::screenplayProject: return {item("Open", I::openInNew, A::open)};
    case WSKind::screenplayDocument:
        // One kind covers two sorts of document. Only a document that belongs to an episode gets
        // the edit, move and delete entries; otherwise it can just be opened.
        if (node.episode)
            return episodeEntries(node, facts);
        return {item("Open", I::openInNew, A::open)};
    case WSKind::screenplaySeason: return seasonEntries(node, facts);
    case WSKind::frontMatter:
    case WSKind::backMatter: return {item("Add Page", I::pagePlus, A::addMatterPage)};
    case WSKind::customPage:
        return {item("Edit", I::editOutlined, A::editMatterPage), divider(), item("Delete", I::deleteBin, A::deleteMatterPage)};
    case WSKind::draft: {
        std::vector<MenuEntry> entries;
        // The active draft has nothing to switch to, so the entry appears on the other drafts only
        // and comes first there.
        if (!node.isActive)
            entries.push_back(item("Set Active", I::check, A::setDraftActive));
        // The elements of a braced list are const and cannot be moved from. The loop therefore
        // takes a copy of each entry and moves that copy into the result.
        for (MenuEntry entry : {item("New Chapter", I::add, A::newChapterInDraft), item("New Part", I::bookmarks, A::newPart),
                                item("Open Corkboard", I::dashboard, A::openCorkboard), item("Open Plot Grid", I::gridOn, A::openPlotGrid),
                                item("Rename Draft", I::editOutlined, A::renameDraft), divider(),
                                item("Delete Draft", I::deleteBin, A::deleteDraft)})
            entries.push_back(std::move(entry));
        return entries;
    }
    case WSKind::part:
        return {item("New Chapter", I::add, A::newChapterInPart), item("Move Up", I::arrowUpward, A::movePartUp),
                item("Move Down", I::arrowDownward, A::movePartDown), item("Rename Part", I::editOutlined, A::renamePart), divider(),
                item("Delete Part", I::deleteBin, A::deletePart)};
    case WSKind::chapter: {
        std::vector<MenuEntry> entries{item("Open", I::openInNew, A::open), item("New Scene", I::add, A::newScene),
                                       item("Rename", I::editOutlined, A::renameChapter)};
        // Moving to a part is offered only for a chapter whose node names its draft. The other
        // entries do not depend on it.
        if (node.draftId)
            entries.push_back(item("Move to Part…", I::driveFileMove, A::moveChapterToPart));
        entries.push_back(divider());
        entries.push_back(item("Delete", I::deleteBin, A::deleteChapter));
        return entries;
    }
    case WSKind::scene: return {item("Open", I::openInNew, A::open), item("Rename", I::editOutlined, A::renameScene), divider(),
                                item("Delete", I::deleteBin, A::deleteScene)};
    case WSKind::world:
        // A folder has no Open but can be renamed; an entry that is not a folder is the other way
        // round. renameKeyAction makes the same distinction, so keep the two in step.
        if (node.isFolder)
            return withWorldAdds({}, {item("Rename", I::editOutlined, A::renameWorldFolder), divider(),
                                      item("Delete", I::deleteBin, A::deleteWorldNode)});
        return withWorldAdds({item("Open", I::openInNew, A::open)}, {divider(), item("Delete", I::deleteBin, A::deleteWorldNode)});
    case WSKind::planningCat:
        // A category row without a category set falls back to notes, and its entry then reads "New
        // Note". The folder case below does the same.
        return {item("Add Folder", I::createNewFolder, A::addPlanningFolder), planningCreate(node.planningCat.value_or(WSPlanningCat::notes))};
    case WSKind::planningFolder:
        return {item("Add Folder", I::createNewFolder, A::addPlanningFolder), planningCreate(node.planningCat.value_or(WSPlanningCat::notes)),
                item("Rename", I::editOutlined, A::renamePlanningFolder), divider(), item("Delete", I::deleteBin, A::deletePlanningFolder)};
    case WSKind::mindMap:
    case WSKind::researchBoard:
    case WSKind::plot:
    case WSKind::note: return {item("Open", I::openInNew, A::open), item("Rename", I::editOutlined, A::renamePlanningItem), divider(),
                               item("Delete", I::deleteBin, A::deletePlanningItem)};
    // Kept apart from the four kinds above because a timeline has no Rename here. F2 does nothing
    // on it either, since renameKeyAction does not list it.
    case WSKind::timeline: return {item("Open", I::openInNew, A::open), divider(), item("Delete", I::deleteBin, A::deletePlanningItem)};
    }
    return {};
}

// Narrower than the menus: parts, seasons, episodes, picture book pages and custom pages can be
// deleted from their menu, but the key does nothing on them. A kind added to menuEntriesFor does
// not get the key by itself.
std::optional<TreeAction> deleteKeyAction(const WSNode &node)
{
    // Rows that stand for a group rather than an item carry no id, so there is nothing for the key
    // to act on, whatever their kind.
    if (!node.id)
        return std::nullopt;
    switch (node.kind) {
    case WSKind::book: return A::deleteBook;
    case WSKind::draft: return A::deleteDraft;
    case WSKind::chapter: return A::deleteChapter;
    case WSKind::scene: return A::deleteScene;
    case WSKind::world: return A::deleteWorldNode;
    case WSKind::planningFolder: return A::deletePlanningFolder;
    case WSKind::mindMap:
    case WSKind::researchBoard:
    case WSKind::timeline:
    case WSKind::plot:
    case WSKind::note: return A::deletePlanningItem;
    default: return std::nullopt;
    }
}

// Follows the same pattern as deleteKeyAction with its own list of kinds. Parts have Rename in
// their menu but get no action from the key.
std::optional<TreeAction> renameKeyAction(const WSNode &node)
{
    if (!node.id)
        return std::nullopt;
    switch (node.kind) {
    case WSKind::book: return A::renameBook;
    case WSKind::draft: return A::renameDraft;
    case WSKind::chapter: return A::renameChapter;
    case WSKind::scene: return A::renameScene;
    // The action is wrapped in std::optional because the two arms of the conditional need a common
    // type, which a bare TreeAction and std::nullopt do not have.
    case WSKind::world: return node.isFolder ? std::optional(A::renameWorldFolder) : std::nullopt;
    case WSKind::planningFolder: return A::renamePlanningFolder;
    case WSKind::mindMap:
    case WSKind::researchBoard:
    case WSKind::plot:
    case WSKind::note: return A::renamePlanningItem;
    default: return std::nullopt;
    }
}

} // namespace brevadine::app
