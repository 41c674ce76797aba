// app/workspace/toolbar/review_glyphs.cpp
#include "app/workspace/toolbar/review_glyphs.h"

#include <QPainter>
#include <QPainterPath>

namespace brevadine::app {
namespace {

// Draws one glyph per call from coordinates on a 24-unit grid. The painter is saved, moved and
// scaled to the box and given a round pen without a brush; then the switch strokes the shape, and
// one restore at the end undoes it all. Cases therefore leave by break, not by return. The filled
// tick is the exception to stroking: it swaps pen for brush and fills an outline.
void drawTick(QPainter &p, QPointF from, QPointF knee, QPointF to)
{
    p.drawPolyline(QPolygonF({from, knee, to}));
}

} // namespace

void paintReviewGlyph(QPainter &painter, ReviewGlyph glyph, const QRectF &box, const QColor &color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The axes are scaled apart from each other, so a box that is not square stretches the glyph:
    // 24 by 12 halves the heights and keeps the widths.
    painter.translate(box.topLeft());
    painter.scale(box.width() / 24.0, box.height() / 24.0);
    QPen pen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    QPainter &p = painter;
    switch (glyph) {
    case ReviewGlyph::Reply: {
        QPainterPath bend;
        bend.moveTo(20, 18);
        // The last control point has the end's height, so the curve runs level into (5, 10), the
        // tip of the arrow head.
        bend.cubicTo(20, 12, 16, 10, 5, 10);
        p.drawPath(bend);
        p.drawPolyline(QPolygonF({QPointF(10, 5), QPointF(5, 10), QPointF(10, 15)}));
        break;
    }
    case ReviewGlyph::CheckCircle:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        drawTick(p, QPointF(8, 12.5), QPointF(11, 15.5), QPointF(16.5, 9));
        break;
    case ReviewGlyph::CheckCircleFilled: {
        // The tick is cut out of the disc, so the card shows through it whatever its colour.
        QPainterPath disc;
        disc.addEllipse(QPointF(12, 12), 9.5, 9.5);
        QPainterPath tick;
        tick.moveTo(8, 12.5);
        tick.lineTo(11, 15.5);
        tick.lineTo(16.5, 9);
        QPainterPathStroker stroker;
        stroker.setWidth(2.2);
        stroker.setCapStyle(Qt::RoundCap);
        stroker.setJoinStyle(Qt::RoundJoin);
        // A pen would also stroke the edge of the cut and narrow the tick.
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawPath(disc.subtracted(stroker.createStroke(tick)));
        break;
    }
    case ReviewGlyph::Delete:
        p.drawLine(QPointF(4, 6), QPointF(20, 6));
        p.drawPolyline(QPolygonF({QPointF(9, 6), QPointF(9, 3.5), QPointF(15, 3.5), QPointF(15, 6)}));
        p.drawPolygon(QPolygonF({QPointF(6, 6), QPointF(18, 6), QPointF(17, 21), QPointF(7, 21)}));
        break;
    case ReviewGlyph::Place: {
        QPainterPath pin;
        pin.moveTo(12, 21.5);
        pin.cubicTo(8, 16, 5, 12.5, 5, 9);
        // Starts at 180 degrees, the point (5, 9) where the curve before it ended, and sweeps
        // clockwise over the top to (19, 9), where the next curve sets off. A positive sweep would
        // pass below.
        pin.arcTo(QRectF(5, 2, 14, 14), 180, -180);
        pin.cubicTo(19, 12.5, 16, 16, 12, 21.5);
        p.drawPath(pin);
        p.drawEllipse(QPointF(12, 9), 2.3, 2.3);
        break;
    }
    case ReviewGlyph::AddCircle:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawLine(QPointF(12, 8), QPointF(12, 16));
        p.drawLine(QPointF(8, 12), QPointF(16, 12));
        break;
    case ReviewGlyph::RemoveCircle:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawLine(QPointF(8, 12), QPointF(16, 12));
        break;
    case ReviewGlyph::DoneAll:
        drawTick(p, QPointF(2, 13), QPointF(6.5, 17.5), QPointF(15, 7));
        // The second tick keeps just a stub of its short arm; a full one would cross the long arm
        // of the first.
        drawTick(p, QPointF(11.5, 16.5), QPointF(12.5, 17.5), QPointF(22, 7));
        break;
    case ReviewGlyph::Close:
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    case ReviewGlyph::Notes:
        p.drawLine(QPointF(4, 7), QPointF(20, 7));
        p.drawLine(QPointF(4, 12), QPointF(20, 12));
        p.drawLine(QPointF(4, 17), QPointF(14, 17));
        break;
    case ReviewGlyph::Code:
        p.drawPolyline(QPolygonF({QPointF(8, 7), QPointF(3, 12), QPointF(8, 17)}));
        p.drawPolyline(QPolygonF({QPointF(16, 7), QPointF(21, 12), QPointF(16, 17)}));
        p.drawLine(QPointF(13.5, 5), QPointF(10.5, 19));
        break;
    }
    painter.restore();
}

} // namespace brevadine::app
