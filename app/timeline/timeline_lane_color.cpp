// app/timeline/timeline_lane_color.cpp
#include "app/timeline/timeline_lane_color.h"

#include <cmath>

namespace brevadine::app {
namespace {

// Reads stored colour texts, writes them back, and picks a text colour that stays readable on a
// given fill.
constexpr QRgb kDefaultLaneColor = 0xFF6F8A7A;

// Turns an 8-bit sRGB channel into linear light from 0 to 1, which the luminance weights expect.
double channel(int value)
{
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

QColor parseTimelineColor(const QString &text, const QColor &fallback)
{
    QString hex = text.trimmed();
    if (hex.startsWith(u'#'))
        hex.remove(0, 1);
    if (hex.size() == 6)
        hex.prepend(QStringLiteral("FF"));
    if (hex.size() != 8)
        return fallback;
    for (const QChar c : hex)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return fallback;   // toUInt alone would take a sign or blanks
    return QColor::fromRgba(QRgb(hex.toUInt(nullptr, 16)));
}

QColor parseTimelineLaneColor(const QString &text)
{
    return parseTimelineColor(text, QColor::fromRgba(kDefaultLaneColor));
}

QColor contrastingTimelineTextColor(const QColor &fill)
{
    const QColor rgb = fill.toRgb();
    const double luminance = 0.2126 * channel(rgb.red()) + 0.7152 * channel(rgb.green()) + 0.0722 * channel(rgb.blue());
    // At about 0.179 black and white contrast equally with the fill: the square root of 1.05 x
    // 0.05, less 0.05.
    return luminance > 0.179 ? QColor::fromRgba(0xFF0A0B12) : QColor(Qt::white);
}

QString timelineColorHex(const QColor &color)
{
    // The padding keeps a transparent colour's leading zeros: 00ff0000 cut to ff0000 would be read
    // back as opaque red.
    return u'#' + QString::number(color.rgba(), 16).rightJustified(8, u'0');
}

} // namespace brevadine::app
