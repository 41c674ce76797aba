// export/format/theme_choices.cpp
#include "export/format/theme_choices.h"

#include "export/format/format_presets.h"

#include <algorithm>

namespace brevadine::exporter {
namespace {

// Builds the list of themes to offer, picks a book's default key and turns a key into a spec.
// Saved formats are matched by their id as text, and the pointer found here points into the
// caller's span.
const protocol::BookFormat *findSaved(std::span<const protocol::BookFormat> savedFormats, const QString &idText)
{
    const auto it = std::ranges::find_if(savedFormats, [&idText](const protocol::BookFormat &format) {
        return format.id.toString() == idText;
    });
    return it == savedFormats.end() ? nullptr : &*it;
}

} // namespace

std::vector<ThemeChoice> themeChoices(std::span<const protocol::BookFormat> savedFormats)
{
    std::vector<ThemeChoice> choices;
    for (const FormatPreset &preset : FormatPresets::all())
        choices.push_back({preset.key, preset.label, false});
    for (const protocol::BookFormat &format : savedFormats)
        choices.push_back({format.id.toString(), format.name, true});
    return choices;
}

QString defaultThemeKey(const protocol::Book &book, std::span<const protocol::BookFormat> savedFormats)
{
    if (book.formatId) {
        const QString idText = book.formatId->toString();
        // An assigned format missing from the list is passed over, so the key returned always
        // resolves.
        if (findSaved(savedFormats, idText))
            return idText;
    }
    return FormatPresets::forGenre(book.genre).key;
}

FormatSpec resolveThemeSpec(const QString &key, std::span<const protocol::BookFormat> savedFormats)
{
    // Saved formats are asked first because byKey always returns a preset and could not report a
    // miss.
    if (const protocol::BookFormat *format = findSaved(savedFormats, key))
        return FormatSpec::fromBookFormat(*format);
    return FormatPresets::byKey(key).spec;
}

} // namespace brevadine::exporter
