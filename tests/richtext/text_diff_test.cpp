// tests/richtext/text_diff_test.cpp: the edit found between two plain texts, the caret shift
// when the rules changed what the user typed, and the caret through a text replaced by another.
#include "richtext_test_support.h"

#include "richtext/controller/text_diff.h"

#include <gtest/gtest.h>

namespace richtext_test {
namespace {


// The cursor is the caret in newText after the edit, and expected reads start, removed text,
// inserted text: typing "c" after "ab" leaves the caret at 3 and gives {2, "", "c"}.
struct DiffCase
{
    const char *name;
    QString oldText;
    QString newText;
    qsizetype cursor;
    Diff expected;
};

class TextDiff : public ::testing::TestWithParam<DiffCase> {};

// Both sides are compared as text so that a mismatch prints readably. This is as strict as
// comparing the fields because toString() writes the start and both strings, which
// ReadsLikeALogLine pins.
TEST_P(TextDiff, FindsTheEditNearTheCaret)
{
    const DiffCase &c = GetParam();
    EXPECT_EQ(getDiff(c.oldText, c.newText, c.cursor).toString(), c.expected.toString());
}

// Several edits can explain one result, and the caret decides: "aaa" to "aaaa" with the caret at 2
// means the new letter ended there, so it starts at 1. Equal texts give an empty edit at the
// caret. Positions count UTF-16 units, so an emoji typed after "a" puts the caret at 1 + 2 = 3.
INSTANTIATE_TEST_SUITE_P(Edits, TextDiff, ::testing::Values(
    DiffCase{"append", "ab", "abc", 3, {2, "", "c"}},
    DiffCase{"remove_last", "abc", "ab", 2, {2, "c", ""}},
    DiffCase{"inside_a_run_goes_before_the_caret", "aaa", "aaaa", 2, {1, "", "a"}},
    DiffCase{"equal_texts", "abc", "abc", 1, {1, "", ""}},
    DiffCase{"replace_selection", "hello world", "hello there", 11, {6, "world", "there"}},
    DiffCase{"into_empty", "", "x", 1, {0, "", "x"}},
    DiffCase{"surrogate_pair_counts_two", "a", QString::fromUtf16(u"a\U0001F600"), 3, {1, "", QString::fromUtf16(u"\U0001F600")}}),
    rowName);

TEST(TextDiffText, ReadsLikeALogLine)
{
    EXPECT_EQ(Diff({2, "c", "de"}).toString(), QStringLiteral("Diff[2, \"c\", \"de\"]"));
}

// Each text with its caret as "|".
struct CaretCase
{
    const char *name;
    QString before;
    QString after;
};

class CaretThroughChange : public ::testing::TestWithParam<CaretCase> {};

// The mapped caret is written back into the new text as a mark, so a failure shows the wanted and
// the actual place in context.
TEST_P(CaretThroughChange, KeepsTheAuthorsPlaceAndNeverSplitsAWordItDidNotSplit)
{
    const CaretCase &row = GetParam();
    // Read while the mark is still in the text: its index equals the caret's offset once the mark
    // is gone. Each row therefore needs a mark in both texts.
    const qsizetype caret = row.before.indexOf(u'|');
    QString oldText = row.before;
    QString newText = row.after;
    oldText.remove(caret, 1);
    newText.remove(u'|');
    const qsizetype mapped = caretThroughChange(oldText, newText, caret);
    EXPECT_EQ(newText.left(mapped) + u'|' + newText.mid(mapped), row.after);
}

// Inside replaced words the caret goes to the nearer end: in "The c|at" it is at 5, one after the
// start of "cat" and two before its end, so it lands at 4, before "dragon". After an earlier
// insertion it moves by the inserted length: 9 becomes 20 behind the 11 characters of "Cold snow.
// ".
INSTANTIATE_TEST_SUITE_P(Replacements, CaretThroughChange, ::testing::Values(
    CaretCase{"before_the_change", "The river| froze.\n", "The river| froze. Ice.\n"},
    CaretCase{"after_the_change", "The river| froze.\n", "Cold snow. The river| froze.\n"},
    CaretCase{"end_of_words_replaced_by_longer", "The river froze. Rain.|\n", "The river froze. Thunder rolled.|\n"},
    CaretCase{"end_of_words_replaced_by_shorter", "The river froze. Thunder rolled.|\n", "The river froze. Rain.|\n"},
    CaretCase{"inside_the_change_at_the_nearer_word_end", "The c|at sat.\n", "The |dragon sat.\n"},
    CaretCase{"a_word_grown_at_the_caret", "Laptop|\n", "Laptops|\n"},
    CaretCase{"mid_word_where_the_author_put_it", "The ri|ver froze.\n", "The ri|ver froze. Ice.\n"},
    CaretCase{"unchanged", "The ri|ver\n", "The ri|ver\n"},
    CaretCase{"all_words_gone", "Words here|.\n", "|\n"}),
    rowName);

struct ShiftCase
{
    const char *name;
    const char *user;
    const char *actual;
    qsizetype expected;
};

class PositionDelta : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(PositionDelta, MeasuresWhatTheRulesChanged)
{
    EXPECT_EQ(getPositionDelta(delta(GetParam().user), delta(GetParam().actual)), GetParam().expected);
}

// The result is where the caret ends after actual minus where it ends after user; retains and
// inserts advance it, deletes do not. An added newline gives 7 - 6 = 1, a dropped insert 5 - 6 =
// -1, and retaining 5 instead of deleting 3 after 2 gives 5 - 2 = 3. An empty actual is a case of
// its own: 0, not -6.
INSTANTIATE_TEST_SUITE_P(Changes, PositionDelta, ::testing::Values(
    ShiftCase{"empty_actual", R"([{"retain":5},{"insert":"a"}])", "[]", 0},
    ShiftCase{"as_typed", R"([{"retain":5},{"insert":"a"}])", R"([{"retain":5},{"insert":"a"}])", 0},
    ShiftCase{"rules_added_a_newline", R"([{"retain":5},{"insert":"a"}])", R"([{"retain":5},{"insert":"a\n"}])", 1},
    ShiftCase{"insert_dropped", R"([{"retain":5},{"insert":"a"}])", R"([{"retain":5}])", -1},
    ShiftCase{"delete_kept", R"([{"retain":2},{"delete":3}])", R"([{"retain":5}])", 3},
    ShiftCase{"attributes_do_not_count", R"([{"retain":1},{"insert":"ab"}])", R"([{"retain":1},{"insert":"ab","attributes":{"bold":true}}])", 0}),
    rowName);

struct ReplaceCase
{
    const char *name;
    qsizetype index;
    qsizetype length;
    ReplaceData data;
    const char *applied;
    qsizetype expected;
};

class PositionDeltaOfAReplace : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(PositionDeltaOfAReplace, ComparesTheMeantContentWithWhatWentIn)
{
    const ReplaceCase &row = GetParam();
    EXPECT_EQ(getPositionDelta(row.index, row.length, row.data, delta(row.applied)), row.expected);
}

// The meant caret is index plus the length of data, whatever was selected: the fragment "x" at 2
// over four characters means 3, and the applied change also ends at 3. An embed counts as one, so
// the image with "ab" ends at 2 + 1 + 2 = 5.
INSTANTIATE_TEST_SUITE_P(Replaces, PositionDeltaOfAReplace, ::testing::Values(
    ReplaceCase{"text_as_typed", 2, 1, QStringLiteral("xyz"), R"([{"retain":2},{"insert":"xyz"},{"delete":1}])", 0},
    ReplaceCase{"text_with_a_newline_added", 2, 0, QStringLiteral("x"), R"([{"retain":2},{"insert":"x\n"}])", 1},
    // A pasted fragment goes in as it is, over a selection longer or shorter than itself.
    ReplaceCase{"fragment_over_more", 2, 4, delta(R"([{"insert":"x"}])"), R"([{"retain":2},{"insert":"x"},{"delete":4}])", 0},
    ReplaceCase{"fragment_starting_with_an_image", 2, 1, delta(R"([{"insert":{"image":"p.png"}},{"insert":"ab"}])"),
                R"([{"retain":2},{"insert":{"image":"p.png"}},{"insert":"ab"},{"delete":1}])", 0}),
    rowName);

} // namespace
} // namespace richtext_test
