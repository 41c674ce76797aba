// tests/spell_check/spell_range_index_test.cpp: the index a line's pieces find their misspellings
// in answers as a walk over every range would, overlapping and unordered ranges included.
#include "spell_test_support.h"

#include "app/spell_check/spell_range_index.h"

#include <QRandomGenerator>

namespace spell_test {
namespace {

// Checks SpellRangeIndex against a table of worked pieces and against plain walks over random
// ranges. This walk is the reference for overlapping(): it keeps each non-empty range that begins
// before the piece's end and reaches past its start. holding() follows another rule, in which
// touching an end counts, so a caret beside a word is held by it.
std::vector<SpellRange> overlappingByWalk(const SpellRanges &ranges, qsizetype start, qsizetype end)
{
    std::vector<SpellRange> found;
    for (const SpellRange &range : ranges)
        if (range.length > 0 && range.start < end && range.end() > start)
            found.push_back(range);
    // Stable, so ranges with the same start must come back in the order the answer gave them.
    std::ranges::stable_sort(found, {}, &SpellRange::start);
    return found;
}

struct IndexCase
{
    const char *name;
    SpellRanges ranges;
    qsizetype start;
    qsizetype end;
    std::vector<SpellRange> overlapping;
    std::optional<SpellRange> holding;
};

class SpellRangeIndexCases : public ::testing::TestWithParam<IndexCase> {};

TEST_P(SpellRangeIndexCases, FindsTheRangesOverAPiece)
{
    const IndexCase &row = GetParam();
    const SpellRangeIndex index(row.ranges);
    EXPECT_EQ(index.overlapping(row.start, row.end), row.overlapping);
    EXPECT_EQ(index.holding(row.start, row.end), row.holding);
}

// For the caret at 7 and the range {5, 2}, which ends at 7, overlapping() finds nothing because 7
// > 7 is false, while holding() finds it because 5 <= 7 and 7 <= 7. The selection from 5 to 8
// overlaps the same range but is not held, since 8 <= 7 fails.
INSTANTIATE_TEST_SUITE_P(Pieces, SpellRangeIndexCases, ::testing::Values(
    IndexCase{"none", {}, 0, 10, {}, std::nullopt},
    IndexCase{"touching_ends_stay_out", {{0, 3}, {10, 4}}, 3, 10, {}, std::nullopt},
    IndexCase{"one_inside", {{0, 3}, {5, 2}, {10, 4}}, 4, 9, {{5, 2}}, std::nullopt},
    IndexCase{"cut_at_both_sides", {{0, 3}, {5, 2}, {10, 4}}, 1, 12, {{0, 3}, {5, 2}, {10, 4}}, std::nullopt},
    IndexCase{"unordered_answer", {{10, 4}, {0, 3}, {5, 2}}, 6, 11, {{5, 2}, {10, 4}}, std::nullopt},
    // A long range before short ones still reaches a piece past them.
    IndexCase{"long_range_reaches_over_short_ones", {{0, 50}, {2, 2}, {6, 2}}, 20, 30, {{0, 50}}, SpellRange{0, 50}},
    IndexCase{"caret_at_a_words_end", {{0, 3}, {5, 2}}, 7, 7, {}, SpellRange{5, 2}},
    IndexCase{"caret_at_a_words_start", {{0, 3}, {5, 2}}, 5, 5, {}, SpellRange{5, 2}},
    IndexCase{"selection_past_the_word", {{5, 2}}, 5, 8, {{5, 2}}, std::nullopt},
    IndexCase{"empty_range_cuts_nothing", {{4, 0}, {5, 2}}, 3, 6, {{5, 2}}, std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SpellRangeIndex, AnswersAsAWalkOverEveryRangeWould)
{
    // The fixed seed repeats the same ranges in every run, so a reported round can be reproduced.
    QRandomGenerator random(122);
    for (int round = 0; round < 200; ++round) {
        SpellRanges ranges;
        // Gives 0 to 29 ranges, the empty set included, with lengths from 1 to 11.
        for (int i = random.bounded(30); i > 0; --i)
            ranges.append({random.bounded(200), random.bounded(1, 12)});
        const qsizetype start = random.bounded(210);
        // An extra length of 0 makes the piece a caret.
        const qsizetype end = start + random.bounded(40);
        const SpellRangeIndex index(ranges);
        ASSERT_EQ(index.overlapping(start, end), overlappingByWalk(ranges, start, end)) << "round " << round;
        const std::optional<SpellRange> held = index.holding(start, end);
        // Several ranges may hold the piece. The test does not fix which one is returned, only
        // that one is found exactly when one exists and that it does hold the piece.
        const bool anyHolds = std::ranges::any_of(ranges, [&](const SpellRange &r) { return r.start <= start && end <= r.end(); });
        ASSERT_EQ(held.has_value(), anyHolds) << "round " << round;
        if (held)
            ASSERT_TRUE(held->start <= start && end <= held->end()) << "round " << round;
    }
}

} // namespace
} // namespace spell_test
