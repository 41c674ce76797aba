// app/components/sprite_cache.h: pictures of a canvas's items kept by what they show, so that a
// frame copies the items that did not change instead of drawing them again (text layouts, rounded
// shadows and thousands of antialiased fills cost far more than a copy of their pixels).
#pragma once

#include <QCache>
#include <QImage>
#include <QRectF>
#include <QString>

#include <functional>

class QPainter;

namespace brevadine::app {

class SpriteCache
{
public:
    // Pictures are dropped least recently used first once they hold more than `maxBytes`.
    explicit SpriteCache(qint64 maxBytes = 48LL * 1024 * 1024);

    // Paints an item whose ink stays inside `bounds` (canvas coordinates, under the painter's
    // transform). `look` names everything the item's pixels depend on but its place: the same
    // look at the same scale is drawn from its kept picture; else `draw` paints it once, in canvas
    // coordinates, into a new picture. A turned or sheared painter is drawn to directly.
    void paint(QPainter &painter, const QRectF &bounds, const QString &look, const std::function<void(QPainter &)> &draw);

    // Forgets every picture: for what the looks do not name (a theme, a font).
    void clear() { m_pictures.clear(); }
    [[nodiscard]] qsizetype count() const { return m_pictures.count(); }

private:
    QCache<QString, QImage> m_pictures;   // cost in KB
};

} // namespace brevadine::app
