// tests/support/area_colours.h: the colours an area of a window's picture shows, and the one most
// of it shows, taken as the ground its text or glyphs are drawn on.
#pragma once

#include <tuple>
#include <utility>

#include <QHash>
#include <QImage>
#include <QRect>

namespace brevadine::app {

struct AreaColours
{
    QHash<QRgb, int> counts;
    QRgb ground = 0;
};

inline AreaColours areaColours(const QImage &picture, const QRect &area)
{
    AreaColours colours;
    const QRect inside = area & picture.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++colours.counts[picture.pixel(x, y)];
    int most = 0;
    for (auto it = colours.counts.cbegin(); it != colours.counts.cend(); ++it)
        if (it.value() > most)
            std::tie(colours.ground, most) = std::pair(it.key(), it.value());
    return colours;
}

} // namespace brevadine::app
