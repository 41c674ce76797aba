// app/export/export_file_names.h: the file name an export dialog suggests for a book title.
#pragma once

#include <QString>

namespace brevadine::app {

// The title without the characters file names forbid (< > : " / \ | ? * and U+0000 to U+001F),
// trimmed; `fallback` when nothing is left, so that a suggested name never starts with its dot.
[[nodiscard]] QString safeTitle(const QString &title, const QString &fallback = QStringLiteral("book"));

} // namespace brevadine::app
