// app/workspace/tree/ws_node.h: what one node of the project tree stands for (its kind, its
// record's id and the owning ids the tree's actions read), the planning categories, the tree's
// three sections, and the tab a node opens.
#pragma once

#include "protocol/records.h"

#include <QString>

#include <array>
#include <optional>

namespace brevadine::app {

// The order is the table's; the sections and tabs of the kinds follow from it (ws_node.cpp).
enum class WSKind {
    book, pictureBook, pictureBookPage, comicBook, screenplayProject, screenplayDocument, screenplaySeason,
    frontMatter, backMatter, customPage, draft, part, chapter, scene, world,
    planningCat, planningFolder, mindMap, researchBoard, timeline, plot, note
};

enum class WSPlanningCat { mindMaps, researchBoards, timelines, plots, notes };

enum class WSSection { books, world, planning };
inline constexpr std::array kWSSections{WSSection::books, WSSection::world, WSSection::planning};

// The tab kinds the tree opens, named as the workspace's tab kinds are.
enum class TreeTabKind { book, pictureBook, comicBook, screenplayProject, screenplayDocument, scene, chapter, worldNode,
                         mindMap, timeline, researchBoard, plot, note };

// What the tree asks the workspace to open: a tab of a kind on a target, under a title.
struct TreeTabRequest
{
    TreeTabKind kind = TreeTabKind::book;
    protocol::Uuid targetId;
    QString title;
    std::optional<protocol::WorldNodeType> worldNodeType;   // world-node tabs only: picks the tab's icon
    friend bool operator==(const TreeTabRequest &, const TreeTabRequest &) = default;
};

struct WSNode
{
    WSKind kind = WSKind::book;
    std::optional<protocol::Uuid> id;   // none on front and back matter groups and planning categories
    QString label;                      // also the title of the tab the node opens
    std::optional<QString> displayLabel;   // chapters: shown in the row instead of the label
    std::optional<protocol::WorldNodeType> worldType;
    bool isFolder = false;
    std::optional<WSPlanningCat> planningCat;
    bool isActive = false;
    std::optional<QString> coverPath;
    std::optional<QString> thumbnailPath;
    std::optional<protocol::Uuid> bookId;
    std::optional<protocol::Uuid> draftId;
    std::optional<protocol::FrontMatterPageType> pageType;
    bool isEmpty = false;
    std::optional<protocol::Uuid> projectId;
    std::optional<protocol::ScreenplaySeason> season;
    std::optional<protocol::ScreenplayEpisode> episode;
    std::optional<protocol::Uuid> pictureBookId;
    std::optional<QString> pictureBookTitle;

    [[nodiscard]] bool isOpenable() const;
    // None without an id or for a kind that opens no tab; the title is the label, never the
    // display label.
    [[nodiscard]] std::optional<TreeTabRequest> tab() const;
};

[[nodiscard]] WSSection sectionOf(WSKind kind);
[[nodiscard]] bool treeNodeIsPlanningItem(WSKind kind);
[[nodiscard]] QString sectionName(WSSection section);          // "books", "world", "planning"
[[nodiscard]] std::optional<WSSection> sectionNamed(const QString &name);
[[nodiscard]] QString planningCategoryName(WSPlanningCat category);   // "mindMaps", ...
[[nodiscard]] QString planningCategoryTitle(WSPlanningCat category);  // "Mind Maps", ...
[[nodiscard]] protocol::PlanningCategory folderCategoryOf(WSPlanningCat category);
// The label of a matter page: its title unless absent or blank, else its type's default label.
[[nodiscard]] QString matterPageLabel(const protocol::FrontMatterPage &page);
[[nodiscard]] QString matterPageDefaultLabel(protocol::FrontMatterPageType type);

} // namespace brevadine::app
