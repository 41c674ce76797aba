// app/workspace/toolbar/tool_icons.cpp
#include "app/workspace/toolbar/tool_icons.h"

#include "app/components/shell_icons.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>
#include <optional>

namespace brevadine::app {
namespace {

// The frame's own glyphs serve where they show the same thing.
std::optional<ShellIcon> shellGlyph(WritingTool tool)
{
    // An empty result sends paintWritingToolIcon to drawOwnGlyph, so a tool needs a case in one of
    // the two switches. A case here wins over one there.
    switch (tool) {
    case WritingTool::questTracker: return ShellIcon::Trophy;
    case WritingTool::world: return ShellIcon::Globe;
    case WritingTool::comments: return ShellIcon::Chat;
    case WritingTool::search: return ShellIcon::Search;
    case WritingTool::settings: return ShellIcon::Settings;
    case WritingTool::aiChat: return ShellIcon::Forum;
    case WritingTool::blogExport: return ShellIcon::RssFeed;
    default: return std::nullopt;
    }
}

// The angle is the direction the arrow points, in radians; as y grows downwards, positive angles
// turn clockwise on screen. The barbs run back from the tip, 0.6 to either side: for tip (10, 10)
// and angle 0 they end near (7.4, 11.8) and (7.4, 8.2).
void drawArrowHead(QPainter &p, QPointF tip, double angle)
{
    const double spread = 0.6;
    const double length = 3.2;
    p.drawLine(tip, tip - QPointF(std::cos(angle - spread), std::sin(angle - spread)) * length);
    p.drawLine(tip, tip - QPointF(std::cos(angle + spread), std::sin(angle + spread)) * length);
}

void drawSparkle(QPainter &p, QPointF centre, double radius)
{
    QPainterPath star;
    // The control points lie this far from the centre on both axes and pull the sides inwards. At
    // a factor of 0.5 the sides would be straight and the star a diamond. A radius of 6.5 gives
    // 1.82.
    const double waist = radius * 0.28;
    star.moveTo(centre + QPointF(0, -radius));
    star.quadTo(centre + QPointF(waist, -waist), centre + QPointF(radius, 0));
    star.quadTo(centre + QPointF(waist, waist), centre + QPointF(0, radius));
    star.quadTo(centre + QPointF(-waist, waist), centre + QPointF(-radius, 0));
    star.quadTo(centre + QPointF(-waist, -waist), centre + QPointF(0, -radius));
    p.drawPath(star);
}

void drawOwnGlyph(QPainter &p, WritingTool tool)
{
    switch (tool) {
    case WritingTool::goals: {   // a rising line through four points
        const QPolygonF line({QPointF(4, 17), QPointF(9, 11), QPointF(14, 14), QPointF(20, 6)});
        p.drawPolyline(line);
        for (const QPointF &point : line)
            p.drawEllipse(point, 1.3, 1.3);
        break;
    }
    case WritingTool::tags: {    // a price tag with its hole
        QPainterPath tag;
        tag.moveTo(4, 4);
        tag.lineTo(12, 4);
        tag.lineTo(20, 12);
        tag.lineTo(12, 20);
        tag.lineTo(4, 12);
        tag.closeSubpath();
        p.drawPath(tag);
        p.drawEllipse(QPointF(8, 8), 1.4, 1.4);
        break;
    }
    case WritingTool::timeline:  // a scroll with a quill over it
        p.drawRoundedRect(QRectF(4, 7, 11, 13), 2, 2);
        p.drawLine(QPointF(7, 11), QPointF(12, 11));
        p.drawLine(QPointF(7, 15), QPointF(11, 15));
        p.drawLine(QPointF(20, 3), QPointF(13, 14));
        p.drawLine(QPointF(20, 3), QPointF(17, 10));
        break;
    case WritingTool::trackChanges:   // two arrows chasing round a circle
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // The arcs cover 30 to 180 and 210 to 360, which leaves two gaps of 30 degrees.
        p.drawArc(QRectF(5, 5, 14, 14), 30 * 16, 150 * 16);
        p.drawArc(QRectF(5, 5, 14, 14), 210 * 16, 150 * 16);
        // The two heads mirror each other through the centre (12, 12): their coordinates add up to
        // 24 and their angles differ by pi. The left one points down, the right one up; change
        // them together.
        drawArrowHead(p, QPointF(5.3, 10.2), std::numbers::pi * 0.55);
        drawArrowHead(p, QPointF(18.7, 13.8), -std::numbers::pi * 0.45);
        break;
    case WritingTool::spellcheck: {   // letters over a tick
        QPainterPath a;
        a.moveTo(4, 13);
        a.lineTo(7, 4);
        a.lineTo(10, 13);
        p.drawPath(a);
        p.drawLine(QPointF(5, 10), QPointF(9, 10));
        p.drawLine(QPointF(13, 4), QPointF(13, 13));
        // From six o'clock counter-clockwise to twelve: the right half of the circle, as the bowl
        // beside the stem.
        p.drawArc(QRectF(13, 8, 5, 5), -90 * 16, 180 * 16);
        p.drawPolyline(QPolygonF({QPointF(9, 17), QPointF(12, 20), QPointF(20, 12)}));
        break;
    }
    case WritingTool::revisions:      // a clock with an arrow turning back
        // The negative span runs clockwise from 200 degrees, at the lower left, over the top to
        // six o'clock. The head sits at the arc's start and points down, so the hand seems to turn
        // back.
        p.drawArc(QRectF(4, 4, 16, 16), 200 * 16, -290 * 16);
        drawArrowHead(p, QPointF(4.6, 14.5), std::numbers::pi * 0.62);
        p.drawLine(QPointF(12, 8), QPointF(12, 12));
        p.drawLine(QPointF(12, 12), QPointF(15, 14));
        break;
    case WritingTool::aiAssist:       // sparkles
        drawSparkle(p, QPointF(10, 13), 6.5);
        drawSparkle(p, QPointF(18, 6), 3);
        break;
    case WritingTool::readAloud:      // a speaker and its sound waves
        p.drawPolygon(QPolygonF({QPointF(4, 9), QPointF(8, 9), QPointF(12, 5), QPointF(12, 19), QPointF(8, 15), QPointF(4, 15)}));
        // Both waves reach 60 degrees to either side of three o'clock, so they open to the right,
        // away from the speaker.
        p.drawArc(QRectF(11, 8, 6, 8), -60 * 16, 120 * 16);
        p.drawArc(QRectF(11, 4, 10, 16), -60 * 16, 120 * 16);
        break;
    case WritingTool::style:          // bars under a magnifier
        p.drawEllipse(QRectF(4, 4, 12, 12));
        // The handle starts just outside the ring, whose centre is (10, 10) and radius 6.
        p.drawLine(QPointF(14.5, 14.5), QPointF(20, 20));
        p.drawLine(QPointF(7.5, 13), QPointF(7.5, 10));
        p.drawLine(QPointF(10, 13), QPointF(10, 7));
        p.drawLine(QPointF(12.5, 13), QPointF(12.5, 9));
        break;
    // A tool without a case in either switch gets an empty box.
    default:
        break;
    }
}

// Leaves transform, pen and brush changed for the drawing that follows, so callers save first and
// restore afterwards. The pen's 1.8 is in grid units and grows with the box.
void beginGlyph(QPainter &painter, const QRectF &box, const QColor &color)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    painter.scale(box.width() / 24.0, box.height() / 24.0);
    QPen pen(color, 1.8);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
}

} // namespace

void paintWritingToolIcon(QPainter &painter, WritingTool tool, const QRectF &box, const QColor &color)
{
    // Returns before the save below, so this path has no restore to match.
    if (const std::optional<ShellIcon> glyph = shellGlyph(tool)) {
        paintShellIcon(painter, *glyph, box, color);
        return;
    }
    painter.save();
    beginGlyph(painter, box, color);
    drawOwnGlyph(painter, tool);
    painter.restore();
}

void paintChevron(QPainter &painter, const QRectF &box, const QColor &color, double degrees)
{
    painter.save();
    // Transforms apply to points in reverse order of the calls: the centre is moved to the origin,
    // turned there and moved back. This has to come before beginGlyph, because box.center() is in
    // the caller's coordinates and not in grid units. With 90 degrees the chevron points down.
    painter.translate(box.center());
    painter.rotate(degrees);
    painter.translate(-box.center());
    beginGlyph(painter, box, color);
    painter.drawPolyline(QPolygonF({QPointF(9, 5), QPointF(16, 12), QPointF(9, 19)}));
    painter.restore();
}

} // namespace brevadine::app
