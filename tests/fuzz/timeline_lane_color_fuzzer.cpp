// tests/fuzz/timeline_lane_color_fuzzer.cpp: libFuzzer target for the lane colour texts. Any text
// must give a colour; a colour written as its hex text must read back as itself, and a bar's
// title colour must be one of the two. A crash, a sanitizer report or a broken rule aborts.
#include "app/timeline/timeline_lane_color.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace brevadine::app;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QColor parsed = parseTimelineLaneColor(text);
    const QColor fallback(1, 2, 3, 4);
    const QColor onCanvas = parseTimelineColor(text, fallback);
    // Only the fallback differs between the two readings.
    if (onCanvas != fallback && onCanvas != parsed) {
        std::fprintf(stderr, "the two readings of \"%s\" disagree\n", text.toUtf8().constData());
        std::abort();
    }
    const QString written = timelineColorHex(parsed);
    if (parseTimelineLaneColor(written).rgba() != parsed.rgba() || written.size() != 9) {
        std::fprintf(stderr, "%s does not read back as itself\n", written.toUtf8().constData());
        std::abort();
    }
    const QRgb ink = contrastingTimelineTextColor(parsed).rgba();
    if (ink != 0xFF0A0B12 && ink != 0xFFFFFFFF)
        std::abort();
    return 0;
}
