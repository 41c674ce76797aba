// export/fixed_layout/picture_book_epub_generator.cpp
#include "export/fixed_layout/picture_book_epub_generator.h"

#include "export/errors.h"
#include "export/fixed_layout/comic_book_epub_generator.h"
#include "export/fixed_layout/element_payload.h"
#include "export/work/on_worker.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <limits>

namespace brevadine::exporter {
namespace {

// Turns picture-book records into the comic-book export document and lets the comic-book EPUB
// writer produce the book or its preview. A preflight comes before either: it extends the PDF
// generator's findings with checks on title, pages and cover, and a blocking finding stops the
// output with a StateError. Decoded pictures travel through all steps in one DecodedImages store,
// so that checking and writing can share them. Conversion sorts spreads, pages, elements and
// assets, which makes the result independent of the order in which they arrive.
template<typename Record>
QList<Record> pictureBookEpubGeneratorBySortOrder(const std::optional<protocol::RecordList<Record>> &records)
{
    QList<Record> sorted;
    // Absent records give an empty list, so callers can loop without a test. Records with equal
    // sortOrder keep their stored order, because the sort is stable.
    if (records)
        sorted = QList<Record>(records->begin(), records->end());
    std::ranges::stable_sort(sorted, {}, &Record::sortOrder);
    return sorted;
}

PictureBookPreflightIssue documentFinding(const char *code, const char *message, bool blocking)
{
    return PictureBookPreflightIssue{QString::fromLatin1(code), QString::fromLatin1(message), -1, -1, blocking, std::nullopt};
}

// Anything but an object becomes an empty one, whose lookups give undefined values instead of
// failing.
QJsonObject objectOf(const QJsonValue &value) { return value.isObject() ? value.toObject() : QJsonObject(); }

// Keeps "absent or not a string" apart from an empty string, which is returned as a present value.
std::optional<QString> textOf(const QJsonValue &value)
{
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

// Clamped before narrowing, since a plain cast could wrap: -5 becomes 0 and 3000000000 becomes
// 2147483647.
int pixels(qint64 value) { return int(std::clamp<qint64>(value, 0, std::numeric_limits<int>::max())); }


// Both kinds of preview pass through here before anything is converted. Findings that do not
// block, such as a cover without alt text, let the preview go on.
void refuseBlockedPictureBookPreview(const QList<PictureBookPreflightIssue> &findings)
{
    if (std::ranges::any_of(findings, &PictureBookPreflightIssue::blocking))
        throw StateError(QStringLiteral("Picture-book EPUB preview has blocking preflight issues."));
}

} // namespace

QList<PictureBookPreflightIssue> PictureBookEpubGenerator::preflight(const QHash<QString, QByteArray> &assetBytes,
                                                                     const QHash<QString, protocol::IllustrationAsset> &assetsById,
                                                                     const protocol::PictureBookDocument &document,
                                                                     const QList<protocol::PictureBookSpread> &spreads)
{
    // The store lives for this call only; a caller that goes on to write the book should pass its
    // own and reuse the pictures.
    DecodedImages images;
    return preflight(assetBytes, assetsById, document, spreads, images);
}

// The arguments are taken by value because a coroutine can outlive the caller's variables;
// references could dangle after the first suspension.
QCoro::Task<QList<PictureBookPreflightIssue>> PictureBookEpubGenerator::preflightOnWorker(
    QHash<QString, QByteArray> assetBytes, QHash<QString, protocol::IllustrationAsset> assetsById, protocol::PictureBookDocument document,
    QList<protocol::PictureBookSpread> spreads, OutputRun run)
{
    const OutputRun ready = run.ready();
    // The closure owns the records and holds ready by value, so the shared pictures and progress
    // stay alive as long as the check that uses them through a reference and a raw pointer.
    std::function<QList<PictureBookPreflightIssue>()> check = [assetBytes = std::move(assetBytes), assetsById = std::move(assetsById),
                                                               document = std::move(document), spreads = std::move(spreads), ready] {
        return preflight(assetBytes, assetsById, document, spreads, *ready.images, ready.progress.get());
    };
    co_return co_await onWorker(std::move(check));
}

QList<PictureBookPreflightIssue> PictureBookEpubGenerator::preflight(const QHash<QString, QByteArray> &assetBytes,
                                                                     const QHash<QString, protocol::IllustrationAsset> &assetsById,
                                                                     const protocol::PictureBookDocument &document,
                                                                     const QList<protocol::PictureBookSpread> &spreads, DecodedImages &images,
                                                                     const OutputProgress *progress)
{
    // The page checks come first and receive the progress; the document checks are appended, so
    // their findings stand last.
    QList<PictureBookPreflightIssue> findings = PictureBookPdfGenerator::preflight(assetBytes, assetsById, document, spreads, images, progress);
    if (document.title.trimmed().isEmpty())
        findings.append(documentFinding("missing_title", "Title is required.", true));
    // One spread with one page is enough. A spread whose page list is absent counts the same as
    // one whose list is empty.
    if (std::ranges::none_of(spreads, [](const protocol::PictureBookSpread &spread) { return spread.pages && !spread.pages->empty(); }))
        findings.append(documentFinding("empty_document", "At least one picture-book page is required.", true));
    // A cover is optional: without an id there is nothing more to check and no finding.
    if (!document.coverAssetId)
        return findings;
    const QString coverId = document.coverAssetId->toString();
    const auto record = assetsById.constFind(coverId);
    const auto bytes = assetBytes.constFind(coverId);
    // Must return here, as both iterators are dereferenced below. Empty bytes count as missing,
    // not corrupt, so a cover gets one of those two findings and not both.
    if (record == assetsById.cend() || bytes == assetBytes.cend() || bytes->isEmpty()) {
        findings.append(documentFinding("missing_cover_asset", "Digital cover source bytes are unavailable.", true));
        return findings;
    }
    // The result goes through the shared store under the cover's id, the same id the converted
    // document carries.
    if (!images.decodes(coverId, *bytes))
        findings.append(documentFinding("corrupt_cover_asset", "Digital cover source is corrupt or unsupported.", true));
    // Tested even when the cover is corrupt, so both findings can appear together. Alt text of
    // nothing but spaces counts as missing; the finding does not block.
    if (record->altText.value_or(QString()).trimmed().isEmpty())
        findings.append(documentFinding("missing_cover_alt_text", "Digital cover needs alt text.", false));
    return findings;
}

QCoro::Task<QByteArray> PictureBookEpubGenerator::generate(QHash<QString, QByteArray> assetBytes,
                                                           QHash<QString, protocol::IllustrationAsset> assetsById,
                                                           protocol::PictureBookDocument document,
                                                           QList<protocol::PictureBookSpread> spreads, OutputRun run)
{
    // Conversion has to come before the preflight, although the preflight may still refuse the
    // book: the four arguments are moved into that call and are not usable afterwards.
    ComicBookExportDocument converted = _toExportDocument(assetBytes, assetsById, document, spreads);
    // A store brought by the caller is kept. Otherwise one is made from the converted document,
    // before ready() would fill the gap with an empty one.
    if (!run.images)
        run.images = ComicBookEpubGenerator::pictures(converted);
    // Both the preflight and the writer get this same object, and with it the same pictures and
    // progress.
    const OutputRun ready = run.ready();
    // The comic-book writer checks the converted book again with the same pictures: nothing is decoded twice.
    const QList<PictureBookPreflightIssue> findings = co_await preflightOnWorker(std::move(assetBytes), std::move(assetsById),
                                                                                 std::move(document), std::move(spreads), ready);
    if (std::ranges::any_of(findings, &PictureBookPreflightIssue::blocking))
        throw StateError(QStringLiteral("Picture-book EPUB export has blocking preflight issues."));
    // The font loader is read through this object after a suspension, so the generator must stay
    // alive until the task has finished.
    QByteArray bytes = co_await ComicBookEpubGenerator::generate(std::move(converted), m_fontLoader, ready);
    co_return bytes;
}

QString PictureBookEpubGenerator::previewHtml(const QHash<QString, QByteArray> &assetBytes,
                                              const QHash<QString, protocol::IllustrationAsset> &assetsById,
                                              const protocol::PictureBookDocument &document,
                                              const QList<protocol::PictureBookSpread> &spreads)
{
    DecodedImages images;
    return previewHtml(assetBytes, assetsById, document, spreads, images);
}

QString PictureBookEpubGenerator::previewHtml(const QHash<QString, QByteArray> &assetBytes,
                                              const QHash<QString, protocol::IllustrationAsset> &assetsById,
                                              const protocol::PictureBookDocument &document,
                                              const QList<protocol::PictureBookSpread> &spreads, DecodedImages &images)
{
    // The preflight runs first and fills the store that the preview then takes its pictures from;
    // a blocking finding throws before any conversion.
    refuseBlockedPictureBookPreview(preflight(assetBytes, assetsById, document, spreads, images));
    return ComicBookEpubGenerator::previewHtml(_toExportDocument(assetBytes, assetsById, document, spreads), images);
}

ComicBookEpubGenerator::PreviewParts PictureBookEpubGenerator::previewParts(const QHash<QString, QByteArray> &assetBytes,
                                                                            const QHash<QString, protocol::IllustrationAsset> &assetsById,
                                                                            const protocol::PictureBookDocument &document,
                                                                            const QList<protocol::PictureBookSpread> &spreads, DecodedImages &images)
{
    // The same gate as for the inlined preview, so both forms refuse the same books.
    refuseBlockedPictureBookPreview(preflight(assetBytes, assetsById, document, spreads, images));
    return ComicBookEpubGenerator::previewParts(_toExportDocument(assetBytes, assetsById, document, spreads), images);
}

ComicBookExportDocument PictureBookEpubGenerator::_toExportDocument(const QHash<QString, QByteArray> &assetBytes,
                                                                    const QHash<QString, protocol::IllustrationAsset> &assetsById,
                                                                    const protocol::PictureBookDocument &document,
                                                                    const QList<protocol::PictureBookSpread> &spreads)
{
    ComicBookExportDocument converted;
    converted.id = document.id.toString();
    converted.title = document.title;
    converted.language = document.language;
    converted.creator = document.creator;
    converted.publisher = document.publisher;
    converted.isbn = document.isbn;
    if (document.publicationDate)
        converted.publicationDate = document.publicationDate->toDateTime();
    if (document.coverAssetId)
        converted.coverAssetId = document.coverAssetId->toString();
    converted.accessibilitySummary =
        QStringLiteral("Fixed-layout picture book with ordered text and alternative text for meaningful illustrations.");
    converted.trimWidthPt = document.trimWidthPt;
    converted.trimHeightPt = document.trimHeightPt;
    converted.bleedPt = document.bleedPt;
    converted.safeMarginPt = document.safeMarginPt;
    // Set before the page loop, which passes it to spreadSideOf for each page.
    converted.readingDirection = QStringLiteral("leftToRight");

    // A copy is sorted, as the caller's list is const. Spreads with equal sortOrder stay in the
    // order given.
    QList<protocol::PictureBookSpread> sortedSpreads = spreads;
    std::ranges::stable_sort(sortedSpreads, {}, &protocol::PictureBookSpread::sortOrder);
    for (const protocol::PictureBookSpread &spread : sortedSpreads) {
        const auto pages = pictureBookEpubGeneratorBySortOrder(spread.pages);
        // The side follows from the position among the sorted pages, not from sortOrder: pages
        // with sort orders 10 and 20 get index 0 and 1 of 2. Counting starts again with each
        // spread.
        for (qsizetype index = 0; index < qsizetype(pages.size()); ++index) {
            const protocol::PictureBookPage &page = pages[index];
            ComicBookExportPage exported;
            exported.id = page.id.toString();
            exported.spreadSide = spreadSideOf(index, qsizetype(pages.size()), converted.readingDirection);
            exported.backgroundColor = page.backgroundColor;
            // Elements of other types are left out here; _element relies on that, since it treats
            // everything that is not an image as text.
            for (const protocol::PictureBookPageElement &element : pictureBookEpubGeneratorBySortOrder(page.elements))
                if (element.type == u"image" || element.type == u"text")
                    exported.elements.append(_element(element));
            // Spreads disappear in the result: their pages follow one another in one list, and
            // only spreadSide recalls the pairing.
            converted.pages.append(exported);
        }
    }
    // By id: a hash has no order of its own, and the manifest's image numbers must not change
    // from one export of the same book to the next.
    QList<QString> ids = assetsById.keys();
    std::ranges::sort(ids);
    for (const QString &id : ids) {
        const protocol::IllustrationAsset &record = assetsById[id];
        ComicBookExportAsset asset;
        asset.id = id;
        asset.pixelWidth = pixels(record.pixelWidth);
        asset.pixelHeight = pixels(record.pixelHeight);
        asset.altText = record.altText;
        // An asset without bytes is still listed with its size and alt text. Assets that no page
        // places are listed as well, because the loop runs over all ids.
        if (const auto bytes = assetBytes.constFind(id); bytes != assetBytes.cend())
            asset.bytes = *bytes;
        converted.assets.append(asset);
    }
    return converted;
}

ComicBookExportElement PictureBookEpubGenerator::_element(const protocol::PictureBookPageElement &element)
{
    // Malformed geometry does not throw: fromJson then gives a null document, whose object is
    // empty, and every lookup below is undefined.
    const QJsonObject geometry = QJsonDocument::fromJson(element.geometryJson.toUtf8()).object();
    const QJsonObject payload = decodeElementPayload(element.payloadJson);
    const QJsonObject style = objectOf(payload.value(QLatin1String("style")));
    const QJsonObject crop = objectOf(payload.value(QLatin1String("crop")));
    const QJsonValue delta = payload.value(QLatin1String("delta"));
    ComicBookExportElement converted;
    converted.id = element.id.toString();
    // Two outcomes only, so a new element type needs a case here as well as in the filter of
    // _toExportDocument.
    converted.type = element.type == u"image" ? ComicBookExportElementType::artwork : ComicBookExportElementType::text;
    // One number serves both orders: a picture book stores no separate reading order, so what is
    // sorted first is also read first.
    converted.sortOrder = converted.readingOrder = element.sortOrder;
    converted.x = jsonNumber(geometry.value(QLatin1String("x")), 0);
    converted.y = jsonNumber(geometry.value(QLatin1String("y")), 0);
    converted.width = jsonNumber(geometry.value(QLatin1String("width")), 0);
    converted.height = jsonNumber(geometry.value(QLatin1String("height")), 0);
    converted.rotationDegrees = jsonNumber(geometry.value(QLatin1String("rotationDegrees")), 0);
    converted.assetId = textOf(payload.value(QLatin1String("assetId")));
    // The studio stores the Delta as its JSON text; a list stored as it is reads the same.
    const QString deltaJson = delta.isString() ? delta.toString()
                              : delta.isArray() ? QString::fromUtf8(QJsonDocument(delta.toArray()).toJson(QJsonDocument::Compact))
                                                : QStringLiteral("[]");
    // Done for images too; without a delta value they pass an empty list, "[]".
    converted.text = _plainDelta(deltaJson);
    // Compared after the trailing white space is gone, so that line breaks at the end of the Delta
    // do not hide a match.
    if (isNewTextBlockWords(*converted.text))
        converted.text = QString();   // kept, empty, so that the reading order has no gap
    converted.fontSize = jsonNumber(style.value(QLatin1String("fontSize")), 18);
    // Only a JSON true switches the style on; the string "true" or the number 1 does not.
    converted.bold = style.value(QLatin1String("bold")) == QJsonValue(true);
    converted.italic = style.value(QLatin1String("italic")) == QJsonValue(true);
    // The fallback covers an absent value or one that is not a string; an empty string is passed
    // on as it stands.
    converted.alignment = textOf(payload.value(QLatin1String("alignment"))).value_or(QStringLiteral("left"));
    converted.color = textOf(payload.value(QLatin1String("color"))).value_or(QStringLiteral("#000000"));
    converted.cropX = jsonNumber(crop.value(QLatin1String("x")), 0);
    converted.cropY = jsonNumber(crop.value(QLatin1String("y")), 0);
    // Width and height are given 1.0 and not 0 to fall back on, unlike the crop's origin and the
    // element's own geometry above.
    converted.cropWidth = jsonNumber(crop.value(QLatin1String("width")), 1.0);
    converted.cropHeight = jsonNumber(crop.value(QLatin1String("height")), 1.0);
    return converted;
}

QString PictureBookEpubGenerator::_plainDelta(const QString &deltaJson)
{
    QString text = plainDeltaText(deltaJson);
    // Getting the input back unchanged is the sign that it was no Delta; it returns before the
    // trimming, so its trailing white space survives.
    if (text == deltaJson)
        return text;   // no Delta: kept as it is
    // Only the end is trimmed, as leading spaces may be meant: "  Hello \n\n" becomes "  Hello".
    // Text of nothing but white space ends at 0 and becomes empty.
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace())
        --end;
    text.truncate(end);
    return text;
}

} // namespace brevadine::exporter
