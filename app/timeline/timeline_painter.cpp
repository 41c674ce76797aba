// app/timeline/timeline_painter.cpp
#include "app/timeline/timeline_painter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace brevadine::app {

using namespace timeline_geometry;

namespace {

// Draws a resolved layout without placing anything again, apart from a dragged event, whose
// rectangle is computed anew from the drag preview. One pass goes from the axis to the lanes with
// their events and then to the hover mark, and the chosen layers decide which of these are drawn.
// What lies outside the visible rectangle is skipped or cut, since a zoomed canvas can be far
// wider than the window. Titles go through a cache that keeps their measured widths and prepared
// texts. The same layout also yields the texts and rectangles for accessibility.
constexpr double kIndicatorLabelTop = 46;

// Multiplies the colour's own alpha, so one that is half transparent at 0.5 and drawn at 0.18 ends
// at 0.09.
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
QSizeF drawLine(QPainter &painter, const QString &text, const QFont &font, const QFontMetricsF &metrics, const QColor &color, QPointF topLeft,
                double maxWidth)
{
    // A width of zero or less means the text is drawn uncut.
    const QString shown = maxWidth > 0 ? metrics.elidedText(text, Qt::ElideRight, maxWidth) : text;
    painter.setFont(font);
    painter.setPen(color);
    // drawText takes the baseline, so the ascent is added to reach it from the top edge.
    painter.drawText(QPointF(topLeft.x(), topLeft.y() + metrics.ascent()), shown);
    return QSizeF(metrics.horizontalAdvance(shown), metrics.height());
}

QStaticText staticLine(const QString &text)
{
    QStaticText laid(text);
    // Without this Qt guesses the format, and a title with tags in it could be drawn as rich text.
    laid.setTextFormat(Qt::PlainText);
    laid.setTextWidth(-1);
    return laid;
}

} // namespace

// The key is the title alone, so a cache must always be used with metrics of the same font, or
// widths of another font come back. The reference leads into the cache; use it before looking up
// another title.
const TimelineTitleCache::Entry &TimelineTitleCache::entry(const QString &title, const QFontMetricsF &metrics)
{
    if (const auto known = m_entries.constFind(title); known != m_entries.constEnd())
        return *known;
    Entry made;
    made.fullWidth = metrics.horizontalAdvance(title);
    made.full = staticLine(title);
    const QString cut = made.fullWidth <= kTimelineTitleMaxWidth ? title : metrics.elidedText(title, Qt::ElideRight, kTimelineTitleMaxWidth);
    made.shortened = staticLine(cut);
    // An uncut title has the width already measured, which saves a second measurement.
    made.shortenedWidth = cut == title ? made.fullWidth : metrics.horizontalAdvance(cut);
    return *m_entries.insert(title, made);
}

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

// Both the id and the preview must be there; with the id alone the event stays at its stored place
// and in the still layer.
bool TimelinePainter::isDragged(const TimelineResolvedEvent &event) const
{
    return draggingEventId && *draggingEventId == event.event.id && dragPreview;
}

// Outside a drag this is the marker from the layout. During one, the preview goes through the same
// mapping to x that the layout uses, while the row stays the event's own.
QRectF TimelinePainter::displayRect(const TimelineResolvedEvent &event) const
{
    if (!isDragged(event))
        return event.markerRect;
    const double xs = layout->scale().fractionFor(dragPreview->start()) * layout->axisWidth() + kLeftMargin;
    const double xe = layout->scale().fractionFor(dragPreview->end()) * layout->axisWidth() + kLeftMargin;
    const double cy = event.rowTop + kRowCentre + kAxisBand;
    // Slightly larger while dragged: 18 across in place of 14, and for a bar 22 high in place of
    // 20.
    if (dragPreview->isPoint())
        return QRectF(xs - 9, cy - 9, 18, 18);
    const double width = std::max(std::abs(xe - xs), kRangeBarMinWidth);
    return QRectF((xs + xe) / 2 - width / 2, cy - 11, width, 22);
}

void TimelinePainter::paint(QPainter &painter, const QSizeF &size) const
{
    // The whole canvas counts as visible here, so nothing on it is skipped.
    paint(painter, size, QRectF(QPointF(0, 0), size));
}

void TimelinePainter::paint(QPainter &painter, const QSizeF &size, const QRectF &visible, Layers layers) const
{
    if (!layout)
        return;
    // Each flag is switched off only by the opposite layer, so any other value draws both in one
    // pass.
    const bool still = layers != Layers::moving;
    const bool moving = layers != Layers::still;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double axisWidth = layout->axisWidth();
    const double axisRight = layout->axisRight();

    // Axis.
    QPen line(accentColor, 2.5);
    line.setCapStyle(Qt::RoundCap);
    painter.setPen(line);
    // The margin puts the line caps and rounded corners of anything cut at this rectangle outside
    // what shows.
    const QRectF around = visible.adjusted(-24, -24, 24, 24);
    const double guideLeft = std::max(kLeftMargin, around.left());
    const double guideRight = std::min(axisRight, around.right());
    if (still)
        painter.drawLine(QPointF(guideLeft, kAxisLineY), QPointF(guideRight, kAxisLineY));
    const QFont endFont = timelineAxisLabelFont(true);
    const QFont tickFont = timelineAxisLabelFont(false);
    const QFontMetricsF endMetrics(endFont);
    const QFontMetricsF tickMetrics(tickFont);
    const auto indicator = [&](const TimelineAxisIndicator &at, bool emphasised) {
        QPen mark(emphasised ? accentColor : withOpacity(inkBlack, 0.35), emphasised ? 2.5 : 1.5);
        painter.setPen(mark);
        const double half = emphasised ? 10 : 6;
        painter.drawLine(QPointF(at.x, kAxisLineY - half), QPointF(at.x, kAxisLineY + half));
        if (!at.labelVisible)
            return;
        const QFont &font = emphasised ? endFont : tickFont;
        const QFontMetricsF &metrics = emphasised ? endMetrics : tickMetrics;
        const QString shown = metrics.elidedText(at.label, Qt::ElideRight, kTimelineTitleMaxWidth);
        // Centred on its mark, but never drawn past the canvas's edges, where it would be cut.
        const double width = metrics.horizontalAdvance(shown);
        // On a canvas 800 wide, a label 100 wide at x 780 would start at 730 and is moved to 696.
        // The inner maximum keeps the limits in order when the label is wider than the canvas.
        const double left = std::clamp(at.x - width / 2, 4.0, std::max(4.0, size.width() - width - 4));
        // The text is already cut, so 0 tells `drawLine` not to do it again.
        drawLine(painter, shown, font, metrics, inkBlack, QPointF(left, kIndicatorLabelTop), 0);
    };
    if (still) {
        indicator(layout->startIndicator(), true);
        // A label is cut to the title maximum and centred on its mark or pushed in from an edge,
        // so a mark further off than that has nothing to show here.
        for (const TimelineAxisIndicator &tick : layout->indicators())
            if (tick.x >= visible.left() - kTimelineTitleMaxWidth && tick.x <= visible.right() + kTimelineTitleMaxWidth)
                indicator(tick, false);
        // When both ends are the same moment, the mark and label drawn for the start serve for
        // both.
        if (!(layout->endIndicator().coordinate == layout->startIndicator().coordinate))
            indicator(layout->endIndicator(), true);
    }

    const QFont title = timelineTitleFont();
    const QFontMetricsF titleMetrics(title);
    // Without a cache from outside, a temporary one serves this single call.
    const std::shared_ptr<TimelineTitleCache> cache = titles ? titles : std::make_shared<TimelineTitleCache>();
    // `drawTitle` sets only the colour and relies on this font. It has to be set after the axis,
    // whose labels leave their own font in the painter.
    painter.setFont(title);
    const auto drawTitle = [&](const QStaticText &text, const QColor &color, QPointF topLeft) {
        painter.setPen(color);
        painter.drawStaticText(topLeft, text);
    };
    const double adjacentWidth = std::min(std::max(axisWidth, 1.0), kTimelineTitleMaxWidth);
    const auto adjacentTitle = [&](const TimelineResolvedEvent &event, const QRectF &shownRect, bool computed) {
        const TimelineTitleCache::Entry &entry = cache->entry(event.event.title, titleMetrics);
        QStaticText narrow;
        const QStaticText *shown = &entry.shortened;
        double width = entry.shortenedWidth;
        // The cache holds only the cut at the usual maximum. With an axis 80 wide a longer title
        // is cut to 80 here, each time it is drawn.
        if (adjacentWidth < kTimelineTitleMaxWidth && entry.fullWidth > adjacentWidth) {   // an axis narrower than a title
            const QString cut = titleMetrics.elidedText(event.event.title, Qt::ElideRight, adjacentWidth);
            narrow = staticLine(cut);
            shown = &narrow;
            width = titleMetrics.horizontalAdvance(cut);
        }
        QRectF at;
        // The stored rectangle belongs to the stored place, so a dragged event needs a new one.
        // The same goes for a title the layout put inside its bar but which does not fit there
        // now.
        if (computed || !event.labelRect)
            at = resolveTimelineAdjacentLabelRect(shownRect, QSizeF(width, titleMetrics.height()), axisRight);
        else
            at = *event.labelRect;
        drawTitle(*shown, ink, at.topLeft());
    };

    // Lanes, each with its events.
    for (const TimelineResolvedLane &lane : layout->lanes()) {
        // Lane tops do not include the axis band; the events' marker and hit rectangles already
        // do.
        const double top = lane.top + kAxisBand;
        const QColor color = parseTimelineColor(lane.color, accentColor);
        // Decides only about the lane's band, name and row lines. Its events are tested one by one
        // below, also when the band itself is not drawn.
        const bool laneShown = still && top <= visible.bottom() && top + lane.height >= visible.top();
        if (laneShown) {
            painter.setPen(QPen(withOpacity(color, 0.18), 0));
            painter.setBrush(withOpacity(color, 0.075));
            // Cut to what shows, with room for the corners: zoomed in, a whole band is a path
            // many thousand pixels long that would be flattened on every frame.
            const QRectF band = QRectF(8, top, size.width() - 16, lane.height).intersected(around);
            painter.drawRoundedRect(band, 12, 12);
            painter.setBrush(Qt::NoBrush);
            drawTitle(cache->entry(lane.name, titleMetrics).shortened, color, QPointF(20, top + 12));
            painter.setPen(QPen(withOpacity(color, 0.28), 1));
            // A lane without rows gets a single guide line, 8 above its bottom edge.
            if (lane.rowCount == 0)
                painter.drawLine(QPointF(guideLeft, top + lane.height - 8), QPointF(guideRight, top + lane.height - 8));
            for (int row = 0; row < lane.rowCount; ++row) {
                // The same centre the layout gives its markers, so the line runs through the
                // middle of them.
                const double y = top + kLaneHeader + row * kRowHeight + kRowCentre;
                if (y >= visible.top() - 1 && y <= visible.bottom() + 1)
                    painter.drawLine(QPointF(guideLeft, y), QPointF(guideRight, y));
            }
        }
        for (const TimelineResolvedEvent &event : lane.events) {
            const bool dragged = isDragged(event);
            // A dragged event belongs to the moving layer and every other event to the still one,
            // so painting the two layers separately draws each event once.
            if (dragged ? !moving : !still)
                continue;
            const QRectF shownRect = displayRect(event);
            // A dragged event is not tested, because its hit rectangle still lies at the stored
            // place and says nothing about where it is now.
            if (!dragged && !event.hitRect.adjusted(-kTimelineTitleMaxWidth, 0, kTimelineTitleMaxWidth, 0).intersects(visible))
                continue;   // off screen; a bar's title may run beyond its hit rectangle
            const QColor fill = dragged ? accentColor : color;
            if (!event.hasStoredEnd) {
                const double radius = shownRect.width() / 2;
                painter.setPen(Qt::NoPen);
                painter.setBrush(fill);
                painter.drawEllipse(shownRect.center(), radius, radius);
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
            const TimelineTitleCache::Entry &entry = cache->entry(event.event.title, titleMetrics);
            // The same margin as in the layout, but against the rectangle shown: a title 80 wide
            // stays in a bar of 92 and moves below one of 91, which can happen while a drag
            // shortens the bar.
            if (entry.fullWidth + kLabelFitMargin > shownRect.width()) {
                adjacentTitle(event, shownRect, dragged);
            } else {
                const QPointF at(shownRect.center().x() - entry.fullWidth / 2, shownRect.center().y() - titleMetrics.height() / 2);
                // The full text is right here, as it has just been found to fit; its colour is
                // chosen against the bar's fill and not the canvas.
                drawTitle(entry.full, contrastingTimelineTextColor(fill), at);
            }
        }
    }

    // The hover mark gives way as soon as a drag is under way, and comes last so that it lies over
    // the events.
    if (moving && hoverPosition && !draggingEventId) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(accentColor, 0.16));
        painter.drawEllipse(*hoverPosition, 9, 9);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(withOpacity(accentColor, 0.7), 2));
        painter.drawEllipse(*hoverPosition, 9, 9);
    }
    painter.restore();
}

// Lists every event, whether on screen or not, lane by lane in placement order. Places and times
// are the stored ones, also during a drag.
std::vector<TimelineAccessibleNode> TimelinePainter::accessibleNodes() const
{
    std::vector<TimelineAccessibleNode> nodes;
    if (!layout)
        return nodes;
    const TimelineScale &scale = layout->scale();
    for (const TimelineResolvedLane &lane : layout->lanes()) {
        for (const TimelineResolvedEvent &event : lane.events) {
            // The text reads title, place, lane: "Trip, from A to B, Main" for a range and "Trip,
            // at A, Main" for a point.
            const QString place = event.hasStoredEnd
                                      ? QStringLiteral(", from ") + scale.format(event.start) + QStringLiteral(" to ") + scale.format(event.end)
                                      : QStringLiteral(", at ") + scale.format(event.start);
            nodes.push_back(TimelineAccessibleNode{event.event, event.hitRect, event.event.title + place + QStringLiteral(", ") + lane.name});
        }
    }
    return nodes;
}

} // namespace brevadine::app
