// comic_books/comic_lettering_defaults.cpp
#include "comic_books/comic_lettering_defaults.h"

namespace brevadine::comic_books {

// Starts from the struct's own initializers and overrides only the fields in which sound effects
// and text elements differ.
ComicLetteringDefaults comicLetteringDefaults(ComicElementType type)
{
    ComicLetteringDefaults defaults;
    if (type == ComicElementType::soundEffect) {
        defaults.fontSize = 36;
        defaults.bold = true;
    }
    if (type == ComicElementType::text)
        defaults.alignment = QStringLiteral("left");
    return defaults;
}

bool comicStyleFlag(const Json &style, std::string_view key, bool fallback)
{
    const Json *value = comicMapValue(&style, key);
    if (!value)
        return fallback;
    // A present number or string counts as false, not as the fallback; testing the type first
    // keeps get from throwing.
    return value->is_boolean() && value->get<bool>();
}

} // namespace brevadine::comic_books
