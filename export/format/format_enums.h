// export/format/format_enums.h: the closed choices a formatting theme refers to.
// A value's name is its identity everywhere: saved book formats store it, stylesheets and the
// export dialogs read it. Each enumeration has one name table, in index order.
#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <span>
#include <string_view>

namespace brevadine::exporter {

enum class FormatTextAlign { justify, left };
enum class ChapterHeadingStyle { plain, uppercase, smallCaps };
enum class HeadingAlign { left, center, right };
enum class ChapterNumberFormat { numeric, word, roman, none };
enum class SceneBreakStyle { glyph, ornament, custom };
enum class RunningHeaderContent { authorTitle, chapter, none };
enum class PageNumberPosition { footerCenter, footerOuter };

inline constexpr std::array<std::string_view, 2> kFormatTextAlignNames{"justify", "left"};
inline constexpr std::array<std::string_view, 3> kChapterHeadingStyleNames{"plain", "uppercase", "smallCaps"};
inline constexpr std::array<std::string_view, 3> kHeadingAlignNames{"left", "center", "right"};
inline constexpr std::array<std::string_view, 4> kChapterNumberFormatNames{"numeric", "word", "roman", "none"};
inline constexpr std::array<std::string_view, 3> kSceneBreakStyleNames{"glyph", "ornament", "custom"};
inline constexpr std::array<std::string_view, 3> kRunningHeaderContentNames{"authorTitle", "chapter", "none"};
inline constexpr std::array<std::string_view, 2> kPageNumberPositionNames{"footerCenter", "footerOuter"};

constexpr std::span<const std::string_view> formatEnumNames(FormatTextAlign) { return kFormatTextAlignNames; }
constexpr std::span<const std::string_view> formatEnumNames(ChapterHeadingStyle) { return kChapterHeadingStyleNames; }
constexpr std::span<const std::string_view> formatEnumNames(HeadingAlign) { return kHeadingAlignNames; }
constexpr std::span<const std::string_view> formatEnumNames(ChapterNumberFormat) { return kChapterNumberFormatNames; }
constexpr std::span<const std::string_view> formatEnumNames(SceneBreakStyle) { return kSceneBreakStyleNames; }
constexpr std::span<const std::string_view> formatEnumNames(RunningHeaderContent) { return kRunningHeaderContentNames; }
constexpr std::span<const std::string_view> formatEnumNames(PageNumberPosition) { return kPageNumberPositionNames; }

template<typename E>
concept FormatEnum = requires(E value) { formatEnumNames(value); };

template<FormatEnum E>
QString enumName(E value)
{
    const std::string_view name = formatEnumNames(value)[size_t(value)];
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// The value whose name equals the text exactly (letter case counts); any other text gives the
// fallback, so a stored format from a newer release still reads.
template<FormatEnum E>
E enumFromName(QStringView text, E fallback)
{
    const std::span<const std::string_view> names = formatEnumNames(fallback);
    for (size_t i = 0; i < names.size(); ++i) {
        if (text == QLatin1String(names[i].data(), qsizetype(names[i].size())))
            return E(i);
    }
    return fallback;
}

} // namespace brevadine::exporter
