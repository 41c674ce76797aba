// app/dialogs/starter_previews.cpp
#include "app/dialogs/starter_previews.h"

#include "app/dialogs/dialog_style.h"

#include <QHash>
#include <QPainter>

#include <algorithm>

namespace brevadine::app {

// Draws miniature pictures of mind maps and boards by fitting the document's bounds into a small
// canvas. Both painters first gather the bounds, get a scale and offset from fitPreview(), then
// map their shapes through it. With bounds of 200 x 50 at the origin, a 100 x 60 canvas and inset
// 8, the fits are 0.42 and 0.88, so the scale is 0.42 and the offset (8, 19.5).
PreviewFit fitPreview(const QRectF &bounds, const QSizeF &canvas, double inset)
{
    const double spanX = bounds.width();
    const double spanY = bounds.height();
    const double fitX = spanX > 0 ? (canvas.width() - 2 * inset) / spanX : 1;
    // A flat span also caps the scale at 1: a level row of nodes may shrink but is not enlarged.
    const double fitY = spanY > 0 ? (canvas.height() - 2 * inset) / spanY : 1;
    PreviewFit fit;
    fit.scale = std::min(fitX, fitY);
    fit.offset = QPointF((canvas.width() - spanX * fit.scale) / 2 - bounds.left() * fit.scale,
                         (canvas.height() - spanY * fit.scale) / 2 - bounds.top() * fit.scale);
    return fit;
}

void paintMindMapPreview(QPainter &painter, const QSizeF &canvas, const MindMapContent &content, const BrevadineColors &colors)
{
    if (content.nodes.empty())
        return;
    double minX = content.nodes.front().x, maxX = minX;
    double minY = content.nodes.front().y, maxY = minY;
    for (const MindMapNode &node : content.nodes) {
        minX = std::min(minX, node.x);
        maxX = std::max(maxX, node.x);
        minY = std::min(minY, node.y);
        maxY = std::max(maxY, node.y);
    }
    // The inset of 8 leaves room for the largest disc, radius 6 plus half the 1.2 pen, since the
    // bounds cover node centres and not their outlines.
    const PreviewFit fit = fitPreview(QRectF(QPointF(minX, minY), QPointF(maxX, maxY)), canvas, 8);
    QHash<QString, QPointF> drawn;
    for (const MindMapNode &node : content.nodes)
        drawn.insert(node.id, fit.map(QPointF(node.x, node.y)));

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(colors.mist), 1.2));
    // Links go first so that the discs cover the line ends.
    for (const MindMapLink &link : content.links) {
        const auto from = drawn.constFind(link.fromNodeId);
        const auto to = drawn.constFind(link.toNodeId);
        if (from != drawn.cend() && to != drawn.cend())   // a link to a missing node is skipped
            painter.drawLine(*from, *to);
    }
    const QPen ring(withOpacity(Qt::white, 0.55), 1.2);
    for (size_t i = 0; i < content.nodes.size(); ++i) {
        const MindMapNode &node = content.nodes[i];
        const double radius = i == 0 ? 6 : 4;
        painter.setPen(ring);
        painter.setBrush(mindMapNodeColor(node.colorKey, colors));
        painter.drawEllipse(drawn.value(node.id), radius, radius);
    }
    painter.restore();
}

void paintBoardPreview(QPainter &painter, const QSizeF &canvas, const ResearchBoardContent &content, const QColor &color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (content.elements.empty()) {
        painter.setPen(QPen(withOpacity(color, 0.15), 1.2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF((canvas.width() - 40) / 2, (canvas.height() - 28) / 2, 40, 28), 4, 4);
        // This early exit needs its own restore() to balance the save() above.
        painter.restore();
        return;
    }
    QRectF bounds;
    for (const CanvasElement &element : content.elements) {
        const QRectF box(element.x, element.y, element.width, element.height);
        // The first box replaces the default rectangle, which keeps the origin out: boxes of width
        // 100 at x 500 and 700 span 500 to 800.
        bounds = bounds.isNull() ? box : bounds.united(box);
    }
    const PreviewFit fit = fitPreview(bounds, canvas, 6);
    painter.setPen(QPen(withOpacity(color, 0.35), 0.8));
    painter.setBrush(withOpacity(color, 0.12));
    for (const CanvasElement &element : content.elements)
        painter.drawRoundedRect(fit.map(QRectF(element.x, element.y, element.width, element.height)), 3, 3);
    painter.restore();
}

} // namespace brevadine::app
