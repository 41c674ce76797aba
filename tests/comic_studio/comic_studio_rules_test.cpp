// tests/comic_studio/comic_studio_rules_test.cpp: the spread layout rule, the top bar's enabled
// states and the deep copy that every undo entry and save snapshot is made with.
#include "app/comic_studio/comic_autosave.h"
#include "app/comic_studio/comic_studio_state.h"
#include "app/comic_studio/comic_studio_toolbar.h"

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

using namespace protocol;

struct LayoutCase
{
    const char *name;
    qsizetype pages;
    const char *layout;
};
class SpreadLayoutRule : public ::testing::TestWithParam<LayoutCase> {};
TEST_P(SpreadLayoutRule, FacingOnlyForExactlyTwoPages)
{
    EXPECT_EQ(comicSpreadLayoutAfterPageEdit(GetParam().pages), QString::fromLatin1(GetParam().layout));
}
INSTANTIATE_TEST_SUITE_P(PageCounts, SpreadLayoutRule,
                         ::testing::Values(LayoutCase{"emptied", 0, "custom"}, LayoutCase{"back_to_one", 1, "custom"},
                                           LayoutCase{"two", 2, "facing"}, LayoutCase{"three", 3, "custom"},
                                           LayoutCase{"many", 9, "custom"}),
                         [](const auto &info) { return std::string(info.param.name); });

struct EnabledCase
{
    const char *name;
    ComicToolbarFacts facts;
    ComicToolbarEnabled enabled;
};
// Its name alone: printed as bytes, the structs' padding would give the test another name each run.
void PrintTo(const EnabledCase &each, std::ostream *out) { *out << each.name; }
class ToolbarEnabledStates : public ::testing::TestWithParam<EnabledCase> {};
TEST_P(ToolbarEnabledStates, FollowTheSelectionHistoryAndSaving)
{
    EXPECT_EQ(comicToolbarEnabled(GetParam().facts), GetParam().enabled);
}
INSTANTIATE_TEST_SUITE_P(
    Studios, ToolbarEnabledStates,
    ::testing::Values(
        // No spread: only what needs nothing (templates, add spread, story assist, guides) stays.
        EnabledCase{"no_spreads", {}, {}},
        // A spread whose pages were all deleted: pages can be added and the spread deleted.
        EnabledCase{"empty_spread", {.hasSpread = true}, {.addPage = true, .deleteSpread = true}},
        EnabledCase{"page", {.hasSpread = true, .hasPage = true},
                    {.drawPanel = true, .addPage = true, .pageActions = true, .deleteSpread = true}},
        EnabledCase{"dirty", {.hasSpread = true, .hasPage = true, .canUndo = true, .dirty = true},
                    {.drawPanel = true, .addPage = true, .pageActions = true, .deleteSpread = true, .undo = true, .save = true}},
        // A save under way: "Save" waits for it; undo and redo follow the stacks only.
        EnabledCase{"saving", {.hasSpread = true, .hasPage = true, .canUndo = true, .canRedo = true, .dirty = true, .saving = true},
                    {.drawPanel = true, .addPage = true, .pageActions = true, .deleteSpread = true, .undo = true, .redo = true}},
        EnabledCase{"clean_after_undo", {.canRedo = true}, {.redo = true}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ComicSpreadsCopy, GivesEveryPagePanelAndElementListOfItsOwnInOrder)
{
    ComicBookSpread bare{.sortOrder = 1};   // no page list at all
    ComicBookPage page{.sortOrder = 0};     // nor panel and element lists
    ComicBookPage full{.sortOrder = 1};
    full.panels = RecordList<ComicPanel>{ComicPanel{.sortOrder = 1, .geometryJson = QStringLiteral("{}")},
                                         ComicPanel{.sortOrder = 0, .geometryJson = QStringLiteral("{}")}};
    full.elements = RecordList<ComicElement>{ComicElement{.type = QStringLiteral("text")}};
    ComicBookSpread spread{.sortOrder = 0, .pages = RecordList<ComicBookPage>{page, full}};
    const ComicSpreads original{bare, spread};

    ComicSpreads copy = copyComicSpreads(original);
    ASSERT_EQ(copy.size(), 2u);
    ASSERT_TRUE(copy[0].pages);
    EXPECT_TRUE(copy[0].pages->empty());
    const ComicBookPage &first = (*copy[1].pages)[0];
    ASSERT_TRUE(first.panels && first.elements);
    EXPECT_TRUE(first.panels->empty() && first.elements->empty());
    const ComicBookPage &second = (*copy[1].pages)[1];
    EXPECT_EQ((*second.panels)[0].id, (*full.panels)[0].id);   // order kept
    EXPECT_EQ((*second.panels)[1].id, (*full.panels)[1].id);

    // An edit of the copy never reaches the original.
    (*(*copy[1].pages)[1].elements)[0].payloadJson = QStringLiteral("{\"text\":\"changed\"}");
    (*copy[1].pages)[1].panels->clear();
    EXPECT_EQ((*original[1].pages)[1].elements->front().payloadJson, QString());
    EXPECT_EQ((*original[1].pages)[1].panels->size(), 2u);
}

} // namespace
} // namespace brevadine::app
