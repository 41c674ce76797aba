// export/format/format_presets.h: the eight built-in formatting themes and the genre rule.
#pragma once

#include "export/format/format_spec.h"

#include <QString>

#include <optional>
#include <span>

namespace brevadine::exporter {

struct FormatPreset
{
    QString key;
    QString label;         // shown in the theme pickers
    QString description;   // one line under the label
    FormatSpec spec;
};

class FormatPresets
{
public:
    // classicFiction, modern, elegant, fantasy, romance, thriller, nonfiction, manuscript
    static std::span<const FormatPreset> all();
    // Exact key; any other text gives classicFiction.
    static const FormatPreset &byKey(QStringView key);
    // A preset for a book's free genre text; manuscript, modern and elegant are never chosen.
    static const FormatPreset &forGenre(const std::optional<QString> &genre);
};

} // namespace brevadine::exporter
