// export/fixed_layout/comic_balloon_outline.cpp
#include "export/fixed_layout/comic_balloon_outline.h"

#include <QLineF>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace brevadine::exporter {
namespace {

// Turns a rectangle, a balloon shape and a tail point into outline geometry, and that geometry
// into SVG path text. comicBalloonParts computes the separate pieces and buildBalloonPath joins
// them into one path. That path can go straight to svgPathData, or first through comicDashPieces,
// whose open pieces the second svgPathData overload writes. The array below must keep the order of
// ComicBalloonShape, because comicBalloonShapeOf casts the matching index to the enum.
constexpr std::array<const char *, 4> kBalloonShapeNames{"speech", "thought", "whisper", "shout"};

QPolygonF balloonTailTriangle(const QRectF &body, const QPointF &tail, double halfBase, double baseY)
{
    // The base follows the tail sideways but its centre stays in the middle 60% of the body: with
    // a body from 0 to 100, a tail at x = 95 gives bx = 80.
    const double bx = std::clamp(tail.x(), body.left() + 0.2 * body.width(), body.right() - 0.2 * body.width());
    return QPolygonF({QPointF(bx - halfBase, baseY), tail, QPointF(bx + halfBase, baseY)});
}

QPainterPath closedBalloonPolygon(const QPolygonF &polygon)
{
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    return path;
}

QString svgCoordinate(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    QString text = QString::number(value, 'f', 3);
    // Stops at the decimal point, so zeros of the whole part survive: 100.000 becomes "100." and
    // then "100", and 12.500 becomes "12.5".
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    // A tiny negative such as -0.0001 is rounded to "-0.000" and trimmed to "-0", so the sign is
    // dropped here.
    return text == u"-0" ? QStringLiteral("0") : text;
}

QString svgPoint(const QPointF &point) { return svgCoordinate(point.x()) + u' ' + svgCoordinate(point.y()); }

} // namespace

ComicBalloonShape comicBalloonShapeOf(QStringView name)
{
    for (size_t i = 0; i < kBalloonShapeNames.size(); ++i)
        if (name == QLatin1String(kBalloonShapeNames[i]))
            return ComicBalloonShape(i);
    return ComicBalloonShape::speech;
}

// A 200 x 100 box gives a 198 x 78 body whose bottom is at 79, which leaves 21 for the tail. A box
// narrower than 2 yields a negative width, which comicBalloonParts raises to 1.
QRectF comicBalloonBody(const QRectF &box) { return QRectF(box.left() + 1, box.top() + 1, box.width() - 2, 0.78 * box.height()); }

ComicBalloonParts comicBalloonParts(const QRectF &rect, ComicBalloonShape shape, const QPointF &tail)
{
    ComicBalloonParts parts;
    parts.body = QRectF(rect.left(), rect.top(), std::max(1.0, rect.width()), std::max(1.0, rect.height()));
    const QRectF &body = parts.body;
    const double bw = body.width();
    const double bh = body.height();
    const QPointF centre = body.center();
    switch (shape) {
    case ComicBalloonShape::speech:
    case ComicBalloonShape::whisper:
        parts.tail = balloonTailTriangle(body, tail, 12, body.bottom() - 5);
        break;
    case ComicBalloonShape::shout:
        for (int i = 0; i < 24; ++i) {
            // Starts at -90 degrees, the top in y-down coordinates, and steps by 15 degrees. Even
            // vertices are the 12 tips on the body's ellipse, odd ones the notches at 78% of it.
            const double a = i * 2 * std::numbers::pi / 24 - std::numbers::pi / 2;
            const double r = i % 2 == 0 ? 1.0 : 0.78;
            parts.star << QPointF(centre.x() + std::cos(a) * bw / 2 * r, centre.y() + std::sin(a) * bh / 2 * r);
        }
        // The base lies deeper than for speech because of the notches: with a height of 100 the
        // two beside the bottom tip are at about 87.7, and the base is at 82.
        parts.tail = balloonTailTriangle(body, tail, 16, body.bottom() - 0.18 * bh);
        break;
    case ComicBalloonShape::thought: {
        parts.ellipse = QRectF(centre.x() - 0.4 * bw, centre.y() - 0.375 * bh, 0.8 * bw, 0.75 * bh);
        parts.puffRadius = 0.16 * std::min(bw, bh);
        for (int i = 0; i < 12; ++i) {
            const double theta = i * 30 * std::numbers::pi / 180;
            parts.puffCentres << QPointF(centre.x() + std::cos(theta) * bw * 0.42, centre.y() + std::sin(theta) * bh * 0.38);
        }
        // The bubbles sit on the line from the centre to the tail point. With the centre at y = 40
        // and the tail at y = 140, they are centred at 102 and 122.
        const QPointF v = tail - centre;
        const QPointF big = centre + 0.62 * v;
        const QPointF small = centre + 0.82 * v;
        parts.bubbles << QRectF(big.x() - 8, big.y() - 8, 16, 16) << QRectF(small.x() - 4, small.y() - 4, 8, 8);
        break;
    }
    }
    return parts;
}

QPainterPath buildBalloonPath(const QRectF &rect, ComicBalloonShape shape, const QPointF &tail)
{
    const ComicBalloonParts parts = comicBalloonParts(rect, shape, tail);
    QPainterPath outline;
    switch (shape) {
    case ComicBalloonShape::speech:
    case ComicBalloonShape::whisper:
        outline.addRoundedRect(parts.body, 24, 24);
        outline = outline.united(closedBalloonPolygon(parts.tail));
        break;
    case ComicBalloonShape::shout:
        outline = closedBalloonPolygon(parts.star).united(closedBalloonPolygon(parts.tail));
        break;
    case ComicBalloonShape::thought:
        outline.addEllipse(parts.ellipse);
        for (const QPointF &centre : parts.puffCentres) {
            QPainterPath puff;
            puff.addEllipse(centre, parts.puffRadius, parts.puffRadius);
            outline = outline.united(puff);
        }
        // Added rather than united, since a union would merge a bubble that overlaps the body into
        // its contour.
        for (const QRectF &bubble : parts.bubbles)
            outline.addEllipse(bubble);
        break;
    }
    outline.setFillRule(Qt::WindingFill);   // a bubble over the body is filled, not cut out of it
    return outline;
}

QList<QPolygonF> comicDashPieces(const QPainterPath &path, double dash, double gap)
{
    QList<QPolygonF> pieces;
    for (const QPolygonF &contour : path.toSubpathPolygons()) {
        // Distances along the contour to each of its points.
        QList<double> along{0};
        for (qsizetype i = 1; i < contour.size(); ++i)
            along << along.last() + QLineF(contour[i - 1], contour[i]).length();
        const double length = along.isEmpty() ? 0 : along.last();
        // Finds the segment that holds distance d and interpolates on it. At d = length
        // upper_bound returns the end, so the clamp picks the last segment; if that one has no
        // length, its end point is returned instead of dividing by zero.
        const auto pointAt = [&](double d) {
            const auto at = std::ranges::upper_bound(along, d);
            const qsizetype i = std::clamp<qsizetype>(at - along.begin(), 1, contour.size() - 1);
            const double span = along[i] - along[i - 1];
            return span <= 0 ? contour[i] : QLineF(contour[i - 1], contour[i]).pointAt((d - along[i - 1]) / span);
        };
        // A length of 20 with the defaults gives dashes 0-5, 8-13 and 16-20, the last one cut
        // short. dash + gap must be above zero for the loop to advance. A contour of one point has
        // length 0 and never reaches pointAt, which needs two.
        for (double d = 0; d < length; d += dash + gap) {
            const double end = std::min(d + dash, length);
            QPolygonF piece{pointAt(d)};
            // Keeps the corners a dash runs over, so that it bends with the contour. The strict
            // comparisons leave out points already added as the dash's ends.
            for (qsizetype i = 1; i < contour.size(); ++i)
                if (along[i] > d && along[i] < end)
                    piece << contour[i];
            piece << pointAt(end);
            pieces << piece;
        }
    }
    return pieces;
}

QString svgPathData(const QPainterPath &path)
{
    QStringList parts;
    QPointF start;
    QPointF last;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            // A contour that came back to its start is closed before the next one begins; the last
            // contour has no following move, so the same test is repeated after the loop.
            if (!parts.isEmpty() && last == start)
                parts << QStringLiteral("Z");
            start = last = e;
            parts << QLatin1String("M ") + svgPoint(e);
        } else if (e.isLineTo()) {
            last = e;
            // A cubic curve takes three elements, the first control point and two data elements,
            // hence the look-ahead and the skip by 2.
            parts << QLatin1String("L ") + svgPoint(e);
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            const QPointF second = path.elementAt(i + 1);
            last = path.elementAt(i + 2);
            parts << QLatin1String("C ") + svgPoint(e) + u' ' + svgPoint(second) + u' ' + svgPoint(last);
            i += 2;
        }
    }
    if (!parts.isEmpty() && last == start)
        parts << QStringLiteral("Z");
    return parts.join(u' ');
}

QString svgPathData(const QList<QPolygonF> &pieces)
{
    QStringList parts;
    for (const QPolygonF &piece : pieces)
        for (qsizetype i = 0; i < piece.size(); ++i)
            parts << (i == 0 ? QLatin1String("M ") : QLatin1String("L ")) + svgPoint(piece[i]);
    return parts.join(u' ');
}

} // namespace brevadine::exporter
