// comic_books/comic_element_type.h: the kinds of comic elements and balloon shapes, with the
// texts the layout stores for them.
#pragma once

#include "export/fixed_layout/comic_balloon_shape.h"

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace brevadine::comic_books {

enum class ComicElementType { artwork, balloon, caption, soundEffect, text };
using exporter::ComicBalloonShape;   // the writers draw its outline too

inline constexpr std::array kComicElementTypes{ComicElementType::artwork, ComicElementType::balloon,
                                               ComicElementType::caption, ComicElementType::soundEffect,
                                               ComicElementType::text};
inline constexpr std::array kComicBalloonShapes{ComicBalloonShape::speech, ComicBalloonShape::thought,
                                                ComicBalloonShape::whisper, ComicBalloonShape::shout};

// The stored type string: "artwork", "balloon", "caption", "sfx", "text".
[[nodiscard]] QString comicElementTypeText(ComicElementType type);
[[nodiscard]] std::optional<ComicElementType> comicElementTypeFromText(QStringView text);
[[nodiscard]] QString toString(ComicElementType type);   // "ComicElementType.soundEffect"

// Shapes are stored by their value name.
[[nodiscard]] QString comicBalloonShapeName(ComicBalloonShape shape);
[[nodiscard]] std::optional<ComicBalloonShape> comicBalloonShapeFromName(QStringView name);

} // namespace brevadine::comic_books
