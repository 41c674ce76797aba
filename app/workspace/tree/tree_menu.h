// app/workspace/tree/tree_menu.h: what the project tree offers on a node: the entries of its
// context menu by kind, the "+" menus of the sections, the world-entry types grouped for
// creation, and which action the Delete and F2 keys take on the selected node. Pure tables: the
// sidebar shows them and hands the chosen action to whoever runs the tree's flows.
#pragma once

#include "app/workspace/tree/ws_node.h"

#include <QString>

#include <optional>
#include <vector>

namespace brevadine::app {

enum class TreeAction {
    open, previewBook, formatBook, newDraft, renameBook, deleteBook,
    newPictureBookPage, deletePictureBookPage,
    editEpisode, moveEpisodeEarlier, moveEpisodeLater, deleteEpisode,
    newEpisode, editSeason, moveSeasonEarlier, moveSeasonLater, deleteSeason,
    addMatterPage, editMatterPage, deleteMatterPage,
    setDraftActive, newChapterInDraft, newPart, openCorkboard, openPlotGrid, renameDraft, deleteDraft,
    newChapterInPart, movePartUp, movePartDown, renamePart, deletePart,
    newScene, renameChapter, moveChapterToPart, deleteChapter, renameScene, deleteScene,
    addWorldFolder, addWorldNode, renameWorldFolder, deleteWorldNode, manageWorldTemplates,
    addPlanningFolder, createPlanningItem, renamePlanningFolder, deletePlanningFolder, renamePlanningItem, deletePlanningItem,
    newBook, newPictureBook, newComicBook, newScreenplay, newSeason,
    // not offered by a menu: a row dropped on a planning category or folder
    dropOnPlanningTarget
};

// A flow the tree asks to run: on the node its menu or key was used on (none from a section's
// "+" menu), with what the entry or the drop adds.
struct TreeActionRequest
{
    TreeAction action = TreeAction::open;
    std::optional<WSNode> node;
    std::optional<WSNode> target;                       // the row a planning item was dropped on
    std::optional<protocol::WorldNodeType> worldType;   // "Add ..." entries
    qint64 childCount = 0;                              // the node's children in the tree
};

// The Material icons the entries show.
enum class MenuIcon {
    none, openInNew, editOutlined, deleteBin, deleteOutlined, add, arrowUpward, arrowDownward, phone, openBook, drawPen,
    bookmarks, dashboard, gridOn, check, driveFileMove, createNewFolder, notePlus, pagePlus, movie, layers, panelGrid,
    bookOutlined, worldType, tune
};

struct MenuEntry
{
    enum class Type { item, submenu, divider };
    Type type = Type::item;
    QString label;
    MenuIcon icon = MenuIcon::none;
    std::optional<TreeAction> action;
    std::optional<protocol::WorldNodeType> worldType;   // the type an "Add ..." entry creates; also its icon
    std::vector<MenuEntry> children;                     // submenus only

    friend bool operator==(const MenuEntry &, const MenuEntry &) = default;
};

// What a node's menu needs beyond the node: the project's number of seasons and, for an
// episode, the number of episodes of its season (none when the season is not found).
struct MenuFacts
{
    qint64 seasonCount = 0;
    std::optional<qint64> episodeCount;
};

// The entries after the header, in order; empty when the kind has none.
[[nodiscard]] std::vector<MenuEntry> menuEntriesFor(const WSNode &node, const MenuFacts &facts);
// "Add Folder" and the "Add Node" submenu of grouped world-entry types.
[[nodiscard]] std::vector<MenuEntry> worldAddEntries();
// A section's "+" menu; none for the planning section, which has no "+" button.
[[nodiscard]] std::optional<std::vector<MenuEntry>> sectionCreateEntries(WSSection section, std::optional<protocol::ProjectType> projectType);
[[nodiscard]] QString planningCreateLabel(WSPlanningCat category);   // "New Mind Map", ...

struct WorldTypeChoice
{
    protocol::WorldNodeType type;
    const char *label;
};
struct WorldTypeGroup
{
    const char *title;
    std::vector<WorldTypeChoice> types;
};
// The fixed grouping of the types an author creates; the folder type is created by "Add Folder".
[[nodiscard]] const std::vector<WorldTypeGroup> &worldTypeGroups();

// The flow the key starts on the selected node, or none when the key does nothing there.
[[nodiscard]] std::optional<TreeAction> deleteKeyAction(const WSNode &node);
[[nodiscard]] std::optional<TreeAction> renameKeyAction(const WSNode &node);

} // namespace brevadine::app
