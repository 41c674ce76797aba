// export/cover/cover_render_document.h: everything the cover checks and the cover PDF writer need
// of one book's cover: identity and metadata, trim size and page count, binding side, the design
// and the pictures of the assets it uses.
#pragma once

#include "export/cover/cover_composition.h"
#include "export/cover/cover_enums.h"
#include "export/cover/print_cover_geometry.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace brevadine::exporter {

// The picture of one illustration asset; no bytes when fetching them failed.
struct PrintCoverAsset
{
    QString id;
    std::optional<QString> altText;
    std::optional<QByteArray> bytes;

    friend bool operator==(const PrintCoverAsset &, const PrintCoverAsset &) = default;
};

struct CoverRenderDocumentPatch;

struct CoverRenderDocument
{
    QString id;
    QString title;
    std::optional<QString> creator;   // the PDF's author
    std::optional<QString> isbn;
    double trimWidthPt = 0;
    double trimHeightPt = 0;
    std::int64_t pageCount = 0;
    PrintCoverReadingDirection readingDirection = PrintCoverReadingDirection::leftToRight;
    CoverComposition composition;
    QList<PrintCoverAsset> assets;

    // Computed afresh from the composition's paper and bleed; fails as the geometry does.
    [[nodiscard]] PrintCoverGeometry geometry() const;
    // The trim width for front and back, the spine width for the spine (which needs the geometry).
    [[nodiscard]] double surfaceWidthPt(CoverSurface surface) const;
    [[nodiscard]] CoverRenderDocument copyWith(const CoverRenderDocumentPatch &patch) const;

    friend bool operator==(const CoverRenderDocument &, const CoverRenderDocument &) = default;
};

struct CoverRenderDocumentPatch
{
    std::optional<QString> id;
    std::optional<QString> title;
    std::optional<std::optional<QString>> creator;   // {std::nullopt} clears
    std::optional<std::optional<QString>> isbn;      // {std::nullopt} clears
    std::optional<double> trimWidthPt;
    std::optional<double> trimHeightPt;
    std::optional<std::int64_t> pageCount;
    std::optional<PrintCoverReadingDirection> readingDirection;
    std::optional<CoverComposition> composition;
    std::optional<QList<PrintCoverAsset>> assets;
};

} // namespace brevadine::exporter
