// app/fixed_layout/normalized_rect.cpp
#include "app/fixed_layout/normalized_rect.h"

#include <algorithm>
#include <cmath>

namespace brevadine::app {
namespace {
// Reads, clamps and converts boxes held as fractions of a parent. read, clamp, toParent and
// fromParent all end in NormalizedBox::clamped, so what they return lies in the unit square; both
// conversions also clamp their two operands first.
constexpr double kMinimumSize = 0.01;

double finiteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

// Only a JSON number counts: a string that spells a number is not one.
double readNumber(const QJsonObject &map, const char *key, double fallback)
{
    const QJsonValue value = map.value(QLatin1String(key));
    return value.isDouble() ? finiteOr(value.toDouble(), fallback) : fallback;
}
} // namespace

NormalizedBox NormalizedBox::clamped() const
{
    // finiteOr has to run first: std::clamp hands a NaN back unchanged. An infinite width
    // therefore becomes 0.01, not 1.
    const double w = std::clamp(finiteOr(width, kMinimumSize), kMinimumSize, 1.0);
    const double h = std::clamp(finiteOr(height, kMinimumSize), kMinimumSize, 1.0);
    // The size is settled first because it limits the origin: x 0.9 with width 0.3 becomes x 0.7.
    return {std::clamp(finiteOr(x, 0.0), 0.0, 1.0 - w), std::clamp(finiteOr(y, 0.0), 0.0, 1.0 - h), w, h};
}

QJsonObject NormalizedBox::toJson() const
{
    QJsonObject map;
    map.insert(QStringLiteral("x"), x);
    map.insert(QStringLiteral("y"), y);
    map.insert(QStringLiteral("width"), width);
    map.insert(QStringLiteral("height"), height);
    return map;
}

NormalizedBox NormalizedBox::read(const QJsonObject &map, double sizeFallback)
{
    const NormalizedBox box{readNumber(map, "x", 0), readNumber(map, "y", 0),
                            readNumber(map, "width", sizeFallback), readNumber(map, "height", sizeFallback)};
    return box.clamped();
}

NormalizedRect NormalizedRect::fromJson(const QJsonObject &map) { return NormalizedRect(NormalizedBox::read(map, kMinimumSize)); }

NormalizedRect NormalizedRect::clamp() const { return NormalizedRect(m_box.clamped()); }

NormalizedRect NormalizedRect::toParent(const NormalizedRect &parent) const
{
    const NormalizedBox p = parent.m_box.clamped();
    const NormalizedBox c = m_box.clamped();
    // A child at x 0.5, width 0.5 in a parent at x 0.2, width 0.4 lands at x 0.4, width 0.2.
    const NormalizedBox result{p.x + c.x * p.width, p.y + c.y * p.height, c.width * p.width, c.height * p.height};
    return NormalizedRect(result.clamped());
}

NormalizedRect NormalizedRect::fromParent(const NormalizedRect &parent) const
{
    const NormalizedBox p = parent.m_box.clamped();   // at least 0.01 wide and high: safe divisors
    const NormalizedBox c = m_box.clamped();
    // What lies outside the parent is lost in the clamping: x 0.25, width 0.5 against a parent at
    // x 0.5, width 0.5 gives x -0.5, width 1, which becomes x 0, width 1. toParent then does not
    // lead back to the start.
    const NormalizedBox result{(c.x - p.x) / p.width, (c.y - p.y) / p.height, c.width / p.width, c.height / p.height};
    return NormalizedRect(result.clamped());
}

NormalizedCrop NormalizedCrop::fromJson(const QJsonObject &map) { return NormalizedCrop(NormalizedBox::read(map, 1.0)); }

NormalizedCrop NormalizedCrop::clamp() const { return NormalizedCrop(m_box.clamped()); }

} // namespace brevadine::app
