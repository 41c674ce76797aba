// tests/support/picture_coordinates.h: a picture whose every pixel names its own place (red counts
// across, green down), so that a check reads from any drawing of it which part of it shows where.
#pragma once

#include <QBuffer>
#include <QImage>
#include <QPointF>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <optional>

namespace brevadine::testing_pictures {

// Blue is kept at 128 so that no place reads as the white or black around a frame.
inline QImage coordinatePicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(int(std::lround(x * 255.0 / (width - 1))), int(std::lround(y * 255.0 / (height - 1))), 128));
    return picture;
}

inline QByteArray pngOf(const QImage &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// The place in a width x height coordinate picture that a drawing shows at `at`; none where the
// drawing shows something else (blue far from 128).
inline std::optional<QPointF> placeShown(const QImage &drawing, QPointF at, int width, int height)
{
    const QPoint pixel = at.toPoint();
    if (!drawing.rect().contains(pixel))
        return std::nullopt;
    const QRgb shown = drawing.pixel(pixel);
    if (std::abs(qBlue(shown) - 128) > 24)
        return std::nullopt;
    return QPointF(qRed(shown) * (width - 1) / 255.0, qGreen(shown) * (height - 1) / 255.0);
}

// Where a frame of the normalised crop, stretched over the frame as every drawing of it does,
// shows the picture's point at (u, v) of the frame.
inline QPointF croppedPlace(const QRectF &crop, double u, double v, int width, int height)
{
    return QPointF((crop.x() + u * crop.width()) * (width - 1), (crop.y() + v * crop.height()) * (height - 1));
}

} // namespace brevadine::testing_pictures
