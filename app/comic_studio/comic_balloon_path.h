// app/comic_studio/comic_balloon_path.h: balloon outlines as the canvas paints them, kept filled
// and stroked so that a repaint only copies them.
#pragma once

#include "comic_books/comic_element_type.h"
#include "export/fixed_layout/comic_balloon_outline.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>

namespace brevadine::app {

// The outline itself is the writers' own, so that the canvas shows the balloon the files hold.
using exporter::buildBalloonPath;
using exporter::comicBalloonBody;
using exporter::ComicBalloonParts;
using exporter::comicBalloonParts;
using exporter::comicDashPieces;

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
