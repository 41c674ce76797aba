// tests/workspace/timeline_view_test.cpp: the timeline's picture and its input, offscreen without
// a server: lane colour texts and the title colour on a bar, what the painter draws for hover and
// drag, the accessibility nodes, and the view's canvas sizes, zoom limits and keys, hit tests at
// the axis ends, clicks, and the long-press drag that keeps a range's length. The pictures go to
// build/screenshots/.
#include "app/state/preference_store.h"
#include "app/timeline/timeline_image.h"
#include "app/timeline/timeline_widget.h"
#include "tests/protocol/client/task_runner.h"
#include "tests/support/case_row_printer.h"
#include "tests/support/qt_printers.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

using namespace Qt::StringLiterals;
using protocol::RecordList;
using protocol::Timeline;
using protocol::TimelineEvent;
using protocol::TimelineLane;
using protocol::Timestamp;
using protocol::Uuid;
using protocol::testing::spinUntil;

// The expected value is written alpha first, 0xAARRGGBB. 0xFF6F8A7A is the fallback, so a case
// that expects it is a text that was not accepted.
struct ColorCase
{
    const char *name;
    QString text;
    QRgb expected;
};
using testing_support::PrintTo;

class LaneColor : public ::testing::TestWithParam<ColorCase> {};
// Each text goes through two parsers that agree on valid colours and differ only in their
// fallback: the first has a fixed one, the second takes it from its caller.
TEST_P(LaneColor, ReadsSixOrEightHexDigitsAndFallsBackOnAnythingElse)
{
    EXPECT_EQ(parseTimelineLaneColor(GetParam().text).rgba(), GetParam().expected);
    // The canvas falls back to the accent instead.
    const QColor accent(0x12, 0x34, 0x56);
    // The fallback colour can also be written out as a valid text, and then the canvas must show
    // it and not the accent. Comparing the trimmed text without its hash tells the two apart,
    // should such a case be added.
    const QRgb onCanvas = GetParam().expected == 0xFF6F8A7A && GetParam().text.trimmed().remove(u'#').toUpper() != u"6F8A7A"_s
                              ? accent.rgba() : GetParam().expected;
    EXPECT_EQ(parseTimelineColor(GetParam().text, accent).rgba(), onCanvas);
}
// With eight digits the first two are the alpha, so 80FF0000 is half transparent red. Blanks
// around the text are ignored but not those inside it, at most one hash is taken, and the
// three-digit short form is not supported.
INSTANTIATE_TEST_SUITE_P(Texts, LaneColor, ::testing::Values(
    ColorCase{"hash_six", u"#7C9C74"_s, 0xFF7C9C74},
    ColorCase{"six", u"7c9c74"_s, 0xFF7C9C74},
    ColorCase{"eight_opaque", u"FF7C9C74"_s, 0xFF7C9C74},
    ColorCase{"half_red", u" 80FF0000 "_s, 0x80FF0000},
    ColorCase{"three_digits", u"#FFF"_s, 0xFF6F8A7A},
    ColorCase{"empty", QString(), 0xFF6F8A7A},
    ColorCase{"not_hex", u"#GG0000"_s, 0xFF6F8A7A},
    ColorCase{"signed", u"+7C9C74"_s, 0xFF6F8A7A},
    ColorCase{"two_hashes", u"##7C9C74"_s, 0xFF6F8A7A},
    ColorCase{"inner_blank", u"#7C 9C74"_s, 0xFF6F8A7A}),
    [](const auto &info) { return std::string(info.param.name); });

// A light fill such as yellow gets the near-black text and a dark blue gets white.
TEST(TimelineColors, BarTitlesContrastWithTheFill)
{
    EXPECT_EQ(contrastingTimelineTextColor(QColor(Qt::yellow)).rgba(), 0xFF0A0B12u);
    EXPECT_EQ(contrastingTimelineTextColor(QColor(0x10, 0x20, 0x80)).rgba(), QColor(Qt::white).rgba());
    // fromRgba keeps the alpha, which the QColor constructor taking a QRgb would drop. The text
    // has eight digits with leading zeros, so 0x00000001 must not shrink to "#1".
    EXPECT_EQ(timelineColorHex(QColor::fromRgba(0xFF6F8A7A)), u"#ff6f8a7a"_s);
    EXPECT_EQ(timelineColorHex(QColor::fromRgba(0x00000001)), u"#00000001"_s);
}

// Day 0 is 2024-01-01 and a day is 86,400,000,000 microseconds. 2024 is a leap year, so day 25 is
// January 26 and day 100 is April 10, the dates that the click test expects.
Timestamp viewDay(int n) { return Timestamp::fromMicrosecondsSinceEpoch(qint64(n) * 86'400'000'000 + 1'704'067'200'000'000); }   // from 2024-01-01

// Holds one sample timeline and the window that shows it. The timeline spans 100 days, so on the
// 1080 pixel axis of a 900 pixel view a day is 10.8 pixels wide, and day n lies at x = 60 + 10.8 *
// n.
class TimelineView : public ::testing::Test
{
protected:
    TimelineView()
    {
        // Must come before the first view is made with this container, so that the view finds the
        // settings file in the temporary directory.
        container.overrideWithValue(preferenceStoreProvider, PreferenceStore::settingsFile(prefs.filePath(u"prefs.ini"_s)));
        rivers = Uuid::random();
        calendar = Timeline{.name = u"Flood year"_s, .startTimestamp = viewDay(0), .endTimestamp = viewDay(100), .eraLabel = u"AE"_s};
        calendar.lanes = RecordList<TimelineLane>{TimelineLane{.id = rivers, .name = u"Rivers"_s, .color = u"#5B7FA6"_s, .sortOrder = 0}};
        // Thaw has no lane and so stands in "Main". The drought covers the whole span and overlaps
        // Flood, so Rivers has two rows: the drought starts first and takes the upper one, Flood
        // the lower.
        calendar.events = RecordList<TimelineEvent>{
            TimelineEvent{.title = u"Thaw"_s, .startTimestamp = viewDay(10)},
            TimelineEvent{.laneId = rivers, .title = u"Flood"_s, .startTimestamp = viewDay(40), .endTimestamp = viewDay(50)},
            TimelineEvent{.laneId = rivers, .title = u"Long drought"_s, .startTimestamp = viewDay(0), .endTimestamp = viewDay(100)},
        };
    }

    // Replaces the window, which destroys the previous one with its view, so a reference from an
    // earlier call must not be used after the next. Returns only once the view has its real width,
    // because canvas and axis sizes depend on it.
    TimelineWidget &show(const Timeline &timeline, int width = 900)
    {
        window = std::make_unique<QWidget>();
        auto *column = new QVBoxLayout(window.get());
        column->setContentsMargins(0, 0, 0, 0);
        // The layout gives the view a parent, the window, which then owns it; nothing else deletes
        // it.
        auto *view = new TimelineWidget(container);
        column->addWidget(view);
        // The stretch takes up the spare height, so the view isn't pulled taller than it wants to
        // be and its height can be compared with the canvas.
        column->addStretch();
        view->setTimeline(timeline);
        window->resize(width, 700);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        EXPECT_TRUE(spinUntil([&] { return view->width() == width; }));
        return *view;
    }
    // The reference points into the view's current layout, so read it before anything makes the
    // view lay out again, such as a new timeline.
    const TimelineResolvedEvent &resolved(TimelineWidget &view, const char *title)
    {
        for (const TimelineResolvedLane &lane : view.layout().lanes())
            for (const TimelineResolvedEvent &each : lane.events)
                if (each.event.title == QLatin1String(title))
                    return each;
        throw std::runtime_error(title);
    }
    // Canvas points to the viewport's pixels.
    static QPoint on(TimelineWidget &view, QPointF canvas) { return view.viewport()->toWidget(canvas).toPoint(); }
    // Pending events are handled first so that the picture shows the latest state. A picture that
    // can't be saved fails the test.
    void screenshot(const QString &name)
    {
        QApplication::processEvents();
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        folder.mkpath(u"."_s);
        EXPECT_TRUE(window->grab().save(folder.filePath(name + u".png"_s)));
    }

    // Members are destroyed in reverse order: the window with its view goes before the container
    // the view was given, and the container before the directory that holds its settings file.
    // Keep this order when adding members.
    QTemporaryDir prefs;
    ProviderContainer container;
    std::unique_ptr<QWidget> window;
    Uuid rivers;
    Timeline calendar;
};

TEST_F(TimelineView, TheCanvasWidensWithTheViewAndTheZoom)
{
    TimelineWidget &narrow = show(calendar, 900);
    // The axis doesn't get narrower than 1080 here, and 60 pixels on either side make 1200, wider
    // than the 900 pixel view. From 1200 on the canvas follows the view, so at 1500 the axis is
    // 1500 - 120 = 1380.
    EXPECT_EQ(narrow.canvasSize().width(), 1200);
    EXPECT_EQ(narrow.layout().axisWidth(), 1080);
    // Above the lanes are 82 pixels, the same offset that the hit tests add to a lane's top; the
    // other 60 lie below them.
    EXPECT_EQ(narrow.canvasSize().height(), narrow.layout().height() + 82 + 24 + 36);
    EXPECT_EQ(narrow.height(), int(std::ceil(narrow.canvasSize().height())));
    // This call destroys the window that `narrow` refers to, so its checks have to stand above
    // this line.
    TimelineWidget &wide = show(calendar, 1500);
    EXPECT_EQ(wide.canvasSize().width(), 1500);
    EXPECT_EQ(wide.layout().axisWidth(), 1380);

    // The shortcuts are key events of the viewport, so it takes the focus first.
    wide.viewport()->setFocus();
    QTest::keyClick(wide.viewport(), Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(wide.viewScale(), 1.25);
    // Factors multiply: 1.25 * 1.6 = 2. A canvas at scale 2 has to hold at least 2 * 1080 + 120 =
    // 2280 pixels.
    wide.zoomBy(1.6);
    EXPECT_DOUBLE_EQ(wide.viewScale(), 2);
    EXPECT_GE(wide.canvasSize().width(), 2280);
    // From 2, eight steps of 1.25 already pass 10, so twenty of them show that the scale stops at
    // its upper limit.
    for (int step = 0; step < 20; ++step)
        QTest::keyClick(wide.viewport(), Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(wide.viewScale(), 10);
    EXPECT_EQ(wide.canvasSize().width(), 10 * 1080 + 120);
    QTest::keyClick(wide.viewport(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(wide.viewScale(), 1);
    // Ctrl+0 resets the offset as well as the scale. At 1500 pixels the canvas already fits the
    // view, so the fitting scale is 1.
    EXPECT_EQ(wide.viewport()->offset(), QPointF(0, 0));
    // The Meta key works like Ctrl here. The scale stops at 0.5, and a further zoomBy(0.8) doesn't
    // get past that limit either.
    for (int step = 0; step < 10; ++step)
        QTest::keyClick(wide.viewport(), Qt::Key_Minus, Qt::MetaModifier);
    EXPECT_DOUBLE_EQ(wide.viewScale(), 0.5);
    wide.zoomBy(0.8);
    EXPECT_DOUBLE_EQ(wide.viewScale(), 0.5);
}

TEST_F(TimelineView, ZoomKeepsThePointAtTheViewportCentre)
{
    TimelineWidget &view = show(calendar, 900);
    const QPointF centre = QRectF(view.viewport()->rect()).center();
    // The canvas point under the middle of the viewport is read before and after the zoom. If the
    // offset weren't corrected along with the scale, the picture would slide away from what the
    // author is looking at.
    const QPointF before = view.viewport()->toCanvas(centre);
    view.zoomBy(1.25);
    EXPECT_NEAR(view.viewport()->toCanvas(centre).x(), before.x(), 1e-9);
    EXPECT_NEAR(view.viewport()->toCanvas(centre).y(), before.y(), 1e-9);
}

// Fit to view, by its button or Ctrl+0, after the author panned and zoomed: the whole canvas in
// the view, so both ends of the axis and their labels (which never leave the canvas) are seen.
class FitToView : public TimelineView, public ::testing::WithParamInterface<int> {};

// Runs the same steps at four widths: fit with the button, zoom and pan away, fit with the key,
// then zoom out as far as possible. Both ways of fitting must end in the same view.
TEST_P(FitToView, ShowsBothEndsOfTheAxisAndTheirLabels)
{
    TimelineWidget &view = show(calendar, GetParam());
    TimelineViewport *viewport = view.viewport();
    // Maps the canvas rectangle to widget pixels and allows half a pixel on either side, so that
    // rounding in the scale doesn't fail the test.
    const auto wholeCanvasShown = [&] {
        const QRectF shown = viewport->transform().mapRect(QRectF(QPointF(0, 0), view.canvasSize()));
        return shown.left() >= -0.5 && shown.right() <= viewport->width() + 0.5;
    };
    // An end counts as shown only if its label is visible and its place falls within the viewport;
    // a place in view without its label isn't enough.
    const auto endsShown = [&] {
        const TimelineResolvedLayout &layout = view.layout();
        for (const TimelineAxisIndicator *end : {&layout.startIndicator(), &layout.endIndicator()}) {
            const double x = viewport->toWidget(QPointF(end->x, 0)).x();
            if (!end->labelVisible || x < 0 || x > viewport->width())
                return false;
        }
        return true;
    };
    // The button is found by its object name, so renaming it in the widget breaks this test.
    auto *fit = view.findChild<QToolButton *>(u"fitToViewButton"_s);
    ASSERT_NE(fit, nullptr);
    QTest::mouseClick(fit, Qt::LeftButton);
    ASSERT_TRUE(spinUntil(wholeCanvasShown)) << "scale " << view.viewScale() << ", canvas " << view.canvasSize().width();
    EXPECT_TRUE(endsShown());
    EXPECT_EQ(view.viewScale(), view.fitScale());
    screenshot(u"timeline-fit-"_s + QString::number(GetParam()));

    // Zoomed in and panned away, Ctrl+0 brings the whole span back; zoom out stops there at most.
    viewport->setFocus();
    QTest::keyClick(viewport, Qt::Key_Equal, Qt::ControlModifier);
    QTest::keyClick(viewport, Qt::Key_Equal, Qt::ControlModifier);
    viewport->panBy(QPointF(-300, 0));
    // Makes sure the canvas really left the view. Without this check Ctrl+0 could do nothing and
    // the test would still pass.
    ASSERT_FALSE(wholeCanvasShown());
    QTest::keyClick(viewport, Qt::Key_0, Qt::ControlModifier);
    ASSERT_TRUE(spinUntil(wholeCanvasShown));
    EXPECT_TRUE(endsShown());
    for (int step = 0; step < 12; ++step)
        QTest::keyClick(viewport, Qt::Key_Minus, Qt::ControlModifier);
    // The lower zoom limit is the usual minimum, or the fitting scale where that is smaller. In a
    // narrow view a fixed minimum would stop zooming out before the whole canvas could be seen.
    EXPECT_DOUBLE_EQ(view.viewScale(), std::min(view.fitScale(), TimelineWidget::kMinimumZoom));
    EXPECT_TRUE(wholeCanvasShown());
}

// As wide as the view gets in a large window, in a 1280 × 800 one beside the tree, in an
// 800 × 600 one, and narrower than the usual zoom-out limit allows to fit.
INSTANTIATE_TEST_SUITE_P(Widths, FitToView, ::testing::Values(1280, 900, 520, 320));

// Fixes which edges belong to a target: a lane includes both ends of the axis, while an event's
// hit rectangle leaves out its right and bottom edge.
TEST_F(TimelineView, HitTestsAtTheAxisEndsAndBetweenLanes)
{
    TimelineWidget &view = show(calendar, 900);
    const TimelineResolvedLayout &layout = view.layout();
    ASSERT_EQ(layout.lanes().size(), 2u);   // "Main" with Thaw, then Rivers
    const TimelineResolvedLane &main = layout.lanes()[0];
    // A lane's top doesn't count the 82 pixels above the lanes, so canvas points add them. Another
    // 20 is half way down the 40 pixel header.
    const double mainY = main.top + 82 + 20;   // the lane's header: no event there
    EXPECT_EQ(view.laneAt(QPointF(59.9, mainY)), nullptr);
    EXPECT_EQ(view.laneAt(QPointF(60, mainY)), &main);
    EXPECT_EQ(view.laneAt(QPointF(1140, mainY)), &main);
    EXPECT_EQ(view.laneAt(QPointF(1140.1, mainY)), nullptr);
    // Lanes lie 12 pixels apart, so 6 below the lane's bottom is the middle of the gap, which
    // belongs to neither.
    EXPECT_EQ(view.laneAt(QPointF(600, main.top + 82 + main.height + 6)), nullptr);   // the gap
    EXPECT_EQ(view.coordinateAt(1140), layout.scale().end());
    // coordinateAt clamps where laneAt refuses: a place beyond the axis still gives the nearest
    // end, which a drag past the edge relies on.
    EXPECT_EQ(view.coordinateAt(2000), layout.scale().end());
    EXPECT_EQ(view.coordinateAt(0), layout.scale().start());

    // Hit rectangles: left and top inclusive, right and bottom exclusive.
    const TimelineResolvedEvent &thaw = resolved(view, "Thaw");
    EXPECT_EQ(view.eventAt(thaw.hitRect.topLeft())->event.title, u"Thaw"_s);
    // Because the right edge is excluded, a point on an edge shared by two rectangles can belong
    // to only one of them.
    EXPECT_EQ(view.eventAt(QPointF(thaw.hitRect.right(), thaw.hitRect.center().y())), nullptr);
    EXPECT_EQ(view.eventAt(QPointF(thaw.hitRect.center().x(), thaw.hitRect.bottom())), nullptr);
}

// Six clicks go in: three land on free places of the axis, one on an event, and two lie left of
// the axis and must report nothing.
TEST_F(TimelineView, AClickedLaneOffersItsPlaceAndAClickedEventItself)
{
    TimelineWidget &view = show(calendar, 900);
    std::vector<std::pair<QString, std::optional<Uuid>>> empty;
    std::vector<QString> tapped;
    view.onEmptyTap = [&](const TimelineCoordinate &at, const std::optional<Uuid> &lane) {
        // Formatting in UTC keeps the expected dates the same in whatever time zone the test runs.
        empty.emplace_back(view.layout().scale().format(at, QTimeZone::utc()), lane);
    };
    view.onEventTap = [&](const TimelineEvent &event) { tapped.push_back(event.title); };
    const TimelineResolvedLane &main = view.layout().lanes()[0];
    const TimelineResolvedLane &lane = view.layout().lanes()[1];
    // A quarter of the axis is day 25 of 100, hence January 26. The click is in the lane's header,
    // where no event lies.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, on(view, QPointF(60 + 1080 * 0.25, main.top + 82 + 20)));
    // The last pixel of the axis still counts and gives the end of the scale, day 100.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, on(view, QPointF(1140, lane.top + 82 + 20)));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, on(view, QPointF(30, lane.top + 82 + 20)));   // left of the axis
    // A click on an event calls onEventTap and not onEmptyTap, so it adds nothing to the list of
    // empty places.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, on(view, resolved(view, "Flood").markerRect.center()));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, on(view, QPointF(60 + 1080 * 0.25, timeline_geometry::kAxisLineY)));   // the main axis line
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, on(view, QPointF(30, timeline_geometry::kAxisLineY)));   // left of it
    ASSERT_EQ(empty.size(), 3u);
    EXPECT_EQ(empty[0], std::pair(u"Jan 26, 2024 00:00 AE"_s, std::optional<Uuid>()));
    EXPECT_EQ(empty[1], std::pair(u"Apr 10, 2024 00:00 AE"_s, std::optional(rivers)));
    EXPECT_EQ(empty[2], empty[0]);   // into the main row, as a click on its lane
    EXPECT_EQ(tapped, std::vector<QString>{u"Flood"_s});
}

// Hovering free space in a lane gives a position with the pointer's x but a fixed height, and
// there is none while the pointer is on an event or outside the view.
TEST_F(TimelineView, HoverRunsAlongTheFirstRowAndLeavesWithThePointer)
{
    TimelineWidget &view = show(calendar, 900);
    const TimelineResolvedLane &lane = view.layout().lanes()[1];
    QTest::mouseMove(view.viewport(), on(view, QPointF(300, lane.top + 82 + 30)));
    ASSERT_TRUE(spinUntil([&] { return view.hoverPosition().has_value(); }));
    // The pointer is 30 pixels into the lane, in its header, but the position lies at 40 + 26 =
    // 66, the centre line of the first row.
    EXPECT_EQ(*view.hoverPosition(), QPointF(300, lane.top + 82 + 40 + 26));
    QTest::mouseMove(view.viewport(), on(view, resolved(view, "Flood").markerRect.center()));
    EXPECT_TRUE(spinUntil([&] { return !view.hoverPosition(); }));
    // Sets the position again by a direct call, since the event above has just cleared it;
    // otherwise the leave event would have nothing to remove.
    view.handleHover(QPointF(300, lane.top + 82 + 30));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view.viewport(), &leave);
    EXPECT_FALSE(view.hoverPosition());
}

// Goes through one drag from press to release. The press has to last before an event is taken up,
// each move only changes the preview, and the release reports the new start once.
TEST_F(TimelineView, ALongPressDragKeepsTheLengthAndStopsAtTheEnds)
{
    TimelineWidget &view = show(calendar, 900);
    std::vector<std::pair<QString, TimelineCoordinate>> moved;
    view.onEventMoved = [&](const TimelineEvent &event, const TimelineCoordinate &start) { moved.emplace_back(event.title, start); };
    const QPoint flood = on(view, resolved(view, "Flood").markerRect.center());

    // Released before the press grew long: a click, no drag.
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, flood);
    EXPECT_FALSE(view.draggingEvent());
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, flood);

    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, flood);
    // The drag begins some time after the press without any further input, so the test has to wait
    // for it with the event loop running.
    ASSERT_TRUE(spinUntil([&] { return view.draggingEvent().has_value(); }));
    QTest::mouseMove(view.viewport(), on(view, QPointF(5000, 0)));   // far right of the axis
    ASSERT_TRUE(view.dragPreview());
    // Flood lasts 10 days and the scale ends at day 100, so its start stops at day 90. Clamping
    // the end alone would shorten the event.
    EXPECT_EQ(*view.dragPreview(), TimelineRange::timestamp(viewDay(90), viewDay(100)));
    QTest::mouseMove(view.viewport(), on(view, QPointF(60 + 1080 * 0.2, 0)));
    // A fifth of the axis is day 20, and that becomes the start although the event was taken up at
    // its middle. The height of the pointer plays no part: both moves are at y 0, above the lanes.
    EXPECT_EQ(*view.dragPreview(), TimelineRange::timestamp(viewDay(20), viewDay(30)));
    screenshot(u"timeline_drag_preview"_s);
    EXPECT_FALSE(view.hoverPosition());
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, on(view, QPointF(60 + 1080 * 0.2, 0)));
    EXPECT_FALSE(view.draggingEvent());
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].first, u"Flood"_s);
    // Only the start is handed over. The length didn't change, so the receiver has to move the end
    // by the same distance.
    EXPECT_EQ(moved[0].second, TimelineCoordinate::timestamp(viewDay(20)));

    // An event as long as the scale can only stay; a press on empty space takes nothing up.
    moved.clear();
    const QPoint drought = on(view, resolved(view, "Long drought").markerRect.center() + QPointF(300, 0));
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, drought);
    ASSERT_TRUE(spinUntil([&] { return view.draggingEvent().has_value(); }));
    QTest::mouseMove(view.viewport(), drought + QPoint(200, 0));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, drought + QPoint(200, 0));
    // The drought fills all 100 days, so day 0 is its only possible start. The drag ends where it
    // began, and an unchanged start is not reported.
    EXPECT_TRUE(moved.empty());
    // y 20 lies above the lanes, where no event can be; the return value says that no drag began.
    EXPECT_FALSE(view.handleLongPressStart(QPointF(600, 20)));
}

TEST_F(TimelineView, AnEventStoredBackwardsIsDrawnButCannotBeMoved)
{
    Timeline backwards = calendar;
    backwards.events->push_back(TimelineEvent{.title = u"Backwards"_s, .startTimestamp = viewDay(70), .endTimestamp = viewDay(60)});
    TimelineWidget &view = show(backwards, 900);
    const TimelineResolvedEvent &event = resolved(view, "Backwards");
    // Ten days are 108 pixels on this axis. A width above 8, the narrowest bar, shows that the
    // distance between both dates is drawn even though the end comes first.
    EXPECT_GT(event.markerRect.width(), 8);
    bool moved = false;
    view.onEventMoved = [&](const TimelineEvent &, const TimelineCoordinate &) { moved = true; };
    // The long press is accepted, since the event was hit, but there is no range to preview. The
    // move and the release that follow must then do nothing.
    ASSERT_TRUE(view.handleLongPressStart(event.markerRect.center()));
    EXPECT_FALSE(view.dragPreview());
    view.handleLongPressMove(QPointF(200, 0));
    view.handleLongPressEnd();
    EXPECT_FALSE(moved);
}

// A refused timeline is a normal state of the view: it shows the reason, keeps taking input, and
// recovers with the next valid timeline.
TEST_F(TimelineView, ATimelineThatCannotBeLaidOutSaysWhyAndAnswersNoHitTest)
{
    Timeline broken = calendar;
    broken.endTimestamp.reset();
    TimelineWidget &view = show(broken, 900);
    EXPECT_EQ(view.refusal(), u"Timestamp timelines require startTimestamp and endTimestamp"_s);
    auto *label = view.findChild<QLabel *>(u"timelineRefusal"_s);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisible());
    EXPECT_TRUE(label->text().contains(view.refusal()));
    // There is no layout while a refusal stands, so code that asks for it must check refusal()
    // first or be ready for the exception.
    EXPECT_THROW((void)view.layout(), TimelineStateError);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(300, 60));   // nothing to hit, nothing thrown
    screenshot(u"timeline_refusal"_s);

    // Goes from one refusal straight to another, this time caused by an event and not by the
    // timeline's bounds, to show that the old message doesn't stay.
    Timeline eventless = calendar;
    eventless.events->push_back(TimelineEvent{.title = u"Undated"_s});
    view.setTimeline(eventless);
    EXPECT_EQ(view.refusal(), u"Timestamp events require startTimestamp"_s);
    // The same view gets a valid timeline, which must clear the message and hide its label again.
    view.setTimeline(calendar);
    EXPECT_TRUE(view.refusal().isEmpty());
    EXPECT_FALSE(label->isVisible());
}

// The accessible children mirror the painter's nodes in number, order and label, and pressing one
// takes the same path as a click.
TEST_F(TimelineView, EachEventHasAnAccessibleButtonThatOpensIt)
{
    TimelineWidget &view = show(calendar, 900);
    const std::vector<TimelineAccessibleNode> nodes = view.painter().accessibleNodes();
    QStringList labels;
    for (const TimelineAccessibleNode &node : nodes)
        labels << node.label;
    const TimelineScale &scale = view.layout().scale();
    // Nodes follow the lanes from the top and then the start within a lane, so the drought of day
    // 0 comes before Flood although it is given after it. A point reads "at", a range "from" and
    // "to", and the lane's name closes each label.
    EXPECT_EQ(labels, (QStringList{u"Thaw, at "_s + scale.format(TimestampCoordinate{viewDay(10)}) + u", Main"_s,
                                   u"Long drought, from "_s + scale.format(TimestampCoordinate{viewDay(0)}) + u" to "_s
                                       + scale.format(TimestampCoordinate{viewDay(100)}) + u", Rivers"_s,
                                   u"Flood, from "_s + scale.format(TimestampCoordinate{viewDay(40)}) + u" to "_s
                                       + scale.format(TimestampCoordinate{viewDay(50)}) + u", Rivers"_s}));
    EXPECT_EQ(nodes[0].rect, resolved(view, "Thaw").hitRect);

    QAccessibleInterface *canvas = QAccessible::queryAccessibleInterface(view.viewport());
    ASSERT_NE(canvas, nullptr);
    ASSERT_EQ(canvas->childCount(), 3);
    QAccessibleInterface *flood = canvas->child(2);
    EXPECT_EQ(flood->role(), QAccessible::Button);
    EXPECT_EQ(flood->text(QAccessible::Name), labels[2]);
    std::vector<QString> opened;
    view.onEventTap = [&](const TimelineEvent &event) { opened.push_back(event.title); };
    // The action ends in the same onEventTap callback as a mouse click, so opening an event needs
    // no separate handling for assistive tools.
    flood->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(opened, std::vector<QString>{u"Flood"_s});
}

TEST_F(TimelineView, TheExportIsTheWholeCanvasAtTheRatioAndOnlyItsPixelsArePainted)
{
    TimelineWidget &view = show(calendar, 900);
    // Zooming first makes the canvas wider than the window, so an export of just the visible part
    // would come out too small.
    view.zoomBy(2);
    const QByteArray png = renderTimelinePng(view.painter(), view.canvasSize(), 2.5);
    QImage picture;
    ASSERT_TRUE(picture.loadFromData(png, "PNG"));
    EXPECT_EQ(picture.size(), timelinePictureSize(view.canvasSize(), 2.5));
    // The size is rounded up, so a fraction of a pixel at the right edge is kept and not cut off.
    EXPECT_EQ(picture.width(), int(std::ceil(view.canvasSize().width() * 2.5)));
    // Nothing behind the lanes: the corner is clear, the axis line is the accent colour.
    EXPECT_EQ(qAlpha(picture.pixel(2, 2)), 0);
    // Canvas places are multiplied by the ratio to find picture pixels: 600 and 34 become 1500 and
    // 85.
    const QColor axis = picture.pixelColor(int(600 * 2.5), int(34 * 2.5));
    EXPECT_EQ(axis.alpha(), 255);
    EXPECT_EQ(axis.rgb(), view.painter().accentColor.rgb());
    // A painter that was given nothing to draw makes the export throw, so the caller never
    // receives an empty picture as if it had worked.
    EXPECT_THROW((void)renderTimelinePng(TimelinePainter{}, QSizeF(10, 10), 2.5), std::runtime_error);
}

} // namespace
} // namespace brevadine::app
