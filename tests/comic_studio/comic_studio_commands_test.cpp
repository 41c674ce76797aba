// tests/comic_studio/comic_studio_commands_test.cpp: the studio's commands on its working copy,
// without a server (the save delay is never reached): where new elements go and what they
// hold, what a template does to elements inside panels, and the commands that must do nothing.
#include "app/comic_studio/comic_studio_state.h"
#include "app/providers/provider_container.h"
#include "app/story_assist/layout_proposal.h"
#include "comic_books/comic_element_data.h"

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

using namespace protocol;
using comic_books::ComicElementData;
using comic_books::ComicElementType;
using comic_books::ComicPanelTemplate;

// Drives a ComicStudioState directly: a test calls commands, then reads the outcome from the
// current page's records, the selection, and the revision, undo and dirty values. The constructor
// adds a spread, because the commands under test work on a current page. Commands that must do
// nothing are checked by comparing revision() before and after them. Records needed after a later
// command are copied first, since that command may replace the layout they came from.
class ComicStudioCommands : public ::testing::Test
{
protected:
    ComicStudioCommands() : state(container, ComicBookDocument{.title = QStringLiteral("Gulls"), .trimWidthPt = 480, .trimHeightPt = 720}, {},
                                  nullptr, std::chrono::hours(1))
    {
        state.addSpread();
    }
    // The edits are still unsaved when a test ends; they are dropped here, while the state and its
    // container are both alive.
    ~ComicStudioCommands() override { state.discardUnsavedChanges(); }

    // Looks the page up again on every call and dereferences it unchecked, so a spread with a page
    // must exist.
    const ComicBookPage &page() { return *state.currentPage(); }
    static common::Json json(const QString &text) { return common::parseJson(text.toStdString()); }

    // Declared before the state, which is constructed with it; members are destroyed in reverse
    // order, so the state goes first.
    ProviderContainer container;
    ComicStudioState state;
};

TEST_F(ComicStudioCommands, ANewElementGoesIntoTheSelectedPanelOrOntoThePageWithItsDefaultText)
{
    state.insertElement(ComicElementType::balloon);   // no panel selected: on the page
    const ComicElement onPage = page().elements->back();
    EXPECT_FALSE(onPage.panelId);
    // Compared as text, so key order and number format count too. The box is centred across the
    // page: 0.15 + 0.7 leaves 0.15 on the right.
    EXPECT_EQ(onPage.geometryJson, QStringLiteral(R"({"x":0.15,"y":0.12,"width":0.7,"height":0.28,"rotationDegrees":0})"));
    EXPECT_EQ(json(onPage.payloadJson)["text"].get<std::string>(), "Dialogue");
    EXPECT_FALSE(json(onPage.payloadJson).contains("scriptLineId"));
    EXPECT_EQ(state.selectedElementId(), onPage.id);

    // Applying a template also selects a panel, which is what sends the next element into a panel
    // instead of onto the page.
    state.applyTemplate(ComicPanelTemplate::horizontalHalves);
    ASSERT_TRUE(state.selectedPanelId());
    state.insertElement(ComicElementType::soundEffect, std::nullopt, QStringLiteral("KRAK"));
    const ComicElement inPanel = page().elements->back();
    EXPECT_EQ(inPanel.panelId, state.selectedPanelId());
    EXPECT_EQ(inPanel.type, QStringLiteral("sfx"));
    EXPECT_EQ(json(inPanel.payloadJson)["text"].get<std::string>(), "KRAK");
    EXPECT_TRUE(json(inPanel.payloadJson).contains("scriptLineId"));   // placed from a script line
    // The order runs across the whole page: an element in a panel still comes directly after the
    // one lying on the page.
    EXPECT_EQ(inPanel.sortOrder, onPage.sortOrder + 1);

    const qint64 revision = state.revision();
    state.insertElement(ComicElementType::artwork);   // artwork comes only with an asset
    EXPECT_EQ(state.revision(), revision);
}

TEST_F(ComicStudioCommands, ATemplateMovesThePanelsElementsOntoThePageWhereTheyWere)
{
    state.applyTemplate(ComicPanelTemplate::verticalHalves);
    // A copy, because the next template replaces the panels while the id is needed again after the
    // undo.
    const ComicPanel right = (*page().panels)[1];
    state.selectPanel(right.id);
    state.insertElement(ComicElementType::caption);
    // For an element in a panel the frame is relative to that panel, so the expected place on the
    // page has to be computed with the panel's own frame.
    const NormalizedRect inPanel = ComicElementData::fromRecord(page().elements->back()).frame;
    const NormalizedRect panelFrame = comic_books::comicFrame(json(right.geometryJson));

    state.applyTemplate(ComicPanelTemplate::fourGrid);
    ASSERT_EQ(page().panels->size(), 4u);
    EXPECT_EQ(state.selectedPanelId(), page().panels->front().id);
    const ComicElement moved = page().elements->back();
    EXPECT_FALSE(moved.panelId);
    const NormalizedRect onPage = ComicElementData::fromRecord(moved).frame;
    const NormalizedRect expected = inPanel.toParent(panelFrame);
    EXPECT_NEAR(onPage.x(), expected.x(), 1e-9);
    EXPECT_NEAR(onPage.y(), expected.y(), 1e-9);
    EXPECT_NEAR(onPage.width(), expected.width(), 1e-9);

    // A single undo must restore both the panels and the element's panelId, so the template is one
    // step in the history.
    state.undo();   // the old panels and the element inside them come back
    EXPECT_EQ(page().panels->size(), 2u);
    EXPECT_EQ(page().elements->back().panelId, right.id);
}

TEST_F(ComicStudioCommands, CommandsAtTheirLimitRecordNothing)
{
    state.insertElement(ComicElementType::text);
    state.insertElement(ComicElementType::caption);
    const qint64 revision = state.revision();
    state.moveSelectedElementLayer(+1);   // the newest is the front-most
    state.moveSelectedPage(-1);           // the only page
    state.acceptStoryAssist({});          // nothing accepted
    EXPECT_EQ(state.revision(), revision);

    state.moveSelectedElementLayer(-1);
    EXPECT_EQ(state.revision(), revision + 1);
    // The two elements had orders 0 and 1; moving the selected caption back one layer gives it 0,
    // and the whole move costs one revision.
    EXPECT_EQ(state.selectedElement()->sortOrder, 0);
}

TEST_F(ComicStudioCommands, UndoOnAnEmptyHistoryLeavesTheStudioClean)
{
    // A state of its own, because the fixture's already has a spread added to it.
    ComicStudioState fresh(container, ComicBookDocument{.title = QStringLiteral("Empty")}, {}, nullptr, std::chrono::hours(1));
    fresh.undo();
    fresh.redo();
    EXPECT_FALSE(fresh.isDirty());
    EXPECT_EQ(fresh.revision(), 0);
    // Guides and draw mode change how the studio is used, not the comic, so they neither mark it
    // dirty nor add an undo step.
    fresh.toggleGuides();
    fresh.toggleDrawMode();
    EXPECT_FALSE(fresh.isDirty());
    EXPECT_FALSE(fresh.canUndo());
}

TEST_F(ComicStudioCommands, UndoKeepsThePageSelectionButDropsThePanel)
{
    state.addPage();
    const Uuid second = page().id;
    state.applyTemplate(ComicPanelTemplate::sixGrid);
    ASSERT_TRUE(state.selectedPanelId());
    state.undo();
    EXPECT_EQ(state.selectedPageId(), second);
    EXPECT_FALSE(state.selectedPanelId());
    EXPECT_TRUE(page().panels->empty());
    state.undo();   // the page itself goes: the commands fall back to the spread's first page
    EXPECT_EQ(state.currentSpread()->pages->size(), 1u);
    // The selection still names the removed page, so selectedPageData() finds nothing for it;
    // currentPage() is the lookup that falls back.
    EXPECT_EQ(state.selectedPageId(), second);
    EXPECT_FALSE(state.selectedPageData());
    EXPECT_EQ(state.currentPage()->id, state.currentSpread()->pages->front().id);
}

} // namespace
} // namespace brevadine::app
