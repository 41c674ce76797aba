// export/cover/fixed_layout_print_cover_models.h: the print cover that a comic book or picture book
// keeps as text in its own document, and the render documents the cover checks and the cover PDF
// writer take for those books.
#pragma once

#include "export/cover/cover_composition.h"
#include "export/cover/cover_render_document.h"
#include "protocol/definitions/comic_book.h"
#include "protocol/definitions/illustration.h"
#include "protocol/definitions/picture_book.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace brevadine::exporter {

class FixedLayoutPrintCoverValue
{
public:
    explicit FixedLayoutPrintCoverValue(CoverComposition composition) : m_composition(std::move(composition)) {}

    // None for absent or blank text. FormatError "Print-cover settings must be an object." for
    // JSON that is no object; the JSON reader's and the model's errors pass through.
    [[nodiscard]] static std::optional<FixedLayoutPrintCoverValue> fromJsonString(const std::optional<QString> &text);
    // Compact version-2 JSON of the validated design; the model's error when it fails validation.
    [[nodiscard]] QString toJsonString() const;

    [[nodiscard]] const CoverComposition &composition() const { return m_composition; }

    friend bool operator==(const FixedLayoutPrintCoverValue &, const FixedLayoutPrintCoverValue &) = default;

private:
    CoverComposition m_composition;
};

// None when the document holds no print cover. assetBytes: the pictures that were fetched, by asset
// id; assets: the book's assets, of which only those the cover uses are handed on, in this order.
// The page count is the sum of the spreads' pages; picture books always read left to right.
[[nodiscard]] std::optional<CoverRenderDocument> pictureBookCoverRenderDocument(
    const QHash<QString, QByteArray> &assetBytes, const QList<protocol::IllustrationAsset> &assets,
    const protocol::PictureBookDocument &document, const QList<protocol::PictureBookSpread> &spreads);
// Right to left exactly when the document's readingDirection is "rightToLeft".
[[nodiscard]] std::optional<CoverRenderDocument> comicBookCoverRenderDocument(
    const QHash<QString, QByteArray> &assetBytes, const QList<protocol::IllustrationAsset> &assets,
    const protocol::ComicBookDocument &document, const QList<protocol::ComicBookSpread> &spreads);

} // namespace brevadine::exporter
