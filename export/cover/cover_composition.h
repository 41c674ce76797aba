// export/cover/cover_composition.h: the print-cover design of one book and its stored JSON
// (version 2). Values only: a change is a copy (copyWith), and whatever is written, exported or
// applied goes through validated(), which returns a normalised copy or throws an ArgumentError
// naming the field. Lengths in PDF points; frames and crops as fractions of their surface or
// picture; colours upper case, ids lower case once validated.
#pragma once

#include "common/json_text.h"
#include "export/cover/cover_enums.h"
#include "export/cover/cover_time.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <variant>

namespace brevadine::exporter {

// The visible part of a picture, as fractions of its width and height.
struct PrintCoverCrop
{
    double x = 0;
    double y = 0;
    double width = 1;
    double height = 1;

    // Finite, inside 0..1 and of a width and height above 0: painters divide by both.
    [[nodiscard]] bool isWithinPicture() const;
    [[nodiscard]] PrintCoverCrop validated() const;
    [[nodiscard]] common::Json toJson() const;
    // Lenient: a missing or non-numeric "x" or "y" reads 0, "width" or "height" 1.
    [[nodiscard]] static PrintCoverCrop fromJson(const common::Json &map);

    friend bool operator==(const PrintCoverCrop &, const PrintCoverCrop &) = default;
};

struct CoverSurfaceSpecPatch;

// One surface's background.
struct CoverSurfaceSpec
{
    QString background = QStringLiteral("#FFFFFF");
    std::optional<QString> assetId;   // background artwork; never on the spine
    PrintCoverCrop crop;

    [[nodiscard]] CoverSurfaceSpec copyWith(const CoverSurfaceSpecPatch &patch) const;
    [[nodiscard]] CoverSurfaceSpec validated() const;
    [[nodiscard]] common::Json toJson() const;        // front and back
    [[nodiscard]] common::Json toSpineJson() const;   // the background alone
    [[nodiscard]] static CoverSurfaceSpec fromJson(const common::Json &map);

    friend bool operator==(const CoverSurfaceSpec &, const CoverSurfaceSpec &) = default;
};

struct CoverSurfaceSpecPatch
{
    std::optional<QString> background;
    std::optional<std::optional<QString>> assetId;   // {std::nullopt} clears
    std::optional<PrintCoverCrop> crop;
};

// What both element kinds share; the kinds add their own fields.
struct CoverElement
{
    QString id;
    CoverSurface surface = CoverSurface::front;
    std::int64_t sortOrder = 0;   // stacking within the surface, 0 at the bottom
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double rotationDegrees = 0;
    double opacity = 1;
    bool locked = false;

    // Writes "id", "type", "surface" ... "locked" into a fresh object.
    [[nodiscard]] common::Json baseJson(CoverElementType type) const;
    [[nodiscard]] CoverElement validateBase() const;   // the id in lower case
    [[nodiscard]] bool baseEquals(const CoverElement &other) const;
    [[nodiscard]] size_t baseHash(size_t seed) const;
};

struct CoverTextElementPatch;
struct CoverImageElementPatch;

struct CoverTextElement : CoverElement
{
    QString text;             // not blank; "\n" separates lines; kept untrimmed
    QString fontKey = QStringLiteral("liberationSerif");
    double fontSizePt = 12;
    double lineHeight = 1.2;  // a factor of the font size
    double letterSpacingPt = 0;
    bool bold = false;
    bool italic = false;
    QString color = QStringLiteral("#000000");
    CoverTextAlignment alignment = CoverTextAlignment::center;

    [[nodiscard]] CoverTextElement copyWith(const CoverTextElementPatch &patch) const;
    [[nodiscard]] CoverTextElement validated() const;
    [[nodiscard]] common::Json toJson() const;

    friend bool operator==(const CoverTextElement &a, const CoverTextElement &b);
};

struct CoverImageElement : CoverElement
{
    QString assetId;
    PrintCoverCrop crop;
    CoverImageFit fit = CoverImageFit::cover;
    std::optional<QString> altTextOverride;   // replaces the asset's own alt text

    [[nodiscard]] CoverImageElement copyWith(const CoverImageElementPatch &patch) const;
    [[nodiscard]] CoverImageElement validated() const;
    [[nodiscard]] common::Json toJson() const;

    friend bool operator==(const CoverImageElement &a, const CoverImageElement &b);
};

struct CoverElementPatch
{
    std::optional<QString> id;
    std::optional<CoverSurface> surface;
    std::optional<std::int64_t> sortOrder;
    std::optional<double> x;
    std::optional<double> y;
    std::optional<double> width;
    std::optional<double> height;
    std::optional<double> rotationDegrees;
    std::optional<double> opacity;
    std::optional<bool> locked;
};

struct CoverTextElementPatch
{
    CoverElementPatch base;
    std::optional<QString> text;
    std::optional<QString> fontKey;
    std::optional<double> fontSizePt;
    std::optional<double> lineHeight;
    std::optional<double> letterSpacingPt;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<QString> color;
    std::optional<CoverTextAlignment> alignment;
};

struct CoverImageElementPatch
{
    CoverElementPatch base;
    std::optional<QString> assetId;
    std::optional<PrintCoverCrop> crop;
    std::optional<CoverImageFit> fit;
    std::optional<std::optional<QString>> altTextOverride;   // {std::nullopt} clears
};

// An element of either kind; one equals another only of the same kind.
using AnyCoverElement = std::variant<CoverTextElement, CoverImageElement>;

[[nodiscard]] const CoverElement &coverElementBase(const AnyCoverElement &element);
[[nodiscard]] CoverElementType coverElementType(const AnyCoverElement &element);
[[nodiscard]] AnyCoverElement validatedCoverElement(const AnyCoverElement &element);
[[nodiscard]] common::Json coverElementToJson(const AnyCoverElement &element);
// Picks the kind by "type"; validates what it built.
[[nodiscard]] AnyCoverElement coverElementFromJson(const common::Json &map);

// The result of one automatic pagination.
struct CoverPaginationCache
{
    QString inputFingerprint;   // 64 hexadecimal digits, lower case once validated
    std::int64_t pageCount = 0;
    CoverTime calculatedAt;

    [[nodiscard]] CoverPaginationCache validated() const;
    [[nodiscard]] common::Json toJson() const;
    [[nodiscard]] static CoverPaginationCache fromJson(const common::Json &map);

    friend bool operator==(const CoverPaginationCache &, const CoverPaginationCache &) = default;
};

struct ProseCoverPaginationPatch;

// Where a prose cover's interior page count comes from.
struct ProseCoverPagination
{
    CoverPageCountMode mode = CoverPageCountMode::automatic;
    std::optional<QString> draftId;
    std::optional<std::int64_t> manualPageCount;   // present exactly in manual mode
    std::optional<CoverPaginationCache> lastCalculated;

    [[nodiscard]] ProseCoverPagination copyWith(const ProseCoverPaginationPatch &patch) const;
    [[nodiscard]] ProseCoverPagination validated() const;
    [[nodiscard]] common::Json toJson() const;
    [[nodiscard]] static ProseCoverPagination fromJson(const common::Json &map);

    friend bool operator==(const ProseCoverPagination &, const ProseCoverPagination &) = default;
};

struct ProseCoverPaginationPatch
{
    std::optional<CoverPageCountMode> mode;
    std::optional<std::optional<QString>> draftId;                 // {std::nullopt} clears
    std::optional<std::optional<std::int64_t>> manualPageCount;    // {std::nullopt} clears
    std::optional<std::optional<CoverPaginationCache>> lastCalculated;
};

struct CoverCompositionPatch;

class CoverComposition
{
public:
    PrintCoverPaperPreset paperPreset = PrintCoverPaperPreset::kdpWhite;
    std::optional<double> customCaliperPtPerPage;   // required for custom; checked with any preset
    double bleedPt = 9;
    double safeMarginPt = 18;
    CoverSurfaceSpec front;
    CoverSurfaceSpec back;
    CoverSurfaceSpec spine;
    QList<AnyCoverElement> elements;   // every surface's elements, in stored order
    bool showBarcodeGuide = true;
    std::optional<ProseCoverPagination> prosePagination;

    [[nodiscard]] CoverComposition copyWith(const CoverCompositionPatch &patch) const;
    [[nodiscard]] CoverComposition validated() const;

    // The distinct asset ids in first-seen order: front, back, spine, then image elements.
    [[nodiscard]] QStringList assetIds() const;

    [[nodiscard]] common::Json toJson() const;
    // Version 2 read here; no version or version 1 migrated from the flat settings. Always
    // validated; any JSON value is refused or read, never more than an ArgumentError or TypeError.
    [[nodiscard]] static CoverComposition fromJson(const common::Json &map);
    // The migration of version-one settings (print_cover_spec.cpp).
    [[nodiscard]] static CoverComposition fromVersionOne(const common::Json &map);

    friend bool operator==(const CoverComposition &, const CoverComposition &) = default;

private:
    [[nodiscard]] static CoverComposition fromVersionTwo(const common::Json &map);
};

struct CoverCompositionPatch
{
    std::optional<PrintCoverPaperPreset> paperPreset;
    std::optional<std::optional<double>> customCaliperPtPerPage;   // {std::nullopt} clears
    std::optional<double> bleedPt;
    std::optional<double> safeMarginPt;
    std::optional<CoverSurfaceSpec> front;
    std::optional<CoverSurfaceSpec> back;
    std::optional<CoverSurfaceSpec> spine;
    std::optional<QList<AnyCoverElement>> elements;
    std::optional<bool> showBarcodeGuide;
    std::optional<std::optional<ProseCoverPagination>> prosePagination;   // {std::nullopt} clears
};

[[nodiscard]] size_t qHash(const PrintCoverCrop &crop, size_t seed = 0);
[[nodiscard]] size_t qHash(const CoverSurfaceSpec &surface, size_t seed = 0);
[[nodiscard]] size_t qHash(const CoverTextElement &element, size_t seed = 0);
[[nodiscard]] size_t qHash(const CoverImageElement &element, size_t seed = 0);
[[nodiscard]] size_t qHash(const AnyCoverElement &element, size_t seed = 0);
[[nodiscard]] size_t qHash(const CoverPaginationCache &cache, size_t seed = 0);
[[nodiscard]] size_t qHash(const ProseCoverPagination &pagination, size_t seed = 0);
[[nodiscard]] size_t qHash(const CoverComposition &composition, size_t seed = 0);

} // namespace brevadine::exporter
