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

// Turns a balloon's geometry into cached stages: path() gives the outline, drawing() makes fill
// and stroke polygons from it, and picture() paints those into an image in device pixels. Each
// stage looks up a text key of its inputs and does its work only on a miss. Returned references
// and pointers lead into the caches, so use them before a later call, which may clear the entries.
// polygons() flattens curves and uses the winding rule, under which overlapping pieces wound the
// same way stay filled.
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
    // The slashes keep neighbouring numbers apart: 1 and 23 would otherwise read the same as 12
    // and 3.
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
    // Tested before inserting, so the cache reaches 513 entries at most; the next miss then
    // empties it and starts over.
    if (m_drawings.size() > 512)
        m_drawings.clear();
    ComicBalloonDrawing made;
    made.outline = path(rect, shape, tail);
    made.fill = polygons(made.outline);
    QPainterPathStroker stroker;
    stroker.setWidth(strokeWidth);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    // A whisper outline is cut into dash pieces, each stroked alone with flat caps so the stroke
    // doesn't run into the gaps. Other shapes get one continuous stroke, or none when strokeWidth
    // is zero or less.
    if (shape == ComicBalloonShape::whisper) {
        QPainterPath dashes;
        dashes.setFillRule(Qt::WindingFill);   // as the strokes are: where a dash bends over itself it stays filled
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
    // The key holds the translation as well as scale and rotation, so a balloon moved on the
    // device gets a new picture.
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
    // An extent from 10.2 to 20.7 is aligned to 10 to 21, then widened to 9 to 22.
    const QRect pixels = toDevice.mapRect(reach).toAlignedRect().adjusted(-1, -1, 1, 1);
    // Callers must expect null when the area is empty or too large to keep as an image. The qint64
    // cast matters: 50,000 by 50,000 pixels is 2.5 billion, more than a 32-bit int holds.
    if (pixels.isEmpty() || qint64(pixels.width()) * pixels.height() > kMaxPicturePixels)
        return nullptr;
    const qint64 bytes = qint64(pixels.width()) * pixels.height() * 4;
    // The new picture's bytes are counted before it is added, so the total stays within the limit.
    // The byte count must be reset together with the cache.
    if (m_pictureBytes + bytes > kMaxPictureBytes || m_pictures.size() > 512) {
        m_pictures.clear();   // zoom steps, turns and resizes leave many; the page's own come back at once
        m_pictureBytes = 0;
    }
    ComicBalloonPicture picture{QImage(pixels.size(), QImage::Format_ARGB32_Premultiplied), pixels.topLeft()};
    picture.image.fill(Qt::transparent);
    QPainter painter(&picture.image);
    painter.setRenderHint(QPainter::Antialiasing);
    // toDevice applies first and the shift second, so device column pixels.left() lands on image
    // column 0. The stored topLeft() tells where the image belongs on the device.
    painter.setTransform(toDevice * QTransform::fromTranslate(-pixels.left(), -pixels.top()));
    painter.fillPath(made.fill, fill);
    // Painted after the fill, so the outline covers the fill's edge.
    painter.fillPath(made.stroke, outline);
    // The painter must let go of the image before it is moved into the cache.
    painter.end();
    m_pictureBytes += bytes;
    return &*m_pictures.insert(key, std::move(picture));
}

QPainterPath ComicBalloonPathCache::path(const QRectF &rect, ComicBalloonShape shape, const QPointF &tail)
{
    // Stroke width is not part of this key, so drawings that differ only in stroke share one
    // outline.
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
