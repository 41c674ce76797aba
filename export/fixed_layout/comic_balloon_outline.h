// export/fixed_layout/comic_balloon_outline.h: the outline of every balloon shape and the dashes
// of a whisper, built once for the studio's canvas, the PDF and the EPUB, so that a balloon has
// one shape wherever it is seen.
#pragma once

#include "export/fixed_layout/comic_balloon_shape.h"

#include <QList>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QString>

namespace brevadine::exporter {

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

// The body inside an element's box: the strip below it is left for the tail.
[[nodiscard]] QRectF comicBalloonBody(const QRectF &box);

[[nodiscard]] ComicBalloonParts comicBalloonParts(const QRectF &body, ComicBalloonShape shape, const QPointF &tail);
// One closed outline for speech, whisper and shout, the tail's base inside the body and drawn
// nowhere; a thought adds its two bubbles as contours of their own, so that their outline shows
// over the body. Filled with the winding rule.
[[nodiscard]] QPainterPath buildBalloonPath(const QRectF &body, ComicBalloonShape shape, const QPointF &tail);

// Pieces of `dash` along every contour with `gap` between them; each contour starts with a dash
// of its own, which a dashed pen would carry over from the contour before.
[[nodiscard]] QList<QPolygonF> comicDashPieces(const QPainterPath &path, double dash = 5, double gap = 3);

// SVG path data of a path ("M x y L x y C ... Z"), curves kept as curves.
[[nodiscard]] QString svgPathData(const QPainterPath &path);
// SVG path data of open pieces, one "M ... L ..." run each.
[[nodiscard]] QString svgPathData(const QList<QPolygonF> &pieces);

} // namespace brevadine::exporter
