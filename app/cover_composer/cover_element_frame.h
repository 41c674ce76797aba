// app/cover_composer/cover_element_frame.h: reading and replacing the shared fields of a cover
// element of either kind, for the composer's gestures and operations.
#pragma once

#include "export/cover/cover_composition.h"

#include <cmath>
#include <variant>

namespace brevadine::app {

[[nodiscard]] inline exporter::CoverElement &mutableCoverElementBase(exporter::AnyCoverElement &element)
{
    return std::visit([](auto &kind) -> exporter::CoverElement & { return kind; }, element);
}

// A copy with the frame replaced, every other field unchanged.
[[nodiscard]] inline exporter::AnyCoverElement withCoverFrame(exporter::AnyCoverElement element, double x, double y,
                                                              double width, double height)
{
    exporter::CoverElement &base = mutableCoverElementBase(element);
    base.x = x;
    base.y = y;
    base.width = width;
    base.height = height;
    return element;
}

// value limited to low ... high; when there is no room (high below low, or a bound not finite)
// the coordinate keeps what it was before the change.
[[nodiscard]] inline double clampWhereRoom(double value, double low, double high, double before)
{
    if (!(high >= low) || !std::isfinite(low) || !std::isfinite(high))
        return before;
    return value < low ? low : value > high ? high : value;
}

} // namespace brevadine::app
