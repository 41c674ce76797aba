// app/spell_check/spell_range.h: one misspelled range of a checked text, in UTF-16 code units of
// that text (the offsets QString and the documents count).
#pragma once

#include <QList>

namespace brevadine::app {

struct SpellRange
{
    int start = 0;
    int length = 0;
    [[nodiscard]] int end() const { return start + length; }
    friend bool operator==(const SpellRange &, const SpellRange &) = default;
};

using SpellRanges = QList<SpellRange>;

} // namespace brevadine::app
