// tests/dialogs/canvas_creation_dialogs_test.cpp: the new mind map and research board dialogs:
// the cards, the content each start stores on the server, the pictures on the cards and the grid.
#include "app/dialogs/new_mind_map_dialog.h"
#include "app/dialogs/new_research_board_dialog.h"
#include "app/dialogs/starter_cards.h"
#include "app/dialogs/starter_previews.h"
#include "common/json_text.h"
#include "tests/dialogs/dialog_fixture.h"

#include <QImage>

namespace brevadine::app::testing {
namespace {

// Gives the tests two views of the same action: what the shown dialog displays, found by object
// name, and what the server holds for the project. The card helpers look inside dialog(), so a
// dialog has to be open when they run; the server helpers need a running server.
class CanvasCreationDialogs : public DialogFixture
{
protected:
    StarterCard *card(const char *grid, const QString &name)
    {
        for (StarterCard *each : dialog()->findChild<StarterCardGrid *>(QString::fromLatin1(grid))->cards())
            if (each->name() == name)
                return each;
        // A method that returns a value cannot use googletest's fatal assertions, so a missing
        // card is recorded as a failure here and null goes back to the caller.
        ADD_FAILURE() << "no card " << name.toStdString();
        return nullptr;
    }
    // Returns a list in grid order instead of one name, so comparing it with a one-name list fails
    // both when no card is selected and when a second card stays selected beside the new one.
    QStringList selectedCards(const char *grid)
    {
        QStringList selected;
        for (StarterCard *each : dialog()->findChild<StarterCardGrid *>(QString::fromLatin1(grid))->cards())
            if (each->isSelected())
                selected << each->name();
        return selected;
    }
    // Asks the server through the author's client, so a test can check what was stored apart from
    // what the dialog handed back.
    RecordList<MindMap> serverMaps() { return finish(author->client->mindMap.getMindMapsForProject(projectId)); }
    RecordList<ResearchBoard> serverBoards() { return finish(author->client->researchBoard.getResearchBoardsForProject(projectId)); }

    // The base fixture is fully built before this initializer runs, which is why serverTree() can
    // be called here. Googletest builds a new fixture for each test, so the id is read anew every
    // time.
    Uuid projectId = serverTree()->id;
};

TEST_F(CanvasCreationDialogs, ABlankMindMapStoresNoContent)
{
    const auto outcome = open(NewMindMapDialog::show(*container, &window, projectId));
    EXPECT_EQ(QApplication::focusWidget(), field("nameField"));
    EXPECT_EQ(dialog()->findChild<StarterCardGrid *>(QStringLiteral("patternGrid"))->cards().size(), 8);
    EXPECT_EQ(selectedCards("patternGrid"), QStringList{QStringLiteral("Blank")});
    // Enter on an empty name gives a message and leaves the dialog open: the next steps type into
    // the same field and submit again.
    pressEnter(field("nameField"));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Please enter a name")});
    typeInto(field("nameField"), QStringLiteral("  Plot Connections "));
    screenshot(QStringLiteral("new_mind_map_dialog"));
    pressEnter(field("nameField"));
    const std::optional<MindMap> map = resultOf(outcome);
    // Fatal on purpose, since the lines below dereference the result.
    ASSERT_TRUE(map);
    EXPECT_EQ(map->name, QStringLiteral("Plot Connections"));
    EXPECT_FALSE(map->content);
    const RecordList<MindMap> stored = serverMaps();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.front().id, map->id);
    EXPECT_FALSE(stored.front().content);   // absent, not an empty document
}

TEST_F(CanvasCreationDialogs, AChosenPatternStoresItsStarterAroundTheTrimmedName)
{
    const auto outcome = open(NewMindMapDialog::show(*container, &window, projectId));
    typeInto(field("nameField"), QStringLiteral(" Three Acts "));
    StarterCard *plot = card("patternGrid", QStringLiteral("Plot Outline"));
    plot->setFocus();
    QTest::keyClick(plot, Qt::Key_Space);   // the keyboard picks a card too
    EXPECT_EQ(selectedCards("patternGrid"), QStringList{QStringLiteral("Plot Outline")});
    screenshot(QStringLiteral("new_mind_map_dialog_plot_outline"));
    click(button(QStringLiteral("Create")));
    ASSERT_TRUE(resultOf(outcome));
    const RecordList<MindMap> stored = serverMaps();
    ASSERT_EQ(stored.size(), 1u);
    ASSERT_TRUE(stored.front().content);
    const common::Json content = common::parseJson(stored.front().content->toStdString());
    // Eleven nodes and ten links fit a tree: one centre, and one link for each of the other ten
    // nodes. Node 0 is the centre and carries the typed name without its surrounding spaces.
    ASSERT_EQ(content.at("nodes").size(), 11u);
    EXPECT_EQ(content.at("nodes")[0].at("text"), "Three Acts");
    EXPECT_EQ(content.at("nodes")[1].at("text"), "Act I");
    EXPECT_EQ(content.at("links").size(), 10u);
}

TEST_F(CanvasCreationDialogs, AFailedMindMapKeepsNameAndPatternAndTellsWhy)
{
    const auto outcome = open(NewMindMapDialog::show(*container, &window, projectId));
    typeInto(field("nameField"), QStringLiteral("Unsent"));
    click(card("patternGrid", QStringLiteral("Pros & Cons")));
    // The server stops only once the dialog is open and filled in, so the failure falls on the
    // create request and not on anything needed earlier.
    stopServer();
    pressEnter(field("nameField"));
    // Checked before the event loop is spun again, while the request is still under way: Cancel is
    // disabled for that time. The wait below lets the failure arrive.
    EXPECT_FALSE(button(QStringLiteral("Cancel"))->isEnabled());
    ASSERT_TRUE(spinUntil([&] { return !dialog()->isBusy(); }));
    EXPECT_TRUE(notice().startsWith(QStringLiteral("Error creating mind map: "))) << notice().toStdString();
    EXPECT_EQ(field("nameField")->text(), QStringLiteral("Unsent"));
    EXPECT_EQ(selectedCards("patternGrid"), QStringList{QStringLiteral("Pros & Cons")});
    // Cancel works again after the failure, and leaving this way yields no map.
    click(button(QStringLiteral("Cancel")));
    EXPECT_EQ(resultOf(outcome), std::nullopt);
}

TEST_F(CanvasCreationDialogs, BoardsStoreTheirTemplateOrNothingForBlankAndQueueOffline)
{
    const auto investigation = open(NewResearchBoardDialog::show(*container, &window, projectId));
    EXPECT_EQ(dialog()->findChild<StarterCardGrid *>(QStringLiteral("templateGrid"))->cards().size(), 6);
    EXPECT_EQ(selectedCards("templateGrid"), QStringList{QStringLiteral("Blank")});
    typeInto(field("nameField"), QStringLiteral(" The Case "));
    click(card("templateGrid", QStringLiteral("Investigation")));
    screenshot(QStringLiteral("new_research_board_dialog"));
    pressEnter(field("nameField"));
    const std::optional<ResearchBoard> board = resultOf(investigation);
    ASSERT_TRUE(board && board->content);
    const common::Json content = common::parseJson(board->content->toStdString());
    EXPECT_EQ(content.at("elements").size(), 6u);
    EXPECT_EQ(content.at("connections")[0].at("label"), "lead");
    // The first board is the only one stored so far, so front() is enough; the second is created
    // offline below.
    EXPECT_EQ(serverBoards().front().name, QStringLiteral("The Case"));

    setOnline(false);
    const auto blank = open(NewResearchBoardDialog::show(*container, &window, projectId));
    typeInto(field("nameField"), QStringLiteral("Offline Board"));
    click(button(QStringLiteral("Create")));
    const std::optional<ResearchBoard> queued = resultOf(blank);
    ASSERT_TRUE(queued);
    // The second dialog starts on Blank again, not on the template chosen in the first, so its
    // board has no content.
    EXPECT_FALSE(queued->content);
    // Offline, the dialog still completes with a board, and the creation waits as one pending
    // entry.
    EXPECT_EQ(queue().pending.size(), 1u);
    setOnline(true);
    // The replay has to end before the server is counted: one board was stored online and the
    // queued one makes two.
    ASSERT_TRUE(replayEnded());
    EXPECT_EQ(serverBoards().size(), 2u);
}

TEST_F(CanvasCreationDialogs, AFailedBoardTellsWhy)
{
    const auto outcome = open(NewResearchBoardDialog::show(*container, &window, projectId));
    typeInto(field("nameField"), QStringLiteral("Mood"));
    stopServer();
    pressEnter(field("nameField"));
    ASSERT_TRUE(spinUntil([&] { return !dialog()->isBusy(); }));
    EXPECT_TRUE(notice().startsWith(QStringLiteral("Error creating board: "))) << notice().toStdString();
    screenshot(QStringLiteral("new_research_board_dialog_error"));
    // Leaves by the close button where the mind map test uses Cancel; both give an empty result.
    clickCloseButton();
    EXPECT_EQ(resultOf(outcome), std::nullopt);
}

// Each card's name reads whole in the dialog as it opens: "Character Profile" and "Scene Research"
// are wider than a card, so they take a second line instead of an ellipsis.
TEST_F(CanvasCreationDialogs, EveryCardShowsItsWholeName)
{
    for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
        // Resized before the dialogs open, because the check is about the layout they open with.
        window.resize(size);
        const QString where = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        const auto board = open(NewResearchBoardDialog::show(*container, &window, projectId));
        for (StarterCard *each : dialog()->findChild<StarterCardGrid *>(QStringLiteral("templateGrid"))->cards())
            EXPECT_EQ(each->nameLines().join(u' '), each->name()) << where.toStdString();
        screenshot(QStringLiteral("new_research_board_dialog_") + where);
        // Closed before the mind map dialog opens, so dialog() then finds the new one.
        click(button(QStringLiteral("Cancel")));
        EXPECT_EQ(resultOf(board), std::nullopt);

        const auto map = open(NewMindMapDialog::show(*container, &window, projectId));
        for (StarterCard *each : dialog()->findChild<StarterCardGrid *>(QStringLiteral("patternGrid"))->cards())
            EXPECT_EQ(each->nameLines().join(u' '), each->name()) << where.toStdString();
        screenshot(QStringLiteral("new_mind_map_dialog_") + where);
        click(button(QStringLiteral("Cancel")));
        EXPECT_EQ(resultOf(map), std::nullopt);
    }
}

// ---- the grid and the pictures

TEST(StarterCardGridShape, ColumnsFollowTheWidthWithinTheirBounds)
{
    const StarterCardGrid patterns({.columnWidth = 140, .minColumns = 2, .maxColumns = 4, .aspect = 1.05}, 612);
    const StarterCardGrid templates({.columnWidth = 120, .minColumns = 2, .maxColumns = 5, .aspect = 0.85}, 612);
    // The expected count is the width divided by the column width, rounded down and kept within
    // the bounds. For the patterns 200 / 140 gives 1, raised to 2; 419 still gives 2 and 420 gives
    // 3; 2000 gives 14, cut to 4. For the templates 359 / 120 gives 2 and 600 gives 5.
    EXPECT_EQ(patterns.columnsFor(200), 2);
    EXPECT_EQ(patterns.columnsFor(419), 2);
    EXPECT_EQ(patterns.columnsFor(420), 3);
    EXPECT_EQ(patterns.columnsFor(560), 4);
    EXPECT_EQ(patterns.columnsFor(2000), 4);
    EXPECT_EQ(templates.columnsFor(359), 2);
    EXPECT_EQ(templates.columnsFor(600), 5);
    EXPECT_EQ(templates.columnsFor(2000), 5);
}

QImage painted(const std::function<void(QPainter &, const QSizeF &)> &paint, QSize size = QSize(120, 80))
{
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage has uninitialized pixels. The white fill gives the tests a known background, so
    // "not white" means something was drawn there.
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter, QSizeF(size));
    // Painting ends before the image is returned, so no painter is still active on it.
    painter.end();
    return image;
}

TEST(StarterPreviews, ASinglePointIsDrawnInTheCentreAtScaleOne)
{
    // A rectangle of zero size offers nothing to divide by, so the scale is 1 and the point lands
    // in the middle of the 120 by 80 area.
    const PreviewFit fit = fitPreview(QRectF(2500, 2500, 0, 0), QSizeF(120, 80), 8);
    EXPECT_DOUBLE_EQ(fit.scale, 1);
    EXPECT_EQ(fit.map(QPointF(2500, 2500)), QPointF(60, 40));
    const BrevadineColors colors;
    const QImage blank = painted([&](QPainter &p, const QSizeF &s) {
        paintMindMapPreview(p, s, MindMapPatternTemplate::all.front().build(QStringLiteral("●")), colors);
    });
    EXPECT_EQ(blank.pixelColor(60, 40), QColor::fromRgba(colors.info));   // the teal centre
    EXPECT_EQ(blank.pixelColor(60, 30), QColor(Qt::white));
}

TEST(StarterPreviews, AMapFitsInsideTheInsetAndItsCentreIsTheLargerDot)
{
    const MindMapContent radial = MindMapPatternTemplate::all[1].build(QStringLiteral("●"));
    // The bounds of a ring of radius 270 around (2500, 2500), about 468 wide and 540 high. With an
    // inset of 8 the width would allow 104 / 468 and the height 64 / 540; the smaller is taken so
    // that both fit.
    const PreviewFit fit = fitPreview(QRectF(QPointF(2500 - 270 * std::cos(M_PI / 6), 2230), QPointF(2500 + 270 * std::cos(M_PI / 6), 2770)),
                                      QSizeF(120, 80), 8);
    EXPECT_NEAR(fit.scale, 64.0 / 540, 1e-12);   // the height binds
    const QPointF top = fit.map(QPointF(radial.nodes[1].x, radial.nodes[1].y));
    // Node 1 is the top of the ring: 270 * 64 / 540 is 32, and 32 above the centre at 40 is
    // exactly the inset of 8.
    EXPECT_NEAR(top.y(), 8, 1e-9);
    EXPECT_NEAR(top.x(), 60, 1e-9);
    const BrevadineColors colors;
    const QImage image = painted([&](QPainter &p, const QSizeF &s) { paintMindMapPreview(p, s, radial, colors); });
    // The central dot (radius 6) still covers a pixel 4.5 px out; a ring dot (radius 4) does not.
    EXPECT_EQ(image.pixelColor(64, 40), QColor::fromRgba(colors.info));
    EXPECT_EQ(image.pixelColor(60, 8), QColor::fromRgba(0xFF6F8A7A));
    EXPECT_NE(image.pixelColor(64, 8), QColor::fromRgba(0xFF6F8A7A));
}

TEST(StarterPreviews, BoardsDrawTheirElementsOrOneFaintOutline)
{
    const QColor ink(0x66, 0x6B, 0x88);
    const QImage empty = painted([&](QPainter &p, const QSizeF &s) { paintBoardPreview(p, s, ResearchBoardContent::empty(), ink); });
    EXPECT_NE(empty.pixelColor(40, 40), QColor(Qt::white));   // the outline's left edge at (120 - 40) / 2
    EXPECT_EQ(empty.pixelColor(60, 40), QColor(Qt::white));   // hollow
    const QImage hub = painted([&](QPainter &p, const QSizeF &s) { paintBoardPreview(p, s, ResearchBoardTemplate::all[1].build(), ink); });
    // The notes span 80..1152 by 80..428: the width binds, 6 px each side.
    const PreviewFit fit = fitPreview(QRectF(80, 80, 1072, 348), QSizeF(120, 80), 6);
    // The scale is 108 / 1072, about 0.1007, around the bounds' centre (616, 254). So (479, 130)
    // maps to about (46.2, 27.5) and rounds to pixel (46, 28).
    const QPoint insideHub = fit.map(QPointF(479, 130)).toPoint();
    EXPECT_NE(hub.pixelColor(insideHub), QColor(Qt::white));
    // This corner pixel lies within the 6 px inset, where nothing may be drawn.
    EXPECT_EQ(hub.pixelColor(2, 2), QColor(Qt::white));
}

} // namespace
} // namespace brevadine::app::testing
