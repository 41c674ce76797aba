// app/workspace/timeline/timeline_painter.cpp
#include "app/workspace/timeline/timeline_painter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace brevadine::app {

using namespace timeline_geometry;

namespace {

// Draws a timeline from its finished layout and describes the same events for accessibility.
// Painting goes from back to front: the axis and its marks, each lane with its events, then the
// hover ring. The layout gives the resting positions, and the drag preview overrides them for the
// one event being dragged. Without a layout nothing is drawn and no nodes are returned.
constexpr double kIndicatorLabelTop = 46;

// Scales the alpha the color already has: 0.5 at opacity 0.18 becomes 0.09.
QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

QFont pixelFont(int pixels, QFont::Weight weight)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// One line at the top-left point, cut with "…" at the width; returns the size drawn.
QSizeF drawLine(QPainter &painter, const QString &text, const QFont &font, const QColor &color, QPointF topLeft, double maxWidth)
{
    const QFontMetricsF metrics(font);
    // A width of 0 means no cutting; callers pass it when the text is already cut or known to fit.
    const QString shown = maxWidth > 0 ? metrics.elidedText(text, Qt::ElideRight, maxWidth) : text;
    painter.setFont(font);
    painter.setPen(color);
    // drawText places the baseline, so the ascent is added to make the given point the top of the
    // line.
    painter.drawText(QPointF(topLeft.x(), topLeft.y() + metrics.ascent()), shown);
    return QSizeF(metrics.horizontalAdvance(shown), metrics.height());
}

} // namespace

QFont timelineTitleFont()
{
    return pixelFont(11, QFont::Bold);
}

QFont timelineAxisLabelFont(bool emphasised)
{
    return emphasised ? pixelFont(12, QFont::Bold) : pixelFont(10, QFont::Medium);
}

QFont timelineAxisMeasureFont()
{
    return pixelFont(10, QFont::Normal);
}

bool TimelinePainter::isDragged(const TimelineResolvedEvent &event) const
{
    // The preview is part of the test because displayRect reads it without a further check once
    // this returns true.
    return draggingEventId && *draggingEventId == event.event.id && dragPreview;
}

// Where the event is drawn now. A drag moves it along the axis only, as the height still comes
// from its own row. A point at x 200 spans 191 to 209.
QRectF TimelinePainter::displayRect(const TimelineResolvedEvent &event) const
{
    if (!isDragged(event))
        return event.markerRect;
    const double xs = layout->scale().fractionFor(dragPreview->start()) * layout->axisWidth() + kLeftMargin;
    const double xe = layout->scale().fractionFor(dragPreview->end()) * layout->axisWidth() + kLeftMargin;
    const double cy = event.rowTop + kRowCentre + kAxisBand;
    if (dragPreview->isPoint())
        return QRectF(xs - 9, cy - 9, 18, 18);
    // The absolute width and the midpoint keep the rectangle valid when the end lies left of the
    // start, and a very short range is widened evenly on both sides.
    const double width = std::max(std::abs(xe - xs), kRangeBarMinWidth);
    return QRectF((xs + xe) / 2 - width / 2, cy - 11, width, 22);
}

void TimelinePainter::paint(QPainter &painter, const QSizeF &size) const
{
    paint(painter, size, QRectF(QPointF(0, 0), size));
}

// The visible part only decides what can be skipped; it sets no clip. Lane backgrounds take their
// width from the full size.
void TimelinePainter::paint(QPainter &painter, const QSizeF &size, const QRectF &visible) const
{
    if (!layout)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double axisWidth = layout->axisWidth();
    const double axisRight = layout->axisRight();

    // Axis.
    QPen line(accentColor, 2.5);
    line.setCapStyle(Qt::RoundCap);
    painter.setPen(line);
    painter.drawLine(QPointF(kLeftMargin, kAxisLineY), QPointF(axisRight, kAxisLineY));
    const auto indicator = [&](const TimelineAxisIndicator &at, bool emphasised) {
        QPen mark(emphasised ? accentColor : withOpacity(inkBlack, 0.35), emphasised ? 2.5 : 1.5);
        painter.setPen(mark);
        const double half = emphasised ? 10 : 6;
        painter.drawLine(QPointF(at.x, kAxisLineY - half), QPointF(at.x, kAxisLineY + half));
        // The mark is drawn before this, so a hidden label still leaves its tick on the axis.
        if (!at.labelVisible)
            return;
        const QFont font = timelineAxisLabelFont(emphasised);
        const QFontMetricsF metrics(font);
        // Cut before it is measured, so that the text is centred on the mark by the width really
        // drawn.
        const QString shown = metrics.elidedText(at.label, Qt::ElideRight, kTimelineTitleMaxWidth);
        drawLine(painter, shown, font, inkBlack, QPointF(at.x - metrics.horizontalAdvance(shown) / 2, kIndicatorLabelTop), 0);
    };
    indicator(layout->startIndicator(), true);
    // A tick just outside the visible part may still have a label reaching into it, hence the
    // margin of one full label width.
    for (const TimelineAxisIndicator &tick : layout->indicators())
        if (tick.x >= visible.left() - kTimelineTitleMaxWidth && tick.x <= visible.right() + kTimelineTitleMaxWidth)
            indicator(tick, false);
    // When both ends share a coordinate, one mark stands for the two.
    if (!(layout->endIndicator().coordinate == layout->startIndicator().coordinate))
        indicator(layout->endIndicator(), true);

    const QFont title = timelineTitleFont();
    const QFontMetricsF titleMetrics(title);
    // Never below 1, since 0 would reach the cutting as no room at all, and never wider than a
    // title may be.
    const double adjacentWidth = std::min(std::max(axisWidth, 1.0), kTimelineTitleMaxWidth);
    const auto adjacentTitle = [&](const TimelineResolvedEvent &event, const QRectF &shownRect, bool computed) {
        const QString shown = titleMetrics.elidedText(event.event.title, Qt::ElideRight, adjacentWidth);
        QRectF at;
        // The stored label rectangle belongs to the resting marker. A dragged event needs one
        // worked out from where it is shown, as does an event the layout gave none.
        if (computed || !event.labelRect)
            at = resolveTimelineAdjacentLabelRect(shownRect, QSizeF(titleMetrics.horizontalAdvance(shown), titleMetrics.height()), axisRight);
        else
            at = *event.labelRect;
        drawLine(painter, shown, title, ink, at.topLeft(), 0);
    };

    // Lanes, each with its events.
    for (const TimelineResolvedLane &lane : layout->lanes()) {
        const double top = lane.top + kAxisBand;
        const QColor color = parseTimelineColor(lane.color, accentColor);
        // Covers the lane's background, name and row lines only. The events below are tested one
        // by one, so a dragged event is drawn even when its lane is out of view.
        const bool laneShown = top <= visible.bottom() && top + lane.height >= visible.top();
        if (laneShown) {
            // A pen of width 0 is cosmetic in Qt: one pixel wide at any scale.
            painter.setPen(QPen(withOpacity(color, 0.18), 0));
            painter.setBrush(withOpacity(color, 0.075));
            painter.drawRoundedRect(QRectF(8, top, size.width() - 16, lane.height), 12, 12);
            painter.setBrush(Qt::NoBrush);
            drawLine(painter, lane.name, title, color, QPointF(20, top + 12), kTimelineTitleMaxWidth);
            painter.setPen(QPen(withOpacity(color, 0.28), 1));
            // A lane without rows still shows one line, 8 pixels above its bottom edge.
            if (lane.rowCount == 0)
                painter.drawLine(QPointF(kLeftMargin, top + lane.height - 8), QPointF(axisRight, top + lane.height - 8));
            for (int row = 0; row < lane.rowCount; ++row) {
                const double y = top + kLaneHeader + row * kRowHeight + kRowCentre;
                painter.drawLine(QPointF(kLeftMargin, y), QPointF(axisRight, y));
            }
        }
        for (const TimelineResolvedEvent &event : lane.events) {
            const bool dragged = isDragged(event);
            const QRectF shownRect = displayRect(event);
            // The hit rectangle is the resting place, which says nothing of where a dragged event
            // is now, so that one is never skipped.
            if (!dragged && !event.hitRect.adjusted(-kTimelineTitleMaxWidth, 0, kTimelineTitleMaxWidth, 0).intersects(visible))
                continue;   // off screen; a bar's title may run beyond its hit rectangle
            const QColor fill = dragged ? accentColor : color;
            if (!event.hasStoredEnd) {
                const double radius = shownRect.width() / 2;
                painter.setPen(Qt::NoPen);
                painter.setBrush(fill);
                painter.drawEllipse(shownRect.center(), radius, radius);
                // Without this the second ellipse would be filled again instead of adding only the
                // white ring.
                painter.setBrush(Qt::NoBrush);
                painter.setPen(QPen(Qt::white, 2));
                painter.drawEllipse(shownRect.center(), radius, radius);
                adjacentTitle(event, shownRect, dragged);
                continue;
            }
            painter.setPen(QPen(withOpacity(Qt::white, 0.72), 1.5));
            painter.setBrush(fill);
            painter.drawRoundedRect(shownRect, 8, 8);
            painter.setBrush(Qt::NoBrush);
            const double width = titleMetrics.horizontalAdvance(event.event.title);
            // The title goes inside the bar only if it fits uncut with the margin to spare;
            // otherwise it is set beside the bar and may be cut.
            if (width + kLabelFitMargin > shownRect.width()) {
                adjacentTitle(event, shownRect, dragged);
            } else {
                const QPointF at(shownRect.center().x() - width / 2, shownRect.center().y() - titleMetrics.height() / 2);
                // The contrast is taken from the fill, which is the accent color during a drag and
                // the lane's otherwise.
                drawLine(painter, event.event.title, title, contrastingTimelineTextColor(fill), at, 0);
            }
        }
    }

    // A drag hides the ring as soon as its event id is set, even before there is a preview.
    if (hoverPosition && !draggingEventId) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(accentColor, 0.16));
        painter.drawEllipse(*hoverPosition, 9, 9);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(withOpacity(accentColor, 0.7), 2));
        painter.drawEllipse(*hoverPosition, 9, 9);
    }
    painter.restore();
}

// Lists every event in lane order, off-screen ones included, each with its resting hit rectangle
// even during a drag. An event titled Storm in the lane Sea reads "Storm, at", its formatted
// start, then "Sea"; one with a stored end reads "from" and "to" instead.
std::vector<TimelineAccessibleNode> TimelinePainter::accessibleNodes() const
{
    std::vector<TimelineAccessibleNode> nodes;
    if (!layout)
        return nodes;
    const TimelineScale &scale = layout->scale();
    for (const TimelineResolvedLane &lane : layout->lanes()) {
        for (const TimelineResolvedEvent &event : lane.events) {
            const QString place = event.hasStoredEnd
                                      ? QStringLiteral(", from ") + scale.format(event.start) + QStringLiteral(" to ") + scale.format(event.end)
                                      : QStringLiteral(", at ") + scale.format(event.start);
            nodes.push_back(TimelineAccessibleNode{event.event, event.hitRect, event.event.title + place + QStringLiteral(", ") + lane.name});
        }
    }
    return nodes;
}

} // namespace brevadine::app
