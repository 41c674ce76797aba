// app/fixed_layout/reading_order.cpp
#include "app/fixed_layout/reading_order.h"

#include <algorithm>
#include <cmath>

namespace brevadine::app {
namespace {
constexpr double kRowTolerance = 0.02;

bool readsBefore(const ReadingOrderItem &a, const ReadingOrderItem &b, ReadingDirection direction)
{
    const double d = a.y - b.y;
    if (d != 0 && std::abs(d) > kRowTolerance)
        return a.y < b.y;
    if (a.x != b.x)
        return direction == ReadingDirection::leftToRight ? a.x < b.x : a.x > b.x;
    return a.id < b.id;   // QString compares by UTF-16 code unit
}
} // namespace

QList<ReadingOrderItem> sortReadingOrder(const QList<ReadingOrderItem> &items, ReadingDirection direction)
{
    // A chain of rows each within the tolerance of the next makes the comparison intransitive,
    // which std::sort may answer with a crash or lost items. Insertion sort keeps the result a
    // permutation of the input whatever the comparison says, and pages hold few items.
    QList<ReadingOrderItem> sorted;
    sorted.reserve(items.size());
    for (const ReadingOrderItem &item : items) {
        qsizetype at = sorted.size();
        while (at > 0 && readsBefore(item, sorted[at - 1], direction))
            --at;
        sorted.insert(at, item);
    }
    return sorted;
}

} // namespace brevadine::app
