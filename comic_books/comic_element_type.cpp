// comic_books/comic_element_type.cpp
#include "comic_books/comic_element_type.h"

namespace brevadine::comic_books {
namespace {
// In the order of the enumerations.
constexpr std::array<const char *, 5> kStoredTypes{"artwork", "balloon", "caption", "sfx", "text"};
// These are the names toString prints. They differ from the stored texts at index 3 alone, where
// "soundEffect" stands against "sfx".
constexpr std::array<const char *, 5> kTypeNames{"artwork", "balloon", "caption", "soundEffect", "text"};
constexpr std::array<const char *, 4> kShapeNames{"speech", "thought", "whisper", "shout"};
} // namespace

// The value is used as an array index without a check, so it must be one of the enumerators.
QString comicElementTypeText(ComicElementType type) { return QString::fromLatin1(kStoredTypes[size_t(type)]); }

// Matches the stored text exactly, case included: "sfx" gives soundEffect, while "soundEffect" or
// "SFX" gives nullopt, which the caller must handle.
std::optional<ComicElementType> comicElementTypeFromText(QStringView text)
{
    for (const ComicElementType type : kComicElementTypes) {
        if (text == QLatin1String(kStoredTypes[size_t(type)]))
            return type;
    }
    return std::nullopt;
}

QString toString(ComicElementType type)
{
    return QStringLiteral("ComicElementType.") + QLatin1String(kTypeNames[size_t(type)]);
}

QString comicBalloonShapeName(ComicBalloonShape shape) { return QString::fromLatin1(kShapeNames[size_t(shape)]); }

// The inverse of comicBalloonShapeName; "Speech" with a capital gives nullopt.
std::optional<ComicBalloonShape> comicBalloonShapeFromName(QStringView name)
{
    for (const ComicBalloonShape shape : kComicBalloonShapes) {
        if (name == QLatin1String(kShapeNames[size_t(shape)]))
            return shape;
    }
    return std::nullopt;
}

} // namespace brevadine::comic_books
