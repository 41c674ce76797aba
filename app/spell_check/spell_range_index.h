// app/spell_check/spell_range_index.h: a check's ranges sorted by start, for the questions a line
// asks while it is built ("which ranges touch this piece?"): a binary search and the ranges found,
// not a walk over every misspelling of the scene for each of its paragraphs.
#pragma once

#include "app/spell_check/spell_range.h"

#include <optional>
#include <vector>

namespace brevadine::app {

class SpellRangeIndex
{
public:
    SpellRangeIndex() = default;
    explicit SpellRangeIndex(const SpellRanges &ranges);

    // The ranges that share a code unit with [start, end), by start.
    [[nodiscard]] std::vector<SpellRange> overlapping(qsizetype start, qsizetype end) const;
    // The first range, by start, that holds [start, end) (its ends included).
    [[nodiscard]] std::optional<SpellRange> holding(qsizetype start, qsizetype end) const;

private:
    // The first range whose end, or the end of one before it, reaches past offset (or to it).
    [[nodiscard]] size_t firstReaching(qsizetype offset, bool inclusive) const;

    std::vector<SpellRange> m_ranges;   // by start
    // The furthest end among the ranges up to each: rising, so it can be searched, and ranges
    // that overlap (a host may answer so) are still all found.
    std::vector<int> m_reach;
};

} // namespace brevadine::app
