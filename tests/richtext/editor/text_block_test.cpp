// tests/richtext/editor/text_block_test.cpp: the blocks' indent and number widths, line spacing and
// decorations, and the caret and position questions a block hands to its lines.
#include "editor_test_support.h"

#include "richtext/editor/widgets/text/text_block.h"

namespace editor_test {
namespace {

// Each item is two operations, its text and a newline that carries the list attribute, so "item"
// and its newline take five offsets and item n, counted from zero, starts at 5n. `kind` goes into
// the JSON unescaped and must be a plain word such as "bullet".
std::string listOf(int count, const char *kind)
{
    std::string json = "[";
    for (int i = 0; i < count; ++i)
        json += R"({"insert":"item"},{"insert":"\n","attributes":{"list":")" + std::string(kind) + R"("}},)";
    // The unstyled last line ends the list, leaving the list as child 0 of the editor. It also
    // makes the comma after every item valid JSON, even when `count` is 0.
    json += R"({"insert":"end\n"}])";
    return json;
}

struct NumberWidthCase
{
    int count;
    double width;   // at font size 16
};
// Printed as bytes, the padding after `count` would give the test another name each run.
void PrintTo(const NumberWidthCase &each, std::ostream *out) { *out << each.count << " lines"; }
class NumberWidth : public ::testing::TestWithParam<NumberWidthCase> {};
TEST_P(NumberWidth, EveryLineOfTheBlockSharesTheWidthOfItsCount)
{
    EXPECT_DOUBLE_EQ(TextBlockUtils::defaultNumberPointWidthBuilder(16, GetParam().count), GetParam().width);
}
// Up to two digits share 32, and each further digit adds 8, half the font size: 100 gives 32 + 8 =
// 40 and 10000 gives 32 + 3 * 8 = 56. The pair 99 and 100 pins the step.
INSTANTIATE_TEST_SUITE_P(Counts, NumberWidth, ::testing::Values(
    NumberWidthCase{1, 32}, NumberWidthCase{9, 32}, NumberWidthCase{99, 32}, NumberWidthCase{100, 40},
    NumberWidthCase{1000, 48}, NumberWidthCase{10000, 56}));

TEST(TextBlock, AHundredLinesWidenTheNumberColumnOfEveryLine)
{
    // The string from `listOf` is a temporary that dies at the end of this declaration, so the
    // pointer is good only while the fixture is being constructed.
    EditorFixture nine(listOf(9, "ordered").c_str());
    EditorFixture hundred(listOf(100, "ordered").c_str());
    const auto &small = dynamic_cast<const RenderEditableContainerBox &>(nine.editor.childAt(0));
    const auto &large = dynamic_cast<const RenderEditableContainerBox &>(hundred.editor.childAt(0));
    EXPECT_DOUBLE_EQ(nine.line(0, 0).bodyPosition().x(), 32);
    // These indices are items 1, 10 and 100, with one, two and three digits. All start at 40
    // because the width comes from the block's count, not from the line's own number.
    for (const qsizetype line : {0, 9, 99})
        EXPECT_DOUBLE_EQ(hundred.line(0, line).bodyPosition().x(), 40) << line;
    EXPECT_EQ(small.childCount(), 9);
    EXPECT_EQ(large.childCount(), 100);
}

struct IndentCase
{
    const char *name;
    const char *attributes;   // the block's, as JSON
    double width;
};
class IndentWidth : public ::testing::TestWithParam<IndentCase> {};
TEST_P(IndentWidth, FollowsTheBlockKindAndItsIndentLevels)
{
    const Style style = Style::fromJson(AttributeMap::fromJson(brevadine::common::parseJson(GetParam().attributes)));
    // The count of 3 keeps the number column at its narrowest, 32, so differences between the
    // cases come from the attributes alone.
    const HorizontalSpacing spacing = TextBlockUtils::defaultIndentWidthBuilder(style, *defaultStyles(), 3,
                                                                                TextBlockUtils::defaultNumberPointWidthBuilder);
    EXPECT_DOUBLE_EQ(spacing.left, GetParam().width);
    EXPECT_DOUBLE_EQ(spacing.right, 0);
}
// Each indent level adds 16 to the width of the kind: a bullet at indent 2 gives 32 + 2 * 16 = 64,
// and indent 3 without a list gives 3 * 16 = 48. Alignment alone adds nothing.
INSTANTIATE_TEST_SUITE_P(Blocks, IndentWidth, ::testing::Values(
    IndentCase{"bullet_indent_2", R"({"list":"bullet","indent":2})", 64},
    IndentCase{"ordered", R"({"list":"ordered"})", 32},
    IndentCase{"checked_indent_1", R"({"list":"checked","indent":1})", 48},
    IndentCase{"quote", R"({"blockquote":true})", 16},
    IndentCase{"indent_only", R"({"indent":3})", 48},
    IndentCase{"code_keeps_its_numbers_column", R"({"code-block":true})", 32},
    IndentCase{"align", R"({"align":"center"})", 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TextBlock, LineSpacingLeavesTheBlocksOuterEdgesToTheBlock)
{
    const DefaultStyles styles = *defaultStyles();
    const Style list = Style().put(Attribute::bulletList());
    const Style quote = Style().put(Attribute::blockQuote());
    // Line numbers start at 1 here. The first line drops its top spacing and the last its bottom,
    // so a single line, being both, has none.
    EXPECT_EQ(EditableTextBlock::spacingForLine(1, 1, list, styles), VerticalSpacing());   // a one-line block
    EXPECT_EQ(EditableTextBlock::spacingForLine(1, 3, list, styles), (VerticalSpacing{0, 6}));
    EXPECT_EQ(EditableTextBlock::spacingForLine(2, 3, list, styles), (VerticalSpacing{0, 6}));
    EXPECT_EQ(EditableTextBlock::spacingForLine(3, 3, list, styles), (VerticalSpacing{0, 0}));
    // A middle line keeps both sides, which shows the quote's top spacing that the list style,
    // with 0 there, cannot.
    EXPECT_EQ(EditableTextBlock::spacingForLine(2, 3, quote, styles), (VerticalSpacing{6, 2}));

    // The block's own spacing still applies to a one-line list: it lies outside the lines.
    EditorFixture fixture(R"([{"insert":"before\n"},{"insert":"only"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"after\n"}])");
    // The paragraph "before" is child 0, so the list is child 1.
    const auto &block = dynamic_cast<const RenderEditableContainerBox &>(fixture.editor.childAt(1));
    EXPECT_DOUBLE_EQ(block.padding().top(), styles.list->verticalSpacing.top);
    EXPECT_DOUBLE_EQ(block.padding().bottom(), styles.list->verticalSpacing.bottom);
    EXPECT_DOUBLE_EQ(fixture.line(1, 0).bodyPosition().y(), 0);
}

TEST(TextBlock, AQuoteBarStandsOnTheStartSide)
{
    const DefaultStyles styles = *defaultStyles();
    const Style quote = Style().put(Attribute::blockQuote());
    const std::optional<BoxDecoration> ltr = EditableTextBlock::decorationForBlock(quote, Qt::LeftToRight, styles);
    const std::optional<BoxDecoration> rtl = EditableTextBlock::decorationForBlock(quote, Qt::RightToLeft, styles);
    // The assertion stops the test before an empty optional is dereferenced below.
    ASSERT_TRUE(ltr && rtl);
    EXPECT_EQ(ltr->leftBorderWidth, 4);
    EXPECT_EQ(ltr->rightBorderWidth, 0);
    EXPECT_EQ(rtl->leftBorderWidth, 0);
    EXPECT_EQ(rtl->rightBorderWidth, 4);
    EXPECT_EQ(rtl->rightBorderColor, QColor(0xE0, 0xE0, 0xE0));
    const std::optional<BoxDecoration> code = EditableTextBlock::decorationForBlock(Style().put(Attribute::codeBlock()), Qt::LeftToRight, styles);
    ASSERT_TRUE(code);
    EXPECT_EQ(code->color, QColor(0xFA, 0xFA, 0xFA));
    EXPECT_FALSE(EditableTextBlock::decorationForBlock(Style().put(Attribute::bulletList()), Qt::LeftToRight, styles));
}

TEST(TextBlock, ARightToLeftBlocksLinesRunRightToLeft)
{
    const Document marked = documentOf(R"([{"insert":"x"},{"insert":"\n","attributes":{"direction":"rtl"}}])");
    // The attribute reverses the direction passed in instead of fixing it to right-to-left.
    // Applying it twice, once for the block and again for its line, would therefore cancel out.
    EXPECT_EQ(lineDirection(*lineAt(marked, 0), Qt::RightToLeft), Qt::LeftToRight);
    EXPECT_EQ(lineDirection(*lineAt(marked, 0), Qt::LeftToRight), Qt::RightToLeft);
    // Every line of the block carries "rtl" as the block does: they start at the right, bar on the right.
    EditorFixture fixture(R"([{"insert":"שלום"},{"insert":"\n","attributes":{"blockquote":true,"direction":"rtl"}}])");
    EXPECT_GT(fixture.line(0, 0).getOffsetForCaret({0}).x(), 300);
    const auto &block = dynamic_cast<const RenderEditableTextBlock &>(fixture.editor.childAt(0));
    ASSERT_TRUE(block.decoration());
    EXPECT_EQ(block.decoration()->rightBorderWidth, 4);
}

TEST(TextBlock, MovingPastTheBlocksFirstOrLastLineGivesNoPosition)
{
    EditorFixture fixture(listOf(3, "bullet").c_str());
    const auto &block = dynamic_cast<const RenderEditableBox &>(fixture.editor.childAt(0));
    // Offsets count from the block's start, with lines beginning at 0, 5 and 10. Offset 2 is thus
    // in the first line and 12 in the last, and moving down from 2 lands on 5 + 2 = 7.
    EXPECT_FALSE(block.getPositionAbove({2}));
    EXPECT_FALSE(block.getPositionBelow({12}));
    const std::optional<TextPosition> below = block.getPositionBelow({2});
    ASSERT_TRUE(below);
    EXPECT_EQ(below->offset, 7);   // the second line's "item" at the same x
}

} // namespace
} // namespace editor_test
