// app/timeline/timeline_image.h: the whole timeline canvas as a PNG picture at a pixel
// ratio, rendered and compressed a band of rows at a time: a wide canvas at 2.5 pixels per point
// has tens of millions of pixels, which a single picture in memory would hold several times over.
#pragma once

#include "app/timeline/timeline_painter.h"

#include <QByteArray>
#include <QSize>

#include <QCoroTask>

namespace brevadine::app {

// The picture's size in pixels: the canvas times the ratio, rounded up.
[[nodiscard]] QSize timelinePictureSize(const QSizeF &canvas, double pixelRatio);

// PNG bytes of the canvas without hover or drag; transparent where nothing is drawn. Throws
// std::runtime_error when there is nothing to draw or the ratio is not a positive number.
[[nodiscard]] QByteArray renderTimelinePng(const TimelinePainter &painter, const QSizeF &canvas, double pixelRatio);

// The same rendered and compressed on a worker, so that the window keeps drawing meanwhile; the
// painter's title cache stays with the view, which goes on using it.
QCoro::Task<QByteArray> renderTimelinePngOnWorker(TimelinePainter painter, QSizeF canvas, double pixelRatio);

} // namespace brevadine::app
