// app/spell_check/spell_range_index.cpp
#include "app/spell_check/spell_range_index.h"

#include <algorithm>
#include <limits>

namespace brevadine::app {

// Sorts the ranges by start and keeps beside them, index for index, the running maximum of their
// ends; as that never falls, a binary search finds where a query has to begin, and both queries
// walk on from there until a start passes their bound.
SpellRangeIndex::SpellRangeIndex(const SpellRanges &ranges) : m_ranges(ranges.begin(), ranges.end())
{
    std::ranges::stable_sort(m_ranges, {}, &SpellRange::start);
    m_reach.reserve(m_ranges.size());
    int reach = std::numeric_limits<int>::min();
    // Ranges 0-10, 2-4 and 12-15 give reaches 10, 10 and 15: a query from 5 begins at index 0,
    // though 2-4 alone would have ended before it.
    for (const SpellRange &range : m_ranges)
        m_reach.push_back(reach = std::max(reach, range.end()));
}

size_t SpellRangeIndex::firstReaching(qsizetype offset, bool inclusive) const
{
    const auto found = inclusive ? std::ranges::lower_bound(m_reach, offset, {}, [](int reach) { return qsizetype(reach); })
                                 : std::ranges::upper_bound(m_reach, offset, {}, [](int reach) { return qsizetype(reach); });
    return size_t(found - m_reach.begin());
}

std::vector<SpellRange> SpellRangeIndex::overlapping(qsizetype start, qsizetype end) const
{
    std::vector<SpellRange> found;
    for (size_t i = firstReaching(start, false); i < m_ranges.size() && m_ranges[i].start < end; ++i)
        if (m_ranges[i].end() > start && m_ranges[i].length > 0)
            found.push_back(m_ranges[i]);
    return found;
}

std::optional<SpellRange> SpellRangeIndex::holding(qsizetype start, qsizetype end) const
{
    for (size_t i = firstReaching(end, true); i < m_ranges.size() && m_ranges[i].start <= start; ++i)
        if (m_ranges[i].end() >= end)
            return m_ranges[i];
    return std::nullopt;
}

} // namespace brevadine::app
