// app/fixed_layout/reading_order.h: the order in which a reader meets the items of a page,
// row by row, for either reading direction.
#pragma once

#include <QList>
#include <QString>

namespace brevadine::app {

enum class ReadingDirection { leftToRight, rightToLeft };

struct ReadingOrderItem
{
    QString id;
    double x = 0;   // top-left corner in normalised page units
    double y = 0;
    friend bool operator==(const ReadingOrderItem &, const ReadingOrderItem &) = default;
};

// A new list of the same items in reading order; items whose tops lie within 0.02 of each other
// share a row. The input is not changed.
QList<ReadingOrderItem> sortReadingOrder(const QList<ReadingOrderItem> &items, ReadingDirection direction);

} // namespace brevadine::app
