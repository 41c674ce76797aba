// tests/cover_composer/cover_composer_canvas_test.cpp: the composer canvas driven offscreen as an
// author drives it, with real mouse and key events: snapping to the guides, the bypass modifiers,
// the eight handles with their clamping, the turn with its snap and wrap, nudges, the widened
// spine in both reading directions, artwork loading and a design the validation would refuse.
#include "app/cover_composer/cover_canvas_fonts.h"
#include "app/cover_composer/cover_composer_canvas.h"
#include "app/cover_composer/cover_composer_controller.h"
#include "app/cover_composer/cover_element_frame.h"
#include "app/platform/asset_paths.h"
#include "export/cover/cover_templates.h"
#include "export/cover/print_cover_spec.h"
#include "tests/export_dialogs/image_server.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QDir>
#include <QRawFont>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace brevadine::app {
namespace {

using exporter::AnyCoverElement;
using exporter::CoverComposition;
using exporter::CoverElement;
using exporter::CoverSurface;
using exporter::CoverTextElement;
using exporter::PrintCoverReadingDirection;

// Drives a real canvas widget with synthetic mouse and key events and reads the outcome back from
// its controller. The Canvas fixture builds controller, window and canvas together; tests find
// views by string key, drag them by whole pixels and turn pixels into fractions of a surface by
// dividing by its drawn size. Element frames are such fractions, while page geometry is in points.
// Tests that show artwork serve it from a local image server and must wait for it, since loading
// is asynchronous. Undo counts and the open-gesture flag show how input is grouped into steps.
constexpr double kTrimWidth = 432;
constexpr double kTrimHeight = 648;

// Pads n with zeros to twelve decimal digits, so uuid(7) ends in 000000000007. The same n gives
// the same id, which lets tests build view keys without asking the controller.
QString uuid(int n) { return QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')); }

// Position and size are fractions of the surface, not points or pixels. Fields not set here, such
// as the rotation and the sort order, keep their defaults. The text carries n because one test
// reads it back through the accessible name.
CoverTextElement textAt(int n, CoverSurface surface, double x, double y, double width, double height)
{
    CoverTextElement element;
    element.id = uuid(n);
    element.surface = surface;
    element.x = x;
    element.y = y;
    element.width = width;
    element.height = height;
    element.text = QStringLiteral("Element %1").arg(n);
    return element;
}

void saveScreenshot(QWidget &widget, const char *name)
{
    // Saving an image does not create missing directories, so the path is made first. The macro
    // must be a string literal, as it is joined to "/" at compile time below.
    QDir().mkpath(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
    EXPECT_TRUE(widget.grab().save(QStringLiteral(BREVADINE_SCREENSHOT_DIR "/") + QString::fromLatin1(name)));
}

// The canvas alone in a window, a front surface drawn about 400 pixels wide.
struct Canvas
{
    // The controller's new ids start at 101, clear of the small numbers tests give their own
    // elements. The id callback holds this, so a Canvas must stay where it was built; make_unique
    // constructs it in place.
    int ids = 100;
    // Members are destroyed in reverse order, so the window deletes its child canvas while the
    // controller still exists. Moving this declaration below the window would break that.
    std::unique_ptr<CoverComposerController> controller;   // outlives the canvas, as in the dialog
    QWidget window;   // the dialog's stand-in: keys the canvas passes on arrive here
    CoverComposerCanvas *canvas = nullptr;
    int keysPassedOn = 0;

    // The default of 200 pages makes a spine of about 32.4 pt, which is below the 64.8 pt minimum
    // shown, so tests that leave the page count alone run on a widened spine.
    explicit Canvas(const CoverComposition &composition, std::int64_t pages = 200,
                    PrintCoverReadingDirection direction = PrintCoverReadingDirection::leftToRight,
                    QList<protocol::IllustrationAsset> assets = {}, CoverImageSources sources = {}, ImageDownloadLimits limits = {})
    {
        controller = std::make_unique<CoverComposerController>(composition, false, [this] { return uuid(++ids); });
        canvas = new CoverComposerCanvas(*controller, kTrimWidth, kTrimHeight, pages, direction, std::move(assets),
                                         std::move(sources), limits, &window);
        // The size is fixed before the window is shown, so two fixtures with the same pages and
        // direction draw their surfaces equally large. The snapping tests rely on this when they
        // measure one canvas and drag on another.
        canvas->setGeometry(0, 0, 880, 640);
        window.resize(880, 640);
        window.installEventFilter(&keys);
        // The filter writes through this pointer without testing it, so it must be set before a
        // key event can reach the window.
        keys.count = &keysPassedOn;
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Returns a copy, so a value taken before a gesture can be compared with the one after it. The
    // element must exist, as the lookup result is dereferenced unchecked.
    [[nodiscard]] CoverElement element(int n) const { return exporter::coverElementBase(*controller->element(uuid(n))); }
    [[nodiscard]] QPoint at(const QString &key) const
    {
        // A missing view fails the test but yields the point (0, 0) instead of a crash. Rounding
        // the centre to a whole pixel does no harm, because gestures are judged by their offset
        // from the press and not by where the press was.
        const std::optional<QPointF> center = canvas->keyCenter(key);
        EXPECT_TRUE(center) << key.toStdString();
        return center.value_or(QPointF()).toPoint();
    }
    // Drawn width in pixels, the divisor that turns a pixel offset into a fraction: 20 pixels on a
    // surface 400 wide are 0.05.
    [[nodiscard]] double surfaceWidth(CoverSurface surface = CoverSurface::front) const { return canvas->surfaceRect(surface).width(); }
    [[nodiscard]] double surfaceHeight(CoverSurface surface = CoverSurface::front) const { return canvas->surfaceRect(surface).height(); }

    // Press on the view of that key, move by the offset in one movement, release.
    void drag(const QString &key, QPoint by, Qt::KeyboardModifiers modifiers = {}, bool release = true)
    {
        // Looked up once, before the press, because the view may move with the gesture. Later
        // points are offsets from this one.
        const QPoint from = at(key);
        QTest::mousePress(canvas, Qt::LeftButton, {}, from);
        // QTest::mouseMove takes no modifiers, hence the general call. The press is sent without
        // them, so a bypass key counts from the movement on.
        QTest::mouseEvent(QTest::MouseMove, canvas, Qt::NoButton, modifiers, from + by);
        // With release false the gesture stays open, and the caller has to send the release
        // itself.
        if (release)
            QTest::mouseRelease(canvas, Qt::LeftButton, modifiers, from + by);
    }

    // Installed on the window, it sees a key press only once the canvas has ignored it, since Qt
    // then offers the event to the parent widget. Keys the canvas accepts never get here.
    struct KeyCounter : QObject
    {
        int *count = nullptr;
        bool eventFilter(QObject *, QEvent *event) override
        {
            // Modifier keys are pressed on their own before the key they modify.
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() != Qt::Key_Shift)
                ++*count;
            // False lets the event continue to the window, so counting changes nothing about its
            // handling.
            return false;
        }
    } keys;
};

// One text element with id uuid(1) on the front surface, which is why the tests build their keys
// from uuid(1). By default it spans 0.2 to 0.5 across and 0.25 to 0.45 down.
CoverComposition oneElement(double x = 0.2, double y = 0.25, double width = 0.3, double height = 0.2)
{
    CoverComposition composition;
    composition.elements = {textAt(1, CoverSurface::front, x, y, width, height)};
    return composition;
}

TEST(CoverCanvasSnapping, SnapsToEachGuideWithinSixPixelsAndNotBeyond)
{
    const double m = 18 / kTrimWidth;   // the safe margin on the front, as a fraction
    // The element (0.3 wide) arrives from 20 pixels away on the side given, stopping 3 pixels
    // short of the guide (snapped) or 9 pixels short (not snapped).
    const struct { const char *guide; double target; int from; } cases[] = {
        {"leading edge on 0", 0, +1},
        {"leading edge on the safe margin", m, +1},
        {"trailing edge on the middle", 0.5 - 0.3, -1},
        {"centre on the middle", 0.5 - 0.15, -1},
        {"leading edge on the middle", 0.5, -1},
        {"trailing edge on the far safe margin", 1 - m - 0.3, -1},
        {"trailing edge on 1", 1 - 0.3, -1},
    };
    // Take "trailing edge on the middle": the target x is 0.2 and from is -1, so the element
    // starts 20 pixels to the left and is dragged right. After 17 pixels it is 3 short and must
    // land on 0.2 exactly; after 11 it is 9 short and must stay where the mouse left it.
    for (const auto &row : cases) {
        for (const int shortBy : {3, 9}) {
            SCOPED_TRACE(std::string(row.guide) + (shortBy == 3 ? ", snapped" : ", too far"));
            // This canvas serves only to measure the surface. The start position is given in
            // pixels, so the drawn width has to be known before the composition of the second
            // canvas can be written.
            Canvas probe(oneElement());
            const double w = probe.surfaceWidth();
            Canvas f(oneElement(row.target + row.from * 20 / w));
            const double start = f.element(1).x;
            f.drag(QStringLiteral("cover-element-") + uuid(1), QPoint(-row.from * (20 - shortBy), 0));
            const double expected = shortBy == 3 ? row.target : start - row.from * (20 - shortBy) / w;
            EXPECT_NEAR(f.element(1).x, expected, 1e-9);
            // Compared exactly: a movement with no vertical part must leave y untouched, not
            // merely close.
            EXPECT_EQ(f.element(1).y, 0.25) << "the other axis stayed";
        }
    }
}

TEST(CoverCanvasSnapping, TheVerticalAxisSnapsOnItsOwn)
{
    // At y 0.4 an element 0.2 high has its centre at 0.5, the middle guide. It starts 20 pixels
    // higher and moves 17, which leaves it within reach of the guide.
    Canvas probe(oneElement());
    const double h = probe.surfaceHeight();
    Canvas g(oneElement(0.2, 0.4 - 20 / h));   // centre 3 pixels above the middle after the drag
    g.drag(QStringLiteral("cover-element-") + uuid(1), QPoint(0, 17));
    EXPECT_NEAR(g.element(1).y, 0.4, 1e-9);
    EXPECT_EQ(g.element(1).x, 0.2);
}

TEST(CoverCanvasSnapping, AltOrCtrlMovesFreely)
{
    for (const Qt::KeyboardModifiers bypass : {Qt::KeyboardModifiers(Qt::AltModifier), Qt::KeyboardModifiers(Qt::ControlModifier)}) {
        Canvas probe(oneElement());
        const double w = probe.surfaceWidth();
        // At x 0.35 the centre of an element 0.3 wide is on the middle. The drag ends 3 pixels
        // short, a distance at which the guide would pull without the modifier, so the plain sum
        // start + 17 / w shows that it did not.
        Canvas f(oneElement(0.35 - 20 / w));
        const double start = f.element(1).x;
        f.drag(QStringLiteral("cover-element-") + uuid(1), QPoint(17, 0), bypass);
        EXPECT_NEAR(f.element(1).x, start + 17 / w, 1e-9) << "modifiers " << int(bypass);
    }
    // Shift is not a bypass key; with the arrows it means a step of ten points.
    EXPECT_FALSE(CoverComposerCanvas::bypassesSnapping(Qt::ShiftModifier));
}

TEST(CoverCanvasDragging, ADragIsOneUndoStepAndALockedElementIgnoresIt)
{
    Canvas f(oneElement());
    const QString key = QStringLiteral("cover-element-") + uuid(1);
    const QPoint from = f.at(key);
    QTest::mousePress(f.canvas, Qt::LeftButton, {}, from);
    // Ten separate movements, the last at (40, 30), make up one gesture. Alt keeps the guides out,
    // so the final x is the start plus 40 pixels and nothing else.
    for (int i = 1; i <= 10; ++i)
        QTest::mouseEvent(QTest::MouseMove, f.canvas, Qt::NoButton, Qt::AltModifier, from + QPoint(4 * i, 3 * i));
    EXPECT_TRUE(f.controller->gestureOpen());
    QTest::mouseRelease(f.canvas, Qt::LeftButton, {}, from + QPoint(40, 30));
    EXPECT_FALSE(f.controller->gestureOpen());
    EXPECT_NEAR(f.element(1).x, 0.2 + 40 / f.surfaceWidth(), 1e-9);
    EXPECT_EQ(f.controller->selectedElementId(), uuid(1));
    f.controller->undo();
    // A single undo must bring back the stored value itself, hence the exact comparison, and must
    // leave no further step behind it.
    EXPECT_EQ(f.element(1).x, 0.2);
    EXPECT_FALSE(f.controller->canUndo());

    f.controller->toggleLock(uuid(1));
    // Taken after the lock is set, so that the lock itself does not count as a difference once the
    // drag has been tried.
    const CoverComposition locked = f.controller->composition();
    f.drag(key, QPoint(60, 20));
    EXPECT_EQ(f.controller->composition(), locked);
    EXPECT_FALSE(f.canvas->keyCenter(QStringLiteral("cover-rotate-") + uuid(1))) << "a locked element has no handles";
    // Each element has a child button named by its view key, which carries the name, description
    // and checked state that assistive tools read.
    auto *marker = f.canvas->findChild<QAbstractButton *>(key);
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->accessibleDescription(), QStringLiteral("Locked. Select it in the layers panel to unlock."));
}

TEST(CoverCanvasDragging, TappingSelectsAndTappingTheBoardClearsTheSelection)
{
    Canvas f(oneElement());
    const QString key = QStringLiteral("cover-element-") + uuid(1);
    // Press and release at one point with no movement between them. It has to select and take the
    // keyboard focus, yet add nothing to the undo history.
    QTest::mouseClick(f.canvas, Qt::LeftButton, {}, f.at(key));
    EXPECT_EQ(f.controller->selectedElementId(), uuid(1));
    EXPECT_TRUE(f.canvas->hasFocus());
    auto *marker = f.canvas->findChild<QAbstractButton *>(key);
    ASSERT_TRUE(marker);
    EXPECT_TRUE(marker->isChecked());
    EXPECT_EQ(marker->accessibleName(), QStringLiteral("Text: Element 1"));
    EXPECT_EQ(marker->accessibleDescription(), QStringLiteral("Drag to move. Arrow keys nudge by one point."));
    EXPECT_FALSE(f.controller->canUndo()) << "a tap is no change";
    // The composition has nothing on the back surface, so its centre is bare board.
    const QRectF back = f.canvas->surfaceRect(CoverSurface::back);
    QTest::mouseClick(f.canvas, Qt::LeftButton, {}, back.center().toPoint());
    EXPECT_FALSE(f.controller->selectedElementId());
    // The pointer found earlier is used again, so the button has to outlive a change of selection
    // and may not be rebuilt for it.
    EXPECT_FALSE(marker->isChecked());
    EXPECT_EQ(f.canvas->findChild<QWidget *>(QStringLiteral("cover-surface-front"))->accessibleName(),
              QStringLiteral("Front cover surface"));
}

// Worked through for northWest on a surface 400 by 600 pixels: (-40, -30) gives u = -0.1 and v =
// -0.05, so the width grows to 0.4 and the height to 0.25. The right edge stays at 0.5, which puts
// x at 0.1, and y moves to 0.35. For the four side handles, the part of the move along the edge
// must have no effect.
TEST(CoverCanvasResizing, EachHandleMovesItsEdgesWithinTheSurface)
{
    using D = CoverResizeDirection;
    // From x 0.2, y 0.4, width 0.3, height 0.2; moves in pixels; expected frames as fractions,
    // computed from the move where they are not a limit.
    const struct { D direction; QPoint by; Qt::CursorShape cursor; } cases[] = {
        {D::northWest, {-40, -30}, Qt::SizeFDiagCursor}, {D::north, {25, -30}, Qt::SizeVerCursor},
        {D::northEast, {40, 30}, Qt::SizeBDiagCursor},   {D::east, {-40, 12}, Qt::SizeHorCursor},
        {D::southEast, {40, 30}, Qt::SizeFDiagCursor},   {D::south, {7, 30}, Qt::SizeVerCursor},
        {D::southWest, {-40, 30}, Qt::SizeBDiagCursor},  {D::west, {40, -5}, Qt::SizeHorCursor},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(coverResizeDirectionText(row.direction).toStdString());
        Canvas f(oneElement(0.2, 0.4, 0.3, 0.2));
        f.controller->selectElement(uuid(1));
        const QString key = QStringLiteral("cover-resize-%1-%2").arg(uuid(1), coverResizeDirectionName(row.direction));
        // Hovering comes before the press, because the cursor has to show the direction while no
        // button is held.
        QTest::mouseMove(f.canvas, f.at(key));
        EXPECT_EQ(f.canvas->cursor().shape(), row.cursor);
        EXPECT_EQ(coverResizeCursor(row.direction), row.cursor);
        f.drag(key, row.by);
        const double u = row.by.x() / f.surfaceWidth();
        const double v = row.by.y() / f.surfaceHeight();
        // A corner sets one horizontal and one vertical flag, a side just one flag, so the same
        // four expectations serve all eight handles.
        const bool left = row.direction == D::northWest || row.direction == D::west || row.direction == D::southWest;
        const bool right = row.direction == D::northEast || row.direction == D::east || row.direction == D::southEast;
        const bool top = row.direction == D::northWest || row.direction == D::north || row.direction == D::northEast;
        const bool bottom = row.direction == D::southWest || row.direction == D::south || row.direction == D::southEast;
        const CoverElement e = f.element(1);
        EXPECT_NEAR(e.width, left ? 0.3 - u : right ? 0.3 + u : 0.3, 1e-9);
        EXPECT_NEAR(e.x + e.width, left ? 0.5 : right ? 0.5 + u : 0.5, 1e-9) << "the opposite edge stays";
        EXPECT_NEAR(e.height, top ? 0.2 - v : bottom ? 0.2 + v : 0.2, 1e-9);
        EXPECT_NEAR(e.y, top ? 0.4 + v : 0.4, 1e-9);
        EXPECT_FALSE(f.controller->gestureOpen());
        f.controller->undo();
        // The controller's composition is compared with the validated form of the input, not with
        // the raw one.
        EXPECT_EQ(f.controller->composition(), oneElement(0.2, 0.4, 0.3, 0.2).validated());
    }
}

// The minimum is 0.02 of the surface on either axis. A west drag of 0.5 would take the left edge
// from 0.2 to 0.7, past the right edge at 0.5, so it stops at 0.48. An east drag of 0.6 would take
// the right edge to 1.1, so it stops at 1 with a width of 0.8.
TEST(CoverCanvasResizing, HandlesStopAtTheMinimumSizeAndTheSurfaceEdges)
{
    using D = CoverResizeDirection;
    const struct { const char *name; D direction; double byWidths, byHeights; double x, y, width, height; } cases[] = {
        {"left edge past the right edge", D::west, 0.5, 0, 0.48, 0.4, 0.02, 0.2},
        {"left edge past the surface", D::west, -0.3, 0, 0, 0.4, 0.5, 0.2},
        {"right edge past the surface", D::east, 0.6, 0, 0.2, 0.4, 0.8, 0.2},
        {"right edge past the left edge", D::east, -0.4, 0, 0.2, 0.4, 0.02, 0.2},
        {"top edge past the surface", D::north, 0, -0.45, 0.2, 0, 0.3, 0.6},
        {"bottom edge past the top edge", D::south, 0, -0.3, 0.2, 0.4, 0.3, 0.02},
        {"corner past both limits", D::southEast, 0.6, 0.5, 0.2, 0.4, 0.8, 0.6},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        Canvas f(oneElement(0.2, 0.4, 0.3, 0.2));
        f.controller->selectElement(uuid(1));
        // The mouse moves by whole pixels, so the fractions are rounded. That cannot change a
        // result, because every row overshoots its limit by at least 0.05 of the surface.
        f.drag(QStringLiteral("cover-resize-%1-%2").arg(uuid(1), coverResizeDirectionName(row.direction)),
               QPoint(int(std::round(row.byWidths * f.surfaceWidth())), int(std::round(row.byHeights * f.surfaceHeight()))));
        const CoverElement e = f.element(1);
        EXPECT_NEAR(e.x, row.x, 1e-9);
        EXPECT_NEAR(e.y, row.y, 1e-9);
        EXPECT_NEAR(e.width, row.width, 1e-9);
        EXPECT_NEAR(e.height, row.height, 1e-9);
    }
}

// A pixel is a degree, with right and up counting as positive. From 300, 59 to the right makes
// 359, which snaps to 360 and is stored as 0. From 10, 12 to the left makes -2 and also ends at 0.
// From 45, 131 down makes -86, stored as 274: 4 degrees from a quarter turn is too far to snap,
// while 2 degrees, as with 88, is near enough.
TEST(CoverCanvasRotating, TurnsSnapToQuarterTurnsAndWrapAround)
{
    const struct { double start; QPoint by; Qt::KeyboardModifiers modifiers; double stored; } cases[] = {
        {0, {88, 0}, {}, 90},        {0, {0, -88}, {}, 90},      {0, {30, 0}, {}, 30},
        {0, {88, 0}, Qt::AltModifier, 88}, {0, {88, 0}, Qt::ControlModifier, 88},
        {300, {59, 0}, {}, 0},       {0, {-10, 0}, {}, 350},     {10, {-12, 0}, {}, 0},
        {45, {0, 131}, {}, 274},     {200, {-20, 0}, {}, 180},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(::testing::Message() << row.start << " by " << row.by.x() << "," << row.by.y());
        CoverComposition composition = oneElement(0.3, 0.4, 0.3, 0.2);
        std::get<CoverTextElement>(composition.elements[0]).rotationDegrees = row.start;
        Canvas f(composition);
        f.controller->selectElement(uuid(1));
        f.drag(QStringLiteral("cover-rotate-") + uuid(1), row.by, row.modifiers);
        EXPECT_DOUBLE_EQ(f.element(1).rotationDegrees, row.stored);
        // A turn changes the angle alone; the stored frame stays unrotated and in place.
        EXPECT_EQ(f.element(1).x, 0.3);
    }
}

TEST(CoverCanvasRotating, TheHandleTurnsWithTheElementButStaysAboveAQuarterTurn)
{
    CoverComposition composition = oneElement(0.3, 0.4, 0.3, 0.2);
    auto &text = std::get<CoverTextElement>(composition.elements[0]);
    for (const double rotation : {270.0, 180.0}) {
        // Set before the canvas is built, so each pass starts a new canvas with the angle already
        // stored and no gesture involved.
        text.rotationDegrees = rotation;
        Canvas f(composition);
        f.controller->selectElement(uuid(1));
        const QPointF element = *f.canvas->keyCenter(QStringLiteral("cover-element-") + uuid(1));
        const QPointF handle = *f.canvas->keyCenter(QStringLiteral("cover-rotate-") + uuid(1));
        // A quarter turn keeps the frame upright; half a turn puts the handle below.
        EXPECT_EQ(handle.y() < element.y(), rotation == 270) << rotation;
    }
}

TEST(CoverCanvasKeyboard, ArrowsNudgeByAPointAndShiftByTen)
{
    // At y 0.4 and height 0.2 the centre sits on the middle guide. A nudge down by one point must
    // still leave it, so the keys cannot be subject to the snapping that drags have.
    Canvas f(oneElement(0.4, 0.4));
    QTest::mouseClick(f.canvas, Qt::LeftButton, {}, f.at(QStringLiteral("cover-element-") + uuid(1)));
    const struct { Qt::Key key; Qt::KeyboardModifiers modifiers; double dxPt, dyPt; } cases[] = {
        {Qt::Key_Right, {}, 1, 0}, {Qt::Key_Right, Qt::ShiftModifier, 10, 0}, {Qt::Key_Left, Qt::ShiftModifier, -10, 0},
        {Qt::Key_Down, {}, 0, 1},  {Qt::Key_Up, Qt::ShiftModifier, 0, -10},
    };
    // Nudges are in points, so the divisor is the panel's size in points and not its size on the
    // screen. With no pixels involved, the tolerance can be far tighter than for drags.
    const double widthPt = f.canvas->displayGeometry().frontRect.width;
    const double heightPt = f.canvas->displayGeometry().frontRect.height;
    for (const auto &row : cases) {
        const CoverElement before = f.element(1);
        QTest::keyClick(f.canvas, row.key, row.modifiers);
        EXPECT_NEAR(f.element(1).x, before.x + row.dxPt / widthPt, 1e-12) << row.key;
        EXPECT_NEAR(f.element(1).y, before.y + row.dyPt / heightPt, 1e-12) << row.key;
    }
    EXPECT_EQ(f.keysPassedOn, 0);
    int steps = 0;
    // Undoing until nothing is left counts the steps: five key presses give five, and the click
    // that selected the element adds none.
    for (; f.controller->canUndo(); ++steps)
        f.controller->undo();
    EXPECT_EQ(steps, 5) << "every nudge is a step of its own";

    // At the edge the element stops; a locked one does not move and the key goes on.
    Canvas edge(oneElement(0.7, 0.4));
    // x 0.7 plus width 0.3 is already 1, so there is no room to the right. No click is needed
    // here, as QTest sends the key straight to the canvas.
    edge.controller->selectElement(uuid(1));
    QTest::keyClick(edge.canvas, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(edge.element(1).x, 0.7);
    edge.controller->toggleLock(uuid(1));
    const CoverComposition locked = edge.controller->composition();
    QTest::keyClick(edge.canvas, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(edge.controller->composition(), locked);
    // A count of 1 also shows that the earlier key at the edge was consumed although nothing
    // moved. Only the one sent to the locked element went on to the window.
    EXPECT_EQ(edge.keysPassedOn, 1);
    QTest::keyClick(edge.canvas, Qt::Key_A);
    EXPECT_EQ(edge.keysPassedOn, 2);
}

TEST(CoverCanvasGeometry, AThinSpineIsShownWiderOnTheRightSideOfTheBinding)
{
    // White paper: 0.162144 pt per page; 399 pages make 64.695 pt, below 15 % of 432 (64.8).
    const struct { std::int64_t pages; PrintCoverReadingDirection direction; double shownSpine; bool widened; } cases[] = {
        {399, PrintCoverReadingDirection::leftToRight, 64.8, true},
        {399, PrintCoverReadingDirection::rightToLeft, 64.8, true},
        {400, PrintCoverReadingDirection::leftToRight, 400 * 0.162144, false},
        {24, PrintCoverReadingDirection::rightToLeft, 64.8, true},
    };
    // The shown spine is the larger of the true width and 64.8 pt. 399 pages are about 0.1 pt
    // short and get widened, while 400 make 64.8576 pt and must be shown as they are.
    for (const auto &row : cases) {
        SCOPED_TRACE(::testing::Message() << row.pages << " pages, " << exporter::coverEnumText(row.direction).toStdString());
        exporter::PrintCoverSpec settings;
        const exporter::PrintCoverGeometry truth =
            exporter::PrintCoverGeometry::calculate(row.pages, row.direction, settings, kTrimHeight, kTrimWidth);
        Canvas f(CoverComposition(), row.pages, row.direction);
        const exporter::PrintCoverGeometry &shown = f.canvas->displayGeometry();
        EXPECT_NEAR(shown.spineWidthPt, row.shownSpine, 1e-9);
        EXPECT_NEAR(shown.spineRect.width, row.shownSpine, 1e-9);
        // The panel to the left of the spine and the spine's left edge stay put; whatever lies to
        // the right shifts by this amount. Left to right that is the front, right to left it is
        // the back, and the barcode goes with the back.
        const double extra = shown.spineWidthPt - truth.spineWidthPt;
        EXPECT_EQ(extra > 0, row.widened);
        EXPECT_NEAR(shown.fullWidthPt, truth.fullWidthPt + extra, 1e-9);
        EXPECT_EQ(shown.spineLeftPt, truth.spineLeftPt);
        const bool frontOnRight = row.direction == PrintCoverReadingDirection::leftToRight;
        EXPECT_NEAR(shown.frontRect.x, truth.frontRect.x + (frontOnRight ? extra : 0), 1e-9);
        EXPECT_NEAR(shown.backRect.x, truth.backRect.x + (frontOnRight ? 0 : extra), 1e-9);
        EXPECT_NEAR(shown.barcodeRect.x, truth.barcodeRect.x + (frontOnRight ? 0 : extra), 1e-9);
        // The right-hand panel starts where the widened spine ends.
        const double rightPanel = frontOnRight ? shown.frontRect.x : shown.backRect.x;
        // The panels must still meet the spine with neither a gap nor an overlap after widening.
        EXPECT_NEAR(rightPanel, shown.spineRect.x + shown.spineRect.width, 1e-9);
    }
}

TEST(CoverCanvasGeometry, ANudgeOnAWidenedSpineIsAPointOfTheShownSpine)
{
    CoverComposition composition;
    composition.elements = {textAt(1, CoverSurface::spine, 0.05, 0.1, 0.5, 0.8)};
    Canvas f(composition, 24);
    f.controller->selectElement(uuid(1));
    QTest::keyClick(f.canvas, Qt::Key_Right);
    // 24 pages make a true spine of about 3.9 pt, on which one point would be a step of about
    // 0.26. Measured on the 64.8 pt that are shown, it is about 0.015.
    EXPECT_NEAR(f.element(1).x, 0.05 + 1 / 64.8, 1e-12);
}

TEST(CoverCanvasRobustness, AZeroCropAndAFrameLargerThanItsSurfacePaintAndTakeGestures)
{
    // Declared before the canvas, so the server is still there when the canvas is destroyed.
    testing::ImageServer server;
    server.route(QStringLiteral("/art.png"), {200, "image/png", testing::ImageServer::png(Qt::darkCyan, {40, 30})});
    protocol::IllustrationAsset asset;
    asset.storagePath = server.url(QStringLiteral("/art.png"));
    CoverComposition composition = oneElement(0.1, 0.1, 0.3, 0.2);
    exporter::CoverImageElement image;
    image.id = uuid(2);
    image.surface = CoverSurface::front;
    image.sortOrder = 1;
    image.x = 0.1;
    image.y = 0.5;
    image.width = 0.4;
    image.height = 0.3;
    image.assetId = asset.id.toString();
    composition.elements << image;
    Canvas f(composition, 200, PrintCoverReadingDirection::leftToRight, {asset}, CoverImageSources{server.url(QStringLiteral("/"))});
    // The picture has to be loaded first; otherwise the zero crop set below would be painted
    // without any pixels to crop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.canvas->hasPicture(asset.id.toString()); }, 20000));

    // What validation refuses reaches the canvas through the inspector's unvalidated path.
    image.crop = exporter::PrintCoverCrop{0.5, 0.5, 0, 0};
    f.controller->updateElement(image);
    AnyCoverElement huge = *f.controller->element(uuid(1));
    huge = withCoverFrame(huge, -0.2, 0.1, 1.4, 0.3);
    f.controller->updateElement(huge);
    // Prepared here but handed to the controller only after the gestures. It is made from the
    // element that already has the zero crop, so it ends up with an empty crop and an empty frame
    // at once.
    AnyCoverElement flat = withCoverFrame(*f.controller->element(uuid(2)), 0.1, 0.5, 0, 0.3);
    // Grabbing renders the widget at once, so painting runs with the odd values in place.
    EXPECT_FALSE(f.canvas->grab().isNull());

    const QString key = QStringLiteral("cover-element-") + uuid(1);
    f.drag(key, QPoint(30, 40));
    // At width 1.4 no x keeps the frame inside the surface, so the horizontal part of the drag is
    // dropped while the vertical part still applies.
    EXPECT_EQ(f.element(1).x, -0.2) << "no room across: x stays";
    EXPECT_NEAR(f.element(1).y, 0.1 + 40 / f.surfaceHeight(), 1e-9);
    f.drag(QStringLiteral("cover-resize-%1-south").arg(uuid(1)), QPoint(0, 20));
    EXPECT_NEAR(f.element(1).height, 0.3 + 20 / f.surfaceHeight(), 1e-9);
    // The left handle may shrink it to the surface (its limit is x + width), which leaves it
    // still too wide for the arrows to move it across.
    f.drag(QStringLiteral("cover-resize-%1-west").arg(uuid(1)), QPoint(30, 0));
    // The right edge is at -0.2 + 1.4 = 1.2 and stays there. Thirty pixels would bring the left
    // edge only to about -0.125, but it may not lie left of the surface, so it goes to 0 and the
    // width becomes 1.2.
    EXPECT_NEAR(f.element(1).width, 1.2, 1e-9);
    EXPECT_NEAR(f.element(1).x, 0, 1e-9);
    const double x = f.element(1).x;
    QTest::keyClick(f.canvas, Qt::Key_Left);
    EXPECT_EQ(f.element(1).x, x);
    QTest::keyClick(f.canvas, Qt::Key_Down);
    EXPECT_GT(f.element(1).y, 0.1);

    f.controller->updateElement(flat);
    EXPECT_FALSE(f.canvas->grab().isNull());
    f.canvas->resize(1, 1);
    EXPECT_FALSE(f.canvas->grab().isNull());
    EXPECT_GT(f.canvas->scale(), 0);
}

TEST(CoverCanvasArtwork, OnlyPermittedWebAddressesAreFetchedAndScaledOncePerSize)
{
    testing::ImageServer server;
    server.route(QStringLiteral("/art.png"), {200, "image/png", testing::ImageServer::png(Qt::darkRed, {300, 200})});
    // Sets the path and keeps the default id. Pictures are looked up by that id, so the test
    // depends on the assets having different ones.
    const auto assetAt = [](const QString &path) {
        protocol::IllustrationAsset asset;
        asset.storagePath = path;
        return asset;
    };
    const protocol::IllustrationAsset web = assetAt(server.url(QStringLiteral("/art.png")));
    const protocol::IllustrationAsset file = assetAt(QStringLiteral("file:///etc/hostname"));
    const protocol::IllustrationAsset elsewhere = assetAt(QStringLiteral("http://192.0.2.1:9/art.png"));
    const protocol::IllustrationAsset rooted = assetAt(QStringLiteral("/art.png"));   // as the server stores an upload
    CoverComposition composition = oneElement();
    // The four assets are spread over both ways of using a picture: two as surface backgrounds and
    // two as image elements. The list stores copies, so the same image variable can be changed and
    // appended again.
    composition.front.assetId = web.id.toString();
    composition.back.assetId = file.id.toString();
    exporter::CoverImageElement image;
    image.id = uuid(2);
    image.surface = CoverSurface::back;
    image.x = image.y = 0.1;
    image.width = image.height = 0.5;
    image.assetId = elsewhere.id.toString();
    composition.elements << image;
    image.id = uuid(3);
    image.sortOrder = 1;
    image.y = 0.6;
    image.assetId = rooted.id.toString();
    composition.elements << image;
    const CoverImageSources sources{server.url(QStringLiteral("/uploads/")), {}, server.url(QStringLiteral("/"))};

    // A canvas that goes while its load is under way is left alone by the answer.
    auto gone = std::make_unique<Canvas>(composition, 200, PrintCoverReadingDirection::leftToRight,
                                         QList{web, file, elsewhere, rooted}, sources);
    // Dropped while its requests may still be open. The wait further down runs the event loop,
    // which is where a late answer would arrive.
    gone.reset();
    Canvas f(composition, 200, PrintCoverReadingDirection::leftToRight, {web, file, elsewhere, rooted}, sources);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.canvas->hasPicture(web.id.toString()) && f.canvas->hasPicture(rooted.id.toString()); }, 20000));
    // Asked only once both permitted pictures have arrived, so the refused ones have had the same
    // time to appear.
    EXPECT_FALSE(f.canvas->hasPicture(file.id.toString()));
    EXPECT_FALSE(f.canvas->hasPicture(elsewhere.id.toString()));

    f.canvas->repaint();
    // Read after a forced repaint, so the scaling for the present size is already done and
    // counted.
    const int scalings = f.canvas->pictureScalings();
    EXPECT_GE(scalings, 1);
    const QPoint from = f.at(QStringLiteral("cover-element-") + uuid(1));
    QTest::mousePress(f.canvas, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 20; ++i) {
        QTest::mouseEvent(QTest::MouseMove, f.canvas, Qt::NoButton, Qt::AltModifier, from + QPoint(i, i));
        // repaint() paints at once, whereas update() could merge several movements into one paint
        // and hide repeated scaling.
        f.canvas->repaint();
    }
    QTest::mouseRelease(f.canvas, Qt::LeftButton, {}, from + QPoint(20, 20));
    EXPECT_EQ(f.canvas->pictureScalings(), scalings) << "a text drag scaled the pictures again";
}

// Only the picture's pixels under the box are scaled, to about the box's size, wherever the crop
// puts them: a crop a thousandth wide covering a 400 x 600 box once asked for 960 MB.
struct PictureDrawCase
{
    const char *name;
    QSize picture;
    exporter::PrintCoverCrop crop;
    exporter::CoverImageFit fit;
    // Whole pixels of the picture, rounded outwards from the part that shows. The target below is
    // where exactly those pixels land, so it may reach beyond the box.
    QRect expectedSource;
    QRectF expectedTarget;
};
class CoverPictureDrawing : public ::testing::TestWithParam<PictureDrawCase> {};

TEST_P(CoverPictureDrawing, ScalesOnlyWhatShowsInTheBox)
{
    const PictureDrawCase &c = GetParam();
    // The box does not start at (0, 0), so a result that left out its origin would fail.
    const QRectF box(10, 20, 400, 600);
    // The device pixel ratio may change only the scaled size. Source and target are expected to be
    // the same at 1 and at 2.
    for (const double ratio : {1.0, 2.0}) {
        const std::optional<CoverPictureDraw> draw = coverPictureDraw(c.picture, c.crop, c.fit, box, ratio);
        ASSERT_TRUE(draw);
        EXPECT_EQ(draw->source, c.expectedSource);
        EXPECT_NEAR(draw->target.left(), c.expectedTarget.left(), 1e-6);
        EXPECT_NEAR(draw->target.top(), c.expectedTarget.top(), 1e-6);
        EXPECT_NEAR(draw->target.width(), c.expectedTarget.width(), 1e-6);
        EXPECT_NEAR(draw->target.height(), c.expectedTarget.height(), 1e-6);
        // Rounded up, so a target 0.4 wide still gets one pixel, and one 400.8 wide gets 401 at
        // ratio 1 and 802 at ratio 2.
        EXPECT_EQ(draw->scaled, QSize(int(std::ceil(c.expectedTarget.width() * ratio)), int(std::ceil(c.expectedTarget.height() * ratio))));
        // Never more than a source pixel beyond the box on each side, scaled.
        EXPECT_LE(qint64(draw->scaled.width()) * draw->scaled.height(), qint64(3 * 400 * ratio) * qint64(3 * 600 * ratio)) << ratio;
    }
}

// In the wide case covering needs a scale of 600 / 1000 = 0.6, which makes the picture 1800 wide
// and leaves 700 over on each side, so its left edge is at 10 - 700 = -690. The box then shows
// columns 1166.67 to 1833.33, widened to 1166 up to 1834, which is 668 columns.
INSTANTIATE_TEST_SUITE_P(Crops, CoverPictureDrawing, ::testing::Values(
    // Pixel 500 spread 400 across: the box shows 1.5 of the 1500 rows, 749.25 to 750.75.
    PictureDrawCase{"a_thousandth_wide_covering", {1000, 1500}, {0.5, 0, 0.001, 1}, exporter::CoverImageFit::cover,
                    QRect(500, 749, 1, 2), QRectF(10, 20 - 0.25 * 400, 400, 800)},
    PictureDrawCase{"a_thousandth_wide_contained", {1000, 1500}, {0.5, 0, 0.001, 1}, exporter::CoverImageFit::contain,
                    QRect(500, 0, 1, 1500), QRectF(210 - 0.2, 20, 0.4, 600)},
    PictureDrawCase{"the_whole_picture_contained", {1000, 1500}, {}, exporter::CoverImageFit::contain, QRect(0, 0, 1000, 1500),
                    QRectF(10, 20, 400, 600)},
    PictureDrawCase{"a_wide_picture_covering", {3000, 1000}, {}, exporter::CoverImageFit::cover, QRect(1166, 0, 668, 1000),
                    QRectF(-690 + 1166 * 0.6, 20, 668 * 0.6, 600)}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CoverCanvasArtwork, ATinyCropPaintsItsOwnColumnOfThePicture)
{
    QImage picture(1000, 1500, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    // The crop used below, 0.5 and 0.001 of 1000 columns, is precisely column 500. Any blue that
    // shows must have come from its neighbours.
    for (int y = 0; y < picture.height(); ++y)
        picture.setPixelColor(500, y, Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // PNG is lossless, so the red arrives unchanged and can be compared exactly.
    picture.save(&buffer, "PNG");
    testing::ImageServer server;
    server.route(QStringLiteral("/column.png"), {200, "image/png", bytes});
    protocol::IllustrationAsset asset;
    asset.storagePath = server.url(QStringLiteral("/column.png"));
    CoverComposition composition = oneElement();
    composition.front.assetId = asset.id.toString();
    composition.front.crop = exporter::PrintCoverCrop{0.5, 0, 0.001, 1};
    Canvas f(composition, 200, PrintCoverReadingDirection::leftToRight, {asset}, CoverImageSources{server.url(QStringLiteral("/"))});
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.canvas->hasPicture(asset.id.toString()); }, 20000));
    const QImage shown = f.canvas->grab().toImage();
    const QRectF front = f.canvas->surfaceRect(CoverSurface::front);
    // The point lies at about 0.17 across and 0.83 down, clear of the text element, which ends at
    // 0.45 down.
    EXPECT_EQ(shown.pixelColor((front.center() + QPointF(-front.width() / 3, front.height() / 3)).toPoint()), QColor(Qt::red));
    saveScreenshot(f.window, "cover_canvas_tiny_crop.png");
}

// Artwork answered with no end, or not at all, is given up within the download limits; the
// canvas shows its broken picture, takes the author's gestures meanwhile and loads the next one.
TEST(CoverCanvasArtwork, AnEndlessOrSilentAnswerIsGivenUpAndTheCanvasGoesOn)
{
    testing::ImageServer server;
    server.route(QStringLiteral("/endless.png"), {200, "image/png", testing::ImageServer::png(), false, true});
    server.route(QStringLiteral("/silent.png"), {200, "image/png", {}, true});
    server.route(QStringLiteral("/art.png"), {200, "image/png", testing::ImageServer::png(Qt::darkGreen, {40, 60})});
    const auto assetAt = [&](const char *path) {
        protocol::IllustrationAsset asset;
        asset.storagePath = server.url(QString::fromLatin1(path));
        return asset;
    };
    const protocol::IllustrationAsset endless = assetAt("/endless.png");
    const protocol::IllustrationAsset silent = assetAt("/silent.png");
    const protocol::IllustrationAsset art = assetAt("/art.png");
    CoverComposition composition = oneElement();
    composition.front.assetId = endless.id.toString();
    composition.back.assetId = silent.id.toString();
    // 1.5 seconds and 2 MiB. The silent answer sends no data to reach the size limit, so only the
    // time can end it. The waits below allow far longer than that.
    const ImageDownloadLimits limits{std::chrono::milliseconds(1500), 2 * 1024 * 1024};
    Canvas f(composition, 200, PrintCoverReadingDirection::leftToRight, {endless, silent, art},
             CoverImageSources{server.url(QStringLiteral("/"))}, limits);
    const double x = f.element(1).x;
    // Sent before any wait for the artwork, so that the drag falls into the time when the
    // downloads are still running.
    f.drag(QStringLiteral("cover-element-") + uuid(1), QPoint(20, 0), Qt::AltModifier);
    EXPECT_NEAR(f.element(1).x, x + 20 / f.surfaceWidth(), 1e-9) << "a gesture while the artwork comes";
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.canvas->pictureFailed(endless.id.toString()); }, 20000)) << "the endless body";
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.canvas->pictureFailed(silent.id.toString()); }, 20000)) << "the silent server";
    EXPECT_FALSE(f.canvas->grab().isNull());
    saveScreenshot(f.window, "cover_canvas_artwork_given_up.png");

    exporter::CoverSurfaceSpec front = f.controller->composition().front;
    front.assetId = art.id.toString();
    // This asset was in the canvas's list from the start but on no surface. Changing the
    // composition alone has to be enough to get it loaded, after two failures.
    CoverComposition next = f.controller->composition();
    next.front = front;
    f.controller->updateComposition(next);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.canvas->hasPicture(art.id.toString()); }, 20000));
}

// The rows of the frame that hold ink, from the first to the last: how tall the text is drawn.
int inkHeight(const QString &text)
{
    CoverComposition composition = oneElement(0.1, 0.1, 0.8, 0.6);
    auto &element = std::get<CoverTextElement>(composition.elements[0]);
    element.text = text;
    element.fontSizePt = 36;
    Canvas f(composition);
    const QImage shown = f.canvas->grab().toImage();
    const QRectF front = f.canvas->surfaceRect(CoverSurface::front);
    // Runs from 0.15 to 0.85 across and 0.12 to 0.68 down, within the element's own frame of 0.1
    // to 0.9 and 0.1 to 0.7, so lines along the frame's edge are not taken for ink.
    const QRect inside = QRectF(front.left() + front.width() * 0.15, front.top() + front.height() * 0.12, front.width() * 0.7,
                                front.height() * 0.56).toRect();
    // The corner pixel stands for the background, so the text must not reach it.
    const QColor paper = shown.pixelColor(inside.topLeft());
    int first = -1, last = -1;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (shown.pixelColor(x, y) != paper) {
                first = first < 0 ? y : first;
                last = y;
                // One differing pixel marks the row as inked. The first such row is kept and the
                // last moves on, so gaps between lines count towards the height.
                break;
            }
    return first < 0 ? 0 : last - first + 1;
}

// A line the author ends in the inspector's text box is a line of its own on the canvas, as in the PDF.
TEST(CoverCanvasText, ATypedLineBreakStartsANewLine)
{
    const int oneLine = inkHeight(QStringLiteral("Night Harbor"));
    // With a height of 0, the comparison below would pass for any ink at all.
    ASSERT_GT(oneLine, 0);
    // If the break were drawn as a space, both heights would be about the same. Half as much again
    // is a margin that a second line clears and small differences in letter shape do not.
    EXPECT_GT(inkHeight(QStringLiteral("Night\nHarbor")), oneLine * 3 / 2);
}

TEST(CoverCanvasFonts, EachFontKeyIsDrawnInItsOwnRegisteredFamily)
{
    CoverCanvasFonts fonts(assetPath(QStringLiteral("fonts")));
    const QFont sans = fonts.font(QStringLiteral("liberationSans"), true, false, 20, 96);
    const QFont serif = fonts.font(QStringLiteral("liberationSerif"), false, true, 20, 96);
    EXPECT_NE(sans.family(), serif.family());
    EXPECT_TRUE(QFontInfo(sans).bold());
    EXPECT_TRUE(QFontInfo(serif).italic());
    // QFont holds what was asked for and QFontInfo what Qt matched, so equal names rule out a
    // substitute family.
    EXPECT_EQ(QFontInfo(sans).family(), sans.family()) << "Qt found the registered face";
    // 20 pixels at 96 per inch are 20 * 72 / 96 = 15 points.
    EXPECT_NEAR(QFontInfo(sans).pointSizeF(), 15, 0.01);
}

TEST(CoverCanvasScreens, GuidesSelectionAndATurnInProgress)
{
    int ids = 0;
    // The template takes its ids from this counter, which starts at 1, so uuid(1) is the first id
    // it hands out. The canvas has its own counter from 101 and cannot repeat one.
    const exporter::CoverTemplateInput input{QStringLiteral("The Lighthouse Keeper"), QStringLiteral("Mara Quill"), std::nullopt,
                                             [&ids] { return uuid(++ids); }, CoverComposition()};
    const CoverComposition classic = exporter::CoverTemplates::byKey(exporter::CoverTemplateKey::classic).buildComposition(input);
    Canvas f(classic, 180);
    saveScreenshot(f.window, "cover-canvas-guides.png");

    QTest::mouseClick(f.canvas, Qt::LeftButton, {}, f.at(QStringLiteral("cover-element-") + uuid(1)));
    ASSERT_EQ(f.controller->selectedElementId(), uuid(1));
    saveScreenshot(f.window, "cover-canvas-selected.png");

    // The button is left down so that the screenshot shows the turn under way. 25 degrees is far
    // from a quarter turn, so nothing snaps.
    f.drag(QStringLiteral("cover-rotate-") + uuid(1), QPoint(25, 0), {}, false);
    EXPECT_TRUE(f.controller->gestureOpen());
    saveScreenshot(f.window, "cover-canvas-rotating.png");
    // The release is at the element's centre, not where the drag ended. The angle must still be
    // 25, so the last movement decides it and the release point does not.
    QTest::mouseRelease(f.canvas, Qt::LeftButton, {}, f.at(QStringLiteral("cover-element-") + uuid(1)));
    EXPECT_DOUBLE_EQ(f.element(1).rotationDegrees, 25);
    EXPECT_FALSE(f.controller->gestureOpen());
}

} // namespace
} // namespace brevadine::app
