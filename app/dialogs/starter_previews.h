// app/dialogs/starter_previews.h: the small pictures on the cards of the mind-map patterns and
// research-board templates: the starter document scaled to fit, centred, inside an inset.
#pragma once

#include "app/mind_map/mind_map_content.h"
#include "app/research_board/research_board_content.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QPainter;

namespace brevadine::app {

// How a document's bounds are drawn on a picture: scaled by the smaller of the two fits (a span
// of 0 fits at scale 1) and centred, so at least `inset` stays free on each side.
struct PreviewFit
{
    double scale = 1;
    QPointF offset;

    [[nodiscard]] QPointF map(QPointF point) const { return offset + point * scale; }
    [[nodiscard]] QRectF map(const QRectF &rect) const { return {map(rect.topLeft()), rect.size() * scale}; }
};
[[nodiscard]] PreviewFit fitPreview(const QRectF &bounds, const QSizeF &canvas, double inset);

// Links in `mist`, then the nodes in their colours: the central (first) node larger.
void paintMindMapPreview(QPainter &painter, const QSizeF &canvas, const MindMapContent &content, const BrevadineColors &colors);
// The elements as tinted rounded boxes in `color`; an empty board as one faint outline.
void paintBoardPreview(QPainter &painter, const QSizeF &canvas, const ResearchBoardContent &content, const QColor &color);

} // namespace brevadine::app
