// app/components/sprite_cache.cpp
#include "app/components/sprite_cache.h"

#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace brevadine::app {

SpriteCache::SpriteCache(qint64 maxBytes) : m_pictures(qsizetype(maxBytes / 1024)) {}

void SpriteCache::paint(QPainter &painter, const QRectF &bounds, const QString &look, const std::function<void(QPainter &)> &draw)
{
    const QTransform world = painter.worldTransform();
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    if (world.type() > QTransform::TxScale || world.m11() != world.m22() || world.m11() <= 0 || bounds.isEmpty()) {
        draw(painter);
        return;
    }
    const double pixelsPerUnit = world.m11() * dpr;
    const QSize pixels(int(std::ceil(bounds.width() * pixelsPerUnit)) + 1, int(std::ceil(bounds.height() * pixelsPerUnit)) + 1);
    const qsizetype kilobytes = qsizetype(pixels.width()) * pixels.height() * 4 / 1024 + 1;
    if (kilobytes > m_pictures.maxCost()) {
        draw(painter);   // larger than the whole cache: kept, it would push out everything else
        return;
    }
    // The scale is part of the key: a picture is only ever copied pixel for pixel, never stretched.
    // Sizes in 64ths: integers print far faster than doubles, and a frame makes thousands of keys.
    const QString key = look + u'|' + QString::number(qRound64(bounds.width() * 64)) + u'x' + QString::number(qRound64(bounds.height() * 64))
                        + u'@' + QString::number(qRound64(pixelsPerUnit * 4096));
    QImage *picture = m_pictures.object(key);
    if (!picture) {
        auto made = std::make_unique<QImage>(pixels, QImage::Format_ARGB32_Premultiplied);
        made->fill(Qt::transparent);
        {
            QPainter into(made.get());
            into.setRenderHints(painter.renderHints());
            into.setFont(painter.font());
            into.scale(pixelsPerUnit, pixelsPerUnit);
            into.translate(-bounds.topLeft());
            draw(into);
        }
        made->setDevicePixelRatio(dpr);
        picture = made.get();
        if (!m_pictures.insert(key, made.release(), kilobytes)) {
            draw(painter);
            return;
        }
    }
    const QPointF at = world.map(bounds.topLeft());
    // On whole device pixels: an offset of a fraction would make the copy a resampling. The
    // transform alone is set back, not the whole state: a frame copies thousands of pictures.
    painter.setWorldTransform(QTransform());
    painter.drawImage(QPointF(std::round(at.x() * dpr) / dpr, std::round(at.y() * dpr) / dpr), *picture);
    painter.setWorldTransform(world);
}

} // namespace brevadine::app
