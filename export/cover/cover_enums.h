// export/cover/cover_enums.h: the closed sets of cover data and the names they are stored by.
// Stored names are case-sensitive; diagnostics show "CoverSurface.front".
#pragma once

#include <QString>

#include <array>
#include <optional>
#include <string_view>

namespace brevadine::exporter {

// Ties each enumerator to its text by position: a CoverEnumNames specialization lists an enum's
// names, and the function templates below index or search that list to go from value to name and
// back. An enum and its list must therefore change together and keep the same order.
enum class CoverSurface { front, back, spine };
enum class CoverElementType { text, image };
enum class CoverImageFit { cover, contain };
enum class CoverTextAlignment { left, center, right };
enum class CoverPageCountMode { automatic, manual };
// Renaming an entry's text in the name list would leave designs saved under the old name
// unreadable, while the position of an entry matters just within the program.
enum class PrintCoverPaperPreset { kdpWhite, kdpCream, kdpStandardColor, kdpPremiumColor, custom };
// Binding side; used by the wrap geometry, never stored in a composition.
enum class PrintCoverReadingDirection { leftToRight, rightToLeft };

// Declared without a body, so using the functions below on an enum that has no specialization
// fails to compile. Other headers can add their own enums by specializing it.
template<typename Enum> struct CoverEnumNames;

template<> struct CoverEnumNames<CoverSurface>
{
    static constexpr std::string_view type = "CoverSurface";
    static constexpr std::array<std::string_view, 3> names{"front", "back", "spine"};
};
template<> struct CoverEnumNames<CoverElementType>
{
    static constexpr std::string_view type = "CoverElementType";
    static constexpr std::array<std::string_view, 2> names{"text", "image"};
};
template<> struct CoverEnumNames<CoverImageFit>
{
    static constexpr std::string_view type = "CoverImageFit";
    static constexpr std::array<std::string_view, 2> names{"cover", "contain"};
};
template<> struct CoverEnumNames<CoverTextAlignment>
{
    static constexpr std::string_view type = "CoverTextAlignment";
    static constexpr std::array<std::string_view, 3> names{"left", "center", "right"};
};
template<> struct CoverEnumNames<CoverPageCountMode>
{
    static constexpr std::string_view type = "CoverPageCountMode";
    static constexpr std::array<std::string_view, 2> names{"automatic", "manual"};
};
template<> struct CoverEnumNames<PrintCoverPaperPreset>
{
    static constexpr std::string_view type = "PrintCoverPaperPreset";
    static constexpr std::array<std::string_view, 5> names{"kdpWhite", "kdpCream", "kdpStandardColor",
                                                           "kdpPremiumColor", "custom"};
};
template<> struct CoverEnumNames<PrintCoverReadingDirection>
{
    static constexpr std::string_view type = "PrintCoverReadingDirection";
    static constexpr std::array<std::string_view, 2> names{"leftToRight", "rightToLeft"};
};

template<typename Enum>
[[nodiscard]] constexpr std::string_view coverEnumName(Enum value)
{
    // The enumerator's number is the index, which relies on enumerators counting up from 0 without
    // gaps. The value must be a declared enumerator, as the index is not checked.
    return CoverEnumNames<Enum>::names[static_cast<size_t>(value)];
}

// Exact, case-sensitive.
template<typename Enum>
[[nodiscard]] constexpr std::optional<Enum> coverEnumFromName(std::string_view name)
{
    // "contain" is found at index 1 of the CoverImageFit names and becomes CoverImageFit::contain.
    // An unknown name gives no value, leaving the caller to choose between a default and an error.
    const auto &names = CoverEnumNames<Enum>::names;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return static_cast<Enum>(i);
    return std::nullopt;
}

// Meant for messages: the type prefix means that coverEnumFromName does not read this text back.
template<typename Enum>
[[nodiscard]] QString coverEnumText(Enum value)
{
    const std::string_view type = CoverEnumNames<Enum>::type;
    const std::string_view name = coverEnumName(value);
    return QString::fromLatin1(type.data(), qsizetype(type.size())) + QLatin1Char('.')
        + QString::fromLatin1(name.data(), qsizetype(name.size()));
}

} // namespace brevadine::exporter
