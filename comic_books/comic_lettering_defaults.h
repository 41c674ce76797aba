// comic_books/comic_lettering_defaults.h: the one table of lettering defaults, read by the
// element drawing on the canvas and by the export adapter, so that an element without a style
// key looks the same in the studio and in the exported file.
#pragma once

#include "comic_books/comic_element_type.h"
#include "comic_books/comic_json.h"

#include <QString>

namespace brevadine::comic_books {

struct ComicLetteringDefaults
{
    double fontSize = 18;
    bool bold = false;
    bool italic = false;
    // Balloons, captions and sound effects take theirs from the style; a text element keeps its
    // own in the payload, which reads "left" when missing, as the inspector shows it.
    QString alignment = QStringLiteral("center");
    QString color = QStringLiteral("#000000");
    QString fill = QStringLiteral("#FFFFFF");
    QString outline = QStringLiteral("#000000");
    double outlineWidth = 2;   // of a balloon's outline
    double padding = 8;        // inset of the lettering from every edge of its box
};

// Sound effects are set at 36 and bold unless their style says otherwise; every other type
// takes the plain row.
[[nodiscard]] ComicLetteringDefaults comicLetteringDefaults(ComicElementType type);

// The style's flag under the key: a key that is present decides (true only when exactly true),
// a missing key gives the default.
[[nodiscard]] bool comicStyleFlag(const Json &style, std::string_view key, bool fallback);

} // namespace brevadine::comic_books
