// tests/comic_studio/comic_canvas_run_test.cpp: the comic canvas driven by pointer as an author
// would, offscreen, against the local server: panels drawn (and a drag too small to make one),
// panels and elements moved, resized and turned at zoom 1 and 2, an element dragged in a turned
// panel following the pointer, one undo step per gesture, uploaded artwork shown (and its
// placeholder when the picture cannot load), and what the server holds after a reload.
// Pictures of the balloon shapes, lettering, a turned clipped panel, artwork and a right-to-left
// spread go to build/screenshots/.
#include "tests/comic_studio/comic_studio_fixture.h"

#include "app/comic_studio/comic_panel_inspector.h"
#include "app/picture_studio/picture_book_images.h"

#include <QBuffer>

namespace brevadine::app::testing {
namespace {

class ComicCanvasRun : public ComicStudioFixture
{
protected:
    // Drags the turn handle of the selected panel or element round `centre` by `degrees`
    // (clockwise on screen), along the arc in a few steps as a hand would.
    void turnBy(const QString &id, QPointF centre, double degrees)
    {
        const std::optional<QPointF> handle = canvas()->turnHandle(0, id);
        ASSERT_TRUE(handle.has_value()) << "no turn handle on " << id.toStdString();
        const QPoint pressed = handle->toPoint();
        const auto turned = [&](double by) {
            QTransform about;
            about.translate(centre.x(), centre.y());
            about.rotate(by);
            about.translate(-centre.x(), -centre.y());
            return about.map(QPointF(pressed));
        };
        QTest::mousePress(canvas(), Qt::LeftButton, {}, pressed);
        for (int i = 1; i <= 6; ++i) {
            const QPointF at = turned(degrees * i / 6);
            QMouseEvent move(QEvent::MouseMove, at, canvas()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(canvas(), &move);
        }
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, turned(degrees).toPoint());
        QApplication::processEvents();
    }
    double panelTurn() { return ComicPanelData::fromRecord(onlyPanel()).rotationDegrees; }
    double elementTurn() { return ComicElementData::fromRecord(*state().selectedElement()).rotationDegrees; }
};

QByteArray twoToneHarbourPng(QColor left, QColor right)
{
    QImage image(160, 80, QImage::Format_RGB32);
    image.fill(left);
    for (int x = 80; x < 160; ++x)
        for (int y = 0; y < 80; ++y)
            image.setPixelColor(x, y, right);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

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
    EXPECT_TRUE(onlyPanel().geometryJson.endsWith(uR"(,"rotationDegrees":0})"_s)) << onlyPanel().geometryJson.toStdString();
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
        // The resize handle: the box's far corner follows the pointer too.
        const QPolygonF outline = canvas()->elementOutline(0, id);
        const QLineF inward(outline[2], centreOf(outline));   // from the bottom-right corner
        const QPointF grip = inward.pointAt(5 / inward.length());
        const NormalizedRect sized = elementFrame();
        drag(grip, grip - QPointF(20, 0));
        ASSERT_NE(state().selectedElement(), nullptr) << "the handle was missed at zoom " << canvas()->zoom();
        EXPECT_LT(elementFrame().width(), sized.width()) << "zoom " << canvas()->zoom();
        EXPECT_NEAR(elementFrame().x(), sized.x(), 1e-9);
        EXPECT_NEAR(QLineF(canvas()->elementOutline(0, id)[2], outline[2] - QPointF(20, 0)).length(), 0, 1.0) << "zoom " << canvas()->zoom();
    }
    picture(u"comic_canvas_element_in_turned_panel"_s);

    // Four gestures, four undo steps, back to where the balloon was placed.
    for (int i = 0; i < 4; ++i)
        click(named("undoButton"));
    expectFrame(elementFrame(), placed, 1e-9);
    for (int i = 0; i < 4; ++i)
        click(named("redoButton"));
    const NormalizedRect last = elementFrame();
    saved();
    reopen();
    const ComicElement &stored = state().currentPage()->elements->front();
    expectFrame(ComicElementData::fromRecord(stored).frame, last, 1e-9);
}

TEST_F(ComicCanvasRun, PanelsAndElementsAreTurnedByTheirHandleAtZoomOneAndTwoOneUndoStepEach)
{
    open();
    click(named("addFirstSpreadButton"));
    click(named("drawPanelButton"));
    drag(pagePoint(0.15, 0.2), pagePoint(0.85, 0.6));
    ASSERT_EQ(state().currentPage()->panels->size(), 1u);
    const QString panelId = onlyPanel().id.toString();
    const NormalizedRect drawn = panelFrame();
    // The panel keeps within the inspector's rotation range; turning it moves nothing.
    struct Turn
    {
        int zoomNotches;
        double degrees;
        double expected;
    };
    const Turn panelTurns[] = {{0, 8, 8}, {4, -5, 3}, {0, 40, ComicPanelInspector::kRotationLimit}};
    for (const Turn &t : panelTurns) {
        zoomBy(t.zoomNotches, centreOf(canvas()->panelOutline(0, panelId)));
        turnBy(panelId, centreOf(canvas()->panelOutline(0, panelId)), t.degrees);
        EXPECT_NEAR(panelTurn(), t.expected, 0.01) << "by " << t.degrees << " at zoom " << canvas()->zoom();
        expectFrame(panelFrame(), drawn, 1e-9);
    }
    EXPECT_GT(canvas()->zoom(), 1.9);
    picture(u"comic_canvas_panel_turned"_s);

    // A balloon in the turned panel turns about its own centre; past a half turn it reads as the
    // turn the other way, as the inspector shows it.
    canvas()->setZoom(1, canvas()->rect().center());
    state().insertElement(ComicElementType::balloon);
    ASSERT_NE(state().selectedElement(), nullptr);
    const QString elementId = state().selectedElement()->id.toString();
    const NormalizedRect placed = elementFrame();
    const Turn elementTurns[] = {{0, 30, 30}, {4, 100, 130}, {0, 100, -130}};
    for (const Turn &t : elementTurns) {
        zoomBy(t.zoomNotches, centreOf(canvas()->elementOutline(0, elementId)));
        turnBy(elementId, centreOf(canvas()->elementOutline(0, elementId)), t.degrees);
        ASSERT_EQ(state().selectedElementId()->toString(), elementId);
        EXPECT_NEAR(elementTurn(), t.expected, 0.01) << "by " << t.degrees << " at zoom " << canvas()->zoom();
        expectFrame(elementFrame(), placed, 1e-9);
    }
    picture(u"comic_canvas_element_turned"_s);

    // One undo step per turn: three for the balloon, the insertion, three for the panel.
    for (const double before : {130.0, 30.0, 0.0}) {
        click(named("undoButton"));
        EXPECT_NEAR(elementTurn(), before, 1e-9);
    }
    click(named("undoButton"));
    EXPECT_TRUE(state().currentPage()->elements->empty());
    for (const double before : {3.0, 8.0, 0.0}) {
        click(named("undoButton"));
        EXPECT_NEAR(panelTurn(), before, 0.01);
    }
    for (int i = 0; i < 7; ++i)
        click(named("redoButton"));

    // Saved, and the server holds both turns.
    saved();
    reopen();
    EXPECT_NEAR(panelTurn(), ComicPanelInspector::kRotationLimit, 1e-9);
    ASSERT_EQ(state().currentPage()->elements->size(), 1u);
    EXPECT_NEAR(ComicElementData::fromRecord(state().currentPage()->elements->front()).rotationDegrees, -130, 0.01);
}

TEST_F(ComicCanvasRun, ArtworkShowsItsUploadedPictureAndAPlaceholderWhenItCannotLoad)
{
    open();
    click(named("addFirstSpreadButton"));
    const QColor orange(0xE0, 0x8A, 0x3C);
    const QColor blue(0x1E, 0x50, 0xC8);
    const IllustrationAsset asset =
        finish(ComicBookActions::uploadIllustration(*container, twoToneHarbourPng(orange, blue), u"harbour.png"_s, serverTree()->id));
    state().insertElement(ComicElementType::artwork, asset);
    ASSERT_NE(state().selectedElement(), nullptr);
    const QString id = state().selectedElement()->id.toString();
    // Cropped to the right half: the blue half fills the whole box.
    ComicElementPatch crop;
    crop.crop = NormalizedCrop(0.5, 0, 0.5, 1);
    state().updateElement(ComicElementData::fromRecord(*state().selectedElement()).copyWith(crop));
    state().changed();
    state().selectPage(state().currentPage()->id);   // no selection border over the picture
    const auto shown = [&](double fx, double fy) {
        const QRectF box = canvas()->elementOutline(0, id).boundingRect();
        return canvas()->grab().toImage().pixelColor((box.topLeft() + QPointF(fx * box.width(), fy * box.height())).toPoint());
    };
    ASSERT_TRUE(spinUntil([&] { return shown(0.5, 0.5) == blue; })) << "the uploaded picture never showed";
    for (const QPointF at : {QPointF(0.05, 0.1), QPointF(0.95, 0.9), QPointF(0.3, 0.7)})
        EXPECT_EQ(shown(at.x(), at.y()), blue) << at.x() << ", " << at.y();
    picture(u"comic_canvas_artwork"_s);
    zoomBy(4, centreOf(canvas()->elementOutline(0, id)));
    EXPECT_EQ(shown(0.5, 0.5), blue) << "at zoom " << canvas()->zoom();
    saved();
    reopen();
    ASSERT_TRUE(spinUntil([&] { return shown(0.5, 0.5) == blue; })) << "the artwork after a reload";

    // A picture that may not be fetched, or whose server does not answer: the placeholder, and
    // nothing of the picture.
    auto *images = entry->findChild<PictureBookImages *>();
    ASSERT_NE(images, nullptr);
    for (const QString &path : {u"file:///etc/hostname"_s, u"http://127.0.0.1:9/harbour.png"_s}) {
        IllustrationAsset elsewhere = asset;
        elsewhere.storagePath = path;
        canvas()->setAssets({{asset.id.toString(), elsewhere}});
        ASSERT_TRUE(spinUntil([&] { return images->state(path) != PictureBookImages::State::loading; })) << path.toStdString();
        EXPECT_EQ(images->state(path), PictureBookImages::State::failed) << path.toStdString();
        const QImage grabbed = canvas()->grab().toImage();
        const QRect box = canvas()->elementOutline(0, id).boundingRect().toRect();
        int iconPixels = 0;
        for (int y = box.top() + 1; y < box.bottom(); ++y)
            for (int x = box.left() + 1; x < box.right(); ++x) {
                const QColor c = grabbed.pixelColor(x, y);
                ASSERT_NE(c, blue) << path.toStdString() << " at " << x << ", " << y;
                iconPixels += std::abs(c.red() - 0x8A) < 24 && std::abs(c.green() - 0x86) < 24 && std::abs(c.blue() - 0x80) < 24;
            }
        EXPECT_GT(iconPixels, 20) << "the broken-image icon for " << path.toStdString();
        if (path.startsWith(u"file:"_s))
            picture(u"comic_canvas_artwork_placeholder"_s);
    }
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
    const QColor fill(0xFF, 0xF3, 0xC4);
    QStringList balloonIds;
    for (int i = 0; i < 4; ++i) {
        state().selectPage(state().currentPage()->id);
        state().insertElement(ComicElementType::balloon);
        ComicElementPatch patch;
        patch.shape = balloons[i].first;
        patch.frame = balloons[i].second;
        patch.text = words[i];
        const ComicElementData placed = ComicElementData::fromRecord(*state().selectedElement());
        patch.style = placed.style.with("fill", comic_books::comicJson(fill.name()));
        state().updateElement(placed.copyWith(patch));
        balloonIds << placed.id;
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
    // Each balloon's fill lies inside its own box in the window, left and right of its words.
    const QImage shown = window.grab().toImage();
    for (const QString &id : balloonIds) {
        const QRectF box = canvas()->elementOutline(0, id).boundingRect();
        for (const double fx : {0.2, 0.8}) {
            const QPoint at = canvas()->mapTo(&window, (box.topLeft() + QPointF(fx * box.width(), 0.4 * box.height())).toPoint());
            EXPECT_EQ(shown.pixelColor(at), fill) << id.toStdString() << " at " << fx;
        }
    }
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

// A two-page spread is wider than the canvas at zoom 1: Ctrl+0 shows both pages whole and
// centred, and zooming out from the keyboard keeps them centred once they fit.
TEST_F(ComicCanvasRun, FitShowsTheWholeTwoPageSpreadCentred)
{
    for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
        window.resize(size);
        open();
        click(named("addFirstSpreadButton"));
        click(named("addPageButton"));
        ASSERT_EQ(state().currentSpread()->pages->size(), 2u);
        const auto spread = [&] { return canvas()->pageRect(0).united(canvas()->pageRect(1)); };
        const auto wholeAndCentred = [&] {
            const QRectF shown = spread();
            return QRectF(canvas()->rect()).contains(shown) && std::abs(shown.center().x() - canvas()->width() / 2.0) < 1;
        };
        ASSERT_FALSE(QRectF(canvas()->rect()).contains(spread())) << "the spread fits at zoom 1: no test at " << size.width();

        canvas()->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(canvas(), Qt::Key_0, Qt::ControlModifier);
        EXPECT_TRUE(wholeAndCentred()) << "Ctrl+0 at " << size.width();
        picture(u"comic_canvas_two_pages_fit_%1x%2"_s.arg(size.width()).arg(size.height()));
        QTest::keyClick(canvas(), Qt::Key_Equal, Qt::ControlModifier);
        QTest::keyClick(canvas(), Qt::Key_Equal, Qt::ControlModifier);
        EXPECT_FALSE(QRectF(canvas()->rect()).contains(spread()));
        for (int step = 0; step < 3; ++step)
            QTest::keyClick(canvas(), Qt::Key_Minus, Qt::ControlModifier);
        EXPECT_TRUE(wholeAndCentred()) << "zoomed out to " << canvas()->zoom() << " at " << size.width();
        saved();
    }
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
