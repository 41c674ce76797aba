// tests/richtext/delta_test.cpp: the normal form of Deltas and the results of compose, transform and invert.
#include "richtext_test_support.h"

#include <gtest/gtest.h>

namespace richtext_test {
namespace {


// --- building by push keeps one normal form ---

struct PushCase
{
    const char *name;
    const char *pushed;     // operations pushed one by one, as JSON
    const char *expected;
};

class DeltaPush : public ::testing::TestWithParam<PushCase> {};

TEST_P(DeltaPush, KeepsTheNormalForm)
{
    // The comparison is on JSON text, so the split into operations and the order of attribute keys
    // both count.
    EXPECT_EQ(json(delta(GetParam().pushed)), GetParam().expected);
}

// An insert that follows a delete is moved in front of it and then merges with what it meets
// there. For insert a, delete 1, insert b, the b passes the delete, finds a and becomes ab. Text
// merges only when the attributes are equal in whatever key order, and two equal images stay two
// operations.
INSTANTIATE_TEST_SUITE_P(Operations, DeltaPush, ::testing::Values(
    PushCase{"equal_attributes_merge", R"([{"insert":"a","attributes":{"bold":true}},{"insert":"b","attributes":{"bold":true}}])",
             R"([{"insert":"ab","attributes":{"bold":true}}])"},
    PushCase{"key_order_does_not_split", R"([{"insert":"a","attributes":{"bold":true,"italic":true}},{"insert":"b","attributes":{"italic":true,"bold":true}}])",
             R"([{"insert":"ab","attributes":{"bold":true,"italic":true}}])"},
    PushCase{"different_attributes_stay_apart", R"([{"insert":"a","attributes":{"bold":true}},{"insert":"b"}])",
             R"([{"insert":"a","attributes":{"bold":true}},{"insert":"b"}])"},
    PushCase{"embeds_never_merge", R"([{"insert":{"image":"a.png"}},{"insert":{"image":"a.png"}}])",
             R"([{"insert":{"image":"a.png"}},{"insert":{"image":"a.png"}}])"},
    PushCase{"empty_operations_vanish", R"([{"insert":""},{"retain":0},{"delete":0},{"insert":"x"}])", R"([{"insert":"x"}])"},
    PushCase{"retains_and_deletes_merge", R"([{"retain":1},{"retain":2},{"delete":1},{"delete":2}])", R"([{"retain":3},{"delete":3}])"},
    PushCase{"insert_goes_before_delete", R"([{"retain":1},{"delete":2},{"insert":"x"}])", R"([{"retain":1},{"insert":"x"},{"delete":2}])"},
    PushCase{"insert_after_delete_joins_insert_before", R"([{"insert":"a"},{"delete":1},{"insert":"b"}])", R"([{"insert":"ab"},{"delete":1}])"},
    PushCase{"insert_before_leading_delete", R"([{"delete":1},{"insert":"b"}])", R"([{"insert":"b"},{"delete":1}])"}),
    rowName);

TEST(DeltaLength, CountsUtf16UnitsAndEmbedsAsOne)
{
    const Delta d = delta(R"([{"insert":"a😀"},{"insert":{"image":"x"}},{"retain":3},{"delete":2}])");
    // a is one unit and the emoji two, which gives 3, and the embed adds 1. Retains and deletes
    // count as well, so this is the sum over the operations, 9, and not the length of a document.
    EXPECT_EQ(d.length(), 3 + 1 + 3 + 2);
}

TEST(DeltaIteratorTest, TakesPiecesInCodeUnitsAcrossASurrogatePair)
{
    const Delta d = delta(R"([{"insert":"a😀b","attributes":{"bold":true}},{"insert":{"image":"x"}}])");
    DeltaIterator it(d);
    // One unit for a, two for the emoji and one for b. The image is a separate operation and is
    // not included.
    EXPECT_EQ(it.peekLength(), 4);
    EXPECT_EQ(it.next(2).text(), QString::fromUtf16(u"a\xD83D"));   // a pair splits like any two units
    EXPECT_EQ(it.peekLength(), 2);
    // Without a length, next takes what is left of the current operation, here the second half of
    // the pair and b. Both pieces must carry the bold of the whole.
    const Operation rest = it.next();
    EXPECT_EQ(rest.text(), QString::fromUtf16(u"\xDE00" "b"));
    EXPECT_EQ(rest.attributes(), (AttributeMap{{"bold", true}}));
    // Five units are asked for, but the result ends with the operation: a single embed comes back,
    // and nothing remains.
    EXPECT_TRUE(it.next(5).isEmbedInsert());   // an embed is never split
    EXPECT_FALSE(it.hasNext());
    EXPECT_EQ(it.next(7), Operation::retain(7));   // past the end: plain retains
}

TEST(DeltaSlice, CutsByOffsetsAndConcatMergesAtTheSeam)
{
    const Delta d = delta(R"([{"insert":"ab"},{"insert":"cd","attributes":{"bold":true}},{"insert":"\n"}])");
    // The end offset is excluded, so 1 to 3 takes b from the first run and c from the bold one.
    EXPECT_EQ(json(d.slice(1, 3)), R"([{"insert":"b"},{"insert":"c","attributes":{"bold":true}}])");
    // The cut leaves a plain a, and the plain x joins it in one operation, as a push would do.
    EXPECT_EQ(json(d.slice(0, 1).concat(delta(R"([{"insert":"x"}])"))), R"([{"insert":"ax"}])");
}

// --- compose ---

struct ComposeCase
{
    const char *name;
    const char *first;
    // Its offsets count in the result of the first change, not in the original base.
    const char *second;
    const char *expected;
};

class DeltaCompose : public ::testing::TestWithParam<ComposeCase> {};

TEST_P(DeltaCompose, GivesOneEquivalentChange)
{
    // The expected change does the work of both in one step, written in normal form, so there is
    // one right answer to compare with.
    EXPECT_EQ(json(delta(GetParam().first).compose(delta(GetParam().second))), GetParam().expected);
}

// A null removes the key when it meets an insert, since the whole text is known there. Between two
// retains it has to stay, because the text underneath may be bold already. In deletes_add_up the
// second change skips one unit that follows the first delete, which gives delete 1, retain 1,
// delete 1. When the second change runs past the first, its remaining part is kept as it is.
INSTANTIATE_TEST_SUITE_P(Changes, DeltaCompose, ::testing::Values(
    ComposeCase{"format_inside_insert", R"([{"insert":"abc\n"}])", R"([{"retain":1},{"retain":1,"attributes":{"bold":true}}])",
                R"([{"insert":"a"},{"insert":"b","attributes":{"bold":true}},{"insert":"c\n"}])"},
    ComposeCase{"null_removes_from_insert", R"([{"insert":"ab","attributes":{"bold":true,"italic":true}}])", R"([{"retain":2,"attributes":{"bold":null}}])",
                R"([{"insert":"ab","attributes":{"italic":true}}])"},
    ComposeCase{"null_kept_between_retains", R"([{"retain":2,"attributes":{"bold":true}}])", R"([{"retain":2,"attributes":{"bold":null}}])",
                R"([{"retain":2,"attributes":{"bold":null}}])"},
    ComposeCase{"old_keys_keep_place_new_go_last", R"([{"insert":"a","attributes":{"italic":true,"bold":true}}])",
                R"([{"retain":1,"attributes":{"color":"red","italic":false}}])", R"([{"insert":"a","attributes":{"italic":false,"bold":true,"color":"red"}}])"},
    ComposeCase{"delete_of_own_insert_leaves_nothing", R"([{"insert":"abc"}])", R"([{"retain":1},{"delete":1}])", R"([{"insert":"ac"}])"},
    ComposeCase{"deletes_add_up", R"([{"delete":1}])", R"([{"retain":1},{"delete":1}])", R"([{"delete":1},{"retain":1},{"delete":1}])"},
    ComposeCase{"insert_inside_insert", R"([{"insert":"ab"}])", R"([{"retain":1},{"insert":"x"}])", R"([{"insert":"axb"}])"},
    ComposeCase{"plain_retains_vanish", R"([{"retain":3}])", R"([{"retain":5}])", "[]"},
    ComposeCase{"format_an_embed", R"([{"insert":{"image":"a.png"}}])", R"([{"retain":1,"attributes":{"width":"10"}}])",
                R"([{"insert":{"image":"a.png"},"attributes":{"width":"10"}}])"},
    ComposeCase{"delete_after_a_surrogate_pair", R"([{"insert":"😀x"}])", R"([{"retain":2},{"delete":1}])", R"([{"insert":"😀"}])"},
    ComposeCase{"second_runs_past_first", R"([{"insert":"a"}])", R"([{"retain":1},{"retain":2,"attributes":{"bold":true}}])",
                R"([{"insert":"a"},{"retain":2,"attributes":{"bold":true}}])"}),
    rowName);

// --- transform ---

struct TransformCase
{
    const char *name;
    const char *first;   // applied first
    const char *other;   // made against the same base
    // Decides ties: when true, the first change wins where both insert at one place or set the
    // same key.
    bool priority;
    const char *expected;
};

class DeltaTransform : public ::testing::TestWithParam<TransformCase> {};

TEST_P(DeltaTransform, RewritesTheOtherChange)
{
    // The result is the other change rewritten to apply after the first one, with the same intent.
    EXPECT_EQ(json(delta(GetParam().first).transform(delta(GetParam().other), GetParam().priority)), GetParam().expected);
}

// With priority, A stays at offset 0 and B has to step over it, hence retain 1. In
// earlier_attributes_win the bold removal is dropped because the first change set bold, while
// italic has no rival and remains. In the last row the three units around the insert are gone, so
// its retain of 1 shrinks to nothing and x lands at 0.
INSTANTIATE_TEST_SUITE_P(Changes, DeltaTransform, ::testing::Values(
    TransformCase{"inserts_at_one_place_first_wins", R"([{"insert":"A"}])", R"([{"insert":"B"}])", true, R"([{"retain":1},{"insert":"B"}])"},
    TransformCase{"inserts_at_one_place_other_wins", R"([{"insert":"A"}])", R"([{"insert":"B"}])", false, R"([{"insert":"B"}])"},
    TransformCase{"format_of_deleted_text_vanishes", R"([{"delete":1}])", R"([{"retain":1,"attributes":{"bold":true}}])", true, "[]"},
    TransformCase{"earlier_attributes_win", R"([{"retain":1,"attributes":{"bold":true}}])", R"([{"retain":1,"attributes":{"bold":null,"italic":true}}])",
                  true, R"([{"retain":1,"attributes":{"italic":true}}])"},
    TransformCase{"later_attributes_win", R"([{"retain":1,"attributes":{"bold":true}}])", R"([{"retain":1,"attributes":{"bold":null,"italic":true}}])",
                  false, R"([{"retain":1,"attributes":{"bold":null,"italic":true}}])"},
    TransformCase{"same_delete_once", R"([{"delete":1}])", R"([{"delete":1}])", true, "[]"},
    TransformCase{"insert_inside_deleted_range_survives", R"([{"delete":3}])", R"([{"retain":1},{"insert":"x"}])", true, R"([{"insert":"x"}])"}),
    rowName);

struct PositionCase
{
    const char *name;
    const char *change;
    // An offset in UTF-16 units, counted before the change is applied.
    qsizetype index;
    // Matters when text is inserted exactly at the index: true leaves the caret before that text,
    // false moves it behind.
    bool priority;
    qsizetype expected;
};

class DeltaTransformPosition : public ::testing::TestWithParam<PositionCase> {};

TEST_P(DeltaTransformPosition, MovesTheCaret)
{
    EXPECT_EQ(delta(GetParam().change).transformPosition(GetParam().index, GetParam().priority), GetParam().expected);
}

// An insert before the caret adds its length, 1 + 2 = 3, and a delete before it takes its length
// away, 3 - 2 = 1. A delete around the caret removes only the part in front of it: the range
// starts at 1 and the caret stands at 2, so it moves to 1.
INSTANTIATE_TEST_SUITE_P(Positions, DeltaTransformPosition, ::testing::Values(
    PositionCase{"insert_before", R"([{"insert":"ab"}])", 1, false, 3},
    PositionCase{"insert_at_caret_pushes", R"([{"retain":1},{"insert":"ab"}])", 1, false, 3},
    PositionCase{"insert_at_caret_with_priority_stays", R"([{"retain":1},{"insert":"ab"}])", 1, true, 1},
    PositionCase{"insert_after", R"([{"retain":2},{"insert":"ab"}])", 1, false, 1},
    PositionCase{"delete_before", R"([{"delete":2}])", 3, false, 1},
    PositionCase{"delete_around", R"([{"retain":1},{"delete":3}])", 2, false, 1},
    PositionCase{"surrogate_pair_counts_two", R"([{"insert":"😀"}])", 0, false, 2}),
    rowName);

// --- invert ---

struct InvertCase
{
    const char *name;
    const char *base;
    // Must fit the base, because its inverse is worked out from the text and attributes found
    // there.
    const char *change;
    const char *expected;
};

class DeltaInvert : public ::testing::TestWithParam<InvertCase> {};

TEST_P(DeltaInvert, UndoesTheChangeOnItsBase)
{
    const Delta base = delta(GetParam().base);
    const Delta change = delta(GetParam().change);
    // The base is needed because a delete records only a length; the removed text, embeds and
    // attributes have to be read from it.
    const Delta inverted = change.invert(base);
    EXPECT_EQ(json(inverted), GetParam().expected);
    // Checks the purpose apart from the exact form: the change followed by its inverse must give
    // the base back.
    EXPECT_EQ(base.compose(change).compose(inverted), base);
}

// Restoring a format means writing the old value, or null where the key was absent: bold goes back
// to true and the added italic becomes null. A single retain can need several in return. Over a
// red a and an uncoloured b, retain 2 with blue is undone by retain 1 with red and retain 1 with
// null.
INSTANTIATE_TEST_SUITE_P(Changes, DeltaInvert, ::testing::Values(
    InvertCase{"insert_becomes_delete", R"([{"insert":"ab\n"}])", R"([{"retain":1},{"insert":"x"}])", R"([{"retain":1},{"delete":1}])"},
    InvertCase{"delete_restores_text_attributes_and_embeds", R"([{"insert":"a","attributes":{"bold":true}},{"insert":{"image":"p.png"}},{"insert":"b\n"}])",
               R"([{"delete":2}])", R"([{"insert":"a","attributes":{"bold":true}},{"insert":{"image":"p.png"}}])"},
    InvertCase{"format_restores_old_values", R"([{"insert":"ab","attributes":{"bold":true}},{"insert":"\n"}])",
               R"([{"retain":2,"attributes":{"bold":null,"italic":true}}])", R"([{"retain":2,"attributes":{"bold":true,"italic":null}}])"},
    InvertCase{"format_over_two_runs", R"([{"insert":"a","attributes":{"color":"red"}},{"insert":"b\n"}])",
               R"([{"retain":2,"attributes":{"color":"blue"}}])", R"([{"retain":1,"attributes":{"color":"red"}},{"retain":1,"attributes":{"color":null}}])"}),
    rowName);

} // namespace
} // namespace richtext_test
