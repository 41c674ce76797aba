// tests/richtext/editor/leading_test.cpp: the leading marks of list and code lines: numbering by
// indent level and across blocks, letters and roman numerals, the marks' styles and widths, and
// the check box's looks and taps.
#include "editor_test_support.h"

#include "richtext/editor/widgets/default_leading_components.h"

namespace editor_test {
namespace {

// Each document line's mark as text: the number or bullet, "[x]" or "[ ]" for a check box, "" for none.
QStringList marks(EditorFixture &fixture)
{
    QStringList marks;
    // Numbers and bullets share the RichTextMark base, so one cast covers both. A pointer cast of
    // a null or unrelated mark gives null, which lets a line without a mark fall through to the
    // empty string.
    const auto markOf = [](const RenderEditableTextLine &line) {
        if (const auto *text = dynamic_cast<const RichTextMark *>(line.leading()))
            return text->text();
        if (const auto *box = dynamic_cast<const RichCheckboxPoint *>(line.leading()))
            return box->value() ? QStringLiteral("[x]") : QStringLiteral("[ ]");
        return QString();
    };
    // Walks the editor's children in document order. A list or code block adds one entry for each
    // of its lines and a plain line adds one, so an entry's index is the document line's number.
    for (qsizetype i = 0; i < fixture.editor.childCount(); ++i) {
        if (auto *block = dynamic_cast<RenderEditableContainerBox *>(&fixture.editor.childAt(i))) {
            for (qsizetype j = 0; j < block->childCount(); ++j)
                marks.append(markOf(fixture.line(i, j)));
        } else {
            marks.append(markOf(fixture.line(i)));
        }
    }
    return marks;
}

// Builds one ordered item per level and a plain "end" line, which is why the expected lists finish
// with an empty mark. Levels {0, 1} give "item 1" with only the list attribute and "item 2" with
// "indent":1 besides.
std::string orderedLines(std::initializer_list<int> levels)
{
    std::string json = "[";
    int n = 0;
    for (const int level : levels) {
        json += R"({"insert":"item )" + std::to_string(++n) + R"("},{"insert":"\n","attributes":{"list":"ordered")";
        // Level 0 is written as a missing indent, not as an indent of zero.
        if (level > 0)
            json += R"(,"indent":)" + std::to_string(level);
        json += "}},";
    }
    json += R"({"insert":"end\n"}])";
    return json;
}

TEST(LeadingNumbering, LevelsGiveNumbersLettersAndRomanNumerals)
{
    EditorFixture fixture(orderedLines({0, 1, 1, 2, 1, 0, 1}).c_str());
    // Level 1 counts on across the nested "i." to "c.", but begins again at "a." once level 0 has
    // moved on to "2.".
    EXPECT_EQ(marks(fixture), (QStringList{"1.", "a.", "b.", "i.", "c.", "2.", "a.", ""}));
}

TEST(LeadingNumbering, DeeperLevelsKeepCountingAndAnIndentedStartCountsLevelZeroAsOne)
{
    // Back from level 2 to 0 and straight to 2 again: level 2 goes on.
    EditorFixture deeper(orderedLines({0, 1, 2, 0, 2}).c_str());
    EXPECT_EQ(marks(deeper), (QStringList{"1.", "a.", "i.", "2.", "ii.", ""}));
    EditorFixture indentedFirst(orderedLines({1, 0}).c_str());
    // The indented first item counts as if a level 0 item stood before it, so the first real one
    // is "2.".
    EXPECT_EQ(marks(indentedFirst), (QStringList{"a.", "2.", ""}));
}

// A document and the marks expected for its lines, in order. The name becomes part of the test's
// name, so it keeps to letters, digits and underscores.
struct AcrossBlocksCase
{
    const char *name;
    const char *delta;
    QStringList marks;
};
class LeadingAcrossBlocks : public ::testing::TestWithParam<AcrossBlocksCase> {};
TEST_P(LeadingAcrossBlocks, NumberingRunsOnOrRestartsAsTheNodesBetweenSay)
{
    EditorFixture fixture(GetParam().delta);
    EXPECT_EQ(marks(fixture), GetParam().marks);
}
// Code lines and ordered items share one count when their blocks touch: three code lines make the
// list start at "4.". A bullet block or a plain line between two ordered lists makes the second
// start at "1." again.
INSTANTIATE_TEST_SUITE_P(Documents, LeadingAcrossBlocks, ::testing::Values(
    AcrossBlocksCase{"list_after_code_block_goes_on",
        R"([{"insert":"a"},{"insert":"\n","attributes":{"code-block":true}},{"insert":"b"},{"insert":"\n","attributes":{"code-block":true}},
            {"insert":"c"},{"insert":"\n","attributes":{"code-block":true}},
            {"insert":"one"},{"insert":"\n","attributes":{"list":"ordered"}},{"insert":"two"},{"insert":"\n","attributes":{"list":"ordered"}}])",
        {"1.", "2.", "3.", "4.", "5."}},
    AcrossBlocksCase{"bullets_between_restart",
        R"([{"insert":"one"},{"insert":"\n","attributes":{"list":"ordered"}},{"insert":"two"},{"insert":"\n","attributes":{"list":"ordered"}},
            {"insert":"dot"},{"insert":"\n","attributes":{"list":"bullet"}},
            {"insert":"one"},{"insert":"\n","attributes":{"list":"ordered"}}])",
        {"1.", "2.", "•", "1."}},
    AcrossBlocksCase{"plain_line_between_restarts",
        R"([{"insert":"one"},{"insert":"\n","attributes":{"list":"ordered"}},{"insert":"plain\n"},
            {"insert":"one"},{"insert":"\n","attributes":{"list":"ordered"}},{"insert":"two"},{"insert":"\n","attributes":{"list":"ordered"}}])",
        {"1.", "", "1.", "2."}},
    AcrossBlocksCase{"checks_and_bullets",
        R"([{"insert":"done"},{"insert":"\n","attributes":{"list":"checked"}},{"insert":"todo"},{"insert":"\n","attributes":{"list":"unchecked"}},
            {"insert":"dot"},{"insert":"\n","attributes":{"list":"bullet"}}])",
        {"[x]", "[ ]", "•"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LeadingNumbering, AnEditRenumbersTheBlocksAfterIt)
{
    EditorFixture fixture(R"([{"insert":"a"},{"insert":"\n","attributes":{"code-block":true}},{"insert":"b"},{"insert":"\n","attributes":{"code-block":true}},
        {"insert":"one"},{"insert":"\n","attributes":{"list":"ordered"}},{"insert":"two"},{"insert":"\n","attributes":{"list":"ordered"}}])");
    EXPECT_EQ(marks(fixture), (QStringList{"1.", "2.", "3.", "4."}));
    // Offset 1 is the end of "a", so the new line break splits that line and leaves an empty code
    // line behind it. The list itself is not touched by the edit.
    fixture.controller.replaceText(1, 0, QStringLiteral("\n"), std::nullopt);   // one code line more
    // The marks are read from the laid-out lines, so layout has to run before they are compared
    // again.
    fixture.layoutAll();
    // The two list items were "3." and "4." and are now "4." and "5.", although only the block
    // before them changed.
    EXPECT_EQ(marks(fixture), (QStringList{"1.", "2.", "3.", "4.", "5."}));
}

struct NumeralCase
{
    int n;
    QString letters;
    QString roman;
};
class LeadingNumerals : public ::testing::TestWithParam<NumeralCase> {};
// The letters have no zero digit: 26 is "z", 27 is "aa", and 703 is 676 + 26 + 1, "aaa". 1994 is 2
// x 676 + 24 x 26 + 18, which gives "bxr". Roman numerals have no sign above "m" here, so 4000
// simply repeats it four times.
TEST_P(LeadingNumerals, LettersAreBijectiveBase26AndRomanIsLowerCase)
{
    EXPECT_EQ(LeadingConfig::toExcelSheetColumnTitle(GetParam().n), GetParam().letters);
    EXPECT_EQ(LeadingConfig::intToRoman(GetParam().n), GetParam().roman);
}
INSTANTIATE_TEST_SUITE_P(Numbers, LeadingNumerals, ::testing::Values(
    NumeralCase{1, "a", "i"}, NumeralCase{4, "d", "iv"}, NumeralCase{9, "i", "ix"}, NumeralCase{14, "n", "xiv"},
    NumeralCase{26, "z", "xxvi"}, NumeralCase{27, "aa", "xxvii"}, NumeralCase{28, "ab", "xxviii"}, NumeralCase{52, "az", "lii"},
    NumeralCase{53, "ba", "liii"}, NumeralCase{702, "zz", "dccii"}, NumeralCase{703, "aaa", "dcciii"},
    NumeralCase{1994, "bxr", "mcmxciv"}, NumeralCase{4000, "ewv", "mmmm"}));

// The numeral style goes round by level: letters at 1, roman at 2, plain digits at 3, and letters
// again at 4.
struct LevelCase
{
    int level;
    int position;   // the item's number at its level
    QString text;
};
class LeadingLevels : public ::testing::TestWithParam<LevelCase> {};
TEST_P(LeadingLevels, TheLevelPicksTheNumeral)
{
    // Sets the counters as they stand just before the item: for position 27 at level 1 that level
    // holds 26. The call has to give "aa" and leave 27 behind for the next item.
    LevelCounters counters{{0, 1}, {GetParam().level, GetParam().position - 1}};
    LeadingConfig config;
    config.lineAttributes = Style().put(Attribute::orderedList()).put(*Attribute::fromKeyValue(keys::indent, GetParam().level));
    // The config keeps only a pointer, so the counters must live as long as it does, and the
    // call's update is seen in this map.
    config.levelCounters = &counters;
    config.index = GetParam().position;
    // The bare numeral is returned; the dot seen in the marks of a laid-out document is not part
    // of it.
    EXPECT_EQ(config.getIndexNumberByIndent(), GetParam().text);
    EXPECT_EQ(counters[GetParam().level], GetParam().position);
}
INSTANTIATE_TEST_SUITE_P(Levels, LeadingLevels, ::testing::Values(
    LevelCase{1, 27, "aa"}, LevelCase{2, 4, "iv"}, LevelCase{3, 5, "5"}, LevelCase{4, 2, "b"}));

TEST(LeadingMarks, CodeLinesAreNumberedInTheFadedCodeColourWithAFontSizeOfPadding)
{
    EditorFixture fixture(R"([{"insert":"a"},{"insert":"\n","attributes":{"code-block":true}},{"insert":"b"},{"insert":"\n","attributes":{"code-block":true}},
        {"insert":"c"},{"insert":"\n","attributes":{"code-block":true}}])");
    EXPECT_EQ(marks(fixture), (QStringList{"1.", "2.", "3."}));
    const auto *mark = dynamic_cast<const RichNumberPoint *>(fixture.line(0, 2).leading());
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->padding(), 16);
    // A copy of the default code colour, so fading it leaves the shared styles alone. Deriving the
    // expected colour this way keeps the test valid when the default changes.
    QColor expected = *defaultStyles()->codeBlock->style.color;
    expected.setAlphaF(0.4f);
    EXPECT_EQ(mark->textStyle().color, expected);
}

TEST(LeadingMarks, ABulletTakesTheSizeAndColourOfItsLinesFirstRunInBold)
{
    EditorFixture fixture(R"([{"insert":"big","attributes":{"size":"large","color":"#FF0000"}},{"insert":" rest"},
        {"insert":"\n","attributes":{"list":"bullet"}}])");
    const auto *mark = dynamic_cast<const RichBulletPoint *>(fixture.line(0, 0).leading());
    ASSERT_NE(mark, nullptr);
    // The size and colour come from "big", the line's first run; " rest" has neither. The weight
    // of 700 is the bullet's own, as that run is not bold.
    EXPECT_EQ(mark->textStyle().size, 18);
    EXPECT_EQ(mark->textStyle().color, QColor(Qt::red));
    EXPECT_EQ(mark->textStyle().weight, 700);
    EXPECT_EQ(mark->width(), 32);
    EXPECT_EQ(mark->padding(), 8);
}

struct CheckboxCase
{
    const char *name;
    bool checked;
    bool enabled;
    QColor fill;
    QColor border;
};
class CheckboxLooks : public ::testing::TestWithParam<CheckboxCase> {};
TEST_P(CheckboxLooks, StateAndReadOnlyPickTheColours)
{
    // Four plain colours chosen for the test, so the table below can tell which one was picked and
    // how far it was faded.
    const CheckboxColors colors{Qt::white, Qt::black, Qt::blue, Qt::white};
    int taps = 0;
    RichCheckboxPoint box(16, GetParam().checked, GetParam().enabled, [&](bool) { ++taps; }, colors);
    const CheckboxLook look = box.look();
    // Packed values are compared, with eight bits per channel. QColor keeps finer values, so an
    // alpha worked out from a fraction, such as half, would not equal one written as 128 under its
    // own comparison.
    EXPECT_EQ(look.fill.rgba(), GetParam().fill.rgba());
    EXPECT_EQ(look.border.rgba(), GetParam().border.rgba());
    // The tap is aimed at the box's rectangle, so the mark is laid out first.
    box.layout(32, 20);
    EXPECT_EQ(box.tap(box.boxRect().center()), GetParam().enabled);
    // A disabled box has to refuse the tap and also leave the callback uncalled; either one alone
    // would not make it read-only.
    EXPECT_EQ(taps, GetParam().enabled ? 1 : 0);
}
INSTANTIATE_TEST_SUITE_P(States, CheckboxLooks, ::testing::Values(
    CheckboxCase{"unchecked_enabled", false, true, Qt::white, QColor(0, 0, 0, 128)},
    CheckboxCase{"unchecked_disabled", false, false, Qt::white, QColor(0, 0, 0, 77)},
    CheckboxCase{"checked_enabled", true, true, Qt::blue, Qt::blue},
    CheckboxCase{"checked_disabled", true, false, QColor(0, 0, 0, 128), QColor(0, 0, 0, 0)}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LeadingMarks, TickingABoxReportsItsLinesOffsetAndTheNewState)
{
    EditorFixture editable(R"([{"insert":"intro\n"},{"insert":"todo"},{"insert":"\n","attributes":{"list":"unchecked"}}])");
    RenderEditableTextLine &line = editable.line(1, 0);
    const auto *box = dynamic_cast<const RichCheckboxPoint *>(line.leading());
    ASSERT_NE(box, nullptr);
    const auto &block = dynamic_cast<const RenderEditableContainerBox &>(editable.editor.childAt(1));
    // Adds up the way from the editor to the box: the block within the editor, the line within the
    // block, the body's vertical position and the box's centre. The body's x is left out, because
    // the mark is placed beside the body and not inside it.
    const QPointF onBox = editable.editor.childOffset(1) + block.childOffset(0) + QPointF(0, line.bodyPosition().y()) +
                          box->boxRect().center();
    EXPECT_TRUE(editable.editor.tapChildLeading(onBox));
    ASSERT_EQ(editable.toggles.size(), 1U);
    // "intro" and its line break take offsets 0 to 5, so the item's line starts at 6. The second
    // value is the state asked for, not the one that the box had.
    EXPECT_EQ(editable.toggles.front(), std::make_pair(qsizetype(6), true));

    EditorFixture readOnly(R"([{"insert":"done"},{"insert":"\n","attributes":{"list":"checked"}}])", 500, true);
    const auto *disabled = dynamic_cast<const RichCheckboxPoint *>(readOnly.line(0, 0).leading());
    ASSERT_NE(disabled, nullptr);
    EXPECT_FALSE(disabled->enabled());
    EXPECT_FALSE(readOnly.editor.tapChildLeading(disabled->boxRect().center()));
    // A read-only document reports no toggle, so whoever handles toggles is not asked to change
    // it.
    EXPECT_TRUE(readOnly.toggles.empty());
}

} // namespace
} // namespace editor_test
