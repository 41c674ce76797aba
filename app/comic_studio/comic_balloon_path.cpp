// app/comic_studio/comic_balloon_path.cpp
#include "app/comic_studio/comic_balloon_path.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace brevadine::app {

using comic_books::ComicBalloonShape;

namespace {

QPolygonF tailTriangle(const QRectF &body, const QPointF &tail, double halfBase, double baseY)
{
    const double bx = std::clamp(tail.x(), body.left() + 0.2 * body.width(), body.right() - 0.2 * body.width());
    return QPolygonF({QPointF(bx - halfBase, baseY), tail, QPointF(bx + halfBase, baseY)});
}

QPainterPath closed(const QPolygonF &polygon)
{
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    return path;
}

} // namespace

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
        parts.tail = tailTriangle(body, tail, 12, body.bottom() - 5);
        break;
    case ComicBalloonShape::shout:
        for (int i = 0; i < 24; ++i) {
            const double a = i * 2 * std::numbers::pi / 24 - std::numbers::pi / 2;
            const double r = i % 2 == 0 ? 1.0 : 0.78;
            parts.star << QPointF(centre.x() + std::cos(a) * bw / 2 * r, centre.y() + std::sin(a) * bh / 2 * r);
        }
        parts.tail = tailTriangle(body, tail, 16, body.bottom() - 0.18 * bh);
        break;
    case ComicBalloonShape::thought: {
        parts.ellipse = QRectF(centre.x() - 0.4 * bw, centre.y() - 0.375 * bh, 0.8 * bw, 0.75 * bh);
        parts.puffRadius = 0.16 * std::min(bw, bh);
        for (int i = 0; i < 12; ++i) {
            const double theta = i * 30 * std::numbers::pi / 180;
            parts.puffCentres << QPointF(centre.x() + std::cos(theta) * bw * 0.42, centre.y() + std::sin(theta) * bh * 0.38);
        }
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
        return outline.united(closed(parts.tail));
    case ComicBalloonShape::shout:
        return closed(parts.star).united(closed(parts.tail));
    case ComicBalloonShape::thought:
        outline.addEllipse(parts.ellipse);
        for (const QPointF &centre : parts.puffCentres) {
            QPainterPath puff;
            puff.addEllipse(centre, parts.puffRadius, parts.puffRadius);
            outline = outline.united(puff);
        }
        for (const QRectF &bubble : parts.bubbles)
            outline.addEllipse(bubble);
        return outline;
    }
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
        const auto pointAt = [&](double d) {
            const auto at = std::ranges::upper_bound(along, d);
            const qsizetype i = std::clamp<qsizetype>(at - along.begin(), 1, contour.size() - 1);
            const double span = along[i] - along[i - 1];
            return span <= 0 ? contour[i] : QLineF(contour[i - 1], contour[i]).pointAt((d - along[i - 1]) / span);
        };
        for (double d = 0; d < length; d += dash + gap) {
            const double end = std::min(d + dash, length);
            QPolygonF piece{pointAt(d)};
            for (qsizetype i = 1; i < contour.size(); ++i)
                if (along[i] > d && along[i] < end)
                    piece << contour[i];
            piece << pointAt(end);
            pieces << piece;
        }
    }
    return pieces;
}

namespace {

QPainterPath polygons(const QPainterPath &path)
{
    QPainterPath flat;
    flat.setFillRule(Qt::WindingFill);
    for (const QPolygonF &polygon : path.toFillPolygons())
        flat.addPolygon(polygon);
    return flat;
}

QString drawingKey(const QRectF &rect, ComicBalloonShape shape, const QPointF &tail, double strokeWidth)
{
    return QStringLiteral("%1/%2/%3/%4/%5/%6/%7/%8")
        .arg(int(shape))
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height())
        .arg(tail.x())
        .arg(tail.y())
        .arg(strokeWidth);
}

} // namespace

const ComicBalloonDrawing &ComicBalloonPathCache::drawing(const QRectF &rect, ComicBalloonShape shape, const QPointF &tail, double strokeWidth)
{
    const QString key = drawingKey(rect, shape, tail, strokeWidth);
    auto found = m_drawings.constFind(key);
    if (found != m_drawings.constEnd())
        return *found;
    if (m_drawings.size() > 512)
        m_drawings.clear();
    ComicBalloonDrawing made;
    made.outline = path(rect, shape, tail);
    made.fill = polygons(made.outline);
    QPainterPathStroker stroker;
    stroker.setWidth(strokeWidth);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    if (shape == ComicBalloonShape::whisper) {
        QPainterPath dashes;
        for (const QPolygonF &piece : comicDashPieces(made.outline)) {
            QPainterPath one;
            one.addPolygon(piece);
            dashes.addPath(stroker.createStroke(one));
        }
        made.stroke = polygons(dashes.simplified());
    } else if (strokeWidth > 0) {
        made.stroke = polygons(stroker.createStroke(made.outline).simplified());
    }
    return *m_drawings.insert(key, made);
}

const ComicBalloonPicture *ComicBalloonPathCache::picture(const QRectF &rect, ComicBalloonShape shape, const QPointF &tail, double strokeWidth,
                                                         const QColor &fill, const QColor &outline, const QTransform &toDevice)
{
    const QString key = drawingKey(rect, shape, tail, strokeWidth) + QStringLiteral("/%1/%2/%3/%4/%5/%6/%7/%8")
                                                                      .arg(fill.rgba())
                                                                      .arg(outline.rgba())
                                                                      .arg(toDevice.m11())
                                                                      .arg(toDevice.m12())
                                                                      .arg(toDevice.m21())
                                                                      .arg(toDevice.m22())
                                                                      .arg(toDevice.dx())
                                                                      .arg(toDevice.dy());
    if (const auto found = m_pictures.constFind(key); found != m_pictures.constEnd())
        return &*found;
    const ComicBalloonDrawing &made = drawing(rect, shape, tail, strokeWidth);
    // Whole device pixels round everything the fill and the stroke touch, antialiasing included.
    const QRectF reach = made.fill.boundingRect().united(made.stroke.boundingRect());
    const QRect pixels = toDevice.mapRect(reach).toAlignedRect().adjusted(-1, -1, 1, 1);
    if (pixels.isEmpty() || qint64(pixels.width()) * pixels.height() > kMaxPicturePixels)
        return nullptr;
    const qint64 bytes = qint64(pixels.width()) * pixels.height() * 4;
    if (m_pictureBytes + bytes > kMaxPictureBytes || m_pictures.size() > 512) {
        m_pictures.clear();   // zoom steps, turns and resizes leave many; the page's own come back at once
        m_pictureBytes = 0;
    }
    ComicBalloonPicture picture{QImage(pixels.size(), QImage::Format_ARGB32_Premultiplied), pixels.topLeft()};
    picture.image.fill(Qt::transparent);
    QPainter painter(&picture.image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(toDevice * QTransform::fromTranslate(-pixels.left(), -pixels.top()));
    painter.fillPath(made.fill, fill);
    painter.fillPath(made.stroke, outline);
    painter.end();
    m_pictureBytes += bytes;
    return &*m_pictures.insert(key, std::move(picture));
}

QPainterPath ComicBalloonPathCache::path(const QRectF &rect, ComicBalloonShape shape, const QPointF &tail)
{
    const QString key = QStringLiteral("%1/%2/%3/%4/%5/%6/%7")
                            .arg(int(shape))
                            .arg(rect.x())
                            .arg(rect.y())
                            .arg(rect.width())
                            .arg(rect.height())
                            .arg(tail.x())
                            .arg(tail.y());
    auto found = m_paths.constFind(key);
    if (found != m_paths.constEnd())
        return *found;
    if (m_paths.size() > 512)
        m_paths.clear();   // sizes met while resizing; the page's own come back at once
    return *m_paths.insert(key, buildBalloonPath(rect, shape, tail));
}

} // namespace brevadine::app
