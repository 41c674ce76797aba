// tests/workspace_tree/tree_menu_test.cpp: the context menu of every kind of node as one table of
// labels, the conditions that take entries away, the sections' "+" menus, the world-entry groups
// and what Delete and F2 do on each kind.
#include "app/workspace/tree/tree_menu.h"
#include "tests/support/case_row_printer.h"
#include "tests/support/qt_printers.h"
#include "tests/workspace_tree/tree_outline.h"

#include <gtest/gtest.h>

#include <set>

namespace brevadine::app::testing {
namespace {

using namespace protocol;
using testing_support::PrintTo;

// Labels in order, a divider as "—", a submenu as its label followed by ">".
QStringList labelsOf(const std::vector<MenuEntry> &entries)
{
    QStringList labels;
    // Submenus are not entered: their children need a call of their own on entry.children. Label
    // and type are all that reach the text, so an entry with the wrong action still compares equal
    // here. An empty vector gives an empty list.
    for (const MenuEntry &entry : entries)
        labels << (entry.type == MenuEntry::Type::divider ? QStringLiteral("—")
                   : entry.type == MenuEntry::Type::submenu ? entry.label + QStringLiteral(" >")
                                                            : entry.label);
    return labels;
}

// An id and a label are set here. Flags, season, episode and draft id keep their defaults, and the
// rows that depend on them set them through with().
WSNode nodeOf(WSKind kind)
{
    return WSNode{.kind = kind, .id = fixedId(7), .label = QStringLiteral("Item")};
}

// The order counts from zero, as the rows below use it: with three episodes, 0 is the first and 2
// the last. The season id is the one that seasonAt gives its season.
ScreenplayEpisode episodeAt(qint64 order)
{
    ScreenplayEpisode episode;
    episode.id = fixedId(90);
    episode.seasonId = fixedId(80);
    episode.sortOrder = order;
    return episode;
}

ScreenplaySeason seasonAt(qint64 order)
{
    ScreenplaySeason season;
    season.id = fixedId(80);
    season.sortOrder = order;
    return season;
}

struct MenuCase
{
    // Becomes the suffix of the test's name, so it may hold letters, digits and underscores and
    // must differ from the names of the other rows; GoogleTest refuses the suite otherwise.
    const char *name;
    WSNode node;
    // Left empty where the menu does not depend on siblings. Seasons and episodes need the counts,
    // since a sort order alone cannot tell whether something follows.
    MenuFacts facts;
    QStringList labels;
};

// Takes the node by value, changes that copy and returns it, so a row can adjust a field inside
// its own initializer without a named variable.
WSNode with(WSNode node, const std::function<void(WSNode &)> &change)
{
    change(node);
    return node;
}

// Shared by the world rows and the world section's menu, so a change to these two entries is made
// once.
const QStringList kWorldAdds{QStringLiteral("Add Folder"), QStringLiteral("Add Node >")};
// The head is a copy, so kWorldAdds can be passed first without being changed. Nested calls build
// longer menus: Open, then the two world entries, then the divider and Delete make five labels.
QStringList plus(QStringList head, const QStringList &tail) { return head << tail; }

class NodeMenus : public ::testing::TestWithParam<MenuCase> {};

TEST_P(NodeMenus, OfferTheEntriesOfTheKindInOrder)
{
    // The whole list is compared, so a missing, extra or misplaced entry fails the row, and so
    // does a divider in the wrong place.
    EXPECT_EQ(labelsOf(menuEntriesFor(GetParam().node, GetParam().facts)), GetParam().labels);
}

// Move Earlier needs an order above 0 and Move Later an order below the count minus one: episode 1
// of 3 has both, 0 lacks Earlier, 2 lacks Later, and an only season has neither. An episode whose
// count stays at its default gets no move entry. The active draft loses Set Active, and a chapter
// without a draft id loses Move to Part…. A part shows Move Up and Move Down with no facts given;
// partOrderAfterMove turns down a move at the ends.
INSTANTIATE_TEST_SUITE_P(
    Kinds, NodeMenus,
    ::testing::Values(
        MenuCase{"book", nodeOf(WSKind::book), {},
                 {"Open", "Preview…", "Formatting Theme…", "New Draft", "Rename Book", "—", "Delete Book"}},
        MenuCase{"picture_book", nodeOf(WSKind::pictureBook), {}, {"Open", "New Page"}},
        MenuCase{"picture_book_page", nodeOf(WSKind::pictureBookPage), {}, {"Open", "—", "Delete Page"}},
        MenuCase{"comic_book", nodeOf(WSKind::comicBook), {}, {"Open"}},
        MenuCase{"screenplay_project", nodeOf(WSKind::screenplayProject), {}, {"Open"}},
        MenuCase{"screenplay", nodeOf(WSKind::screenplayDocument), {}, {"Open"}},
        MenuCase{"middle_episode", with(nodeOf(WSKind::screenplayDocument), [](WSNode &n) { n.episode = episodeAt(1); }),
                 {.seasonCount = 1, .episodeCount = 3},
                 {"Open", "Edit Episode Details", "Move Earlier", "Move Later", "—", "Delete Episode"}},
        MenuCase{"first_episode", with(nodeOf(WSKind::screenplayDocument), [](WSNode &n) { n.episode = episodeAt(0); }),
                 {.seasonCount = 1, .episodeCount = 3}, {"Open", "Edit Episode Details", "Move Later", "—", "Delete Episode"}},
        MenuCase{"last_episode", with(nodeOf(WSKind::screenplayDocument), [](WSNode &n) { n.episode = episodeAt(2); }),
                 {.seasonCount = 1, .episodeCount = 3}, {"Open", "Edit Episode Details", "Move Earlier", "—", "Delete Episode"}},
        MenuCase{"episode_of_a_missing_season", with(nodeOf(WSKind::screenplayDocument), [](WSNode &n) { n.episode = episodeAt(0); }),
                 {.seasonCount = 1}, {"Open", "Edit Episode Details", "—", "Delete Episode"}},
        MenuCase{"middle_season", with(nodeOf(WSKind::screenplaySeason), [](WSNode &n) { n.season = seasonAt(1); }), {.seasonCount = 3},
                 {"New Episode", "Edit Season", "Move Earlier", "Move Later", "—", "Delete Season"}},
        MenuCase{"only_season", with(nodeOf(WSKind::screenplaySeason), [](WSNode &n) { n.season = seasonAt(0); }), {.seasonCount = 1},
                 {"New Episode", "Edit Season", "—", "Delete Season"}},
        MenuCase{"last_season", with(nodeOf(WSKind::screenplaySeason), [](WSNode &n) { n.season = seasonAt(2); }), {.seasonCount = 3},
                 {"New Episode", "Edit Season", "Move Earlier", "—", "Delete Season"}},
        MenuCase{"front_matter", WSNode{.kind = WSKind::frontMatter}, {}, {"Add Page"}},
        MenuCase{"back_matter", WSNode{.kind = WSKind::backMatter}, {}, {"Add Page"}},
        MenuCase{"custom_page", nodeOf(WSKind::customPage), {}, {"Edit", "—", "Delete"}},
        MenuCase{"active_draft", with(nodeOf(WSKind::draft), [](WSNode &n) { n.isActive = true; }), {},
                 {"New Chapter", "New Part", "Open Corkboard", "Open Plot Grid", "Rename Draft", "—", "Delete Draft"}},
        MenuCase{"other_draft", nodeOf(WSKind::draft), {},
                 {"Set Active", "New Chapter", "New Part", "Open Corkboard", "Open Plot Grid", "Rename Draft", "—", "Delete Draft"}},
        MenuCase{"part", nodeOf(WSKind::part), {}, {"New Chapter", "Move Up", "Move Down", "Rename Part", "—", "Delete Part"}},
        MenuCase{"chapter_of_a_draft", with(nodeOf(WSKind::chapter), [](WSNode &n) { n.draftId = fixedId(20); }), {},
                 {"Open", "New Scene", "Rename", "Move to Part…", "—", "Delete"}},
        MenuCase{"chapter_without_draft", nodeOf(WSKind::chapter), {}, {"Open", "New Scene", "Rename", "—", "Delete"}},
        MenuCase{"scene", nodeOf(WSKind::scene), {}, {"Open", "Rename", "—", "Delete"}},
        MenuCase{"world_entry", nodeOf(WSKind::world), {}, plus(plus({"Open"}, kWorldAdds), {"—", "Delete"})},
        MenuCase{"world_folder", with(nodeOf(WSKind::world), [](WSNode &n) { n.isFolder = true; }), {},
                 plus(kWorldAdds, {"Rename", "—", "Delete"})},
        MenuCase{"mind_map_category", WSNode{.kind = WSKind::planningCat, .planningCat = WSPlanningCat::mindMaps}, {},
                 {"Add Folder", "New Mind Map"}},
        MenuCase{"board_category", WSNode{.kind = WSKind::planningCat, .planningCat = WSPlanningCat::researchBoards}, {},
                 {"Add Folder", "New Research Board"}},
        MenuCase{"timeline_folder", with(nodeOf(WSKind::planningFolder), [](WSNode &n) { n.planningCat = WSPlanningCat::timelines; }), {},
                 {"Add Folder", "New Timeline", "Rename", "—", "Delete"}},
        MenuCase{"plot_folder", with(nodeOf(WSKind::planningFolder), [](WSNode &n) { n.planningCat = WSPlanningCat::plots; }), {},
                 {"Add Folder", "New Plot", "Rename", "—", "Delete"}},
        MenuCase{"note_folder", with(nodeOf(WSKind::planningFolder), [](WSNode &n) { n.planningCat = WSPlanningCat::notes; }), {},
                 {"Add Folder", "New Note", "Rename", "—", "Delete"}},
        MenuCase{"mind_map", nodeOf(WSKind::mindMap), {}, {"Open", "Rename", "—", "Delete"}},
        MenuCase{"research_board", nodeOf(WSKind::researchBoard), {}, {"Open", "Rename", "—", "Delete"}},
        MenuCase{"timeline", nodeOf(WSKind::timeline), {}, {"Open", "—", "Delete"}},
        MenuCase{"plot", nodeOf(WSKind::plot), {}, {"Open", "Rename", "—", "Delete"}},
        MenuCase{"note", nodeOf(WSKind::note), {}, {"Open", "Rename", "—", "Delete"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SectionMenus, BooksWorldAndPlanning)
{
    EXPECT_EQ(labelsOf(*sectionCreateEntries(WSSection::books, ProjectType::fiction)),
              QStringList({"New Book", "New Picture Book", "New Comic Book", "New Screenplay"}));
    // A project type that is not set gives the same menu as fiction.
    EXPECT_EQ(labelsOf(*sectionCreateEntries(WSSection::books, std::nullopt)),
              QStringList({"New Book", "New Picture Book", "New Comic Book", "New Screenplay"}));
    EXPECT_EQ(labelsOf(*sectionCreateEntries(WSSection::books, ProjectType::screenplay)), QStringList({"New Screenplay", "New Season"}));
    EXPECT_EQ(labelsOf(*sectionCreateEntries(WSSection::world, std::nullopt)), plus(kWorldAdds, {"Manage Templates"}));
    // Planning has no "+" menu here, which is an empty result and not an empty list; new items are
    // made from the menus of the category and folder rows.
    EXPECT_FALSE(sectionCreateEntries(WSSection::planning, ProjectType::fiction));
}

TEST(SectionMenus, AddNodeHoldsTheFiveGroupsOfTypes)
{
    const std::vector<MenuEntry> adds = worldAddEntries();
    // Stops the test if the size differs, because adds[1] below would otherwise read past the end.
    ASSERT_EQ(adds.size(), 2u);
    EXPECT_EQ(labelsOf(adds[1].children),
              QStringList({"Characters & Society >", "Places >", "Nature >", "History & Events >", "Items & Magic >"}));
    EXPECT_EQ(labelsOf(adds[1].children[0].children),
              QStringList({"Add Character", "Add Culture", "Add Religion", "Add Government", "Add Education", "Add Language", "Add Sport"}));
    EXPECT_EQ(labelsOf(adds[1].children[3].children), QStringList({"Add Historical Event", "Add War", "Add Time"}));
    // Every type but the folder is offered exactly once.
    std::set<WorldNodeType> offered;
    for (const MenuEntry &group : adds[1].children)
        for (const MenuEntry &entry : group.children) {
            // The action is the same for each type, which leaves worldType as the field that tells
            // the entries apart.
            EXPECT_EQ(entry.action, TreeAction::addWorldNode);
            // insert reports false for a value already in the set, so a type listed in two groups
            // fails here. The dereference relies on each entry carrying a type.
            EXPECT_TRUE(offered.insert(*entry.worldType).second);
        }
    // The label checks above account for 7 and 3 of these; the other three groups share the
    // remaining 11. A type added to the menu has to raise this number.
    EXPECT_EQ(offered.size(), 21u);
    EXPECT_FALSE(offered.contains(WorldNodeType::folder));
}

// One node and what each key starts on it. An empty action means that the key has no flow for that
// node.
struct KeyCase
{
    const char *name;
    WSNode node;
    std::optional<TreeAction> onDelete;
    std::optional<TreeAction> onF2;
};

class SelectionKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(SelectionKeys, StartTheKindsFlowOrNothing)
{
    EXPECT_EQ(deleteKeyAction(GetParam().node), GetParam().onDelete);
    EXPECT_EQ(renameKeyAction(GetParam().node), GetParam().onF2);
}

using A = TreeAction;
// The keys cover less than the context menu: parts, seasons, custom pages and picture-book pages
// have a delete entry there, yet Delete returns no action for them. F2 agrees with the menu for
// world nodes and timelines: a world folder can be renamed, a world entry and a timeline cannot. A
// planning category without an id gets neither key, while a planning folder gets both.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SelectionKeys,
    ::testing::Values(KeyCase{"book", nodeOf(WSKind::book), A::deleteBook, A::renameBook},
                      KeyCase{"draft", nodeOf(WSKind::draft), A::deleteDraft, A::renameDraft},
                      KeyCase{"part", nodeOf(WSKind::part), std::nullopt, std::nullopt},
                      KeyCase{"chapter", nodeOf(WSKind::chapter), A::deleteChapter, A::renameChapter},
                      KeyCase{"scene", nodeOf(WSKind::scene), A::deleteScene, A::renameScene},
                      KeyCase{"custom_page", nodeOf(WSKind::customPage), std::nullopt, std::nullopt},
                      KeyCase{"season", nodeOf(WSKind::screenplaySeason), std::nullopt, std::nullopt},
                      KeyCase{"picture_book_page", nodeOf(WSKind::pictureBookPage), std::nullopt, std::nullopt},
                      KeyCase{"world_entry", nodeOf(WSKind::world), A::deleteWorldNode, std::nullopt},
                      KeyCase{"world_folder", with(nodeOf(WSKind::world), [](WSNode &n) { n.isFolder = true; }), A::deleteWorldNode,
                              A::renameWorldFolder},
                      KeyCase{"planning_folder", nodeOf(WSKind::planningFolder), A::deletePlanningFolder, A::renamePlanningFolder},
                      KeyCase{"mind_map", nodeOf(WSKind::mindMap), A::deletePlanningItem, A::renamePlanningItem},
                      KeyCase{"timeline", nodeOf(WSKind::timeline), A::deletePlanningItem, std::nullopt},
                      KeyCase{"note", nodeOf(WSKind::note), A::deletePlanningItem, A::renamePlanningItem},
                      KeyCase{"category_without_id", WSNode{.kind = WSKind::planningCat}, std::nullopt, std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::app::testing
