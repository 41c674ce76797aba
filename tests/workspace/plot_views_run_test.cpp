// tests/workspace/plot_views_run_test.cpp: the plot tab's four views driven as an author would,
// offscreen, against the local server: each view comes back with its own scroll, collapse and
// zoom; a status chosen in the inspector, and in the canvas's dark panel, is stored and shown by
// every view; card places on the canvas outlive closing the tab and a restart; fit to screen and
// the zoom limits. Pictures of each step go to build/screenshots/.
#include "app/local/swapped_ids.h"
#include "app/state/live_reload.h"
#include "app/plot/beat_grid_view.h"
#include "app/plot/canvas_overlay.h"
#include "app/plot/canvas_view.h"
#include "app/plot/outline_view.h"
#include "app/plot/scene_inspector.h"
#include "tests/workspace/plot_run_fixture.h"

#include <QAbstractItemView>
#include <QScrollBar>

namespace brevadine::app::testing {
namespace {

// Seeds a plot through the signed-in client and then drives the editor by keys and pointer.
// Chapter 1 holds Ice and Crack, Chapter 2 holds Flood, and Chapters 3 to 6 stay empty. Some
// helpers read the server's copy and others the open editor, so a test can check separately that a
// change was stored and that it is shown.
class PlotViewsRun : public PlotEditorRun
{
protected:
    PlotViewsRun()
    {
        Client &client = *author->client;
        // chapters[n - 1] is Chapter n, and the tests take the chapter ids from here. The first
        // test also needs the row of columns to be wider than the corkboard, or it would have
        // nothing to scroll.
        for (int n = 1; n <= 6; ++n)
            chapters.push_back(finish(client.plot.createPlotChapterFromRequest(NewPlotChapterRequest{.plotId = plotId, .title = u"Chapter %1"_s.arg(n)})));
        finish(client.plot.createPlotSceneFromRequest(NewPlotSceneRequest{.plotChapterId = chapters[0].id, .title = u"Ice"_s,
                                                                          .summary = u"The river holds."_s, .povCharacter = u"Ada"_s,
                                                                          .beatTag = u"Midpoint"_s, .targetWordCount = 1500}));
        finish(client.plot.createPlotSceneFromRequest(NewPlotSceneRequest{.plotChapterId = chapters[0].id, .title = u"Crack"_s, .povCharacter = u"Bo"_s}));
        // A second scene for Ada: the beat grid must still give her a single column, so its names
        // come out as Ada, Bo.
        finish(client.plot.createPlotSceneFromRequest(NewPlotSceneRequest{.plotChapterId = chapters[1].id, .title = u"Flood"_s, .povCharacter = u"Ada"_s}));
    }

    // Switches views as the keyboard does: focus on the view's tab button, then Space. It returns
    // void because gtest's ASSERT macros need that, and a failed ASSERT leaves this helper rather
    // than the calling test.
    void showView(const char *name, PlottingView view)
    {
        QAbstractButton *tab = named(u"viewTab_"_s + QLatin1String(name));
        ASSERT_NE(tab, nullptr);
        tab->setFocus();
        QTest::keyClick(tab, Qt::Key_Space);
        ASSERT_EQ(editor()->view(), view);
        // Lets posted events such as layout requests run, since callers go straight on to read
        // scroll values and geometry.
        QApplication::processEvents();
    }
    // Asks serverPlot() again at each call, so it can be polled while a write is under way. Scenes
    // are found by title and the first match wins, so a test must keep its titles distinct. No
    // match gives nullopt, which is how the delete test sees that a card has gone.
    std::optional<PlotScene> serverScene(const QString &title)
    {
        for (const PlotChapter &chapter : PlotOutline(serverPlot()).allChapters())
            for (const PlotScene &scene : chapter.scenes.value_or(RecordList<PlotScene>()))
                if (scene.title == title)
                    return scene;
        return std::nullopt;
    }
    // Opens the drop-down with the keyboard, walks to the status and takes it with Enter.
    void pickStatus(QComboBox *dropdown, const QString &status)
    {
        ASSERT_NE(dropdown, nullptr);
        dropdown->setFocus();
        QTest::keyClick(dropdown, Qt::Key_Space);
        // The popup's list takes the arrow keys, so the walk waits until it is on screen.
        ASSERT_TRUE(spinUntil([&] { return dropdown->view()->isVisible(); }));
        QAbstractItemView *list = dropdown->view();
        // Looks up the stored value kept as the entry's data, not the label the entry shows.
        const int target = dropdown->findData(status);
        // Each key moves one row towards the target: from row 0 to row 3 takes three Downs. The
        // cap of eight steps ends the walk even if the current row never gets there.
        for (int step = 0; step < 8 && list->currentIndex().row() != target; ++step)
            QTest::keyClick(list, list->currentIndex().row() < target ? Qt::Key_Down : Qt::Key_Up);
        QTest::keyClick(list, Qt::Key_Return);
    }
    // Reads the preference store itself rather than the canvas, so a match means the places were
    // really written and not just held in memory.
    std::optional<QString> storedText(const QString &key)
    {
        return finish(container->read(preferenceStoreProvider)->readText(key));
    }
    // A drag as the pointer makes it: press, a few moves with the button held, release.
    static void drag(QWidget *on, QPointF from, QPointF by)
    {
        // Qt's convention for the last two button arguments: the button that caused the event,
        // then the buttons held after it. So a press has left and left, a move has none and left,
        // and a release has left and none.
        QMouseEvent press(QEvent::MouseButtonPress, from, on->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(on, &press);
        for (int step = 1; step <= 5; ++step) {
            // Dividing by 5.0 keeps the fraction; whole-number division would give 0 for the first
            // four steps. For a drag of (40, 160) the moves lie at (8, 32), (16, 64) and so on,
            // and the fifth is already at the full distance, where the release follows.
            const QPointF at = from + by * (step / 5.0);
            QMouseEvent move(QEvent::MouseMove, at, on->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(on, &move);
        }
        QMouseEvent release(QEvent::MouseButtonRelease, from + by, on->mapToGlobal(from + by), Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(on, &release);
    }
    // Looked up at each call instead of kept, because the canvas after a reopened tab or a restart
    // may be another object. Null while there is no editor or canvas, which the polling conditions
    // test before they go on.
    CanvasView *canvas() { return editor() ? editor()->canvas() : nullptr; }
    // A null title matches any row of the kind, and the first match wins. The pointer leads into
    // the view's own rows, so fetch it again after anything that may rebuild them.
    const OutlineRow *outlineRow(OutlineRowKind kind, const QString &title = {})
    {
        for (const OutlineRow &row : editor()->outlineView()->rows())
            if (row.kind == kind && (title.isNull() || row.title == title))
                return &row;
        return nullptr;
    }

    std::vector<PlotChapter> chapters;
};

// One tour in a fixed order: each step starts from what the one before left behind. Ice goes to
// final in the inspector and to revised on the canvas, and the fold, the scroll and the zoom set
// on the way are read again after other views were shown.
TEST_F(PlotViewsRun, EachViewKeepsItsStateAndOneStatusReachesThemAll)
{
    showWorkspace();
    openPlotFromTree();
    // The scroll range depends on the whole row of columns, so the last column has to exist before
    // it is measured.
    ASSERT_TRUE(spinUntil([&] { return column(u"Chapter 6"_s) != nullptr; }));
    QScrollBar *corkScroll = editor()->corkboard()->scrollArea()->horizontalScrollBar();
    ASSERT_TRUE(spinUntil([&] { return corkScroll->maximum() > 0; }));
    // Halfway along, so a corkboard that jumped back to its start would show a different value.
    corkScroll->setValue(corkScroll->maximum() / 2);
    const int corkScrolled = corkScroll->value();

    // The outline: the first act folded and the first scene selected, by keys.
    showView("outline", PlottingView::outline);
    OutlineView *outline = editor()->outlineView();
    outline->content()->setFocus(Qt::TabFocusReason);
    screenshotWindow(u"plot_outline"_s);
    QTest::keyClick(outline->content(), Qt::Key_Home);
    QTest::keyClick(outline->content(), Qt::Key_Down);    // Chapter 1
    QTest::keyClick(outline->content(), Qt::Key_Down);    // Ice
    QTest::keyClick(outline->content(), Qt::Key_Return);
    ASSERT_TRUE(editor()->selectedSceneId().has_value());
    EXPECT_EQ(*editor()->selectedSceneId(), serverScene(u"Ice"_s)->id.toString());
    ASSERT_TRUE(spinUntil([&] { return editor()->inspector()->isVisible(); }));
    screenshotWindow(u"plot_inspector_light"_s);

    const QString crackBefore = serverScene(u"Crack"_s)->status;
    // Searched below the inspector, because the canvas overlay has a dropdown with the same object
    // name.
    pickStatus(editor()->inspector()->findChild<QComboBox *>(u"statusDropdown"_s), u"final"_s);
    ASSERT_TRUE(spinUntil([&] { return serverScene(u"Ice"_s)->status == u"final"; }));
    EXPECT_EQ(serverScene(u"Crack"_s)->status, crackBefore);   // one write, for the scene shown
    // The outline takes in the change some time after the server has it, and its rows may be
    // rebuilt then, so each poll walks them from the start and keeps no row between polls.
    ASSERT_TRUE(spinUntil([&] {
        const OutlineRow *ice = nullptr;
        for (const OutlineRow &row : outline->rows())
            if (row.kind == OutlineRowKind::sceneRow && outline->sceneOf(row).title == u"Ice")
                ice = &row;
        return ice && outline->sceneOf(*ice).status == u"final";
    }));
    // The dropdown is searched for again at each poll, so the check reads whichever one the
    // inspector holds by then.
    ASSERT_TRUE(spinUntil([&] {
        auto *shown = editor()->inspector()->findChild<QComboBox *>(u"statusDropdown"_s);
        return shown && shown->currentData().toString() == u"final";
    }));
    outline->content()->setFocus();
    QTest::keyClick(outline->content(), Qt::Key_Home);    // the first act
    QTest::keyClick(outline->content(), Qt::Key_Return);
    // Folding hides what lies below the act but leaves its header row, which carries the expanded
    // flag.
    ASSERT_NE(outlineRow(OutlineRowKind::actHeader, u"ACT I"_s), nullptr);
    EXPECT_FALSE(outlineRow(OutlineRowKind::actHeader, u"ACT I"_s)->expanded);

    // The beat grid shows the same selection and the new status.
    showView("grid", PlottingView::grid);
    BeatGridView *grid = editor()->beatGrid();
    EXPECT_EQ(grid->povs(), QStringList({u"Ada"_s, u"Bo"_s}));
    const auto iceChip = std::ranges::find(grid->chips(), u"Ice"_s, [](const GridSceneChip &chip) { return chip.scene.title; });
    ASSERT_NE(iceChip, grid->chips().end());
    EXPECT_EQ(iceChip->scene.status, u"final"_s);
    // The selection belongs to the editor and not to the outline, so the inspector stays open in
    // the grid without another pick.
    EXPECT_TRUE(editor()->inspector()->isVisible());
    screenshotWindow(u"plot_beat_grid"_s);

    // The corkboard too, where it was scrolled.
    showView("corkboard", PlottingView::corkboard);
    // This scroll bar was taken before the view changes, so the check relies on the corkboard
    // widget living on while other views are shown.
    EXPECT_EQ(corkScroll->value(), corkScrolled);
    ASSERT_TRUE(spinUntil([&] {
        // The cards are held through QPointer, which turns null when a card is deleted, so an
        // entry that has gone is skipped.
        return std::ranges::any_of(editor()->corkboard()->cards(), [](const QPointer<SceneIndexCard> &each) {
            return each && each->scene().title == u"Ice" && each->scene().status == u"final";
        });
    }));

    // The canvas: no inspector, its own panel in the dark look.
    showView("canvas", PlottingView::canvas);
    CanvasView *surface = canvas();
    ASSERT_NE(surface, nullptr);
    EXPECT_FALSE(editor()->inspector()->isVisible());
    // Stored places arrive after the canvas itself; a position read earlier could still change
    // under the test.
    ASSERT_TRUE(spinUntil([&] { return surface->positionsLoaded(); }));
    auto *zoomIn = surface->controls()->findChild<QToolButton *>(u"zoomInButton"_s);
    auto *zoomOut = surface->controls()->findChild<QToolButton *>(u"zoomOutButton"_s);
    auto *fit = surface->controls()->findChild<QToolButton *>(u"fitScreenButton"_s);
    zoomOut->setFocus();
    QTest::keyClick(zoomOut, Qt::Key_Space);
    // One press from the opening scale gives 0.8, the number by which the drag below is divided.
    EXPECT_DOUBLE_EQ(surface->scale(), 0.8);
    const QString iceId = serverScene(u"Ice"_s)->id.toString();
    const QPointF iceAt = *surface->placement().position(iceId);
    // position() gives a card's top-left corner in canvas units. Adding (100, 70) lands inside the
    // 260 by 140 scene card, and canvasToScreen turns that into widget pixels at the current scale
    // and offset.
    QTest::mouseClick(surface, Qt::LeftButton, {}, surface->canvasToScreen(iceAt + QPointF(100, 70)).toPoint());
    ASSERT_TRUE(surface->overlayScene().has_value());
    EXPECT_EQ(surface->overlayScene()->id.toString(), iceId);
    EXPECT_EQ(surface->overlayScene()->status, u"final"_s);
    ASSERT_TRUE(surface->overlay()->isVisible());
    pickStatus(surface->overlay()->findChild<QComboBox *>(u"statusDropdown"_s), u"revised"_s);
    ASSERT_TRUE(spinUntil([&] { return serverScene(u"Ice"_s)->status == u"revised"; }));
    // Separate from the server check above: the open panel has to take up the new status as well,
    // not just send it.
    ASSERT_TRUE(spinUntil([&] { return surface->overlayScene() && surface->overlayScene()->status == u"revised"; }));
    screenshotWindow(u"plot_canvas_overlay_dark"_s);

    // A chapter card dragged: its place is written once the pointer rests.
    const QString secondId = chapters[1].id.toString();
    const QPointF secondAt = *surface->placement().position(secondId);
    drag(surface, surface->canvasToScreen(secondAt + QPointF(160, 120)), QPointF(40, 160));
    // The pointer moves in pixels and cards lie in canvas units: (40, 160) pixels at scale 0.8 are
    // (50, 200) units.
    const QPointF moved = secondAt + QPointF(40, 160) / 0.8;
    EXPECT_EQ(*surface->placement().position(secondId), moved);
    // The place is right in memory at once, but the write is delayed, so the stored text is
    // polled. It names other cards too, so one matching entry is enough.
    ASSERT_TRUE(spinUntil([&] {
        const std::optional<QString> stored = storedText(surface->positionsKey());
        return stored && std::ranges::any_of(readCanvasPositions(*stored), [&](const auto &entry) { return entry.first == secondId && entry.second == moved; });
    }));

    // Fit to screen, then the limits of the zoom.
    fit->setFocus();
    QTest::keyClick(fit, Qt::Key_Space);
    // Worked out from the same cards and view size that the button uses; what is tested is that
    // the button applies both the scale and the offset.
    const std::optional<CanvasFit> expected = surface->placement().fitToScreen(QSizeF(surface->size()));
    ASSERT_TRUE(expected);
    EXPECT_DOUBLE_EQ(surface->scale(), expected->scale);
    EXPECT_EQ(surface->offset(), expected->offset);
    // Thirty presses go well past the lower limit, so exactly 0.1 shows that the scale is clamped;
    // the forty the other way do the same for 2.5.
    for (int step = 0; step < 30; ++step)
        QTest::keyClick(zoomOut, Qt::Key_Space);
    EXPECT_DOUBLE_EQ(surface->scale(), 0.1);
    zoomIn->setFocus();
    for (int step = 0; step < 40; ++step)
        QTest::keyClick(zoomIn, Qt::Key_Space);
    EXPECT_DOUBLE_EQ(surface->scale(), 2.5);
    QTest::keyClick(fit, Qt::Key_Space);
    zoomIn->setFocus();
    QApplication::processEvents();
    screenshotWindow(u"plot_canvas_zoom_controls"_s);
    // The fitted scale, which the canvas must still have after the visit to the outline.
    const double zoomed = surface->scale();

    // Back and forth: each view as it was left.
    showView("outline", PlottingView::outline);
    // Ice changed to revised while the outline was hidden, and the act must still be folded after
    // that update.
    EXPECT_FALSE(outlineRow(OutlineRowKind::actHeader, u"ACT I"_s)->expanded);
    EXPECT_TRUE(editor()->inspector()->isVisible());
    showView("canvas", PlottingView::canvas);
    EXPECT_DOUBLE_EQ(surface->scale(), zoomed);
    EXPECT_TRUE(surface->overlay()->isVisible());

    // Closed and opened again, then after a restart: the card is where it was put.
    controller->closeTab(tabId());
    // Waits until the old content has gone, so the conditions below cannot be met by the closed
    // tab's canvas.
    ASSERT_TRUE(spinUntil([&] { return !area->content(tabId()); }));
    openPlotFromTree();
    // The tab comes back on the canvas, the view it was closed in. From here surface belongs to
    // the closed tab, so canvas() is asked again.
    ASSERT_TRUE(spinUntil([&] { return editor()->view() == PlottingView::canvas && canvas() && canvas()->positionsLoaded(); }));
    EXPECT_EQ(*canvas()->placement().position(secondId), moved);
    restart();
    openPlotFromTree();
    ASSERT_TRUE(spinUntil([&] { return editor()->view() == PlottingView::canvas && canvas() && canvas()->positionsLoaded(); }));
    EXPECT_EQ(*canvas()->placement().position(secondId), moved);
}

// A card goes with its summary, point of view and target, and no undo brings it back: the
// inspector's Delete and the canvas panel's ask first, a No keeps the card, only a Yes deletes it.
TEST_F(PlotViewsRun, ACardIsDeletedFromTheSheetOrTheCanvasPanelOnlyAfterAYes)
{
    showWorkspace();
    openPlotFromTree();
    // The three seeded scenes; the search below needs all their cards to be there.
    ASSERT_TRUE(spinUntil([&] { return editor()->corkboard()->cards().size() == 3; }));
    SceneIndexCard *ice = nullptr;
    for (const QPointer<SceneIndexCard> &each : editor()->corkboard()->cards())
        if (each && each->scene().title == u"Ice")
            ice = each;
    ASSERT_NE(ice, nullptr);
    click(ice);
    ASSERT_TRUE(spinUntil([&] { return editor()->inspector()->isVisible(); }));
    auto *sheetDelete = editor()->inspector()->findChild<QAbstractButton *>(u"inspectorDeleteButton"_s);
    ASSERT_NE(sheetDelete, nullptr);

    click(sheetDelete);
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; })) << "the sheet deleted the card without asking";
    EXPECT_TRUE(dialog()->findChild<QLabel *>(u"confirmMessage"_s)->text().contains(u"\"Ice\""_s));
    screenshot(u"plot_sheet_delete_asks"_s);
    click(button(u"Cancel"_s));
    // The next press must open a dialog of its own, so the cancelled one has to be gone first.
    ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr; }));
    EXPECT_TRUE(serverScene(u"Ice"_s).has_value()) << "a No deleted the card";
    EXPECT_TRUE(editor()->inspector()->isVisible());

    click(sheetDelete);
    confirmDelete();
    EXPECT_TRUE(spinUntil([&] { return !serverScene(u"Ice"_s).has_value(); }));
    // The Yes takes the card it asked about and leaves its neighbour in the same chapter.
    EXPECT_TRUE(serverScene(u"Crack"_s).has_value());

    showView("canvas", PlottingView::canvas);
    CanvasView *surface = canvas();
    ASSERT_NE(surface, nullptr);
    ASSERT_TRUE(spinUntil([&] { return surface->positionsLoaded(); }));
    const QString crackId = serverScene(u"Crack"_s)->id.toString();
    ASSERT_TRUE(spinUntil([&] { return surface->placement().position(crackId).has_value(); }));
    const QPointF crackAt = *surface->placement().position(crackId);
    QTest::mouseClick(surface, Qt::LeftButton, {}, surface->canvasToScreen(crackAt + QPointF(100, 70)).toPoint());
    ASSERT_TRUE(surface->overlayScene() && surface->overlayScene()->id.toString() == crackId);
    auto *panelDelete = surface->overlay()->findChild<QAbstractButton *>(u"overlayDeleteButton"_s);
    ASSERT_NE(panelDelete, nullptr);
    click(panelDelete);
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; })) << "the canvas panel deleted the card without asking";
    click(button(u"Cancel"_s));
    ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr; }));
    EXPECT_TRUE(serverScene(u"Crack"_s).has_value()) << "a No deleted the card";
}

// Closing the tab inside the delay must write the waiting place, not drop it with the view.
TEST_F(PlotViewsRun, ADragJustBeforeTheTabClosesKeepsItsPlace)
{
    showWorkspace();
    openPlotFromTree();
    showView("canvas", PlottingView::canvas);
    ASSERT_TRUE(spinUntil([&] { return canvas() && canvas()->positionsLoaded(); }));
    const QString firstId = chapters[0].id.toString();
    const QPointF firstAt = *canvas()->placement().position(firstId);
    // At the opening scale of 1.0 pixels and canvas units are the same, so the expected place is
    // simply 100 lower.
    drag(canvas(), canvas()->canvasToScreen(firstAt + QPointF(160, 120)), QPointF(0, 100));
    // Shows that the write had not happened yet when the tab was closed; without this, a write
    // made on time would pass the test as well.
    ASSERT_TRUE(canvas()->savePending());
    controller->closeTab(tabId());   // well within the 400 ms
    ASSERT_TRUE(spinUntil([&] { return !area->content(tabId()); }));
    ASSERT_TRUE(spinUntil([&] {
        // The canvas is gone by now and cannot be asked for positionsKey(), so the key is put
        // together from its prefix and the plot's id.
        const std::optional<QString> stored = storedText(CanvasView::kPositionsKeyPrefix + plotId.toString());
        return stored && std::ranges::any_of(readCanvasPositions(*stored), [&](const auto &entry) {
                   return entry.first == firstId && entry.second == firstAt + QPointF(0, 100);
               });
    }));
}

// Another device adds and removes scenes while the author holds a card: the live update reaches
// the same canvas, so the held card goes on moving with the pointer, the zoom stays, the new card
// lies clear of every other one, and a held card that another device removed is let go.
TEST_F(PlotViewsRun, ALiveUpdateDuringACardDragKeepsTheDragTheZoomAndTheCardsApart)
{
    showWorkspace();
    // The other device's change reaches this window over the live connection, so the subscription
    // has to stand before anything is changed there.
    ASSERT_TRUE(spinUntil([&] { return liveReloadProvider.notifier(*container).connection().subscribed(); }));
    openPlotFromTree();
    showView("canvas", PlottingView::canvas);
    ASSERT_TRUE(spinUntil([&] { return canvas() && canvas()->positionsLoaded(); }));
    CanvasView *surface = canvas();
    auto *zoomOut = surface->controls()->findChild<QToolButton *>(u"zoomOutButton"_s);
    ASSERT_NE(zoomOut, nullptr);
    zoomOut->setFocus();
    QTest::keyClick(zoomOut, Qt::Key_Space);
    // Anything other than 1.0 will do, as a canvas that fell back to its opening scale would then
    // be noticed.
    const double zoomed = surface->scale();
    ASSERT_LT(zoomed, 1.0);
    // The first chapter goes down below its own scenes, where a scene joining it would land.
    const QString firstId = chapters[0].id.toString();
    // Multiplying by the scale makes the move 420 canvas units. From the first layout the chapter
    // goes from y 80 to 500 and covers 500 to 680, right over the slot at 648 where the chapter's
    // third scene would come.
    drag(surface, surface->canvasToScreen(*surface->placement().position(firstId) + QPointF(160, 60)), QPointF(0, 420 * zoomed));

    // The drag is split into press, move and release so that an update can arrive while the button
    // is down; the drag() helper would run straight through.
    const auto sendMove = [&](QPointF at) {
        QMouseEvent move(QEvent::MouseMove, at, surface->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(surface, &move);
    };
    const auto press = [&](QPointF at) {
        QMouseEvent down(QEvent::MouseButtonPress, at, surface->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(surface, &down);
    };
    const auto release = [&](QPointF at) {
        QMouseEvent up(QEvent::MouseButtonRelease, at, surface->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(surface, &up);
    };
    const std::optional<PlotScene> flood = serverScene(u"Flood"_s);
    ASSERT_TRUE(flood);
    const std::unique_ptr<server::testing::SignedInAuthor> otherDevice = logIn(author->email);   // its own session
    const QString floodId = flood->id.toString();
    const QPointF floodAt = *surface->placement().position(floodId);
    QPointF pointer = surface->canvasToScreen(floodAt + QPointF(130, 100));
    press(pointer);
    for (int step = 0; step < 3; ++step)
        sendMove(pointer += QPointF(10, 0));
    const PlotScene thaw = finish(otherDevice->client->plot.createPlotSceneFromRequest(
        NewPlotSceneRequest{.plotChapterId = chapters[0].id, .title = u"Thaw"_s}));
    const QString thawId = thaw.id.toString();
    // Spinning the event loop delivers the live update in the middle of the drag, with no release
    // sent yet.
    ASSERT_TRUE(spinUntil([&] { return canvas() && canvas()->placement().isPlaced(thawId); })) << "the live update never came";
    EXPECT_EQ(canvas(), surface) << "the canvas was made again";
    for (int step = 0; step < 3; ++step)
        sendMove(pointer += QPointF(10, 0));
    release(pointer);
    screenshotWindow(u"plot_canvas_live_update_during_drag"_s);
    ASSERT_EQ(canvas(), surface);
    EXPECT_DOUBLE_EQ(surface->scale(), zoomed);
    // Three moves before the update and three after make 60 pixels. A drag that stopped at the
    // update would leave the card at 30 / zoomed instead.
    EXPECT_EQ(*surface->placement().position(floodId), floodAt + QPointF(60 / zoomed, 0)) << "the drag ended with the update";
    const QRectF thawCard(*surface->placement().position(thawId), QSizeF(CanvasGeometry::kSceneWidth, CanvasGeometry::kSceneHeight));
    for (const auto &[id, at] : surface->placement().positions().asKeyValueRange()) {
        // The map of places holds chapters and scenes alike, and the two have different sizes, so
        // the id decides which rectangle is compared.
        const bool isChapter = std::ranges::any_of(chapters, [&](const PlotChapter &each) { return each.id.toString() == id; });
        const QSizeF size = isChapter ? QSizeF(CanvasGeometry::kChapterWidth, CanvasGeometry::kChapterHeight)
                                      : QSizeF(CanvasGeometry::kSceneWidth, CanvasGeometry::kSceneHeight);
        if (id != thawId)
            EXPECT_FALSE(thawCard.intersects(QRectF(at, size))) << "the new card lies over " << id.toStdString();
    }

    // The held card removed on the other device: the press lets go, and the rest stay put.
    const QPointF thawAt = thawCard.topLeft();
    // Flood now lies where the first drag put it, so the second press is aimed there, at the same
    // spot on the card.
    pointer = surface->canvasToScreen(floodAt + QPointF(60 / zoomed, 0) + QPointF(130, 100));
    press(pointer);
    sendMove(pointer += QPointF(10, 0));
    finish(otherDevice->client->plot.deletePlotScene(flood->id));
    // Waits for the editor's own plot to lose the scene, so the next move comes when the held card
    // no longer exists.
    ASSERT_TRUE(spinUntil([&] {
        return std::ranges::none_of(PlotOutline(editor()->plot()).allChapters(), [&](const PlotChapter &chapter) {
            return std::ranges::any_of(chapter.scenes.value_or(RecordList<PlotScene>()), [&](const PlotScene &each) { return each.id == flood->id; });
        });
    }));
    sendMove(pointer += QPointF(40, 40));
    release(pointer);
    EXPECT_EQ(canvas(), surface);
    // The pointer went on by (40, 40) with nothing under it; a press that had slipped to another
    // card would have shifted that one.
    EXPECT_EQ(*surface->placement().position(thawId), thawAt);
}

TEST_F(PlotViewsRun, ACardMadeOfflineKeepsItsPlaceWhenTheServerNamesIt)
{
    showWorkspace();
    openPlotFromTree();
    showView("canvas", PlottingView::canvas);
    ASSERT_TRUE(spinUntil([&] { return canvas() && canvas()->positionsLoaded(); }));
    setOnline(false);
    stopServer();
    // The app has to know it is offline before the chapter is made, or the request would not take
    // the offline path.
    ASSERT_TRUE(spinUntil([&] { return !readIsOnline(*container); }));
    click(named(u"newChapterButton"_s));
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    typeInto(field("chapterTitleField"), u"Snowed in"_s);
    click(button(u"Create"_s));
    // Found by title, because the id is what changes: the same call gives the temporary id before
    // the replay and the server's afterwards.
    const auto offlineChapter = [&]() -> std::optional<PlotChapter> {
        for (const PlotChapter &chapter : PlotOutline(editor()->plot()).allChapters())
            if (chapter.title == u"Snowed in")
                return chapter;
        return std::nullopt;
    };
    ASSERT_TRUE(spinUntil([&] { return offlineChapter().has_value(); }));
    const QString temporaryId = offlineChapter()->id.toString();
    ASSERT_TRUE(spinUntil([&] { return canvas()->placement().position(temporaryId).has_value(); }));
    const QPointF placed = *canvas()->placement().position(temporaryId);
    // A point on screen is the canvas point times the scale plus the offset, so this offset puts
    // the card's corner at (100, 100). The press at (260, 220) is then (160, 120) into the card.
    canvas()->setView(1.0, -placed + QPointF(100, 100));   // the new card in view
    drag(canvas(), QPointF(260, 220), QPointF(0, 300));
    const QPointF moved = placed + QPointF(0, 300);
    ASSERT_EQ(*canvas()->placement().position(temporaryId), moved);

    restartServer();
    setOnline(true);
    ASSERT_TRUE(replayEnded());
    const std::optional<PlotChapter> stored = serverChapter(u"Snowed in"_s);
    ASSERT_TRUE(stored);
    const QString serverId = stored->id.toString();
    // If both ids were equal, the checks below would hold without any renaming.
    ASSERT_NE(serverId, temporaryId);
    // The plot reload and the id swap may come in either order, so the place under the server's id
    // is polled until it is the dragged one.
    ASSERT_TRUE(spinUntil([&] { return canvas()->placement().position(serverId) == moved; }))
        << "server " << canvas()->placement().position(serverId).value_or(QPointF(-1, -1)).y() << " temporary "
        << canvas()->placement().position(temporaryId).value_or(QPointF(-1, -1)).y() << " shown id " << offlineChapter()->id.toString().toStdString()
        << " swapped " << container->read(swappedIdsProvider).size() << " moved " << moved.y();
    // What is stored names the server's id, so the card keeps its place in the next view and after a restart.
    ASSERT_TRUE(spinUntil([&] {
        const std::optional<QString> text = storedText(canvas()->positionsKey());
        return text && std::ranges::any_of(readCanvasPositions(*text), [&](const auto &entry) { return entry.first == serverId && entry.second == moved; });
    }));
    restart();
    openPlotFromTree();
    ASSERT_TRUE(spinUntil([&] { return editor()->view() == PlottingView::canvas && canvas() && canvas()->positionsLoaded(); }));
    ASSERT_TRUE(offlineChapter());
    EXPECT_EQ(offlineChapter()->id.toString(), serverId);
    EXPECT_EQ(canvas()->placement().position(serverId), moved);
}

} // namespace
} // namespace brevadine::app::testing
