// export/cover/cover_templates.h: the built-in starting designs of a print cover. A template
// replaces the three surfaces and every element of a composition and keeps its print settings
// (paper, caliper, bleed, safe margin, barcode guide, prose pagination). Pure: ids come from the
// caller's source, so a fixed source gives the same composition every time.
#pragma once

#include "export/cover/cover_composition.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace brevadine::exporter {

enum class CoverTemplateKey { classic, modern, boldColor, fullBleedArtwork, blank };

template<> struct CoverEnumNames<CoverTemplateKey>
{
    static constexpr std::string_view type = "CoverTemplateKey";
    static constexpr std::array<std::string_view, 5> names{"classic", "modern", "boldColor", "fullBleedArtwork", "blank"};
};

struct CoverTemplateInput
{
    QString title;
    std::optional<QString> creator;
    std::optional<QString> assetId;          // the illustration of Full-Bleed Artwork
    std::function<QString()> newId;          // a fresh UUID on every call
    CoverComposition current;                // the design being replaced

    // Trimmed; "BOOK TITLE" / "AUTHOR NAME" when nothing is left.
    [[nodiscard]] QString resolvedTitle() const;
    [[nodiscard]] QString resolvedCreator() const;
};

struct CoverTemplate
{
    CoverTemplateKey key;
    QString name;
    QString description;
    bool requiresAsset = false;
    bool isBlank = false;
    // The gallery preview's colours; the builders carry their own values.
    QString frontColor;
    QString backColor;
    QString spineColor;
    QString titleColor;
    QString creatorColor;
    QString fontKey;
    CoverTextAlignment titleAlignment = CoverTextAlignment::center;
    CoverComposition (*builder)(const CoverTemplateInput &) = nullptr;

    // The builder's result, validated. ArgumentError from the builder (Full-Bleed Artwork without
    // an asset) or from validation (an id source that repeats itself or gives no UUID).
    [[nodiscard]] CoverComposition buildComposition(const CoverTemplateInput &input) const;
};

class CoverTemplates
{
public:
    // classic, modern, boldColor, fullBleedArtwork, blank: the gallery's order.
    [[nodiscard]] static std::span<const CoverTemplate> all();
    [[nodiscard]] static const CoverTemplate &byKey(CoverTemplateKey key);
    // No elements, no surface asset, three white backgrounds ("#ffffff" counts).
    [[nodiscard]] static bool isVisuallyBlank(const CoverComposition &composition);
};

} // namespace brevadine::exporter
