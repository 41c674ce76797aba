// import/text/short_title.h: a title taken from the start of a text: at most 60 characters, a
// longer one cut to 57 and an ellipsis.
#pragma once

#include <QString>

namespace brevadine::importer {

[[nodiscard]] inline QString shortTitle(const QString &text)
{
    return text.size() <= 60 ? text : text.left(57) + QChar(0x2026);
}

} // namespace brevadine::importer
