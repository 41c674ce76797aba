// app/workspace/tree/ws_node.cpp
#include "app/workspace/tree/ws_node.h"

#include <algorithm>

namespace brevadine::app {
namespace {

// Answers questions about a tree node from constant tables, chiefly one with a row per kind and
// one with a row per planning category. A row is found by using the enumerator's value as the
// index, with no bounds check, so the rows must stand in the enumeration's order. isOpenable and
// tab read the same kind row but add facts of the node itself, and they can differ: a picture-book
// page is openable yet gives no tab. The remaining functions turn sections, categories and matter
// pages into names or labels, and keep no state.
struct KindRow
{
    WSKind kind;
    WSSection section;
    bool openable;
    std::optional<TreeTabKind> tab;
};
// One row per kind, in the enumeration's order; a world entry's openness also depends on the node.
constexpr std::array kKinds{
    KindRow{WSKind::book, WSSection::books, true, TreeTabKind::book},
    KindRow{WSKind::pictureBook, WSSection::books, true, TreeTabKind::pictureBook},
    KindRow{WSKind::pictureBookPage, WSSection::books, true, std::nullopt},   // opens its picture book instead
    KindRow{WSKind::comicBook, WSSection::books, true, TreeTabKind::comicBook},
    KindRow{WSKind::screenplayProject, WSSection::books, true, TreeTabKind::screenplayProject},
    KindRow{WSKind::screenplayDocument, WSSection::books, true, TreeTabKind::screenplayDocument},
    KindRow{WSKind::screenplaySeason, WSSection::books, false, std::nullopt},
    KindRow{WSKind::frontMatter, WSSection::books, false, std::nullopt},
    KindRow{WSKind::backMatter, WSSection::books, false, std::nullopt},
    KindRow{WSKind::customPage, WSSection::books, false, std::nullopt},
    KindRow{WSKind::draft, WSSection::books, false, std::nullopt},
    KindRow{WSKind::part, WSSection::books, false, std::nullopt},
    KindRow{WSKind::chapter, WSSection::books, true, TreeTabKind::chapter},
    KindRow{WSKind::scene, WSSection::books, true, TreeTabKind::scene},
    KindRow{WSKind::world, WSSection::world, true, TreeTabKind::worldNode},
    KindRow{WSKind::planningCat, WSSection::planning, false, std::nullopt},
    KindRow{WSKind::planningFolder, WSSection::planning, false, std::nullopt},
    KindRow{WSKind::mindMap, WSSection::planning, true, TreeTabKind::mindMap},
    KindRow{WSKind::researchBoard, WSSection::planning, true, TreeTabKind::researchBoard},
    KindRow{WSKind::timeline, WSSection::planning, true, TreeTabKind::timeline},
    KindRow{WSKind::plot, WSSection::planning, true, TreeTabKind::plot},
    KindRow{WSKind::note, WSSection::planning, true, TreeTabKind::note}};
// Guards only the table's length: two swapped rows would still pass. A new kind needs its row at
// the same place as in WSKind, and this number raised with it.
static_assert(kKinds.size() == 22);

// WSKind::world is the fifteenth enumerator, value 14, and so reads the fifteenth row.
const KindRow &rowOf(WSKind kind) { return kKinds[static_cast<size_t>(kind)]; }

struct CategoryRow
{
    WSPlanningCat category;
    const char *name;
    const char *title;
    protocol::PlanningCategory folderCategory;
};
// Same rule as the kinds: row order is the order of WSPlanningCat. The name is the plain
// identifier, the title is the text with spaces, and folderCategory is the matching protocol
// value.
constexpr std::array kCategories{
    CategoryRow{WSPlanningCat::mindMaps, "mindMaps", "Mind Maps", protocol::PlanningCategory::mindMap},
    CategoryRow{WSPlanningCat::researchBoards, "researchBoards", "Research Boards", protocol::PlanningCategory::researchBoard},
    CategoryRow{WSPlanningCat::timelines, "timelines", "Timelines", protocol::PlanningCategory::timeline},
    CategoryRow{WSPlanningCat::plots, "plots", "Plots", protocol::PlanningCategory::plot},
    CategoryRow{WSPlanningCat::notes, "notes", "Notes", protocol::PlanningCategory::note}};

const CategoryRow &rowOf(WSPlanningCat category) { return kCategories[static_cast<size_t>(category)]; }

// Indexed by FrontMatterPageType.
constexpr std::array<const char *, 15> kMatterLabels{
    "Title Page", "Copyright", "Dedication", "Epigraph", "Table of Contents", "Foreword", "Preface", "Acknowledgements",
    "Introduction", "Prologue", "Epilogue", "Afterword", "About the Author", "Blank Page", "Custom"};

// Indexed by WSSection. sectionNamed compares against these same strings, so changing one changes
// both directions at once.
constexpr std::array<const char *, 3> kSectionNames{"books", "world", "planning"};

} // namespace

bool WSNode::isOpenable() const
{
    // The table says true for world entries, but a world folder is not openable, so the node
    // decides before the table is asked.
    if (kind == WSKind::world)
        return !isFolder;
    return rowOf(kind).openable;
}

std::optional<TreeTabRequest> WSNode::tab() const
{
    // Folders are not looked at here: a world folder with an id still yields a request, and only
    // isOpenable tells it apart.
    const std::optional<TreeTabKind> tabKind = rowOf(kind).tab;
    if (!id || !tabKind)
        return std::nullopt;
    TreeTabRequest request{.kind = *tabKind, .targetId = *id, .title = label};
    // Other tab kinds leave worldNodeType empty, even if the node carries one; it takes part in
    // the request's equality.
    if (*tabKind == TreeTabKind::worldNode)
        request.worldNodeType = worldType;
    return request;
}

WSSection sectionOf(WSKind kind) { return rowOf(kind).section; }

bool treeNodeIsPlanningItem(WSKind kind)
{
    return kind == WSKind::mindMap || kind == WSKind::researchBoard || kind == WSKind::timeline || kind == WSKind::plot
           || kind == WSKind::note;
}

QString sectionName(WSSection section) { return QString::fromLatin1(kSectionNames[static_cast<size_t>(section)]); }

std::optional<WSSection> sectionNamed(const QString &name)
{
    // The match is exact and case-sensitive: "world" gives WSSection::world, while "World" or an
    // empty string gives none.
    for (const WSSection section : kWSSections)
        if (sectionName(section) == name)
            return section;
    return std::nullopt;
}

QString planningCategoryName(WSPlanningCat category) { return QString::fromLatin1(rowOf(category).name); }
QString planningCategoryTitle(WSPlanningCat category) { return QString::fromLatin1(rowOf(category).title); }
protocol::PlanningCategory folderCategoryOf(WSPlanningCat category) { return rowOf(category).folderCategory; }

QString matterPageDefaultLabel(protocol::FrontMatterPageType type)
{
    // The page type's value is the index, so the fifteen labels must follow the order of
    // FrontMatterPageType.
    return QString::fromLatin1(kMatterLabels[static_cast<size_t>(type)]);
}

QString matterPageLabel(const protocol::FrontMatterPage &page)
{
    if (page.title && !page.title->trimmed().isEmpty())
        return *page.title;   // as stored: blanks around it stay
    return matterPageDefaultLabel(page.pageType);
}

} // namespace brevadine::app
