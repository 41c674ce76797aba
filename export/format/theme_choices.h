// export/format/theme_choices.h: the themes the export dialogs offer and how a chosen key
// becomes a spec. A theme key is a preset key or a saved format's id written as text.
#pragma once

#include "export/format/format_spec.h"

#include "protocol/definitions/book.h"
#include "protocol/definitions/book_format.h"

#include <QString>

#include <span>
#include <vector>

namespace brevadine::exporter {

struct ThemeChoice
{
    QString key;
    QString label;
    bool isSaved = false;   // a saved format, not a preset

    friend bool operator==(const ThemeChoice &, const ThemeChoice &) = default;
};

// The presets in their order, then the saved formats as given (no sorting, duplicates kept).
[[nodiscard]] std::vector<ThemeChoice> themeChoices(std::span<const protocol::BookFormat> savedFormats);
// The book's assigned format when it is among the saved ones, else the preset of its genre.
[[nodiscard]] QString defaultThemeKey(const protocol::Book &book, std::span<const protocol::BookFormat> savedFormats);
// A saved format's id wins over a preset key of the same text; an unknown key is the classic spec.
[[nodiscard]] FormatSpec resolveThemeSpec(const QString &key, std::span<const protocol::BookFormat> savedFormats);

} // namespace brevadine::exporter
