// richtext/toolbar/flow_layout.cpp
#include "richtext/toolbar/flow_layout.h"

#include <QWidget>

namespace brevadine::richtext {

// Gathers the items into rows by their size hints and stacks the rows downwards. One routine,
// arrange, serves both measuring and placing: heightForWidth runs it without applying, setGeometry
// runs it again and moves the items, so the height promised and the height used agree.
FlowLayout::FlowLayout(QWidget *parent, int spacing) : QLayout(parent), m_gap(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;   // the layout owns its items, as every QLayout does
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

QSize FlowLayout::minimumSize() const
{
    QSize size;
    // Wrapping can give each item a row of its own, so the width needed is that of the widest
    // item, not the sum.
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    return size;
}

int FlowLayout::arrange(const QRect &rect, bool apply) const
{
    // Rows are gathered first, then each is centred.
    QList<QList<QLayoutItem *>> rows(1);
    int rowWidth = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const int width = item->sizeHint().width();
        // An empty row accepts an item of whatever width, so an oversized one still gets placed.
        // In a width of 100 with gap 4, items of 40, 40 and 30 reach 40, 84 and 118, so the third
        // starts a new row.
        if (!rows.last().isEmpty() && rowWidth + m_gap + width > rect.width()) {
            rows.append(QList<QLayoutItem *>());
            rowWidth = 0;
        }
        rowWidth += (rows.last().isEmpty() ? 0 : m_gap) + width;
        rows.last().append(item);
    }
    int y = rect.y();
    for (const QList<QLayoutItem *> &row : rows) {
        if (row.isEmpty())
            continue;
        // Starting one gap below zero cancels the gap added before the first item.
        int width = -m_gap;
        int height = 0;
        for (const QLayoutItem *item : row) {
            width += m_gap + item->sizeHint().width();
            height = std::max(height, item->sizeHint().height());
        }
        int x = rect.x() + (m_fromStart ? 0 : std::max(0, (rect.width() - width) / 2));
        for (QLayoutItem *item : row) {
            const QSize hint = item->sizeHint();
            if (apply)
                item->setGeometry(QRect(QPoint(x, y + (m_fromStart ? 0 : (height - hint.height()) / 2)), hint));
            x += hint.width() + m_gap;
        }
        y += height + m_gap;
    }
    // The last row also added a gap, which is taken off; without rows the height is 0.
    return y - rect.y() - (y > rect.y() ? m_gap : 0);
}

} // namespace brevadine::richtext
