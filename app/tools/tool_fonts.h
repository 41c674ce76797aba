// app/tools/tool_fonts.h: the excerpt's typeface. Lora ships with the book fonts of the export,
// which start-up does not load; the first screen that shows an excerpt registers it.
#pragma once

#include <QFont>

namespace brevadine::app {

// Lora at that size; the default family where its files cannot be read.
[[nodiscard]] QFont excerptFont(double points);

} // namespace brevadine::app
