// export/fixed_layout/comic_book_export_document.cpp
#include "export/fixed_layout/comic_book_export_document.h"

#include <array>

namespace brevadine::exporter {

// Maps page positions and element types to and from the words used for them. These are pure
// functions with fixed fallbacks.
QString spreadSideOf(qsizetype pageInSpread, qsizetype pagesInSpread, const QString &readingDirection)
{
    // A page that is not one of two has no side.
    if (pagesInSpread != 2)
        return {};
    const bool first = pageInSpread == 0;
    const bool leftFirst = readingDirection != u"rightToLeft";
    // Right to left, page 0 compares true with false and lands on the right.
    return first == leftFirst ? QStringLiteral("left") : QStringLiteral("right");
}
namespace {
// Indexed by the enum's value, so the order must follow its declaration.
constexpr std::array<const char *, 5> kTypeNames{"artwork", "balloon", "caption", "soundEffect", "text"};
} // namespace

QString toString(ComicBookExportElementType type)
{
    return QStringLiteral("ComicBookExportElementType.") + QLatin1String(kTypeNames[static_cast<size_t>(type)]);
}

ComicBookExportElementType comicElementTypeFromLayout(const QString &type)
{
    if (type == QLatin1String("artwork"))
        return ComicBookExportElementType::artwork;
    if (type == QLatin1String("balloon"))
        return ComicBookExportElementType::balloon;
    if (type == QLatin1String("caption"))
        return ComicBookExportElementType::caption;
    // The layout writes "sfx", while toString writes "soundEffect".
    if (type == QLatin1String("sfx"))
        return ComicBookExportElementType::soundEffect;
    // Unknown names also become text.
    return ComicBookExportElementType::text;
}

} // namespace brevadine::exporter
