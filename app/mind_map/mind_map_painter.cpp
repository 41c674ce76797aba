// app/mind_map/mind_map_painter.cpp
#include "app/mind_map/mind_map_painter.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <limits>

namespace brevadine::app {

namespace {
constexpr double kGridStep = 50;
constexpr QRgb kLinkColor = 0xFF9698B4;
constexpr QRgb kLightBlueAccent = 0xFF40C4FF;
} // namespace

// The helpers paint back to front, and each sets the pen it draws with, so none relies on what the
// one before left behind. The painter's pen and brush are not restored, so the caller gets them
// back changed.
void MindMapPainter::paint(QPainter &painter, const QSizeF &size, const std::optional<QRectF> &visible) const
{
    drawGrid(painter, size, visible);
    drawLinks(painter, visible);
    if (m_marquee)
        drawMarquee(painter);
}

bool MindMapPainter::shouldRepaint(const MindMapPainter &old) const
{
    // The hidden set is compared by address, not by its ids: a set changed in place is noticed
    // only if the revision number moved with it, as it does in MindMapWidget::changed().
    return !(old.m_revision == m_revision && &old.m_hidden == &m_hidden && old.m_marquee == m_marquee);
}

QPointF MindMapPainter::edgePoint(const QRectF &box, QPointF target)
{
    const QPointF centre = box.center();
    const QPointF d = target - centre;
    if (d.x() == 0 && d.y() == 0)
        return centre;
    constexpr double kInfinite = std::numeric_limits<double>::infinity();
    // Each ratio is how far along d the ray meets one pair of sides; the smaller one is met first.
    // For a 100 by 40 box centred on the origin and target (200, 40), tx is 50/200 = 0.25 and ty
    // is 20/40 = 0.5, so the exit is (50, 10). Infinity stands in for a zero component, which
    // never meets that pair.
    const double tx = d.x() == 0 ? kInfinite : (box.width() / 2) / std::abs(d.x());
    const double ty = d.y() == 0 ? kInfinite : (box.height() / 2) / std::abs(d.y());
    return centre + d * std::min(tx, ty);
}

QPainterPath MindMapPainter::linkPath(const QRectF &from, const QRectF &to)
{
    const QPointF p = edgePoint(from, to.center());
    const QPointF q = edgePoint(to, from.center());
    // Both control points sit halfway across, each at the height of its own end, which makes the
    // curve level there. Ends at x 100 and 300 give a middle of 200.
    const double middle = p.x() + (q.x() - p.x()) / 2;
    QPainterPath path(p);
    path.cubicTo(QPointF(middle, p.y()), QPointF(middle, q.y()), q);
    return path;
}

void MindMapPainter::drawGrid(QPainter &painter, const QSizeF &size, const std::optional<QRectF> &visible) const
{
    QColor line(Qt::white);
    line.setAlphaF(0.05f);
    painter.setPen(QPen(line, 1));
    const QRectF area = visible ? visible->intersected(QRectF(QPointF(), size)) : QRectF(QPointF(), size);
    const double top = std::max(0.0, area.top());
    const double bottom = std::min(size.height(), area.bottom());
    const double left = std::max(0.0, area.left());
    const double right = std::min(size.width(), area.right());
    // Starting from a multiple of the step keeps the lines in place as the visible area moves: a
    // left edge of 120 starts at 150. When the visible area misses the canvas, the intersection is
    // a null rectangle and neither loop runs.
    for (double x = std::ceil(left / kGridStep) * kGridStep; x < right && x < size.width(); x += kGridStep)
        painter.drawLine(QPointF(x, top), QPointF(x, bottom));
    for (double y = std::ceil(top / kGridStep) * kGridStep; y < bottom && y < size.height(); y += kGridStep)
        painter.drawLine(QPointF(left, y), QPointF(right, y));
}

void MindMapPainter::drawLinks(QPainter &painter, const std::optional<QRectF> &visible) const
{
    QHash<QString, const MindMapNode *> byId;
    byId.reserve(qsizetype(m_content.nodes.size()));
    for (const MindMapNode &node : m_content.nodes)
        byId.insert(node.id, &node);   // a later node of the same id wins
    QColor color = QColor::fromRgba(kLinkColor);
    color.setAlphaF(0.5f);
    painter.setPen(QPen(color, 2));
    // drawPath fills with the current brush, so a brush left on the painter would fill the curves.
    painter.setBrush(Qt::NoBrush);
    for (const MindMapLink &link : m_content.links) {
        if (m_hidden.contains(link.fromNodeId) || m_hidden.contains(link.toNodeId))
            continue;
        const MindMapNode *from = byId.value(link.fromNodeId);
        const MindMapNode *to = byId.value(link.toNodeId);
        if (!from || !to)
            continue;
        const QRectF a = m_measure.boxOf(*from);
        const QRectF b = m_measure.boxOf(*to);
        if (visible && !visible->intersects(a.united(b)))   // the curve stays within both boxes' bounds
            continue;
        painter.drawPath(linkPath(a, b));
    }
}

void MindMapPainter::drawMarquee(QPainter &painter) const
{
    QColor fill = QColor::fromRgba(kLightBlueAccent);
    fill.setAlphaF(0.12f);
    QColor outline = QColor::fromRgba(kLightBlueAccent);
    outline.setAlphaF(0.8f);
    painter.fillRect(*m_marquee, fill);
    painter.setPen(QPen(outline, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(*m_marquee);
}

} // namespace brevadine::app
