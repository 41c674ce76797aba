// tests/comic_studio/comic_canvas_run_test.cpp: the comic canvas driven by pointer as an author
// would, offscreen, against the local server: panels drawn (and a drag too small to make one),
// panels and elements moved and resized at zoom 1 and 2, an element dragged in a turned panel
// following the pointer, one undo step per gesture, and what the server holds after a reload.
// Pictures of the balloon shapes, lettering, a turned clipped panel and a right-to-left spread
// go to build/screenshots/.
#include "tests/comic_studio/comic_studio_fixture.h"

namespace brevadine::app::testing {
namespace {

class ComicCanvasRun : public ComicStudioFixture
{
};

TEST_F(ComicCanvasRun, PanelsAreDrawnMovedAndResizedAtZoomOneAndTwoOneUndoStepEach)
{
    open();
    click(named("addFirstSpreadButton"));
    ASSERT_TRUE(spinUntil([&] { return canvas()->isVisible(); }));
    const QRectF page = canvas()->pageRect(0);
    EXPECT_NEAR(page.width() / page.height(), 432.0 / 648.0, 1e-9);

    // Too small a drag in drawing mode makes nothing; one of 12 x 12 page pixels and more does.
    click(named("drawPanelButton"));
    ASSERT_TRUE(state().drawMode());
    drag(pagePoint(0.2, 0.2), pagePoint(0.2, 0.2) + QPointF(40, 11));
    EXPECT_TRUE(state().currentPage()->panels.value_or(RecordList<ComicPanel>()).empty());
    EXPECT_TRUE(state().drawMode());
    const QPointF start = pagePoint(0.1, 0.1);
    const QPointF end = pagePoint(0.6, 0.5);
    drag(start, end);
    picture(u"comic_canvas_panel_drawn"_s);
    ASSERT_EQ(state().currentPage()->panels->size(), 1u);
    EXPECT_FALSE(state().drawMode());
    EXPECT_EQ(onlyPanel().sortOrder, 0);
    EXPECT_EQ(onlyPanel().readingOrder, 0);
    EXPECT_EQ(onlyPanel().styleJson, uR"({"borderColor":"#000000","borderWidth":2,"cornerRadius":0,"gutter":8,"clipContent":true})"_s);
    const QPointF startOnPage = (QPointF(start.toPoint()) - page.topLeft());
    const QPointF endOnPage = (QPointF(end.toPoint()) - page.topLeft());
    expectFrame(panelFrame(), NormalizedRect(startOnPage.x() / page.width(), startOnPage.y() / page.height(),
                                             (endOnPage.x() - startOnPage.x()) / page.width(), (endOnPage.y() - startOnPage.y()) / page.height()));
    EXPECT_EQ(state().selectedPanelId(), onlyPanel().id);

    // Moving the body at zoom 1: the frame follows by the pointer's way over the page's size.
    const NormalizedRect drawn = panelFrame();
    const QPointF middle = centreOf(canvas()->panelOutline(0, onlyPanel().id.toString()));
    drag(middle, middle + QPointF(30, 20));
    expectFrame(panelFrame(), NormalizedRect(drawn.x() + 30 / page.width(), drawn.y() + 20 / page.height(), drawn.width(), drawn.height()));
    const NormalizedRect moved = panelFrame();
    // The resize handle in the bottom-right corner.
    QPointF corner = canvas()->panelOutline(0, onlyPanel().id.toString()).boundingRect().bottomRight() - QPointF(8, 8);
    drag(corner, corner + QPointF(20, 10));
    expectFrame(panelFrame(), NormalizedRect(moved.x(), moved.y(), moved.width() + 20 / page.width(), moved.height() + 10 / page.height()));
    const NormalizedRect resized = panelFrame();
    // Geometry holds exactly the five keys, in order.
    EXPECT_TRUE(onlyPanel().geometryJson.startsWith(u"{\"x\":"_s)) << onlyPanel().geometryJson.toStdString();
    EXPECT_TRUE(QRegularExpression(uR"(,"width":[^,]+,"height":[^,]+,"rotationDegrees":0(\.0)?\}$)"_s).match(onlyPanel().geometryJson).hasMatch())
        << onlyPanel().geometryJson.toStdString();

    // At zoom 2 the same pointer way moves half as far on the page.
    zoomBy(4, canvas()->rect().center());
    EXPECT_GT(canvas()->zoom(), 1.9);
    const QRectF zoomed = canvas()->pageRect(0);
    EXPECT_NEAR(zoomed.width() / page.width(), canvas()->zoom(), 1e-9);
    const QPointF zoomedMiddle = centreOf(canvas()->panelOutline(0, onlyPanel().id.toString()));
    drag(zoomedMiddle, zoomedMiddle + QPointF(-40, 30));
    expectFrame(panelFrame(), NormalizedRect(resized.x() - 40 / zoomed.width(), resized.y() + 30 / zoomed.height(), resized.width(), resized.height()));
    corner = canvas()->panelOutline(0, onlyPanel().id.toString()).boundingRect().bottomRight() - QPointF(8, 8);
    const NormalizedRect zoomMoved = panelFrame();
    drag(corner, corner - QPointF(40, 20));
    expectFrame(panelFrame(), NormalizedRect(zoomMoved.x(), zoomMoved.y(), zoomMoved.width() - 40 / zoomed.width(),
                                             zoomMoved.height() - 20 / zoomed.height()));
    picture(u"comic_canvas_zoom_two"_s);
    const NormalizedRect last = panelFrame();

    // Each gesture is one undo step, drawing included; a redo brings the last back.
    const std::vector<NormalizedRect> steps{zoomMoved, resized, moved, drawn};
    for (const NormalizedRect &before : steps) {
        click(named("undoButton"));
        expectFrame(panelFrame(), before, 1e-9);
    }
    click(named("undoButton"));
    EXPECT_TRUE(state().currentPage()->panels->empty());
    for (int i = 0; i < 5; ++i)
        click(named("redoButton"));
    expectFrame(panelFrame(), last, 1e-9);

    // Saved, and there after a reload.
    saved();
    const QString geometry = onlyPanel().geometryJson;
    reopen();
    ASSERT_EQ(state().currentPage()->panels->size(), 1u);
    EXPECT_EQ(onlyPanel().geometryJson, geometry);
}

TEST_F(ComicCanvasRun, AnElementFollowsThePointerInATurnedPanelAtEveryZoom)
{
    open();
    click(named("addFirstSpreadButton"));
    click(named("drawPanelButton"));
    drag(pagePoint(0.1, 0.1), pagePoint(0.9, 0.7));
    ASSERT_EQ(state().currentPage()->panels->size(), 1u);
    // A panel turned by 10 degrees, as the inspector leaves it.
    ComicPanelData turned = ComicPanelData::fromRecord(onlyPanel());
    turned.rotationDegrees = 10;
    state().checkpoint();
    state().updatePanelData(turned);
    state().changed();
    state().insertElement(ComicElementType::balloon);
    ASSERT_NE(state().selectedElement(), nullptr);
    ASSERT_EQ(state().selectedElement()->panelId, onlyPanel().id);
    const QString id = state().selectedElement()->id.toString();

    // A press and release without moving selects, checkpoints and commits: an undo step that
    // changes nothing, and no change left unsaved.
    const NormalizedRect placed = elementFrame();
    state().selectPanel(onlyPanel().id);
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, centreOf(canvas()->elementOutline(0, id)).toPoint());
    EXPECT_EQ(state().selectedElementId()->toString(), id);
    EXPECT_TRUE(state().canUndo());

    for (const int notches : {0, 4}) {
        zoomBy(notches, canvas()->rect().center());
        const QPointF before = centreOf(canvas()->elementOutline(0, id));
        drag(before, before + QPointF(24, 16));
        const QPointF after = centreOf(canvas()->elementOutline(0, id));
        EXPECT_NEAR(after.x() - before.x(), 24, 1.0) << "zoom " << canvas()->zoom();
        EXPECT_NEAR(after.y() - before.y(), 16, 1.0) << "zoom " << canvas()->zoom();
    }
    // The resize handle: the box's far corner follows the pointer too.
    const QPolygonF outline = canvas()->elementOutline(0, id);
    const QLineF inward(outline[2], centreOf(outline));   // from the bottom-right corner
    const QPointF grip = inward.pointAt(5 / inward.length());
    const NormalizedRect sized = elementFrame();
    drag(grip, grip + QPointF(20, 0));
    ASSERT_NE(state().selectedElement(), nullptr) << "the handle was missed";
    EXPECT_GT(elementFrame().width(), sized.width());
    EXPECT_NEAR(elementFrame().x(), sized.x(), 1e-9);
    picture(u"comic_canvas_element_in_turned_panel"_s);

    // Three gestures, three undo steps, back to where the balloon was placed.
    for (int i = 0; i < 3; ++i)
        click(named("undoButton"));
    expectFrame(elementFrame(), placed, 1e-9);
    click(named("redoButton"));
    click(named("redoButton"));
    click(named("redoButton"));
    const NormalizedRect last = elementFrame();
    saved();
    reopen();
    const ComicElement &stored = state().currentPage()->elements->front();
    expectFrame(ComicElementData::fromRecord(stored).frame, last, 1e-9);
}

TEST_F(ComicCanvasRun, TheCanvasDrawsEveryBalloonShapeLetteringAndATurnedClippedPanel)
{
    open();
    click(named("addFirstSpreadButton"));
    click(named("drawPanelButton"));
    drag(pagePoint(0.05, 0.05), pagePoint(0.95, 0.45));
    // Balloons of each shape on the page, a caption and a sound effect in the panel.
    const std::pair<ComicBalloonShape, NormalizedRect> balloons[] = {
        {ComicBalloonShape::speech, {0.05, 0.5, 0.42, 0.14}},
        {ComicBalloonShape::thought, {0.53, 0.5, 0.42, 0.14}},
        {ComicBalloonShape::whisper, {0.05, 0.68, 0.42, 0.14}},
        {ComicBalloonShape::shout, {0.53, 0.68, 0.42, 0.14}},
    };
    const QString words[] = {u"Who's there?"_s, u"Not again…"_s, u"Keep quiet"_s, u"STOP!"_s};
    for (int i = 0; i < 4; ++i) {
        state().selectPage(state().currentPage()->id);
        state().insertElement(ComicElementType::balloon);
        ComicElementPatch patch;
        patch.shape = balloons[i].first;
        patch.frame = balloons[i].second;
        patch.text = words[i];
        state().updateElement(ComicElementData::fromRecord(*state().selectedElement()).copyWith(patch));
    }
    ComicPanelData panel = ComicPanelData::fromRecord(onlyPanel());
    panel.rotationDegrees = 6;
    panel.style = panel.style.copyWith({.cornerRadius = 24, .backgroundColor = u"#DCEBFF"_s});
    state().selectPanel(onlyPanel().id);
    state().updatePanelData(panel);
    state().insertElement(ComicElementType::caption);
    ComicElementPatch caption;
    caption.frame = NormalizedRect(-0.05, -0.05, 0.6, 0.25);
    caption.text = u"Meanwhile, at the harbour"_s;
    state().updateElement(ComicElementData::fromRecord(*state().selectedElement()).copyWith(caption));
    state().selectPanel(onlyPanel().id);
    state().insertElement(ComicElementType::soundEffect);
    ComicElementPatch bang;
    bang.frame = NormalizedRect(0.55, 0.55, 0.45, 0.45);
    bang.text = u"KRAKA-BOOM"_s;
    bang.rotationDegrees = -12;
    state().updateElement(ComicElementData::fromRecord(*state().selectedElement()).copyWith(bang));
    state().changed();
    state().selectPage(state().currentPage()->id);
    picture(u"comic_canvas_balloons_and_lettering"_s);
    EXPECT_EQ(state().currentPage()->elements->size(), 6u);
    saved();
}

TEST_F(ComicCanvasRun, AGestureCancelledWithEscapeIsKeptSavedAndOneUndoStep)
{
    open();
    click(named("addFirstSpreadButton"));
    click(named("drawPanelButton"));
    drag(pagePoint(0.1, 0.1), pagePoint(0.5, 0.4));
    saved();
    const NormalizedRect drawn = panelFrame();
    // Pressed, moved, then Escape before the release: the move stays and is sent.
    const QPointF middle = centreOf(canvas()->panelOutline(0, onlyPanel().id.toString()));
    QTest::mousePress(canvas(), Qt::LeftButton, {}, middle.toPoint());
    for (int i = 1; i <= 4; ++i) {
        const QPointF at = middle + QPointF(10 * i, 0);
        QMouseEvent move(QEvent::MouseMove, at, canvas()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(canvas(), &move);
    }
    QTest::keyClick(canvas(), Qt::Key_Escape);
    QTest::mouseRelease(canvas(), Qt::LeftButton, {}, (middle + QPointF(40, 0)).toPoint());
    const NormalizedRect moved = panelFrame();
    EXPECT_GT(moved.x(), drawn.x());
    EXPECT_TRUE(state().isDirty() || state().isSaving());
    // One undo step for the whole cancelled gesture, and the release after Escape adds none.
    click(named("undoButton"));
    expectFrame(panelFrame(), drawn, 1e-9);
    click(named("redoButton"));
    expectFrame(panelFrame(), moved, 1e-9);
    saved();
    reopen();
    expectFrame(panelFrame(), moved, 1e-9);
}

TEST_F(ComicCanvasRun, ARightToLeftSpreadStartsAtTheRight)
{
    open(u"rightToLeft"_s);
    click(named("addFirstSpreadButton"));
    click(named("addPageButton"));
    ASSERT_EQ(state().currentSpread()->pages->size(), 2u);
    state().selectPage(state().currentSpread()->pages->front().id);
    EXPECT_GT(canvas()->pageRect(0).left(), canvas()->pageRect(1).right());
    picture(u"comic_canvas_right_to_left"_s);
}

} // namespace
} // namespace brevadine::app::testing
