// tests/richtext/editor/text_line_style_test.cpp: the styles a line and its runs are drawn in.
#include "editor_test_support.h"

namespace editor_test {
namespace {

// Sizes and heights are compared exactly, so changing a number in the table means changing it here
// too. The quote's alpha needs no tolerance either: QColor keeps channels in 16 bits, and 0.6 of
// 65535 is exactly 39321, which reads back as 0.6f.
TEST(DefaultStylesTest, TheDefaultTableHoldsTheEditorsSizes)
{
    const auto styles = defaultStyles();
    EXPECT_EQ(styles->header1->style.size, 34.0);
    EXPECT_EQ(styles->header1->verticalSpacing, (VerticalSpacing{16, 0}));
    EXPECT_EQ(styles->header6->style.letterSpacing, -0.1);
    EXPECT_EQ(styles->paragraph->style.size, 16.0);
    EXPECT_EQ(styles->paragraph->style.height, 1.15);
    // The slot for a line-height of 1.5 multiplies by 1.55, so the attribute's value and the
    // height drawn are two different numbers.
    EXPECT_EQ(styles->lineHeight1_5->style.height, 1.55);
    EXPECT_EQ(styles->codeBlock->style.family, QStringLiteral("Roboto Mono"));
    EXPECT_EQ(styles->blockquote->decoration->leftBorderWidth, 4.0);
    EXPECT_EQ(styles->blockquote->style.color->alphaF(), 0.6f);
    EXPECT_EQ(styles->fontSizes().huge, 22.0);
}

// A slot set in the custom table takes the place of the default slot as a whole, and slots it
// leaves unset keep their defaults.
TEST(DefaultStylesTest, MergeReplacesWholeSlotsAndInlineCodeFollowsTheHeader)
{
    const auto styles = defaultStyles();
    DefaultStyles custom;
    DefaultTextBlockStyle paragraph;
    // Only the size is given. If merging went field by field, the default height of 1.15 would
    // still be there after the merge.
    paragraph.style.size = 20;
    custom.paragraph = paragraph;
    const DefaultStyles merged = styles->merge(custom);
    EXPECT_EQ(merged.paragraph->style.size, 20.0);
    EXPECT_FALSE(merged.paragraph->style.height.has_value());   // not merged field by field
    EXPECT_EQ(merged.header1->style.size, 34.0);

    const InlineCodeStyle &code = *styles->inlineCode;
    // Inline code has its own size inside a level 2 header, 22. Level 4 gets the 14 that code has
    // outside headers.
    EXPECT_EQ(code.styleFor(Style().merge(Attribute::header(2))).size, 22.0);
    EXPECT_EQ(code.styleFor(Style().merge(Attribute::header(4))).size, 14.0);
    EXPECT_EQ(code.styleFor(Style()).size, 14.0);
}

// The expected style is compared whole, so a field left out of it must be unset in the result as
// well, not merely unimportant.
struct RunStyleCase
{
    const char *name;
    const char *delta;
    TextStyle expected;   // the first run's inline style
};

class RunStyle : public ::testing::TestWithParam<RunStyleCase> {};

// The run's style is asked for directly, from the run's attributes and the line's, without going
// through the built spans. Only the line's first run is looked at, so each row puts the attributed
// run first.
TEST_P(RunStyle, IsBuiltFromTheRunsAttributes)
{
    LaidOutLine laid(GetParam().delta);
    const Node *run = laid.text->config().line->first();
    EXPECT_EQ(laid.text->inlineTextStyle(run->style(), laid.text->config().line->style(), false), GetParam().expected);
}

// The first flag is the underline and the second the strike-through, as the rows that use these
// two constants show.
const TextDecoration kUnderline{true, false};
const TextDecoration kBoth{true, true};

// The name "red" resolves to F44336 rather than pure red, and the underline takes the text's
// colour. The sizes 14, 14.0 and "14" all give 14, while "normal" sets nothing. In the two bad
// rows the good attribute beside the bad value is lost with it: neither bold nor italic survives.
INSTANTIATE_TEST_SUITE_P(Runs, RunStyle, ::testing::Values(
    RunStyleCase{"bold_underlined_red", R"([{"insert":"a","attributes":{"bold":true,"underline":true,"color":"red"}},{"insert":"\n"}])",
                 TextStyle{.weight = 700, .color = QColor(0xFFF44336), .decoration = kUnderline, .decorationColor = QColor(0xFFF44336)}},
    RunStyleCase{"underline_and_strike", R"([{"insert":"a","attributes":{"underline":true,"strike":true}},{"insert":"\n"}])",
                 TextStyle{.decoration = kBoth}},
    RunStyleCase{"bold_hides_the_line_decoration", R"([{"insert":"a","attributes":{"bold":true}},{"insert":"\n"}])",
                 TextStyle{.weight = 700, .decoration = TextDecoration::none()}},
    RunStyleCase{"size_huge", R"([{"insert":"a","attributes":{"size":"huge"}},{"insert":"\n"}])", TextStyle{.size = 22}},
    RunStyleCase{"size_large", R"([{"insert":"a","attributes":{"size":"large"}},{"insert":"\n"}])", TextStyle{.size = 18}},
    RunStyleCase{"size_small", R"([{"insert":"a","attributes":{"size":"small"}},{"insert":"\n"}])", TextStyle{.size = 10}},
    RunStyleCase{"size_integer", R"([{"insert":"a","attributes":{"size":14}},{"insert":"\n"}])", TextStyle{.size = 14}},
    RunStyleCase{"size_real", R"([{"insert":"a","attributes":{"size":14.0}},{"insert":"\n"}])", TextStyle{.size = 14}},
    RunStyleCase{"size_text", R"([{"insert":"a","attributes":{"size":"14"}},{"insert":"\n"}])", TextStyle{.size = 14}},
    RunStyleCase{"size_normal", R"([{"insert":"a","attributes":{"size":"normal"}},{"insert":"\n"}])", TextStyle{}},
    RunStyleCase{"background", R"([{"insert":"a","attributes":{"background":"#00ff00"}},{"insert":"\n"}])",
                 TextStyle{.backgroundColor = QColor(0xFF00FF00)}},
    RunStyleCase{"font", R"([{"insert":"a","attributes":{"font":"DejaVu Serif"}},{"insert":"\n"}])",
                 TextStyle{.family = QStringLiteral("DejaVu Serif")}},
    // Stored values the readers refuse: the run falls back to the line's style, nothing throws.
    RunStyleCase{"bad_colour", R"([{"insert":"a","attributes":{"bold":true,"color":"notacolour"}},{"insert":"\n"}])", TextStyle{}},
    RunStyleCase{"bad_size", R"([{"insert":"a","attributes":{"italic":true,"size":"enormous"}},{"insert":"\n"}])", TextStyle{}}),
    [](const auto &info) { return std::string(info.param.name); });

// The builder's underline lands on the line's style. The bold run must then carry an explicit
// "none" to keep it off, while the plain run leaves its decoration unset and so inherits the
// underline.
TEST(RunStyleTest, ACustomLineUnderlineShowsOnPlainRunsOnly)
{
    LaidOutLine laid(R"([{"insert":"bold","attributes":{"bold":true}},{"insert":" plain"},{"insert":"\n","attributes":{"header":2}}])", 400, 0,
                     [](TextLineConfig &config) {
                         // Returning an empty style for other keys matters: an underline returned
                         // for bold as well would blur the difference between the two runs.
                         config.customStyleBuilder = [](const Attribute &attribute) {
                             return attribute.key() == u"header" ? TextStyle{.decoration = TextDecoration{true, false}} : TextStyle{};
                         };
                     });
    const ParagraphContent content = laid.text->build();
    EXPECT_EQ(content.lineStyle.decoration, (TextDecoration{true, false}));
    // The count is asserted, not just expected, because the lines below index both children.
    ASSERT_EQ(content.span.children.size(), 2);
    EXPECT_EQ(content.span.children[0].style->decoration, TextDecoration::none());
    EXPECT_FALSE(content.span.children[1].style->decoration.has_value());
}

// The attributes are the JSON object of the line's newline, given as text. Size and height are
// optional because the style's own fields are.
struct LineStyleCase
{
    const char *name;
    const char *lineAttributes;
    std::optional<double> size;
    std::optional<double> height;
};

class LineStyle : public ::testing::TestWithParam<LineStyleCase> {};

TEST_P(LineStyle, FollowsTheLinesAttributes)
{
    // For header_2 this gives [{"insert":"text"},{"insert":"\n","attributes":{"header":2}}]. Line
    // attributes belong on the newline, not on the text before it.
    const std::string delta = std::string(R"([{"insert":"text"},{"insert":"\n","attributes":)") + GetParam().lineAttributes + "}]";
    LaidOutLine laid(delta.c_str());
    const TextStyle style = laid.text->lineStyle();
    EXPECT_EQ(style.size, GetParam().size);
    EXPECT_EQ(style.height, GetParam().height);
}

// Values with no slot of their own fall back to the paragraph: header 7 stays at 16 and 1.15, and
// so does a line-height of 1.3. A line-height of 1.5 changes the height alone and keeps the size
// of 16.
INSTANTIATE_TEST_SUITE_P(Lines, LineStyle, ::testing::Values(
    LineStyleCase{"paragraph", "{}", 16, 1.15},
    LineStyleCase{"header_2", R"({"header":2})", 30, 1.067},
    LineStyleCase{"header_7_is_a_paragraph", R"({"header":7})", 16, 1.15},
    LineStyleCase{"line_height_1_5", R"({"line-height":1.5})", 16, 1.55},
    LineStyleCase{"line_height_1_3_changes_nothing", R"({"line-height":1.3})", 16, 1.15},
    LineStyleCase{"code_block", R"({"code-block":true})", 13, 1.15},
    LineStyleCase{"placeholder", R"({"placeholder":true})", 20, 1.5}),
    [](const auto &info) { return std::string(info.param.name); });

// The quote follows the list in the attributes, and its 0.6 alpha is what reaches the line. The
// unreadable highlight leaves the background unset and does not disturb the other attributes.
TEST(LineStyleTest, TheLaterOfListAndQuoteWinsAndABadHighlightIsDropped)
{
    LaidOutLine quoteLast(R"([{"insert":"a"},{"insert":"\n","attributes":{"list":"bullet","blockquote":true,"highlight":"nope"}}])");
    const TextStyle style = quoteLast.text->lineStyle();
    EXPECT_EQ(style.color->alphaF(), 0.6f);   // the quote's colour
    EXPECT_FALSE(style.backgroundColor.has_value());

    // The counterpart with a readable colour shows that it was the value above that was dropped,
    // not the highlight attribute as such.
    LaidOutLine highlighted(R"([{"insert":"a"},{"insert":"\n","attributes":{"highlight":"#ffff00"}}])");
    EXPECT_EQ(highlighted.text->lineStyle().backgroundColor, QColor(0xFFFFFF00));
}

// The alignment is read from a bare style, with no line or layout needed. Right maps to End and a
// missing attribute to Start, so the results name the ends of the line rather than its left and
// right sides.
TEST(LineStyleTest, AlignmentComesFromTheAlignAttribute)
{
    EXPECT_EQ(TextLine::textAlign(Style().merge(Attribute::centerAlignment())), TextAlign::Center);
    EXPECT_EQ(TextLine::textAlign(Style().merge(Attribute::rightAlignment())), TextAlign::End);
    EXPECT_EQ(TextLine::textAlign(Style().merge(Attribute::justifyAlignment())), TextAlign::Justify);
    EXPECT_EQ(TextLine::textAlign(Style()), TextAlign::Start);
}

} // namespace
} // namespace editor_test
