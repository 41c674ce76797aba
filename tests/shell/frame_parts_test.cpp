// tests/shell/frame_parts_test.cpp: the frame's small parts on their own: the inner shadows,
// the offline banner's lines, the save-age text and what counts as activity.
#include "app/components/inner_shadow.h"
#include "app/components/shadow_box.h"
#include "app/shell/activity_detector.h"
#include "app/shell/offline_banner.h"
#include "app/shell/top_window_bar.h"
#include "tests/support/qt_printers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

// Calls the frame's painters, text functions and activity check directly, without the main window,
// and compares what they draw or return. The shadow tests paint on transparent images or grab a
// widget, then compare alpha or lightness at chosen pixels, with a small tolerance where two rims
// should match. A render counter tells a reused picture from a new one. The banner lines and save
// ages are tables, each run through one parameterised test whose row holds both the input and the
// expected text.
QImage shadowOf(InnerShadowPainter &painter, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; without the fill the alpha read later would mean
    // nothing.
    image.fill(Qt::transparent);
    QPainter canvas(&image);
    painter.paint(canvas, size);
    return image;
}

// The shadow is black on a transparent ground, so alpha alone tells how dark it is at a point.
int alphaAt(const QImage &image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}

// Only the offset differs between the pictures made with these values. The colour is black at
// alpha 102 of 255, which is 40 percent.
InnerShadowPainter::Values railValues(QPointF offset)
{
    return {8, QColor(0, 0, 0, 102), 6, offset};
}

TEST(InnerShadowPainting, StaysInsideTheRoundedBoxThickestAwayFromTheOffset)
{
    InnerShadowPainter painter;
    painter.setValues({8, Qt::transparent, 6, QPointF(0, 1.5)});
    const QImage none = shadowOf(painter, QSize(120, 44));
    // The whole picture is compared with a blank one, so a faint trace anywhere would fail, not
    // just one at a sampled pixel.
    EXPECT_EQ(none, [] { QImage blank(120, 44, QImage::Format_ARGB32_Premultiplied); blank.fill(Qt::transparent); return blank; }())
        << "an unselected item gets no shadow at all";

    painter.setValues(railValues(QPointF(0, 0)));
    const QImage even = shadowOf(painter, QSize(120, 44));
    EXPECT_EQ(alphaAt(even, 0, 0), 0) << "nothing outside the rounded corner";
    EXPECT_GT(alphaAt(even, 60, 1), 20);
    // In a box 44 pixels high, rows 1 and 42 each lie one pixel in from an edge (rows 0 and 43),
    // so without an offset they should match. Columns 1 and 118 do the same for the width of 120.
    EXPECT_NEAR(alphaAt(even, 60, 1), alphaAt(even, 60, 42), 3) << "no offset: an even rim";
    EXPECT_NEAR(alphaAt(even, 1, 22), alphaAt(even, 118, 22), 3);
    EXPECT_LT(alphaAt(even, 60, 22), 5) << "the middle stays clear";

    painter.setValues(railValues(QPointF(0, 4)));
    const QImage down = shadowOf(painter, QSize(120, 44));
    // Rows 2 and 41 are again mirror images. The margin of 10 is well above the tolerance of 3
    // used for an even rim, so a rounding difference cannot pass as an offset.
    EXPECT_GT(alphaAt(down, 60, 2), alphaAt(down, 60, 41) + 10) << "a downward offset darkens the top rim";

    QImage tiny(4, 4, QImage::Format_ARGB32_Premultiplied);
    tiny.fill(Qt::transparent);
    QPainter canvas(&tiny);
    painter.paint(canvas, QSize(0, 0));   // a zero-sized box paints nothing
    // The painter lets go of the image before its pixel is read.
    canvas.end();
    EXPECT_EQ(alphaAt(tiny, 0, 0), 0);
}

// The counter goes up when a shadow picture is made, not at each paint: two paints at 60 by 30
// leave it at 1, and the first at 160 by 50 brings it to 2.
TEST(InnerShadowPainting, AGrownBoxGetsAShadowOfItsNewSize)
{
    InnerShadowPainter painter;
    painter.setValues(railValues(QPointF(0, 0)));
    (void)shadowOf(painter, QSize(60, 30));
    EXPECT_EQ(painter.renders(), 1);
    (void)shadowOf(painter, QSize(60, 30));
    EXPECT_EQ(painter.renders(), 1) << "the same size and values reuse the picture";
    const QImage grown = shadowOf(painter, QSize(160, 50));
    EXPECT_EQ(painter.renders(), 2);
    EXPECT_NEAR(alphaAt(grown, 158, 25), alphaAt(grown, 1, 25), 3) << "the right rim sits at the new right edge";
    // Column 59 was the last one of the 60-pixel box, so a leftover of the first picture would
    // show here.
    EXPECT_LT(alphaAt(grown, 59, 25), 5) << "no rim left where the old edge was";

    InnerShadow shadowed(new QWidget, railValues(QPointF(0, 1.5)));
    shadowed.resize(100, 40);
    shadowed.show();
    (void)shadowed.grab();
    // The count is read here and not taken to be 1, since showing the widget may have painted it
    // before the grab did.
    const int before = shadowed.shadowPainter().renders();
    shadowed.resize(180, 40);
    const QImage after = shadowed.grab().toImage();
    EXPECT_GT(shadowed.shadowPainter().renders(), before) << "a resize repaints the shadow";
    // The point is worked out from the picture's own size, because on a scaled screen a grab has
    // more pixels than the widget has units.
    EXPECT_GT(qAlpha(after.pixel(after.width() - 2, after.height() / 2)), 0);
}

TEST(InnerShadowPainting, TheContainerShadesItsRightEdgeAndFollowsItsSize)
{
    InnerShadowContainer panel({0, QColor(0xFF0E1022), QColor::fromRgba(0x77000000), 8, 2, QPointF(-6, 2)});
    panel.resize(200, 300);
    const QImage first = panel.grab().toImage();
    const QColor edge = first.pixelColor(198, 150);
    const QColor middle = first.pixelColor(100, 150);
    EXPECT_LT(edge.lightness(), middle.lightness()) << "the inner area moves left: a dark band on the right";
    panel.resize(260, 300);
    const QImage wider = panel.grab().toImage();
    EXPECT_EQ(panel.renders(), 2);
    // Lightness is a whole number, so "less than the other plus 1" means "no lighter than the
    // other".
    EXPECT_LT(wider.pixelColor(258, 150).lightness(), wider.pixelColor(198, 150).lightness() + 1);
    // Column 198 was in the dark band when the panel was 200 wide. At 260 it lies 61 pixels from
    // the last column and must look like the middle, column 130.
    EXPECT_EQ(wider.pixelColor(198, 150), wider.pixelColor(130, 150)) << "the old edge is no edge any more";
}

// One row of the banner's table: a name for the test, five inputs, then the kind and text expected
// from them.
struct LineCase
{
    const char *name;
    bool online;
    // How many writes wait in the queue; it also decides between "change" and "changes".
    size_t queued;
    bool syncing;
    bool failed;
    bool backOnline;
    OfflineBannerLine::Kind kind;
    QString text;
};

class BannerLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(BannerLines, PicksTheFirstCaseThatHolds)
{
    const LineCase &row = GetParam();
    WriteQueueState queue;
    // Default entries will do, as the expected text depends on how many there are and not on what
    // they hold.
    queue.pending = std::vector<OperationEntry>(row.queued);
    queue.syncing = row.syncing;
    if (row.failed)
        queue.lastError = QStringLiteral("refused");
    const OfflineBannerLine line = offlineBannerLine(row.online, queue, row.backOnline);
    EXPECT_EQ(line.kind, row.kind);
    EXPECT_EQ(line.text, row.text);
}

using Kind = OfflineBannerLine::Kind;
// Rows with several conditions set fix the order of precedence. "offline_before_failure" also has
// an error and the back-online flag, yet reads as offline; "syncing_one" and "failed" both win
// over back online. The names become test names, so they keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(States, BannerLines, ::testing::Values(
    LineCase{"offline_empty", false, 0, false, false, false, Kind::offline,
             "No internet connection — your changes will be saved when you reconnect."},
    LineCase{"offline_one", false, 1, false, false, false, Kind::offline, "No internet connection — 1 change queued."},
    LineCase{"offline_three", false, 3, false, false, false, Kind::offline, "No internet connection — 3 changes queued."},
    LineCase{"offline_before_failure", false, 2, false, true, true, Kind::offline, "No internet connection — 2 changes queued."},
    LineCase{"syncing_one", true, 1, true, false, true, Kind::syncing, "Syncing 1 change..."},
    LineCase{"syncing_two", true, 2, true, false, false, Kind::syncing, "Syncing 2 changes..."},
    LineCase{"failed", true, 2, false, true, true, Kind::failed, "Sync failed — will retry when reconnected."},
    LineCase{"back_online", true, 0, false, false, true, Kind::backOnline, "Back online."},
    LineCase{"nothing", true, 0, false, false, false, Kind::nothing, ""}),
    [](const auto &info) { return std::string(info.param.name); });

// The tags in the name come back exactly as given, neither removed nor escaped.
TEST(ConflictQuestion, NamesTheSceneOrSaysASceneBetweenQuotationMarks)
{
    EXPECT_EQ(conflictQuestion(QStringLiteral("Chapter <b>One</b>")),
              QStringLiteral("\"Chapter <b>One</b>\" was edited on another device while you were offline. "
                             "Which version would you like to keep?"));
    EXPECT_TRUE(conflictQuestion(std::nullopt).startsWith(QStringLiteral("\"A scene\" was edited")));
}

struct AgeCase
{
    const char *name;
    // Counted back from now; a negative number puts the save in the future, as a clock that is
    // ahead would.
    qint64 secondsAgo;
    QString text;
};

class SaveAge : public ::testing::TestWithParam<AgeCase> {};

// The rows stand on both sides of each limit: 119 seconds is still 1 whole minute and 120 is 2;
// 3599 seconds is 59 minutes and 3600 is 1 hour.
TEST_P(SaveAge, TruncatesToWholeMinutesAndHours)
{
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1800000000, Qt::UTC);
    // The save's time in another zone: only the instants count.
    const QDateTime saved = now.addSecs(-GetParam().secondsAgo).toTimeZone(QTimeZone("Asia/Tokyo"));
    EXPECT_EQ(saveAgeLabel(saved, now), GetParam().text);
}

// Hours are the largest unit, so 30 hours stays "30 hr" and does not become a day.
INSTANTIATE_TEST_SUITE_P(Ages, SaveAge, ::testing::Values(
    AgeCase{"in_the_future", -30, "Auto-saved just now"}, AgeCase{"s59", 59, "Auto-saved just now"},
    AgeCase{"s60", 60, "Auto-saved 1 min ago"}, AgeCase{"s119", 119, "Auto-saved 1 min ago"},
    AgeCase{"m2", 120, "Auto-saved 2 min ago"}, AgeCase{"m59s59", 3599, "Auto-saved 59 min ago"},
    AgeCase{"m60", 3600, "Auto-saved 1 hr ago"}, AgeCase{"m119", 7199, "Auto-saved 1 hr ago"},
    AgeCase{"h2", 7200, "Auto-saved 2 hr ago"}, AgeCase{"h30", 30 * 3600, "Auto-saved 30 hr ago"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SaveAgeWithoutASave, SaysAutoSaved)
{
    EXPECT_EQ(saveAgeLabel(std::nullopt, QDateTime::currentDateTimeUtc()), QStringLiteral("Auto-saved"));
}

TEST(Activity, KeysPressesAndDragsCountHoveringAndReleasesDoNot)
{
    const QPointF at(5, 5);
    const QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    const QKeyEvent repeat(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(), true);
    const QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
    const QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // Drag and hover differ only in the buttons held down. The button that caused the event is
    // none for both, so the held ones must decide.
    const QMouseEvent drag(QEvent::MouseMove, at, at, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    const QMouseEvent hover(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    EXPECT_TRUE(ActivityDetector::isActivity(&key));
    EXPECT_TRUE(ActivityDetector::isActivity(&repeat)) << "a held key repeats";
    EXPECT_FALSE(ActivityDetector::isActivity(&release));
    EXPECT_TRUE(ActivityDetector::isActivity(&press));
    EXPECT_TRUE(ActivityDetector::isActivity(&drag)) << "a drag: a scroll bar, a text selection";
    EXPECT_FALSE(ActivityDetector::isActivity(&hover)) << "hovering is no activity";
}

} // namespace
} // namespace brevadine::app
