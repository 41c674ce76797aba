// export/epub/epub_css.h: the stylesheet of a reflowable EPUB, made from the formatting theme.
#pragma once

#include "export/format/format_spec.h"

#include <QString>

namespace brevadine::exporter {

// One rule a line. Theme numbers in their shortest form with a fractional part (11.0, 1.15).
[[nodiscard]] QString formatCss(const FormatSpec &format);

} // namespace brevadine::exporter
