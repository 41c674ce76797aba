// export/cover/print_cover_spec.h: the flat print-cover settings stored before compositions
// (version one). Stored texts without a version, or with version 1, still hold them and are
// migrated on reading; the wrap geometry takes its paper settings in this form.
#pragma once

#include "common/json_text.h"
#include "export/cover/cover_composition.h"
#include "export/cover/cover_enums.h"

#include <QString>

#include <optional>

namespace brevadine::exporter {

struct PrintCoverSpec
{
    PrintCoverPaperPreset paperPreset = PrintCoverPaperPreset::kdpWhite;
    std::optional<double> customCaliperPtPerPage;
    double bleedPt = 9;
    double safeMarginPt = 18;
    std::optional<QString> frontAssetId;
    std::optional<QString> backAssetId;
    PrintCoverCrop frontCrop;
    PrintCoverCrop backCrop;
    QString frontBackground = QStringLiteral("#FFFFFF");
    QString backBackground = QStringLiteral("#FFFFFF");
    QString spineBackground = QStringLiteral("#FFFFFF");
    std::optional<QString> spineText;
    QString spineTextColor = QStringLiteral("#000000");
    double spineFontSizePt = 12;
    bool showBarcodeGuide = true;

    // Spine thickness per interior page: the paper's own, or the custom caliper.
    [[nodiscard]] double caliperPtPerPage() const;

    [[nodiscard]] PrintCoverSpec validated() const;   // unchanged, or an ArgumentError
    [[nodiscard]] common::Json toJson() const;
    // Lenient: values of a wrong type read as defaults, except where the settings need a string,
    // an object or a boolean (TypeError). Validated.
    [[nodiscard]] static PrintCoverSpec fromJson(const common::Json &map);

    friend bool operator==(const PrintCoverSpec &, const PrintCoverSpec &) = default;
};

[[nodiscard]] size_t qHash(const PrintCoverSpec &spec, size_t seed = 0);

} // namespace brevadine::exporter
