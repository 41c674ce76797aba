// app/theme/text_contrast.h: how well a text reads on its background, by the contrast ratio of
// the two colours' relative luminances (1 to 21), and the colour a text takes so that it reads.
#pragma once

#include <QColor>

namespace brevadine::app {

// What every text needs against its background.
inline constexpr double kMinimumTextContrast = 4.5;

// A translucent text is laid over the background first.
[[nodiscard]] double contrastRatio(const QColor &text, const QColor &background);

// The text's colour when it reads on the background; else the same colour, opaque, taken
// towards black or white (whichever the background leaves more room for) until it does.
[[nodiscard]] QColor readableOn(const QColor &text, const QColor &background, double minimum = kMinimumTextContrast);

} // namespace brevadine::app
