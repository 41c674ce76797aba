// tests/richtext/editor/editable_text_line_test.cpp: carets, hit tests, vertical moves, selection
// boxes and heights of laid-out lines, each checked against the layout that paints them.
#include "editor_test_support.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

namespace editor_test {
namespace {

// Lays out single document lines and checks what RenderEditableTextLine answers about carets,
// hits, boxes and heights against the paragraph body inside it. Tests that need positions use a
// LaidOutLine, which keeps the document, the text line and the editable line alive together. Tests
// that only ask which line owns the caret build RenderEditableTextLine from a config, with neither
// body nor layout. The constant, 16 * 1.15 = 18.4, is the height of one row of default paragraph
// text and the measure for the expected heights.
constexpr double kParagraphLine = 16 * 1.15;

// The direction is stated beside the delta because the test hands it to the layout itself; a row
// whose delta says rtl must therefore repeat it here.
struct GeometryCase
{
    const char *name;
    const char *delta;
    Qt::LayoutDirection direction;
};

class LineGeometry : public ::testing::TestWithParam<GeometryCase> {};

// Every caret stands where a click at its middle lands, inside the line, no taller than its row,
// in reading order.
TEST_P(LineGeometry, CaretsAndHitTestsAgree)
{
    // The lambda runs before the text line is built, and LaidOutLine copies the direction on to
    // the editable line, so both agree.
    LaidOutLine laid(GetParam().delta, 600, 0, [](TextLineConfig &config) { config.textDirection = GetParam().direction; });
    const RenderEditableTextLine &line = *laid.editable;
    const qsizetype length = line.body().text().size();
    // The line's length counts its newline, which the paragraph does not show. An embed counts as
    // one character in both: "ab", an image and "cd" show 5 for a length of 6.
    ASSERT_EQ(length, laid.text->config().line->length() - 1);   // the paragraph shows the line's characters
    // The left-to-right comparison below holds only within one row, since a wrap would send the
    // caret back to the start. The width of 600 keeps each sample unwrapped.
    EXPECT_EQ(line.body().rowCount(), 1);
    std::optional<double> previousX;
    // The end is included: the caret after the last character is a position of its own.
    for (qsizetype offset = 0; offset <= length; ++offset) {
        const TextPosition position{offset};
        const QRectF caret = line.getLocalRectForCaret(position);
        EXPECT_GE(caret.left(), -0.01) << offset;
        EXPECT_LE(caret.left(), line.size().width() + 0.01) << offset;
        EXPECT_GE(caret.top(), 0) << offset;
        EXPECT_LE(caret.top() + line.body().getFullHeightForCaret(position), line.size().height() + 0.01) << offset;
        // Four pixels down moves the point off the row's top edge and into the row, so the hit
        // does not hang on how an edge is counted.
        const TextPosition hit = line.getPositionForOffset(line.getOffsetForCaret(position) + QPointF(0, 4));
        EXPECT_EQ(hit.offset, offset);
        if (previousX) {
            if (GetParam().direction == Qt::LeftToRight)
                EXPECT_GT(caret.left(), *previousX) << offset;
            else
                EXPECT_LT(caret.left(), *previousX) << offset;
        }
        previousX = caret.left();
    }
    EXPECT_EQ(line.preferredLineHeight({}), kParagraphLine);   // whatever the runs' sizes
    // The prototype is 2 wide and leaves 2 free above and below the row: 18.4 - 4 = 14.4 high.
    EXPECT_EQ(line.getCaretPrototype({}), QRectF(0, 2, 2, kParagraphLine - 4));
}

INSTANTIATE_TEST_SUITE_P(Lines, LineGeometry, ::testing::Values(
    GeometryCase{"bold_run_in_an_underlined_line",
                 R"([{"insert":"plain ","attributes":{"underline":true}},{"insert":"bold","attributes":{"underline":true,"bold":true}},{"insert":" tail","attributes":{"underline":true}},{"insert":"\n"}])",
                 Qt::LeftToRight},
    GeometryCase{"sizes_huge_14_and_text_14",
                 R"([{"insert":"huge","attributes":{"size":"huge"}},{"insert":"int","attributes":{"size":14}},{"insert":"text","attributes":{"size":"14"}},{"insert":"\n"}])",
                 Qt::LeftToRight},
    GeometryCase{"every_inline_style",
                 R"([{"insert":"b","attributes":{"bold":true}},{"insert":"i","attributes":{"italic":true}},{"insert":"s","attributes":{"small":true}},{"insert":"u","attributes":{"underline":true}},{"insert":"k","attributes":{"strike":true}},{"insert":"c","attributes":{"code":true}},{"insert":"l","attributes":{"link":"example.com"}},{"insert":"f","attributes":{"font":"DejaVu Serif"}},{"insert":"r","attributes":{"color":"#ff0000","background":"yellow"}},{"insert":"x"},{"insert":"2","attributes":{"script":"super"}},{"insert":"y"},{"insert":"\n"}])",
                 Qt::LeftToRight},
    GeometryCase{"embed_between_words", R"([{"insert":"ab"},{"insert":{"image":"cover.png"}},{"insert":"cd"},{"insert":"\n"}])",
                 Qt::LeftToRight},
    GeometryCase{"right_to_left", R"([{"insert":"שלום עולם"},{"insert":"\n","attributes":{"direction":"rtl"}}])",
                 Qt::RightToLeft}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(EditableTextLineTest, LargerRunsGrowTheRowButNotTheCaretPrototype)
{
    LaidOutLine plain(R"([{"insert":"text"},{"insert":"\n"}])");
    LaidOutLine huge(R"([{"insert":"te"},{"insert":"xt","attributes":{"size":"huge"}},{"insert":"\n"}])");
    LaidOutLine empty(R"([{"insert":"\n"}])");
    EXPECT_NEAR(plain.editable->size().height(), kParagraphLine, 0.01);
    EXPECT_NEAR(empty.editable->size().height(), kParagraphLine, 0.01);
    // The margin of 3 demands a row above 21.4, more than rounding could produce.
    EXPECT_GT(huge.editable->size().height(), kParagraphLine + 3);
    EXPECT_EQ(huge.editable->preferredLineHeight({}), kParagraphLine);
    // The caret beside huge text is as tall as that text; beside plain text as tall as a row of it.
    EXPECT_GT(huge.body().getFullHeightForCaret({3}), huge.body().getFullHeightForCaret({1}));
    // Selection boxes of the mixed row all take the row's full height.
    for (const TextBox &box : huge.body().getBoxesForSelection(TextSelection(0, 4)))
        EXPECT_NEAR(box.rect.height(), huge.body().size().height(), 0.01);
    // With no character to measure, the caret takes its height from the paragraph style and still
    // fills a whole row.
    EXPECT_EQ(empty.body().getFullHeightForCaret({0}), kParagraphLine);
}

TEST(EditableTextLineTest, VerticalMovesStayInsideTheLineUntilItsEdge)
{
    // Narrow enough to wrap into several rows.
    LaidOutLine laid(R"([{"insert":"one two three four five six seven eight nine ten"},{"insert":"\n"}])", 120);
    const RenderEditableTextLine &line = *laid.editable;
    // Three rows are needed so that the row below the start is a middle one, with text both before
    // and after it. The strict bounds at the end of this test rely on that.
    ASSERT_GE(line.body().rowCount(), 3);
    const TextPosition start{1};
    const std::optional<TextPosition> below = line.getPositionBelow(start);
    ASSERT_TRUE(below.has_value());
    EXPECT_NEAR(line.getOffsetForCaret(*below).y(), line.getOffsetForCaret(start).y() + kParagraphLine, 0.5);
    EXPECT_EQ(line.getPositionAbove(*below)->offset, start.offset);
    EXPECT_FALSE(line.getPositionAbove(start).has_value());   // the first row: the editor moves on
    const qsizetype end = line.body().text().size();
    // An empty answer on the last row, like the one above on the first, is how a caller learns
    // that the move leaves this line.
    EXPECT_FALSE(line.getPositionBelow({end}).has_value());

    // The boundary is that of the visual row, not of the document line, so it must begin after 0
    // and end before the text does.
    const TextRange row = line.getLineBoundary(*below);
    EXPECT_LE(row.start, below->offset);
    EXPECT_GE(row.end, below->offset);
    EXPECT_GT(row.start, 0);
    EXPECT_LT(row.end, end);
}

TEST(EditableTextLineTest, InsetsPlaceTheBodyAndTheCaret)
{
    LaidOutLine laid(R"([{"insert":"ab"},{"insert":"\n"}])");
    laid.editable->setPadding({24, 0}, {6, 2});
    laid.editable->layout(400);
    // The height is 6 + 18.4 + 2 = 26.4. The width stays the full 400, because the start inset is
    // taken out of the body's room.
    EXPECT_EQ(laid.editable->size(), QSizeF(400, 6 + kParagraphLine + 2));
    EXPECT_EQ(laid.editable->getOffsetForCaret({0}), QPointF(24, 6));
    // The body measures its baseline from its own top, so only the top inset of 6 is added; the 2
    // below has no part in it.
    EXPECT_NEAR(laid.editable->distanceToBaseline(), 6 + laid.body().distanceToBaseline(), 0.001);

    // The editor's baseline is that of one paragraph row at the top, whatever padding is above it.
    RenderBaselineProxy baseline;
    baseline.setTextStyle(defaultStyles()->paragraph->style);
    baseline.setPadding(QMarginsF(0, 30, 0, 0));
    EXPECT_NEAR(baseline.distanceToBaseline(), laid.body().distanceToBaseline(), 0.001);

    laid.editable->setTextDirection(Qt::RightToLeft);
    laid.editable->layout(400);
    EXPECT_EQ(laid.editable->bodyPosition(), QPointF(0, 6));   // the start inset is on the right now
}

TEST(EditableTextLineTest, SelectionEndPointsAndTheEmptyLineMark)
{
    LaidOutLine laid(R"([{"insert":"hello world"},{"insert":"\n"}])");
    const RenderEditableTextLine &line = *laid.editable;
    const TextSelectionPoint base = line.getBaseEndpointForSelection(TextSelection(0, 5));
    const TextSelectionPoint extent = line.getExtentEndpointForSelection(TextSelection(0, 5));
    EXPECT_NEAR(base.point.x(), line.getOffsetForCaret({0}).x(), 0.5);
    EXPECT_NEAR(extent.point.x(), line.getOffsetForCaret({5}).x(), 0.5);
    // Selection end points lie on the row's bottom edge, while getOffsetForCaret answers its top.
    // That is why the collapsed case below adds a whole row to the caret's offset.
    EXPECT_NEAR(extent.point.y(), kParagraphLine, 0.01);
    const TextSelectionPoint caret = line.getBaseEndpointForSelection(TextSelection(3, 3));
    EXPECT_EQ(caret.point, line.getOffsetForCaret({3}) + QPointF(0, kParagraphLine));
    // A collapsed selection covers no text box from which a direction could be read.
    EXPECT_FALSE(caret.direction.has_value());

    // Lines 0 and 2 hold text; the empty line 1 sits inside a forward selection.
    LaidOutLine empty(R"([{"insert":"a\n\nb\n"}])", 400, 1);
    // The newline of the empty line is at offset 2: "a" and its newline take 0 and 1, "b" is at 3.
    // The range 0 to 4 therefore encloses it.
    empty.editable->setTextSelection(TextSelection(0, 4));
    QImage image(400, 40, QImage::Format_ARGB32);
    QPainter painter(&image);
    empty.editable->paint(painter, {});
    // Painting again must not add a second mark; the list still holds one box afterwards.
    empty.editable->paint(painter, {});
    ASSERT_EQ(empty.editable->selectionBoxes().size(), 1);
    // An empty line has no glyphs to box, so a strip 3 wide and one row high shows that its
    // newline is selected.
    EXPECT_EQ(empty.editable->selectionBoxes().front().rect, QRectF(0, 0, 3, kParagraphLine));
}

TEST(EditableTextLineTest, WordsAndRightToLeftSelections)
{
    LaidOutLine words(R"([{"insert":"hello wide world"},{"insert":"\n"}])");
    EXPECT_EQ(words.editable->getWordBoundary({2}), (TextRange{0, 5}));
    // Offset 5 is both the end of "hello" and the start of the space; the character after the
    // offset decides, giving 5 to 6.
    EXPECT_EQ(words.editable->getWordBoundary({5}), (TextRange{5, 6}));
    // At the very end no character follows, and the answer is the last word, 11 to 16, not an
    // empty range.
    EXPECT_EQ(words.editable->getWordBoundary({16}), (TextRange{11, 16}));

    LaidOutLine rtl(R"([{"insert":"שלום עולם"},{"insert":"\n","attributes":{"direction":"rtl"}}])", 400, 0,
                    [](TextLineConfig &config) { config.textDirection = Qt::RightToLeft; });
    const QList<TextBox> boxes = rtl.body().getBoxesForSelection(TextSelection(0, 4));
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_EQ(boxes.front().direction, Qt::RightToLeft);
    const TextSelectionPoint base = rtl.editable->getBaseEndpointForSelection(TextSelection(0, 4));
    EXPECT_NEAR(base.point.x(), boxes.front().rect.right(), 0.01);   // the start of right-to-left text is its right edge
    EXPECT_NEAR(base.point.x(), rtl.editable->getOffsetForCaret({0}).x(), 0.5);
    // The line is 400 wide and the text begins at its right edge, so a first caret left of 300
    // would mean it was laid out from the left.
    EXPECT_GT(rtl.editable->getOffsetForCaret({0}).x(), 300);
}

TEST(EditableTextLineTest, TheCaretBelongsToTheLineOfItsNewline)
{
    Document document = documentOf(R"([{"insert":"ab\ncd\n"}])");
    EditableTextLineConfig config;
    config.line = lineAt(document, 0);
    // "ab" and its newline take offsets 0 to 2, and the second line starts at 3. If a line also
    // claimed the offset after its newline, 3 would belong to both lines and two carets would
    // show.
    config.selection = TextSelection::collapsed(2);   // the first line's newline
    RenderEditableTextLine first(config);
    config.line = lineAt(document, 1);
    RenderEditableTextLine second(config);
    EXPECT_TRUE(first.containsCursor());
    EXPECT_FALSE(second.containsCursor());
    EXPECT_TRUE(first.containsTextSelection());
}

TEST(EditableTextLineTest, OnlyTheLineHoldingTheCaretFollowsTheBlink)
{
    Document document = documentOf(R"([{"insert":"ab\ncd\n"}])");
    // Declared before the lines, so it is destroyed after them; they are given only a pointer to
    // it.
    CursorCont cursor(true, CursorStyle{.color = Qt::blue});
    EditableTextLineConfig config;
    config.cursorController = &cursor;
    // The second line starts at 3, so 4 is the caret between "c" and "d".
    config.selection = TextSelection::collapsed(4);
    config.line = lineAt(document, 0);
    RenderEditableTextLine first(config);
    config.line = lineAt(document, 1);
    RenderEditableTextLine second(config);
    int firstPaints = 0;
    int secondPaints = 0;
    first.attach([&] { ++firstPaints; }, [] {});
    second.attach([&] { ++secondPaints; }, [] {});
    // No event loop runs in this test, so the counted repaints come directly from these two calls
    // and not from a timer firing.
    cursor.startCursorTimer();
    cursor.stopCursorTimer();
    // The first line must get exactly none. For the second only some repaint is asked, as the
    // number of notices per start and stop is not the point.
    EXPECT_EQ(firstPaints, 0);
    EXPECT_GT(secondPaints, 0);

    // Moving the caret moves the subscription.
    first.setTextSelection(TextSelection::collapsed(1));
    // Each line is told the new selection separately: the first takes up the caret on its call,
    // the second lets go of it on this one.
    second.setTextSelection(TextSelection::collapsed(1));
    EXPECT_TRUE(first.listensToCaret());
    EXPECT_FALSE(second.listensToCaret());
}

TEST(EditableTextLineTest, ACaretIsPaintedOnlyWithFocus)
{
    LaidOutLine laid(R"([{"insert":"ab"},{"insert":"\n"}])");
    CursorCont cursor(true, CursorStyle{.color = Qt::red});
    laid.editable->setCursorCont(&cursor);
    laid.editable->setTextSelection(TextSelection::collapsed(0));
    laid.editable->layout(400);
    // Each call paints on a fresh white image, so counts do not add up between calls. Only pure
    // red within the first four columns counts, which leaves out the black text beginning there.
    const auto redPixels = [&] {
        QImage image(400, 30, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        laid.editable->paint(painter, {});
        painter.end();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < 4; ++x)
                count += image.pixel(x, y) == qRgb(255, 0, 0);
        return count;
    };
    // The caret's controller and a collapsed selection are already set, so focus is the one thing
    // that differs between the two counts.
    EXPECT_EQ(redPixels(), 0);
    laid.editable->setHasFocus(true);
    // A caret 2 wide and about 18 high covers some 36 pixels; 20 leaves room for rounding at its
    // ends.
    EXPECT_GT(redPixels(), 20);
}

} // namespace
} // namespace editor_test
