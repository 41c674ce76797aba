// app/timeline/timeline_lane_color.h: the colour texts of timeline lanes, read for the
// canvas, the editor's chips and cards, and the lane dialog. Qt Gui only, so it can be fuzzed.
#pragma once

#include <QColor>
#include <QString>

namespace brevadine::app {

// "#7C9C74", "7C9C74" (opaque) or "80FF0000" (AARRGGBB); anything else the default 0xFF6F8A7A.
[[nodiscard]] QColor parseTimelineLaneColor(const QString &text);
// The same rule with another fallback.
[[nodiscard]] QColor parseTimelineColor(const QString &text, const QColor &fallback);
// Ink-black on a light fill (relative luminance above 0.179), white on a dark one.
[[nodiscard]] QColor contrastingTimelineTextColor(const QColor &fill);
// "#ff6f8a7a": the colour's ARGB value as eight lower-case hexadecimal digits.
[[nodiscard]] QString timelineColorHex(const QColor &color);

} // namespace brevadine::app
