// tests/picture_studio/picture_studio_test.cpp: the studio alone over a window, against the local
// server: spreads and pages added from the toolbar, the menu and the empty book; elements moved,
// rotated and resized at two zooms, each gesture one undo step; the 900 ms save; the conflict of
// a second client's save resolved both ways; new data and the undo history; and the close.
#include "tests/picture_studio/picture_studio_fixture.h"

#include "app/writing_panels/editor_right_toolbar.h"
#include "app/writing_panels/width_box.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>

namespace brevadine::app::testing {
namespace {

using picture_books::PictureBookElementData;

// The last element in the selected page's list, so the newest block where the page holds more than
// one. It needs a selected page with a non-empty element list: neither is checked here. The
// reference points into that page's list, so the tests call this again after each edit instead of
// keeping the result.
const PictureBookPageElement &onlyElement(const LoadedPictureBookStudio &studio)
{
    return studio.selectedPage()->elements->back();
}

// The page counts, traced: the four spreads start with 1, 2, 3 and 1 pages. "Add page" makes the
// fourth 2 and the second 3, then the two deletions take the second back to 2 and the first to 0,
// which gives the 0, 2, 3, 2 read back from the server.
TEST_F(PictureStudio, AnEmptyBookGrowsSpreadsOfOneTwoAndThreePagesAndTheServerHoldsThem)
{
    const PictureBookDocument book = makeBook(QStringLiteral("The Lantern Fox"));
    LoadedPictureBookStudio &s = openStudio(book.id);
    EXPECT_TRUE(s.emptyDocument()->isVisible());
    // With no spread there is no page to put text on, to add beside or to delete, so all three
    // tools are off.
    for (const char *disabled : {"addTextButton", "addPageButton", "deletePageButton"})
        EXPECT_FALSE(tool(disabled)->isEnabled()) << disabled;
    EXPECT_EQ(s.statusText(), QStringLiteral("Saved"));
    shot(QStringLiteral("picture_studio_empty_book"));

    // The empty book has its own button for the first spread. It is pressed by keyboard here, so
    // it must take the focus and answer to Space.
    auto *first = s.emptyDocument()->findChild<QPushButton *>(QStringLiteral("addFirstSpread"));
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Space);
    ASSERT_EQ(s.spreads().size(), 1u);
    EXPECT_TRUE(s.canvas()->isVisible());
    // Adding a spread also selects its first page; the page tools pressed later need that
    // selection.
    EXPECT_EQ(s.selectedPageId(), s.spreads()[0].pages->front().id);
    EXPECT_EQ(s.statusText(), QStringLiteral("Unsaved changes"));

    addSpreadFromMenu(1);   // "Facing pages"
    addSpreadFromMenu(2);   // "Three-page spread"
    addSpreadFromMenu(0);   // "One-page spread"
    ASSERT_EQ(s.spreads().size(), 4u);
    EXPECT_EQ(s.selectedSpreadId(), s.spreads()[3].id) << "a new spread is selected";
    press("addPageButton");   // one page becomes facing
    EXPECT_EQ(s.spreads()[3].layout, QStringLiteral("facing"));
    EXPECT_EQ(s.selectedPageId(), (*s.spreads()[3].pages)[1].id);
    // "Add page" works on the selected spread, and the selection is still on the fourth, so the
    // second is chosen first.
    s.selectSpread(s.spreads()[1]);
    press("addPageButton");   // two pages become custom
    EXPECT_EQ(s.spreads()[1].layout, QStringLiteral("custom"));

    // Deleting the last of three pages selects the new last one; the only page leaves an empty spread.
    s.selectPageById((*s.spreads()[1].pages)[2].id);
    press("deletePageButton");
    // Deleting a page asks first. The dialog is waited for because the button looked up on the
    // next line exists only once it is open.
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    click(button(QStringLiteral("Delete page")));
    ASSERT_TRUE(spinUntil([&] { return s.spreads()[1].pages->size() == 2; }));
    EXPECT_EQ(s.selectedPageId(), (*s.spreads()[1].pages)[1].id);
    EXPECT_EQ(s.spreads()[1].layout, QStringLiteral("facing"));
    // This spread has a single page, so deleting it leaves a page list that is present but empty,
    // and no page selected.
    s.selectSpread(s.spreads()[0]);
    press("deletePageButton");
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    click(button(QStringLiteral("Delete page")));
    ASSERT_TRUE(spinUntil([&] { return s.spreads()[0].pages->empty(); }));
    EXPECT_EQ(s.spreads()[0].layout, QStringLiteral("custom"));
    EXPECT_FALSE(s.selectedPageId());
    // An empty spread can still take a page, but text needs a page to lie on: one tool stays on
    // and the other goes off.
    EXPECT_TRUE(tool("addPageButton")->isEnabled());
    EXPECT_FALSE(tool("addTextButton")->isEnabled());

    // The server is read only after the studio has settled; read sooner, it could still hold an
    // earlier layout.
    ASSERT_TRUE(settled());
    const RecordList<PictureBookSpread> back = serverSpreads(book.id);
    ASSERT_EQ(back.size(), 4u);
    QStringList layouts;
    for (const PictureBookSpread &spread : back)
        layouts << QStringLiteral("%1:%2").arg(spread.layout).arg(spread.pages ? spread.pages->size() : 0);
    EXPECT_EQ(layouts, (QStringList{"custom:0", "facing:2", "single:3", "facing:2"}));
    EXPECT_EQ(s.statusText(), QStringLiteral("Saved"));
}

// Spreads deleted elsewhere leave gaps in the numbering: an added spread still comes last.
TEST_F(PictureStudio, ASpreadAddedAfterAGapInTheNumberingComesLast)
{
    // The first number is the spread's sort order and the second its page count. With orders 0 and
    // 5, numbering the new spread by the count of spreads would give 2 and place it before the 5;
    // one more than the highest gives 6.
    const PictureBookDocument book = makeBook(QStringLiteral("Gaps"), {spreadOf(0, 1), spreadOf(5, 2)});
    LoadedPictureBookStudio &s = openStudio(book.id);
    const Uuid last = s.spreads().back().id;
    addSpreadFromMenu(0);
    ASSERT_TRUE(settled());
    const RecordList<PictureBookSpread> back = serverSpreads(book.id);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[1].id, last);
    EXPECT_EQ(back[2].sortOrder, 6);
    EXPECT_EQ(back[2].id, s.selectedSpreadId());
}

// The text block starts at x 0.15, y 0.7, width 0.7 and height 0.15, all fractions of the page.
// Every expected number below follows from that start and from a page of 416 by 520 pixels at zoom
// 1.
TEST_F(PictureStudio, ElementsFollowThePointerAtTwoZoomsAndEachGestureIsOneUndoStep)
{
    const PictureBookDocument book = makeBook(QStringLiteral("Moon Boat"), {spreadOf(0, 2)});
    LoadedPictureBookStudio &s = openStudio(book.id);
    press("addTextButton");
    const Uuid textId = onlyElement(s).id;
    PictureBookCanvas *canvas = s.canvas();
    const QSizeF page = canvas->pageSize();
    ASSERT_DOUBLE_EQ(page.width(), 416);   // 576 x 720 points at 520 pixels high

    // Reads the frame afresh on each call, so every check sees the state after the latest gesture.
    const auto frame = [&] { return data(onlyElement(s)).frame; };
    // Takes hold of the block 10 pixels below its centre. The element's centre is asked for again
    // each time because the earlier moves and zooms have shifted it on the canvas; only the
    // distance dragged should matter to the result.
    const auto moveBy = [&](QPointF by) { drag(canvas->elementCenter(textId.toString()) + QPointF(0, 10), by); };
    // The spread opens fitted to a canvas too small for it at zoom 1: the author zooms to 1 first.
    canvas->zoomBy(1 / s.canvasTransform()->scale());
    ASSERT_NEAR(s.canvasTransform()->scale(), 1, 1e-9);

    // Presses land on whole pixels: a pixel is about 0.002 of the page.
    constexpr double kPixel = 3e-3;
    moveBy(QPointF(41.6, -52));   // at zoom 1: a tenth of the page across, a tenth up
    // 41.6 of 416 pixels is 0.1, so x goes from 0.15 to 0.25; 52 of 520 pixels is 0.1 upward, so y
    // goes from 0.7 to 0.6.
    EXPECT_NEAR(frame().x(), 0.25, kPixel);
    EXPECT_NEAR(frame().y(), 0.6, kPixel);
    press("zoomInButton");
    press("zoomInButton");
    const double scale = s.canvasTransform()->scale();
    // Two presses at a factor of 1.25 each: 1.25 x 1.25 = 1.5625.
    ASSERT_NEAR(scale, 1.5625, 1e-9);
    // Drags are given in canvas pixels, so a distance on the page is multiplied by the scale: 41.6
    // becomes 65 pixels. Were the zoom left out of the studio's conversion, the block would move
    // by about 0.156 of the page instead of 0.1.
    moveBy(QPointF(-41.6 * scale, 52 * scale));   // the same distance on the page at the new zoom
    EXPECT_NEAR(frame().x(), 0.15, kPixel);
    EXPECT_NEAR(frame().y(), 0.7, kPixel);
    drag(canvas->rotationHandleCenter(textId.toString()), QPointF(40 * scale, 0));
    EXPECT_NEAR(data(onlyElement(s)).rotationDegrees, 30, 1);
    // Ten times the distance that gave 30 degrees goes well past half a turn, and the angle stops
    // at exactly 180 instead of wrapping round.
    drag(canvas->rotationHandleCenter(textId.toString()), QPointF(400 * scale, 0));
    EXPECT_DOUBLE_EQ(data(onlyElement(s)).rotationDegrees, 180) << "held at the limit";
    // Turns the block upright again with its frame unchanged, so that the resize below runs along
    // the page's own axes. It goes through the same change path as a gesture and so counts as one
    // undo step.
    s.changeElement(picture_books::PictureBookEditing::setFrame(onlyElement(s), frame(), 0));
    // 20.8 of 416 pixels takes 0.05 off the width, 0.7 to 0.65. 104 of 520 pixels would add 0.2 to
    // the height and make it 0.35, but from y 0.7 only 0.3 is left above the page's bottom edge,
    // so the height stops there.
    drag(canvas->resizeHandleCenter(textId.toString()), QPointF(-20.8 * scale, 104 * scale));
    EXPECT_NEAR(frame().width(), 0.65, kPixel);
    EXPECT_NEAR(frame().height(), 1 - frame().y(), 1e-9) << "no taller than the page below it allows";
    shot(QStringLiteral("picture_studio_dragged_at_zoom"));

    // Six gestures after "Add text": undo walks them back one whole gesture at a time.
    int undos = 0;
    // The bound of 10 ends the loop if the history never runs out, so a broken undo fails the
    // count below instead of hanging the test.
    while (s.canUndo() && undos < 10) {
        press("undoButton");
        ++undos;
    }
    // One step for adding the text, two moves, two rotations, the frame set upright and the
    // resize: seven in all. A drag that recorded each pointer move would give more.
    EXPECT_EQ(undos, 7);
    EXPECT_TRUE(s.selectedPage()->elements->empty());
    // The first redo brings the block back and the second repeats the first move, hence x 0.25
    // again.
    press("redoButton");
    press("redoButton");
    EXPECT_NEAR(frame().x(), 0.25, kPixel);
    // Fit brings both facing pages back into view, centred, whatever the zoom was.
    press("fitToViewButton");
    const QRectF spread = canvas->pageRect(0).united(canvas->pageRect(1));
    EXPECT_TRUE(QRectF(canvas->rect()).contains(spread)) << spread.x() << " " << spread.right() << " in " << canvas->width();
    // Equal margins left and right, within a pixel, mean the two pages together are centred.
    EXPECT_NEAR(spread.left(), canvas->width() - spread.right(), 1);

    ASSERT_TRUE(settled());
    const RecordList<PictureBookSpread> back = serverSpreads(book.id);
    const PictureBookPageElement &saved = (*back[0].pages)[0].elements->front();
    // The pointer's whole-pixel rounding leaves the last digits of x and y open, so only the start
    // of x is compared as text. Width, height and rotation must match exactly: after two redos the
    // block has been moved but neither resized nor turned.
    EXPECT_TRUE(saved.geometryJson.startsWith(QStringLiteral(R"({"x":0.2)"))) << saved.geometryJson.toStdString();
    EXPECT_TRUE(saved.geometryJson.endsWith(QStringLiteral(R"("width":0.7,"height":0.15,"rotationDegrees":0.0})")));
    EXPECT_NEAR(data(saved).frame.x(), 0.25, kPixel);
    EXPECT_TRUE(s.canUndo()) << "the reload after the studio's own save keeps the history";
    press("undoButton");
    // Undo restores the stored frame rather than moving the block back, so the value is compared
    // far more tightly than a dragged one.
    EXPECT_NEAR(frame().x(), 0.15, 1e-9);
}

// The press selects the page first, and that selection rebuilds the canvas's elements: here from
// a newer layout in which another device removed the bottom element, so every layer moves down
// one place. The element pressed is still the one selected and dragged.
// Zoomed in on a facing spread, Fit (its button or Ctrl+0) shows both pages whole and centred,
// and zooming out and in keeps the spread's middle where it is.
TEST_F(PictureStudio, FitShowsTheWholeFacingSpreadCentredAndZoomKeepsItsMiddle)
{
    // The same steps run in a wide and a narrow window, each with its own book and studio, the
    // window being resized before the studio opens.
    for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
        window.resize(size);
        const PictureBookDocument book = makeBook(QStringLiteral("Wide Sea %1").arg(size.width()), {spreadOf(0, 2)});
        LoadedPictureBookStudio &s = openStudio(book.id);
        PictureBookCanvas *canvas = s.canvas();
        ASSERT_EQ(canvas->pageCount(), 2);
        const auto spread = [&] { return canvas->pageRect(0).united(canvas->pageRect(1)); };
        // Looks at the horizontal middle only: this is the check used while the spread is larger
        // than the canvas or the side panel changes the width.
        const auto centred = [&] { return std::abs(spread().center().x() - canvas->width() / 2.0) < 1; };
        // Adds the vertical middle and the demand that no part of either page is cut off.
        const auto wholeAndCentred = [&] {
            return QRectF(canvas->rect()).contains(spread()) && centred() && std::abs(spread().center().y() - canvas->height() / 2.0) < 1;
        };
        for (int step = 0; step < 3; ++step)
            press("zoomInButton");
        // The spread must first overflow the canvas, or Ctrl+0 could do nothing and the check
        // after it would still pass.
        ASSERT_FALSE(QRectF(canvas->rect()).contains(spread())) << "at " << size.width();

        canvas->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(canvas, Qt::Key_0, Qt::ControlModifier);
        EXPECT_TRUE(wholeAndCentred()) << "Ctrl+0 at " << size.width();
        shot(QStringLiteral("picture_studio_facing_fit_%1x%2").arg(size.width()).arg(size.height()));
        // The side panel closed and opened again beside it, as its close button and its rail button
        // do: the canvas widens and narrows, and the spread stays in its middle.
        EditorRightToolbar &side = *s.rightToolbar();
        ASSERT_TRUE(side.isPanelOpen());
        const QString panel = side.activePanelId();
        // Kept as the mark for both waits below: the canvas has to grow beyond it when the panel
        // closes and return to exactly this width when it opens again.
        const int canvasWidth = canvas->width();
        QTest::mouseClick(side.closeButton(), Qt::LeftButton);
        // Both conditions are needed. The width alone would already be larger halfway through the
        // animation, and a panel that has not yet begun to move is not animating either.
        ASSERT_TRUE(spinUntil([&] { return !side.panelBox()->isAnimating() && canvas->width() > canvasWidth; })) << "at " << size.width();
        EXPECT_TRUE(centred()) << "widened at " << size.width();
        QTest::mouseClick(side.railButton(panel), Qt::LeftButton);
        ASSERT_TRUE(spinUntil([&] { return !side.panelBox()->isAnimating() && canvas->width() == canvasWidth; })) << "at " << size.width();
        EXPECT_TRUE(centred()) << "narrowed at " << size.width();
        // One step out by the button and one by the keyboard, both from the fitted view: a smaller
        // spread must still lie whole in the middle.
        press("zoomOutButton");
        canvas->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(canvas, Qt::Key_Minus, Qt::ControlModifier);
        EXPECT_TRUE(wholeAndCentred()) << "zoomed out at " << size.width();
        // Four steps in after two out end above the fitted zoom, so the spread overflows again and
        // only its middle can be checked.
        for (int step = 0; step < 4; ++step)
            press("zoomInButton");
        EXPECT_TRUE(centred()) << "zoomed in at " << size.width();
        EXPECT_FALSE(QRectF(canvas->rect()).contains(spread()));
        press("fitToViewButton");
        EXPECT_TRUE(wholeAndCentred()) << "Fit at " << size.width();
        ASSERT_TRUE(settled());
        // Local references to the studio and its canvas die with this turn of the loop. The
        // pointer is cleared at once so that nothing uses or deletes the old studio a second time.
        delete studio;   // the next size opens its own
        studio = nullptr;
    }
}

// The pressed block sits at place 1 of three. Once the bottom one is gone it is at place 0 and
// "Ahoy." has taken place 1, so a press that remembered a place instead of an id would select and
// drag "Ahoy.".
TEST_F(PictureStudio, APressWhosePageSelectionRebuildsTheElementsSelectsThePressedOne)
{
    // The delta is JSON stored as a string inside the payload's JSON, hence the two levels of
    // escaping: the payload's parser turns \" and \\n into " and \n, and the delta's own parser
    // then reads the line break.
    const auto text = [](qint64 order, const char *geometry, const char *words) {
        return stored("text", order, QString::fromLatin1(geometry),
                      QStringLiteral(R"({"delta":"[{\"insert\":\"%1\\n\"}]"})").arg(QString::fromLatin1(words)));
    };
    const PictureBookDocument book = makeBook(QStringLiteral("Moon Boat"),
                                              {spreadOf(0, 1, {text(0, R"({"x":0.1,"y":0.8,"width":0.2,"height":0.1})", "Below."),
                                                               text(1, R"({"x":0.5,"y":0.4,"width":0.3,"height":0.2})", "Boat."),
                                                               text(2, R"({"x":0.1,"y":0.1,"width":0.3,"height":0.2})", "Ahoy.")})});
    LoadedPictureBookStudio &s = openStudio(book.id);
    PictureBookCanvas *canvas = s.canvas();
    canvas->zoomBy(1 / s.canvasTransform()->scale());   // the drag below is a tenth of the page at zoom 1
    // A copy made before the press, so that the ids can still be looked up by sort order after the
    // canvas has been given a layout without the bottom block.
    const picture_books::Elements shown = s.selectedPage()->elements.value_or(picture_books::Elements());
    ASSERT_EQ(shown.size(), 3u);
    // Returns a copy of the element. The order asked for must exist, since the result of the
    // search is not checked; here 0, 1 and 2 do.
    const auto withOrder = [&](qint64 order) { return *std::ranges::find(shown, order, &PictureBookPageElement::sortOrder); };
    const PictureBookPageElement boat = withOrder(1);
    bool rebuilt = false;
    QObject::connect(canvas, &PictureBookCanvas::pageSelected, canvas, [&] {
        // The newer layout is put in at the first selection only. The flag is set before setInputs
        // runs, so a further signal raised by that call would return here.
        if (std::exchange(rebuilt, true))
            return;
        PictureBookCanvasInputs newer = canvas->inputs();
        PictureBookPage &page = (*newer.spread->pages)[0];
        std::erase_if(*page.elements, [&](const PictureBookPageElement &each) { return each.id == withOrder(0).id; });
        canvas->setInputs(std::move(newer));
    });
    // Taken before the press, while the layout is still the old one; the drag then measures from
    // this fixed point.
    const QPointF from = canvas->elementCenter(boat.id.toString());
    QTest::mousePress(canvas, Qt::LeftButton, {}, from.toPoint());
    ASSERT_TRUE(rebuilt);
    ASSERT_TRUE(s.selectedElementId());
    EXPECT_EQ(*s.selectedElementId(), boat.id) << "the press selected another element";
    for (int i = 1; i <= 8; ++i) {
        const QPointF at = from + QPointF(-41.6 * i / 8, 0);
        // A move event names no button of its own, while the set of held buttons carries the left
        // one; that is how Qt reports the pointer during a drag. Eight steps of 5.2 pixels make up
        // the 41.6.
        QMouseEvent move(QEvent::MouseMove, at, canvas->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(canvas, &move);
    }
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, (from + QPointF(-41.6, 0)).toPoint());
    ASSERT_NE(s.selectedElement(), nullptr);
    EXPECT_EQ(s.selectedElement()->id, boat.id);
    // A tenth of the page to the left of 0.5.
    EXPECT_NEAR(data(*s.selectedElement()).frame.x(), 0.4, 3e-3);
}

TEST_F(PictureStudio, TheSpreadShowsItsPictureTextGuidesAndPlaceholders)
{
    // A picture of one flat colour, so that a single pixel shows whether it has been drawn.
    const IllustrationAsset fox = uploadPicture(QStringLiteral("fox.png"), QColor(0xE0, 0x8A, 0x3C));
    // The first page holds four cases: a picture that exists, a styled text, a picture whose asset
    // id matches no upload, and an element of kind "video" without a size. The layout has to open
    // and draw with all four in it.
    const PictureBookDocument book = makeBook(
        QStringLiteral("The Lantern Fox"),
        {spreadOf(0, 2,
                  {stored("image", 0, QStringLiteral(R"({"x":0.1,"y":0.08,"width":0.8,"height":0.5})"),
                          QStringLiteral(R"({"assetId":"%1","crop":{"x":0,"y":0,"width":1,"height":1}})").arg(fox.id.toString())),
                   stored("text", 1, QStringLiteral(R"({"x":0.12,"y":0.64,"width":0.76,"height":0.2})"),
                          QStringLiteral(R"({"delta":"[{\"insert\":\"The fox lit her lantern.\\n\"}]","style":{"fontSize":22,"bold":true},"color":"#5B2A86","alignment":"center"})")),
                   stored("image", 2, QStringLiteral(R"({"x":0.6,"y":0.86,"width":0.3,"height":0.1})"), QStringLiteral(R"({"assetId":"gone"})")),
                   stored("video", 3, QStringLiteral(R"({"x":0.1,"y":0.86})"), QStringLiteral("{}"))}),
         spreadOf(1, 1)});
    LoadedPictureBookStudio &s = openStudio(book.id);
    ASSERT_TRUE(s.canvas()->safeAreaGuide(0));
    EXPECT_NEAR(s.canvas()->safeAreaGuide(0)->left(), 13, 1e-9) << "18 points on a 576-point trim at 416 pixels";
    EXPECT_NEAR(s.canvas()->safeAreaGuide(0)->top(), 13, 1e-9);
    EXPECT_EQ(s.canvas()->pageCount(), 2);
    // The picture loads asynchronously, so the canvas is grabbed again until the colour appears.
    // The sampled point lies 60 right of and 40 below the centre, well inside a picture of about
    // 333 by 260 pixels.
    ASSERT_TRUE(spinUntil([&] { return s.canvas()->grab().toImage().pixelColor(s.canvas()->elementCenter(
                                                 (*s.spreads()[0].pages)[0].elements->front().id.toString()).toPoint() + QPoint(60, 40)) == QColor(0xE0, 0x8A, 0x3C); }))
        << "the picture arrives from the server's address";
    s.selectElement((*s.spreads()[0].pages)[0].elements->at(1).id);
    shot(QStringLiteral("picture_studio_spread_with_guides"));
    press("guidesButton");
    // With the guides off there is no rectangle at all, not an empty one, and the button's tip
    // names what the next press will do.
    EXPECT_FALSE(s.canvas()->safeAreaGuide(0));
    EXPECT_EQ(tool("guidesButton")->toolTip(), QStringLiteral("Show guides"));
    shot(QStringLiteral("picture_studio_spread_without_guides"));
}

TEST_F(PictureStudio, TheInspectorEditsEachKindAndAColourItCannotStoreIsNoChange)
{
    const IllustrationAsset fox = uploadPicture(QStringLiteral("fox.png"), QColor(0x3C, 0x8A, 0xE0));
    const PictureBookDocument book = makeBook(
        QStringLiteral("Moon Boat"),
        {spreadOf(0, 1,
                  {stored("image", 0, QStringLiteral(R"({"x":0.1,"y":0.1,"width":0.8,"height":0.5})"),
                          QStringLiteral(R"({"assetId":"%1"})").arg(fox.id.toString()))})});
    LoadedPictureBookStudio &s = openStudio(book.id);
    s.rightToolbar()->choose(QStringLiteral("selection"));
    EXPECT_EQ(s.inspector()->emptyLabel()->text(), QStringLiteral("Select an illustration or text block to edit its layer."));
    press("addTextButton");
    SelectionInspector *inspector = s.inspector();
    EXPECT_EQ(inspector->titleLabel()->text(), QStringLiteral("Text block"));
    // Layers are shown counting from 1: the picture has order 0, so the new text with order 1 is
    // "Layer 2".
    EXPECT_EQ(inspector->layerLabel()->text(), QStringLiteral("Layer 2"));
    // A control that does not apply to the selected kind is absent, so its lookup gives null; crop
    // belongs to pictures only.
    EXPECT_EQ(inspector->slider(QStringLiteral("Crop zoom")), nullptr);
    EXPECT_EQ(inspector->slider(QStringLiteral("Font size"))->valueText(), QStringLiteral("24.0 pt"));

    QPlainTextEdit *story = inspector->storyText();
    story->setFocus();
    story->selectAll();
    QTest::keyClicks(story, QStringLiteral("Row, row"));
    EXPECT_EQ(picture_books::storyTextOf(onlyElement(s).payloadJson), QStringLiteral("Row, row"));
    // Each typed letter changes the element. If the inspector built a new field for each change,
    // the focus and the cursor would be lost after the first letter.
    EXPECT_EQ(story, inspector->storyText()) << "the field lives on while its element stays selected";

    QSlider *size = inspector->slider(QStringLiteral("Font size"))->slider();
    size->setFocus();
    QTest::keyClick(size, Qt::Key_PageUp);   // a tenth of 4..96 up
    // The range from 4 to 96 spans 92, so a page step is 9.2 and 24 becomes 33.2.
    EXPECT_NEAR(data(onlyElement(s)).style.find("fontSize")->get<double>(), 24 + 9.2, 0.01);
    QTest::mouseClick(inspector->boldChip(), Qt::LeftButton);
    EXPECT_TRUE(data(onlyElement(s)).style.find("bold")->get<bool>());
    inspector->alignment()->setFocus();
    QTest::keyClick(inspector->alignment(), Qt::Key_Down);
    EXPECT_EQ(data(onlyElement(s)).alignment, QStringLiteral("right")) << "from center, one down";
    InspectorSlider *rotation = inspector->slider(QStringLiteral("Rotation"));
    rotation->moveTo(45.4);
    // The label rounds to whole degrees.
    EXPECT_EQ(rotation->valueText(), QStringLiteral("45°"));
    shot(QStringLiteral("picture_studio_inspector_text"));

    // The earlier edits must be saved first: only from a clean state does isDirty show whether the
    // refused colour counted as a change.
    ASSERT_TRUE(settled());
    QLineEdit *colour = inspector->colorField();
    colour->setFocus();
    colour->selectAll();
    // Four digits after the hash are not a colour that can be stored. The six-digit one below is,
    // and it keeps its letters as typed, upper and lower case mixed.
    QTest::keyClicks(colour, QStringLiteral("#12ab"));
    QTest::keyClick(colour, Qt::Key_Return);
    EXPECT_FALSE(s.isDirty()) << "nothing changed, nothing to undo or save";
    colour->selectAll();
    QTest::keyClicks(colour, QStringLiteral("#12ab9F"));
    QTest::keyClick(colour, Qt::Key_Return);
    EXPECT_EQ(data(onlyElement(s)).color, QStringLiteral("#12ab9F"));
    EXPECT_TRUE(s.isDirty());

    s.selectElement(s.selectedPage()->elements->front().id);
    EXPECT_EQ(inspector->titleLabel()->text(), QStringLiteral("Illustration"));
    EXPECT_EQ(inspector->storyText(), nullptr);
    InspectorSlider *zoom = inspector->slider(QStringLiteral("Crop zoom"));
    // The stored payload has no crop, which reads as the whole picture at zoom 1.
    EXPECT_EQ(zoom->valueText(), QStringLiteral("1.0×"));
    zoom->moveTo(2);
    // At zoom 2 half of each side shows, and the rest is shared equally: (1 - 0.5) / 2 = 0.25 on
    // the left and above.
    EXPECT_EQ(*data(*s.selectedElement()).crop, picture_books::NormalizedCrop(0.25, 0.25, 0.5, 0.5));
    inspector->slider(QStringLiteral("Crop horizontal"))->moveTo(0.5);
    // A crop half as wide as the picture can start no further right than 1 - 0.5 = 0.5, so this is
    // the right-hand end. The vertical place and the size stay.
    EXPECT_EQ(*data(*s.selectedElement()).crop, picture_books::NormalizedCrop(0.5, 0.25, 0.5, 0.5));
    EXPECT_EQ(inspector->slider(QStringLiteral("Width"))->valueText(), QStringLiteral("80%"));
    // The bottom layer goes no further back, and that is no change.
    ASSERT_TRUE(settled());
    QTest::mouseClick(inspector->findChild<QPushButton *>(QStringLiteral("layerBackward")), Qt::LeftButton);
    EXPECT_FALSE(s.isDirty());
    QTest::mouseClick(inspector->findChild<QPushButton *>(QStringLiteral("layerForward")), Qt::LeftButton);
    // With two layers, one step forward takes the picture from order 0 to 1, above the text.
    EXPECT_EQ(s.selectedElement()->sortOrder, 1);
    EXPECT_EQ(inspector->layerLabel()->text(), QStringLiteral("Layer 2"));
    shot(QStringLiteral("picture_studio_inspector_illustration"));

    QTest::mouseClick(inspector->findChild<QPushButton *>(QStringLiteral("removeFromPage")), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    EXPECT_EQ(dialog()->findChild<QLabel *>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("Delete page element?"));
    EXPECT_EQ(dialog()->findChild<QLabel *>(QStringLiteral("confirmMessage"))->text(), QStringLiteral("This element will be removed from the page."));
    click(button(QStringLiteral("Delete")));
    ASSERT_TRUE(spinUntil([&] { return s.selectedPage()->elements->size() == 1; }));
    EXPECT_FALSE(s.selectedElement());
}

TEST_F(PictureStudio, ASecondClientsSaveBringsTheConflictWhichTheAuthorResolvesEitherWay)
{
    const PictureBookDocument book = makeBook(QStringLiteral("Harbour Cats"), {spreadOf(0, 1)});
    LoadedPictureBookStudio &s = openStudio(book.id);
    // Another device saves the book with a second spread.
    const PictureBookDocument latest = *finish(author->client->pictureBook.getDocument(book.id));
    RecordList<PictureBookSpread> theirs = serverSpreads(book.id);
    PictureBookSpread added = spreadOf(1, 2);
    // A spread built by hand belongs to no book until its id is set.
    added.documentId = book.id;
    theirs.push_back(added);
    finish(author->client->pictureBook.saveDocumentLayout(latest, theirs));

    press("addTextButton");
    ASSERT_TRUE(spinUntil([&] { return s.hasConflict(); }));
    EXPECT_EQ(s.statusText(), QStringLiteral("This book changed elsewhere. Resolve to merge the two versions before saving."));
    EXPECT_EQ(s.saveButton()->text(), QStringLiteral("Resolve"));
    press("addTextButton");   // stays local: no timer runs
    EXPECT_TRUE(s.hasConflict());
    shot(QStringLiteral("picture_studio_conflict"));

    // Cancel leaves it; "Keep my changes" merges the author's blocks with the other device's spread.
    click(s.saveButton());
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    screenshot(QStringLiteral("picture_studio_conflict_dialog"));
    click(button(QStringLiteral("Cancel")));
    // Waits for the dialog to be gone and the save to be over, so that the conflict checked next
    // is the state left after Cancel and not one in between.
    ASSERT_TRUE(spinUntil([&] { return !dialog() && !s.isSaving(); }));
    EXPECT_TRUE(s.hasConflict());
    click(s.saveButton());
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    click(button(QStringLiteral("Keep my changes")));
    ASSERT_TRUE(settled());
    EXPECT_FALSE(s.hasConflict());
    RecordList<PictureBookSpread> back = serverSpreads(book.id);
    ASSERT_EQ(back.size(), 2u);
    // Both blocks are kept: the one whose save met the conflict and the one added while it stood.
    EXPECT_EQ(back[0].pages->front().elements->size(), 2u);
    EXPECT_EQ(back[1].pages->size(), 2u);

    // Once more, the other device having removed both blocks: its delete stands and the block added
    // here meanwhile stays, whichever answer.
    const PictureBookDocument again = *finish(author->client->pictureBook.getDocument(book.id));
    // The list reused here was read before the author's blocks reached the server, so its first
    // page is empty and saving it removes them. The freshly read document goes with it, which
    // makes this a save on top of the current state.
    finish(author->client->pictureBook.saveDocumentLayout(again, theirs));
    press("addTextButton");
    ASSERT_TRUE(spinUntil([&] { return s.hasConflict(); }));
    click(s.saveButton());
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    click(button(QStringLiteral("Reload latest")));
    ASSERT_TRUE(spinUntil([&] { return s.spreads().size() == 2 && !s.isDirty(); }));
    // The two removed blocks stay away and the one added since is there: 0 + 1.
    EXPECT_EQ(serverSpreads(book.id)[0].pages->front().elements->size(), 1u);
    // The steps recorded so far belong to a layout that has been replaced, so neither undo nor
    // redo may bring them back.
    EXPECT_FALSE(s.canUndo());
    EXPECT_FALSE(s.canRedo());
    EXPECT_EQ(s.selectedSpreadId(), s.spreads()[0].id);
    EXPECT_EQ(s.statusText(), QStringLiteral("Saved"));
}

TEST_F(PictureStudio, NewDataIsTakenInOnlyWhenCleanAndDataFromElsewhereClearsTheHistory)
{
    const PictureBookDocument book = makeBook(QStringLiteral("Owl Night"), {spreadOf(0, 1)});
    LoadedPictureBookStudio &s = openStudio(book.id);
    press("addTextButton");
    ASSERT_TRUE(settled());
    // There must be a step to forget, or the check after the reload would prove nothing.
    ASSERT_TRUE(s.canUndo());
    // Another device adds a spread; the providers reload; the studio takes it and forgets its steps.
    const PictureBookDocument latest = *finish(author->client->pictureBook.getDocument(book.id));
    RecordList<PictureBookSpread> theirs = serverSpreads(book.id);
    PictureBookSpread added = spreadOf(1, 1);
    added.documentId = book.id;
    theirs.push_back(added);
    finish(author->client->pictureBook.saveDocumentLayout(latest, theirs));
    // The document and the spreads come from separate providers, and both have changed on the
    // server, so both are reloaded.
    container->invalidate(pictureBookDocumentProvider(OptionalId(book.id)));
    container->invalidate(pictureBookSpreadsProvider(OptionalId(book.id)));
    ASSERT_TRUE(spinUntil([&] { return s.spreads().size() == 2; }));
    EXPECT_FALSE(s.canUndo());
    EXPECT_EQ(s.rail()->itemTitle(1), QStringLiteral("Spread 2"));
    EXPECT_EQ(s.rail()->itemCount(1), QStringLiteral("1 page"));

    // While dirty, new data waits: the working copy stays.
    s.addSpread(3);
    container->invalidate(pictureBookSpreadsProvider(OptionalId(book.id)));
    // There is no event to wait for when new data is rightly left alone, so the reload just gets a
    // short time, well under the 900 ms save. Had it been taken in, the count would fall back to
    // the server's 2.
    QTest::qWait(50);
    EXPECT_EQ(s.spreads().size(), 3u);
    ASSERT_TRUE(settled());
    EXPECT_EQ(serverSpreads(book.id).size(), 3u);
}

TEST_F(PictureStudio, TheRailListsSpreadsInOrderAndChoosesOneOnAPress)
{
    // Stored out of order on purpose: sorted, the page counts run 1, 2, 3, and the titles number
    // the places in the rail.
    const PictureBookDocument book = makeBook(QStringLiteral("Rail"), {spreadOf(2, 3), spreadOf(0, 1), spreadOf(1, 2)});
    LoadedPictureBookStudio &s = openStudio(book.id);
    SpreadThumbnailRail *rail = s.rail();
    ASSERT_EQ(rail->listed().size(), 3u);
    EXPECT_EQ(rail->itemTitle(2), QStringLiteral("Spread 3"));
    EXPECT_EQ(rail->itemCount(0), QStringLiteral("1 page"));
    EXPECT_EQ(rail->itemCount(2), QStringLiteral("3 pages"));
    EXPECT_EQ(rail->previewLabel(1), QStringLiteral("2 pages preview"));
    QTest::mouseClick(rail->listView(), Qt::LeftButton, {}, rail->itemRect(2).center());
    EXPECT_EQ(s.selectedSpreadId(), rail->listed()[2].id);
    // Choosing a spread also selects its first page, so the page tools have something to act on at
    // once.
    EXPECT_EQ(s.selectedPageId(), rail->listed()[2].pages->front().id);
    EXPECT_EQ(s.canvas()->pageCount(), 3);
    shot(QStringLiteral("picture_studio_rail"));
    // The rail's own button adds a one-page spread at the end, as the fourth entry.
    rail->addButton()->setFocus();
    QTest::keyClick(rail->addButton(), Qt::Key_Space);
    EXPECT_EQ(rail->listed().size(), 4u);
    EXPECT_EQ(rail->itemCount(3), QStringLiteral("1 page"));
}

// The rail copies each item from a picture it keeps: a text block added to a page shows in its
// miniature at once, and goes again with the undo.
TEST_F(PictureStudio, TheRailsMiniatureShowsAnAddedBlockAndItsUndo)
{
    const PictureBookDocument book = makeBook(QStringLiteral("Rail pictures"), {spreadOf(0, 2)});
    LoadedPictureBookStudio &s = openStudio(book.id);
    QWidget *list = s.rail()->listView();
    const QRect item = s.rail()->itemRect(0);
    // Grabbed before any change, as the picture that the undo must bring back pixel for pixel.
    const QImage before = list->grab(item).toImage();
    press("addTextButton");
    // No waiting comes between the press and this grab: the kept picture has to be out of date as
    // soon as the page changes.
    EXPECT_FALSE(list->grab(item).toImage() == before);
    s.undo();
    EXPECT_TRUE(list->grab(item).toImage() == before);
}

struct ColourCase
{
    // Becomes the last part of the test's name, where GoogleTest takes only letters, digits and
    // underscores; each case needs its own.
    const char *name;
    std::optional<QString> text;
    // The expected colour as 0xAARRGGBB, or nothing where the text must be refused.
    std::optional<QRgb> colour;
};

class ThumbnailColours : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ThumbnailColours, AreAHashAndSixDigitsOrNone)
{
    const std::optional<QColor> colour = thumbnailColor(GetParam().text);
    // Stops here if only one side has a colour, since the comparison below reads both.
    ASSERT_EQ(colour.has_value(), GetParam().colour.has_value());
    if (colour) {
        // Six digits carry no transparency, so the expected alpha is FF.
        EXPECT_EQ(colour->rgba(), *GetParam().colour);
    }
}

// The refused forms include some that QColor reads by itself, such as "#F80" and eight digits, so
// handing the text straight to QColor would fail these cases.
INSTANTIATE_TEST_SUITE_P(Rail, ThumbnailColours,
                         ::testing::Values(ColourCase{"lower", QStringLiteral("#ff8800"), 0xFFFF8800}, ColourCase{"upper", QStringLiteral("#FF8800"), 0xFFFF8800},
                                           ColourCase{"three_digits", QStringLiteral("#F80"), std::nullopt},
                                           ColourCase{"eight_digits", QStringLiteral("#FF8800AA"), std::nullopt},
                                           ColourCase{"no_hash", QStringLiteral("FF8800"), std::nullopt}, ColourCase{"absent", std::nullopt, std::nullopt}),
                         [](const auto &info) { return std::string(info.param.name); });

// A missing page list and an empty one differ: without a list the layout gives the number, 2 for
// facing and 1 for single, while a list that is present counts even when it is empty.
TEST(SpreadPageCounts, FollowThePageListElseTheLayout)
{
    PictureBookSpread spread;
    spread.layout = QStringLiteral("facing");
    EXPECT_EQ(spreadPageCount(spread), 2) << "no page list";
    spread.pages.emplace();
    EXPECT_EQ(spreadPageCount(spread), 0) << "an empty one";
    spread.layout = QStringLiteral("single");
    spread.pages.reset();
    EXPECT_EQ(spreadPageCount(spread), 1);
}

// Two ways to close: first with a save under way and a newer change behind it, then with a change
// that no save has picked up yet.
TEST_F(PictureStudio, ClosingRightAfterAChangeOrDuringASaveSendsTheRest)
{
    const PictureBookDocument book = makeBook(QStringLiteral("Closing"), {spreadOf(0, 1)});
    LoadedPictureBookStudio &s = openStudio(book.id);
    press("addTextButton");
    // The second block must be added while the first save is running, so that save cannot contain
    // it and a further one has to follow.
    ASSERT_TRUE(spinUntil([&] { return s.isSaving(); }));
    press("addTextButton");   // made while the first save is on its way
    s.flushPendingSaves();     // what the tab's close does
    auto landed = open(s.savesLanded());
    // The studio is deleted only once its saves have landed, as a tab that waits for them would
    // do. The server then has to hold both blocks.
    ASSERT_TRUE(spinUntil([&] { return landed->done; }));
    delete std::exchange(studio, nullptr);
    EXPECT_EQ(serverSpreads(book.id)[0].pages->front().elements->size(), 2u);

    // A change whose timer has not fired yet goes when the studio goes.
    LoadedPictureBookStudio &again = openStudio(book.id);
    press("addTextButton");
    EXPECT_TRUE(again.isDirty());
    // The pointer is already null when the destructor runs. No studio is left to ask about its
    // saves, so the server itself is read until the third block arrives.
    delete std::exchange(studio, nullptr);
    EXPECT_TRUE(spinUntil([&] { return serverSpreads(book.id)[0].pages->front().elements->size() == 3; }));
}

TEST_F(PictureStudio, ClosingWithAConflictAsksFirstAndKeepingSendsTheAuthorsLayout)
{
    const PictureBookDocument book = makeBook(QStringLiteral("Two Hands"), {spreadOf(0, 1)});
    LoadedPictureBookStudio &s = openStudio(book.id);
    const PictureBookDocument latest = *finish(author->client->pictureBook.getDocument(book.id));
    // The same spreads saved again, unchanged: a newer save is enough for a conflict, even where
    // the layouts do not differ.
    finish(author->client->pictureBook.saveDocumentLayout(latest, serverSpreads(book.id)));
    press("addTextButton");
    ASSERT_TRUE(spinUntil([&] { return s.hasConflict(); }));
    EXPECT_TRUE(s.savesOnRequestOnly()) << "the tab's close asks before it goes";
    // Here the flush goes through in spite of the conflict and without the dialog: asking was the
    // tab's part, and the author's layout is what gets sent.
    s.flushPendingSaves();   // the author chose to save
    auto landed = open(s.savesLanded());
    ASSERT_TRUE(spinUntil([&] { return landed->done; }));
    EXPECT_FALSE(s.isDirty());
    EXPECT_EQ(serverSpreads(book.id)[0].pages->front().elements->size(), 1u);

    press("addTextButton");
    const PictureBookDocument again = *finish(author->client->pictureBook.getDocument(book.id));
    // This time the author's change comes first, so the other save has to reach the server before
    // the studio's 900 ms are over; otherwise the studio would save first and no conflict would
    // arise.
    finish(author->client->pictureBook.saveDocumentLayout(again, serverSpreads(book.id)));
    ASSERT_TRUE(spinUntil([&] { return s.hasConflict(); }));
    s.discardUnsavedChanges();   // the author chose to discard
    delete std::exchange(studio, nullptr);
    // Time for a stray save to arrive. If the discarded block were still sent on closing, the page
    // would hold 2 elements instead of 1.
    QTest::qWait(200);
    EXPECT_EQ(serverSpreads(book.id)[0].pages->front().elements->size(), 1u) << "nothing sent";
}

} // namespace
} // namespace brevadine::app::testing
