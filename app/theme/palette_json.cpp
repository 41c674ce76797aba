// app/theme/palette_json.cpp
#include "app/theme/palette_json.h"

namespace brevadine::app {

// Turns palettes into JSON and back, and uses that JSON as the bridge to the server's scheme
// records. The colours go through paletteColorsInFieldOrder() in both directions, so that one list
// decides which members are written and which are required. The two record functions swap in the
// id and name that belong to the other side and leave the colours as they are.
common::Json paletteToJson(const BrevadinePalette &palette)
{
    common::Json object = common::Json::object();
    object["id"] = palette.id.toStdString();
    object["name"] = palette.name.toStdString();
    for (const PaletteColorField &field : paletteColorsInFieldOrder())
        object[field.key] = static_cast<std::uint64_t>(field.read(palette));
    return object;
}

BrevadinePalette paletteFromJson(const common::Json &object)
{
    if (!object.is_object())
        throw PaletteJsonError("a palette is a JSON object");
    const auto text = [&](const char *key) {
        const auto it = object.find(key);
        if (it == object.end() || !it->is_string())
            throw PaletteJsonError(std::string("palette member \"") + key + "\" is not a text");
        return QString::fromStdString(it->get<std::string>());
    };
    BrevadinePalette palette{.id = text("id"), .name = text("name")};
    for (const PaletteColorField &field : paletteColorsInFieldOrder()) {
        const auto it = object.find(field.key);
        // Accepts signed and unsigned integers but no fractions: 255.0 is refused just like a
        // missing member.
        if (it == object.end() || !it->is_number_integer())
            throw PaletteJsonError(std::string("palette colour \"") + field.key + "\" is not an integer");
        // Signed and unsigned writers both round-trip: the low 32 bits are the colour.
        const auto bits = it->is_number_unsigned() ? it->get<std::uint64_t>() : static_cast<std::uint64_t>(it->get<std::int64_t>());
        // A signed writer's -16777216 widens to 0xFFFFFFFFFF000000 and is cut to 0xFF000000,
        // opaque black.
        palette = field.write(std::move(palette), static_cast<Argb>(bits & 0xFFFFFFFFu));
    }
    return palette;
}

BrevadinePalette paletteFromCustom(const protocol::CustomColorScheme &scheme)
{
    // The record's colour fields carry the palette's names, so its JSON form reads like a palette.
    common::Json object = scheme.toJson();
    // Both are set as text because paletteFromJson takes nothing else for them.
    object["id"] = scheme.id.toString().toStdString();
    object["name"] = scheme.name.toStdString();
    return paletteFromJson(object);
}

protocol::CustomColorScheme customFromPalette(const BrevadinePalette &palette, const protocol::Uuid &authorId,
                                              const std::optional<protocol::Uuid> &id, bool isPublic, const QString &name)
{
    common::Json object = paletteToJson(palette);
    // A given id is kept, so the record still stands for the same scheme; otherwise each call
    // makes a different one.
    object["id"] = (id ? *id : protocol::Uuid::random()).toString().toStdString();
    object["authorId"] = authorId.toString().toStdString();
    object["name"] = name.toStdString();
    object["isPublic"] = isPublic;
    return protocol::CustomColorScheme::fromJson(object);
}

} // namespace brevadine::app
