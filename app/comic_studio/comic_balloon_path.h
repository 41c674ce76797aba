// app/comic_studio/comic_balloon_path.h: the outline of every balloon shape and the dashes of a
// whisper, as geometry the tests can read vertex by vertex.
#pragma once

#include "comic_books/comic_element_type.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>

namespace brevadine::app {

// The pieces a balloon outline is made of, before they are united.
struct ComicBalloonParts
{
    QRectF body;                 // at least 1 x 1
    QPolygonF tail;              // base left, tail point, base right
    QPolygonF star;              // shout: 24 vertices, clockwise from the top centre
    QRectF ellipse;              // thought: the central ellipse
    QList<QPointF> puffCentres;  // thought: twelve, clockwise from the right
    double puffRadius = 0;
    QList<QRectF> bubbles;       // thought: the two toward the tail, larger first
};

[[nodiscard]] ComicBalloonParts comicBalloonParts(const QRectF &rect, comic_books::ComicBalloonShape shape, const QPointF &tail);
// One closed outline for speech, whisper and shout; a thought adds its two bubbles as contours
// of their own, so that their outline shows over the body.
[[nodiscard]] QPainterPath buildBalloonPath(const QRectF &rect, comic_books::ComicBalloonShape shape, const QPointF &tail);

// Pieces of `dash` along every contour with `gap` between them; each contour starts with a dash
// of its own, which a dashed pen would carry over from the contour before.
[[nodiscard]] QList<QPolygonF> comicDashPieces(const QPainterPath &path, double dash = 5, double gap = 3);

// What a balloon is painted with: its outline, and that outline already flattened to polygons
// for the fill and for the stroke (a whisper's dashes), so that a repaint neither unites,
// strokes nor flattens curves again.
struct ComicBalloonDrawing
{
    QPainterPath outline;
    QPainterPath fill;     // polygons
    QPainterPath stroke;   // polygons of the stroked outline
};

// A balloon already filled and stroked as the device shows it (scaled and turned): `image` goes
// at `offset` device pixels from the whole pixel its own origin lands in, one pixel to one pixel.
struct ComicBalloonPicture
{
    QImage image;
    QPoint offset;
};

// United outlines are costly; a page of balloons asks for the same few again on every paint.
// Filling them is costly too: a balloon is painted once per size, colours, scale and turn and
// then only copied, also while it is dragged about.
class ComicBalloonPathCache
{
public:
    static constexpr qint64 kMaxPicturePixels = 1'500'000;   // larger balloons are filled afresh each time
    static constexpr qint64 kMaxPictureBytes = 96 * 1024 * 1024;

    [[nodiscard]] QPainterPath path(const QRectF &rect, comic_books::ComicBalloonShape shape, const QPointF &tail);
    [[nodiscard]] const ComicBalloonDrawing &drawing(const QRectF &rect, comic_books::ComicBalloonShape shape, const QPointF &tail,
                                                     double strokeWidth);
    // `toDevice` is the painter's device transform with only the fraction of a pixel left of its
    // translation. Null when the picture would exceed kMaxPicturePixels.
    [[nodiscard]] const ComicBalloonPicture *picture(const QRectF &rect, comic_books::ComicBalloonShape shape, const QPointF &tail,
                                                     double strokeWidth, const QColor &fill, const QColor &outline,
                                                     const QTransform &toDevice);

private:
    QHash<QString, QPainterPath> m_paths;
    QHash<QString, ComicBalloonDrawing> m_drawings;
    QHash<QString, ComicBalloonPicture> m_pictures;
    qint64 m_pictureBytes = 0;
};

} // namespace brevadine::app
