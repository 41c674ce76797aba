// tests/workspace_tree/tree_rules_test.cpp: what drag and drop may file where (folder cycles
// included), the part order a move sends, and the page rules of matter pages, book previews and
// picture-book spreads.
#include "app/workspace/tree/tree_drop_rules.h"
#include "app/workspace/tree/tree_page_rules.h"
#include "tests/support/case_row_printer.h"
#include "tests/support/qt_printers.h"
#include "tests/workspace_tree/tree_outline.h"

#include <gtest/gtest.h>

namespace brevadine::app::testing {
namespace {

using namespace protocol;
using testing_support::PrintTo;

// The short ids become fixed uuids, and an empty parent puts the folder at the top level of its
// category.
PlanningFolder ruleFolder(int id, std::optional<int> parent, PlanningCategory category = PlanningCategory::note)
{
    PlanningFolder made;
    made.id = fixedId(id);
    made.parentId = parent ? std::optional(fixedId(*parent)) : std::nullopt;
    made.category = category;
    return made;
}

// Notes: 1 > 2 > 3, and 4 beside them; plots: 5.
const RecordList<PlanningFolder> kFolders{ruleFolder(1, std::nullopt), ruleFolder(2, 1), ruleFolder(3, 2), ruleFolder(4, std::nullopt),
                                          ruleFolder(5, std::nullopt, PlanningCategory::plot)};

WSNode folderNode(int id, WSPlanningCat category = WSPlanningCat::notes)
{
    return WSNode{.kind = WSKind::planningFolder, .id = fixedId(id), .planningCat = category};
}
// A heading carries no id; as a drop target it stands for the top level of its category.
WSNode heading(WSPlanningCat category) { return WSNode{.kind = WSKind::planningCat, .planningCat = category}; }
WSNode item(WSKind kind, WSPlanningCat category) { return WSNode{.kind = kind, .id = fixedId(60), .planningCat = category}; }

struct DropCase
{
    const char *name;
    WSNode dragged;
    WSNode target;
    bool accepted;
};

class Drops : public ::testing::TestWithParam<DropCase> {};

TEST_P(Drops, AreAcceptedWithinTheCategoryAndNeverIntoTheDraggedFolder)
{
    EXPECT_EQ(canDropOn(GetParam().dragged, GetParam().target, kFolders), GetParam().accepted);
}

// An item without an id or on another category's heading is refused, and so is a scene. A folder
// may go up or sideways, 2 onto its parent 1 or 1 onto 4, but not onto itself or below: 1 onto 3
// is refused because 3 lies in 2 and 2 in 1. A drop on the present parent is accepted here; it is
// movedFolder that finds nothing to write.
INSTANTIATE_TEST_SUITE_P(
    Rules, Drops,
    ::testing::Values(
        DropCase{"note_on_its_heading", item(WSKind::note, WSPlanningCat::notes), heading(WSPlanningCat::notes), true},
        DropCase{"note_on_a_folder", item(WSKind::note, WSPlanningCat::notes), folderNode(3), true},
        DropCase{"note_on_the_plots_heading", item(WSKind::note, WSPlanningCat::notes), heading(WSPlanningCat::plots), false},
        DropCase{"note_on_a_note", item(WSKind::note, WSPlanningCat::notes), item(WSKind::note, WSPlanningCat::notes), false},
        DropCase{"item_without_id", WSNode{.kind = WSKind::note, .planningCat = WSPlanningCat::notes}, heading(WSPlanningCat::notes), false},
        DropCase{"scene", WSNode{.kind = WSKind::scene, .id = fixedId(9)}, heading(WSPlanningCat::notes), false},
        DropCase{"folder_on_itself", folderNode(1), folderNode(1), false},
        DropCase{"folder_on_its_child", folderNode(1), folderNode(2), false},
        DropCase{"folder_on_a_grandchild", folderNode(1), folderNode(3), false},
        DropCase{"folder_on_its_parent", folderNode(2), folderNode(1), true},
        DropCase{"folder_on_a_sibling", folderNode(1), folderNode(4), true},
        DropCase{"folder_on_its_heading", folderNode(3), heading(WSPlanningCat::notes), true},
        DropCase{"folder_on_another_category", folderNode(1), folderNode(5, WSPlanningCat::plots), false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FolderMoves, WriteOnlyARealMoveAndNeverMakeACycle)
{
    // An empty new parent means the top level: folder 3 leaves 2.
    const std::optional<PlanningFolder> up = movedFolder(kFolders, fixedId(3), std::nullopt);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->parentId, std::nullopt);
    EXPECT_EQ(movedFolder(kFolders, fixedId(4), fixedId(3))->parentId, fixedId(3));
    // Folder 2 lies in 1 already, so there is no record to write, although canDropOn accepts this
    // drop.
    EXPECT_FALSE(movedFolder(kFolders, fixedId(2), fixedId(1))) << "already there";
    EXPECT_FALSE(movedFolder(kFolders, fixedId(1), fixedId(3))) << "into its own grandchild";
    EXPECT_FALSE(movedFolder(kFolders, fixedId(1), fixedId(1))) << "into itself";
    EXPECT_FALSE(movedFolder(kFolders, fixedId(99), std::nullopt)) << "unknown";
}

TEST(FolderMoves, AStoredLoopEndsTheWalk)
{
    // 1 and 2 name each other as parent, so following parents from either of them reaches no top
    // and the walk has to end by itself. 3 stands outside the loop, hence false, while 1 and 2 are
    // directly linked, hence true.
    const RecordList<PlanningFolder> looped{ruleFolder(1, 2), ruleFolder(2, 1), ruleFolder(3, std::nullopt)};
    EXPECT_FALSE(isDescendantFolder(fixedId(1), fixedId(3), looped));
    EXPECT_TRUE(isDescendantFolder(fixedId(1), fixedId(2), looped));
    // The target decides the new parent: a folder gives its id, a heading gives none, which
    // movedFolder takes as the top level.
    EXPECT_EQ(dropFolderOf(folderNode(4)), fixedId(4));
    EXPECT_EQ(dropFolderOf(heading(WSPlanningCat::notes)), std::nullopt);
}

BookPart part(int id, qint64 order)
{
    BookPart made;
    made.id = fixedId(id);
    made.sortOrder = order;
    return made;
}

TEST(PartMoves, SwapWithTheNeighbourOrDoNothingAtTheEnds)
{
    // Stored out of order: the sort order decides.
    const RecordList<BookPart> parts{part(12, 2), part(10, 0), part(11, 1)};
    // The flag is true for up and false for down. By sort order the parts read 10, 11, 12; moving
    // 10 down swaps it with 11 and gives 11, 10, 12. The result is the complete order, not just
    // the swapped pair.
    EXPECT_EQ(partOrderAfterMove(parts, fixedId(10), false), std::optional(std::vector{fixedId(11), fixedId(10), fixedId(12)}));
    EXPECT_EQ(partOrderAfterMove(parts, fixedId(12), true), std::optional(std::vector{fixedId(10), fixedId(12), fixedId(11)}));
    EXPECT_FALSE(partOrderAfterMove(parts, fixedId(10), true)) << "Move Up on the first part";
    EXPECT_FALSE(partOrderAfterMove(parts, fixedId(12), false)) << "Move Down on the last part";
    EXPECT_FALSE(partOrderAfterMove(parts, fixedId(99), true));
}

FrontMatterPage matter(BookMatterPlacement placement, qint64 order, FrontMatterPageType type)
{
    FrontMatterPage page;
    // Random ids will do, as the test below compares orders and types and not pages.
    page.id = Uuid::random();
    page.placement = placement;
    page.sortOrder = order;
    page.pageType = type;
    return page;
}

TEST(MatterPages, TheNextSortOrderCountsOnlyItsOwnSide)
{
    const RecordList<FrontMatterPage> pages{matter(BookMatterPlacement::back, 0, FrontMatterPageType::custom),
                                            matter(BookMatterPlacement::back, 5, FrontMatterPageType::custom),
                                            matter(BookMatterPlacement::back, 1, FrontMatterPageType::blank),
                                            matter(BookMatterPlacement::front, 9, FrontMatterPageType::dedication)};
    // One above the highest order on that side, not the number of pages: the back has 0, 5 and 1,
    // which gives 6 although it holds three pages. The 9 on the front does not count here.
    EXPECT_EQ(nextMatterSortOrder(pages, BookMatterPlacement::back), 6);
    EXPECT_EQ(nextMatterSortOrder(pages, BookMatterPlacement::front), 10);
    // With no page to follow, numbering starts at 0.
    EXPECT_EQ(nextMatterSortOrder({}, BookMatterPlacement::front), 0);
    // Types are gathered from both sides, and custom, used twice, appears once.
    EXPECT_EQ(usedMatterTypes(pages), (std::set{FrontMatterPageType::custom, FrontMatterPageType::blank, FrontMatterPageType::dedication}));
}

TEST(BookPreview, TakesTheActiveDraftElseTheFirst)
{
    Book book;
    // A book whose draft list is absent and one whose list is empty are two states; both yield no
    // draft.
    EXPECT_FALSE(previewDraftOf(book));
    book.drafts = RecordList<Draft>{};
    EXPECT_FALSE(previewDraftOf(book));
    Draft first;
    first.id = fixedId(20);
    Draft second;
    second.id = fixedId(21);
    book.drafts = RecordList<Draft>{first, second};
    // No draft is active yet, so the first in the list is taken; once the second is active, that
    // wins over position.
    EXPECT_EQ(previewDraftOf(book)->id, fixedId(20));
    (*book.drafts)[1].isActive = true;
    EXPECT_EQ(previewDraftOf(book)->id, fixedId(21));
}

PictureBookSpread spread(int id, qint64 order, std::vector<int> pages)
{
    PictureBookSpread made;
    made.id = fixedId(id);
    made.sortOrder = order;
    // Two pages make a facing spread, any other number a single one.
    made.layout = pages.size() == 2 ? QStringLiteral("facing") : QStringLiteral("single");
    // The page list is optional and absent until emplace creates it; push_back needs it to exist.
    made.pages.emplace();
    for (size_t n = 0; n < pages.size(); ++n) {
        PictureBookPage page;
        page.id = fixedId(pages[n]);
        page.spreadId = made.id;
        page.sortOrder = qint64(n);
        made.pages->push_back(page);
    }
    return made;
}

TEST(PictureBookPages, ANewPageComesLastOnASpreadOfItsOwn)
{
    PictureBookDocument document;
    document.id = fixedId(70);
    document.defaultBackground = QStringLiteral("#FAF3E0");
    // Stored with the orders 2, 0, 1, so that sorting can be told apart from keeping the stored
    // order.
    const RecordList<PictureBookSpread> spreads{spread(3, 2, {105}), spread(1, 0, {101, 102}), spread(2, 1, {103})};
    const AddedPage added = withNewPictureBookPage(document, spreads, Timestamp::fromMillisecondsSinceEpoch(1000));
    ASSERT_EQ(added.spreads.size(), 4u);
    const PictureBookSpread &made = added.spreads.back();
    // One above the highest existing order, 2.
    EXPECT_EQ(made.sortOrder, 3);
    EXPECT_EQ(made.layout, QStringLiteral("single"));
    EXPECT_EQ(made.documentId, document.id);
    ASSERT_EQ(made.pages->size(), 1u);
    EXPECT_EQ(made.pages->front().id, added.pageId);
    EXPECT_EQ(made.pages->front().spreadId, made.id);
    EXPECT_EQ(made.pages->front().sortOrder, 0);
    EXPECT_EQ(made.pages->front().backgroundColor, QStringLiteral("#FAF3E0"));
    EXPECT_EQ(added.spreads[0].id, fixedId(1)) << "the others in sort order";
}

} // namespace
} // namespace brevadine::app::testing
