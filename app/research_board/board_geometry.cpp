// app/research_board/board_geometry.cpp
#include "app/research_board/board_geometry.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace brevadine::app {

namespace {

// Works on the elements, rectangles and text it is handed and keeps nothing between calls except
// one compiled pattern. Placing a new element tests its rectangle against those already on the
// board, while arranging sorts groups and loose elements, writes new coordinates into the list and
// shifts group members along. Guides come from comparing edges and centres, and computing them
// moves nothing. The search reads an element's text through the same property helper that other
// callers use.
double snapped(double value)
{
    // 70 / 50 = 1.4 gives 50, while 75 gives 100 and -75 gives -100.
    return std::round(value / kBoardGrid) * kBoardGrid;   // std::round takes halves away from zero
}

bool overlaps(const QRectF &a, const QRectF &b)
{
    // The comparisons are strict, so rectangles that merely share an edge do not overlap and
    // elements may sit side by side.
    return a.left() < b.right() && a.right() > b.left() && a.top() < b.bottom() && a.bottom() > b.top();
}

} // namespace

std::optional<QString> boardProperty(const CanvasElement &element, const char *key)
{
    const auto found = element.properties.find(key);
    if (found == element.properties.end() || !found->is_string())
        return std::nullopt;
    return QString::fromStdString(found->get<std::string>());
}

void setBoardProperty(CanvasElement &element, const char *key, const QString &value)
{
    element.properties[key] = value.toStdString();
}

bool boardFlag(const CanvasElement &element, const char *key)
{
    const auto found = element.properties.find(key);
    // A missing key and a value of another type, such as the text "true", both read as false.
    return found != element.properties.end() && found->is_boolean() && found->get<bool>();
}

QPointF snapToBoardGrid(QPointF point)
{
    return QPointF(snapped(point.x()), snapped(point.y()));
}

QPointF placeClearOfElements(const std::vector<CanvasElement> &elements, QPointF start, QSizeF size)
{
    QPointF at = start;
    // After 50 blocked tries the loop ends and the point is returned untested, at start plus
    // (1200, 1200).
    for (int moves = 0; moves < 50; ++moves) {
        const QRectF candidate(at, size);
        const bool blocked = std::any_of(elements.begin(), elements.end(), [&](const CanvasElement &e) {
            return e.type != ElementType::group && overlaps(candidate, elementRect(e));
        });
        if (!blocked)
            break;
        at += QPointF(24, 24);
    }
    return at;
}

void arrangeBoardInRows(std::vector<CanvasElement> &elements)
{
    std::vector<size_t> items;
    for (size_t i = 0; i < elements.size(); ++i)
        if (elements[i].type == ElementType::group)
            items.push_back(i);
    // Elements with a group id stay out of the list: they are shifted with their group below and
    // must not be placed a second time.
    for (size_t i = 0; i < elements.size(); ++i)
        if (elements[i].type != ElementType::group && !elements[i].groupId)
            items.push_back(i);
    // Groups were added first and the sort is stable, so a group precedes a loose element at the
    // same position. Rows are told apart by exact y: an element at y 101 follows one at y 100
    // however far left it is.
    std::stable_sort(items.begin(), items.end(), [&](size_t a, size_t b) {
        const CanvasElement &l = elements[a];
        const CanvasElement &r = elements[b];
        return l.y != r.y ? l.y < r.y : l.x < r.x;
    });
    double x = 100;
    double y = 100;
    double rowHeight = 0;
    for (const size_t index : items) {
        CanvasElement &item = elements[index];
        const double w = item.width;
        const double h = item.height;
        // The test for x > 100 lets an item wider than 1400 stay first in its row instead of
        // starting another row.
        if (x > 100 && x + w > 1500) {
            // With y 100 and a tallest item of 120, 270 / 50 = 5.4 rounds up to 6, so the next row
            // starts at 300.
            y = std::ceil((y + rowHeight + 50) / 50) * 50;
            x = 100;
            rowHeight = 0;
        }
        const QPointF placed = snapToBoardGrid(QPointF(x, y));
        // The shift has to be taken before the item's own position is overwritten, because the
        // members move by it.
        const QPointF d = placed - QPointF(item.x, item.y);
        item.x = placed.x();
        item.y = placed.y();
        if (item.type == ElementType::group)
            for (CanvasElement &member : elements)
                if (member.groupId == item.id) {
                    member.x += d.x();
                    member.y += d.y();
                }
        x = std::ceil((x + w + 50) / 50) * 50;
        rowHeight = std::max(rowHeight, h);
    }
}

std::vector<AlignmentGuide> computeAlignmentGuides(const QRectF &moving, const std::vector<QRectF> &others)
{
    // A rectangle of zero width has equal left, centre and right values; without this each match
    // would give the same guide three times.
    auto distinct = [](std::initializer_list<double> values) {
        std::vector<double> out;
        for (const double v : values)
            if (std::find(out.begin(), out.end(), v) == out.end())
                out.push_back(v);
        return out;
    };
    const std::vector<double> xs = distinct({moving.left(), moving.center().x(), moving.right()});
    const std::vector<double> ys = distinct({moving.top(), moving.center().y(), moving.bottom()});
    std::vector<AlignmentGuide> guides;
    for (const QRectF &r : others) {
        // The guide carries the moving edge's value: a left edge at 103 near another at 100 gives
        // a guide at 103.
        for (const double v : {r.left(), r.center().x(), r.right()})
            for (const double m : xs)
                if (std::abs(m - v) <= kGuideDistance)
                    guides.push_back(AlignmentGuide{true, m});
        for (const double v : {r.top(), r.center().y(), r.bottom()})
            for (const double m : ys)
                if (std::abs(m - v) <= kGuideDistance)
                    guides.push_back(AlignmentGuide{false, m});
    }
    return guides;
}

bool boardElementMatches(const CanvasElement &element, const QString &query)
{
    const QString q = query.trimmed().toLower();
    if (q.isEmpty() || element.type == ElementType::shape)
        return true;
    if (element.type == ElementType::entityLink) {
        // An entity link is searched by its title alone, and one without a title matches no
        // non-empty search.
        return boardProperty(element, "entityTitle").value_or(QString()).toLower().contains(q);
    }
    return element.content.toLower().contains(q);
}

std::optional<QString> firstBoardLink(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("(https?|ftp)://([-A-Z0-9.]+)(/[-A-Z0-9+&@#/%=~_|!:,.;]*)?(\\?[A-Z0-9+&@#/%=~_|!:,.;]*)?"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(0);
}

} // namespace brevadine::app
