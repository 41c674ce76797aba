// app/theme/palette_json.h: a palette as the JSON object the machine remembers the active custom
// palette in, and as the server's CustomColorScheme record.
#pragma once

#include "app/theme/brevadine_palette.h"
#include "protocol/records.h"

#include <stdexcept>

namespace brevadine::app {

// A JSON object that is no palette: a member missing or of the wrong type.
class PaletteJsonError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// "id", "name", then the seventeen colours in field order as unsigned ARGB integers.
[[nodiscard]] common::Json paletteToJson(const BrevadinePalette &palette);
// Only the low 32 bits of each colour count; throws PaletteJsonError.
[[nodiscard]] BrevadinePalette paletteFromJson(const common::Json &object);

// The palette id is the scheme id's text, which no built-in id can equal.
[[nodiscard]] BrevadinePalette paletteFromCustom(const protocol::CustomColorScheme &scheme);
// A new record with the palette's colours; its own id and name are not used. No id: a new one.
[[nodiscard]] protocol::CustomColorScheme customFromPalette(const BrevadinePalette &palette, const protocol::Uuid &authorId,
                                                            const std::optional<protocol::Uuid> &id, bool isPublic,
                                                            const QString &name);

} // namespace brevadine::app
