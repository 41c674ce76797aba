// tests/richtext/editor/cursor_test.cpp: the caret's blink and where its rectangle is painted.
#include "editor_test_support.h"

#include "richtext/editor/widgets/cursor.h"

#include <QImage>
#include <QPainter>

namespace editor_test {
namespace {

// Runs a CursorCont against the real event loop, with waitFor polling until a wanted state shows
// or the time is up, and paints carets into small images. The blink tests read opacity and
// interval while the timer runs. The rectangle tests compare what CursorPainter returns with the
// paragraph's own caret offset and height. They share one blue style, and a test that needs
// another setting changes a single field of a copy.
CursorStyle plainStyle() { return CursorStyle{.color = Qt::blue, .backgroundColor = Qt::gray}; }

TEST(CursorContTest, BlinksHalfASecondOnAndOffAndStopsForARange)
{
    CursorCont cursor(true, plainStyle());
    cursor.startOrStopCursorTimerIfNeeded(true, TextSelection::collapsed(0));
    EXPECT_TRUE(cursor.isBlinking());
    EXPECT_EQ(cursor.blinkInterval(), 500);
    EXPECT_EQ(cursor.cursorColor().alphaF(), 1.0f);   // visible at once
    // The caret goes dark at 500 ms and would light again at 1000, so 900 allows for a late timer
    // while still ending within the first dark phase.
    ASSERT_TRUE(waitFor([&] { return cursor.opacity() == 0.0; }, 900));
    EXPECT_FALSE(cursor.targetVisible());

    cursor.startOrStopCursorTimerIfNeeded(true, TextSelection(0, 3));
    EXPECT_FALSE(cursor.isBlinking());
    EXPECT_EQ(cursor.opacity(), 0.0);
    cursor.startOrStopCursorTimerIfNeeded(false, TextSelection::collapsed(0));
    EXPECT_FALSE(cursor.isBlinking());   // no focus, no blink
}

TEST(CursorContTest, AFadingCaretWaitsLongerAndFadesOut)
{
    CursorStyle style = plainStyle();
    style.opacityAnimates = true;
    CursorCont cursor(true, style);
    cursor.startCursorTimer();
    EXPECT_EQ(cursor.blinkInterval(), CursorCont::kFadeStartMs);
    // The first wait is kFadeStartMs only; after it the timer goes over to the 500 ms beat.
    ASSERT_TRUE(waitFor([&] { return cursor.blinkInterval() == 500; }, 400));
    // Both bounds are strict, so a caret that jumps straight from 1 to 0 times out here.
    ASSERT_TRUE(waitFor([&] { return cursor.opacity() < 1.0 && cursor.opacity() > 0.0; }, 900));   // partway
    ASSERT_TRUE(waitFor([&] { return cursor.opacity() == 0.0; }, 600));
}

TEST(CursorContTest, AfterDisposalNothingStarts)
{
    CursorCont cursor(true, plainStyle());
    cursor.dispose();
    cursor.startCursorTimer();
    EXPECT_FALSE(cursor.isBlinking());
}

TEST(CursorContTest, AnEqualStyleChangesNothing)
{
    CursorCont cursor(true, plainStyle());
    int changes = 0;
    QObject::connect(&cursor, &CursorCont::styleChanged, [&] { ++changes; });
    // A separate object with equal fields: the comparison is by value, and only the wider style
    // below may raise the count.
    cursor.setStyle(plainStyle());
    CursorStyle wider = plainStyle();
    wider.width = 3;
    cursor.setStyle(wider);
    EXPECT_EQ(changes, 1);
}

struct CaretRectCase
{
    const char *name;
    const char *delta;
    qsizetype offset;
    std::optional<QPointF> styleOffset;
    double devicePixelRatio;
};

class CaretRect : public ::testing::TestWithParam<CaretRectCase> {};

TEST_P(CaretRect, StandsAtTheLayoutsCaretSnappedToDevicePixels)
{
    const CaretRectCase &row = GetParam();
    LaidOutLine laid(row.delta);
    CursorStyle style = plainStyle();
    style.offset = row.styleOffset;
    const QRectF prototype = laid.editable->getCaretPrototype({});
    QImage image(200, 40, QImage::Format_ARGB32);
    QPainter painter(&image);
    // Without this shift an unsnapped caret at x 0 would already lie on the grid and prove
    // nothing.
    painter.translate(0.3, 0.3);   // off the pixel grid, as a scrolled view would be
    const CursorPainter caret(laid.body(), style, prototype, Qt::blue, row.devicePixelRatio);
    const std::optional<QRectF> rect = caret.caretRect(painter, {}, {row.offset}, laid.text->config().line->hasEmbed());
    ASSERT_TRUE(rect.has_value());
    const double pixel = 1.0 / row.devicePixelRatio;
    // A caret at local 0 stands at global 0.3; snapped to global 0 it reads -0.3 locally, hence
    // the allowance of one pixel.
    EXPECT_GE(rect->left(), -pixel);   // moved back to the line's start, then snapped
    const QPointF global = painter.worldTransform().map(rect->topLeft());
    // Ten whole pixels leave the remainder unchanged but keep fmod's argument positive for a caret
    // slightly left of zero.
    EXPECT_NEAR(std::fmod(global.x() + 10 * pixel, pixel), 0.0, 1e-6);
    EXPECT_NEAR(std::fmod(global.y() + 10 * pixel, pixel), 0.0, 1e-6);
    const QPointF expected = laid.body().getOffsetForCaret({row.offset}, prototype) + row.styleOffset.value_or(QPointF());
    EXPECT_NEAR(rect->left(), std::max(0.0, expected.x()), pixel);
    EXPECT_NEAR(rect->top(), expected.y(), pixel);
    // The height comes from the text at the offset, not from the prototype, so the huge run gets a
    // taller caret.
    EXPECT_EQ(rect->height(), laid.body().getFullHeightForCaret({row.offset}));
    EXPECT_EQ(rect->width(), 2.0);
}

INSTANTIATE_TEST_SUITE_P(Carets, CaretRect, ::testing::Values(
    CaretRectCase{"inside_text", R"([{"insert":"abc\n"}])", 2, std::nullopt, 1.0},
    CaretRectCase{"negative_offset_at_line_start", R"([{"insert":"abc\n"}])", 0, QPointF(-1, 0), 1.0},
    CaretRectCase{"half_pixels_at_ratio_2", R"([{"insert":"abc\n"}])", 1, std::nullopt, 2.0},
    CaretRectCase{"huge_run", R"([{"insert":"ab","attributes":{"size":"huge"}},{"insert":"\n"}])", 1, std::nullopt, 1.0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FloatingCursorTest, PaintsARoundedTranslucentCaret)
{
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const CursorStyle style = plainStyle();
    FloatingCursorPainter(style, QRectF(4, 2, 3, 14)).paint(painter);
    FloatingCursorPainter(style, std::nullopt).paint(painter);
    painter.end();
    const QColor inside = image.pixelColor(5, 8);
    // Blue adds no red, so a quarter of the white remains: 255 * 0.25, about 64. An opaque caret
    // would read 0, an unpainted spot 255.
    EXPECT_LT(inside.red(), 100);
    EXPECT_GT(inside.red(), 20);   // blue at 0.75 over white
    EXPECT_EQ(image.pixelColor(12, 8), QColor(Qt::white));
}

} // namespace
} // namespace editor_test
