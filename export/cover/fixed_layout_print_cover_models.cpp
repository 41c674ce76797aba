// export/cover/fixed_layout_print_cover_models.cpp
#include "export/cover/fixed_layout_print_cover_models.h"

#include "common/json_text.h"
#include "export/errors.h"

#include <QSet>

namespace brevadine::exporter {

// Turns the cover text stored in a book document into a composition, and gathers the book's
// details, page total and the cover's pictures into a render document. Both book kinds go through
// one template that first parses the stored text, so a book without a cover stops there and a
// parsing error reaches the caller. Blank text is recognised before parsing and means no cover,
// while text such as [] parses and then raises the format error.
std::optional<FixedLayoutPrintCoverValue> FixedLayoutPrintCoverValue::fromJsonString(const std::optional<QString> &text)
{
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    const common::Json parsed = common::parseJson(text->toUtf8());
    if (!parsed.is_object())
        throw FormatError(QStringLiteral("Print-cover settings must be an object."));
    return FixedLayoutPrintCoverValue(CoverComposition::fromJson(parsed));
}

// The constructor stores a composition unchecked, so validating here keeps a failing design from
// being written as text.
QString FixedLayoutPrintCoverValue::toJsonString() const
{
    return QString::fromStdString(common::writeJson(m_composition.validated().toJson()));
}

namespace {

// A spread whose pages are unset adds nothing: spreads with 2 pages, none and 2 pages give 4.
template<typename Spread>
std::int64_t pagesOf(const QList<Spread> &spreads)
{
    std::int64_t pages = 0;
    for (const Spread &spread : spreads)
        pages += spread.pages ? std::int64_t(spread.pages->size()) : 0;
    return pages;
}

// Works for any document type that has the fields read below; the reading direction is passed in
// because the callers determine it differently.
template<typename Document, typename Spread>
std::optional<CoverRenderDocument> renderDocument(const QHash<QString, QByteArray> &assetBytes,
                                                  const QList<protocol::IllustrationAsset> &assets,
                                                  const Document &document, const QList<Spread> &spreads,
                                                  PrintCoverReadingDirection direction)
{
    const std::optional<FixedLayoutPrintCoverValue> value = FixedLayoutPrintCoverValue::fromJsonString(document.printCoverJson);
    if (!value)
        return std::nullopt;
    const QStringList used = value->composition().assetIds();
    // The set collapses repeated ids, so a picture placed twice on the cover does not add a second
    // entry. An id that matches none of the book's assets yields no entry and no error.
    const QSet<QString> wanted(used.begin(), used.end());
    CoverRenderDocument render;
    for (const protocol::IllustrationAsset &asset : assets) {
        const QString id = asset.id.toString();
        if (!wanted.contains(id))
            continue;
        const auto bytes = assetBytes.constFind(id);
        // A wanted picture without fetched bytes stays in the list with its bytes unset, so a
        // consumer can tell it from one the cover does not use.
        render.assets.push_back({id, asset.altText,
                                 bytes == assetBytes.constEnd() ? std::nullopt : std::optional(*bytes)});
    }
    render.id = document.id.toString();
    render.title = document.title;
    render.creator = document.creator;
    render.isbn = document.isbn;
    render.trimWidthPt = document.trimWidthPt;
    render.trimHeightPt = document.trimHeightPt;
    render.pageCount = pagesOf(spreads);
    render.readingDirection = direction;
    render.composition = value->composition();
    return render;
}

} // namespace

std::optional<CoverRenderDocument> pictureBookCoverRenderDocument(const QHash<QString, QByteArray> &assetBytes,
                                                                  const QList<protocol::IllustrationAsset> &assets,
                                                                  const protocol::PictureBookDocument &document,
                                                                  const QList<protocol::PictureBookSpread> &spreads)
{
    return renderDocument(assetBytes, assets, document, spreads, PrintCoverReadingDirection::leftToRight);
}

std::optional<CoverRenderDocument> comicBookCoverRenderDocument(const QHash<QString, QByteArray> &assetBytes,
                                                                const QList<protocol::IllustrationAsset> &assets,
                                                                const protocol::ComicBookDocument &document,
                                                                const QList<protocol::ComicBookSpread> &spreads)
{
    // An unrecognised direction is not an error; it falls back to left to right.
    const PrintCoverReadingDirection direction = document.readingDirection == QLatin1String("rightToLeft")
                                                     ? PrintCoverReadingDirection::rightToLeft
                                                     : PrintCoverReadingDirection::leftToRight;
    return renderDocument(assetBytes, assets, document, spreads, direction);
}

} // namespace brevadine::exporter
