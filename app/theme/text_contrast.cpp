// app/theme/text_contrast.cpp
#include "app/theme/text_contrast.h"

#include <cmath>

namespace brevadine::app {
namespace {

// Measures contrast and repairs it where it is too low. Each sRGB channel is made linear by
// channel(), weighted into a luminance, and two luminances give the ratio; readableOn() tries ever
// stronger mixes against that same ratio. The background counts as opaque, since its alpha is not
// read.
double channel(double value)
{
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &color)
{
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

QColor over(const QColor &text, const QColor &background)
{
    const double a = text.alphaF();
    return QColor::fromRgbF(float(text.redF() * a + background.redF() * (1 - a)), float(text.greenF() * a + background.greenF() * (1 - a)),
                            float(text.blueF() * a + background.blueF() * (1 - a)));
}

QColor mixed(const QColor &from, const QColor &to, double share)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * share), float(from.greenF() + (to.greenF() - from.greenF()) * share),
                            float(from.blueF() + (to.blueF() - from.blueF()) * share));
}

} // namespace

double contrastRatio(const QColor &text, const QColor &background)
{
    const double a = luminance(over(text, background));
    const double b = luminance(background);
    // The larger luminance goes on top, so the ratio is at least 1; white on black gives 1.05 /
    // 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor readableOn(const QColor &text, const QColor &background, double minimum)
{
    if (contrastRatio(text, background) >= minimum)
        return text;
    const QColor laid = over(text, background);
    const double room = luminance(background);
    // Black against the background reaches (L + 0.05) / 0.05, white 1.05 / (L + 0.05).
    const QColor target = (room + 0.05) / 0.05 >= 1.05 / (room + 0.05) ? QColor(Qt::black) : QColor(Qt::white);
    // Goes in steps of 5% and stops at the first that reads, which keeps the colour as near to the
    // original as the steps allow.
    for (int step = 1; step <= 20; ++step) {
        const QColor candidate = mixed(laid, target, step / 20.0);
        if (contrastRatio(candidate, background) >= minimum)
            return candidate;
    }
    // Left for a minimum that even pure black or white misses. At the worst background, luminance
    // about 0.179, both reach about 4.58, so the default 4.5 is met in the loop.
    return target;
}

} // namespace brevadine::app
