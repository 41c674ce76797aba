// export/fixed_layout/picture_book_preflight.cpp: PictureBookPdfGenerator::preflight.
#include "export/fixed_layout/element_payload.h"
#include "export/fixed_layout/picture_book_pdf_generator.h"
#include "export/work/on_worker.h"

#include <QJsonDocument>

#include <algorithm>
#include <cmath>

namespace brevadine::exporter {
namespace {

// Checks a picture book before it is drawn and returns its findings, some blocking and the others
// advisory. The short overload and preflightOnWorker both lead to the full one, which goes over
// the sorted book twice. The first pass gathers the placed pictures that have a record, bytes and
// a readable media type, and images.check takes them together. The second pass raises the findings
// element by element and asks images.decodes about each picture, so the check has to come before
// it.
template<typename Record>
QList<Record> bySortOrder(QList<Record> records)
{
    std::ranges::stable_sort(records, {}, &Record::sortOrder);
    return records;
}

// Fractions of the trim exactly as stored. The page renderer clamps its values, but these stay raw
// so that a frame out of range can be reported.
struct Geometry
{
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// Not-finite numbers cannot come from strict JSON, but a huge literal overflows to infinity:
// it reads as the default like any other unusable value.
Geometry readGeometry(const QString &geometryJson)
{
    // Broken JSON gives an empty object and so four zeros, and the zero width is then reported as
    // invalid_geometry.
    const QJsonObject map = QJsonDocument::fromJson(geometryJson.toUtf8()).object();
    return {jsonNumber(map.value(QLatin1String("x")), 0), jsonNumber(map.value(QLatin1String("y")), 0),
            jsonNumber(map.value(QLatin1String("width")), 0), jsonNumber(map.value(QLatin1String("height")), 0)};
}

// An exact, case-sensitive match: "image/jpg" or "IMAGE/PNG" is not accepted, and such a picture
// ends as a blocking corrupt_asset.
bool isReadableMediaType(const QString &mimeType)
{
    return mimeType == QLatin1String("image/png") || mimeType == QLatin1String("image/jpeg")
           || mimeType == QLatin1String("image/webp");
}

// Halves away from zero, as the author reads the number.
qint64 wholeDpi(double dpi) { return std::llround(dpi); }

} // namespace

QList<PictureBookPreflightIssue> PictureBookPdfGenerator::preflight(const QHash<QString, QByteArray> &assetBytes,
                                                                    const QHash<QString, protocol::IllustrationAsset> &assetsById,
                                                                    const protocol::PictureBookDocument &document,
                                                                    const QList<protocol::PictureBookSpread> &spreads)
{
    // This store lasts for the one call, so nothing decoded here is left for a later drawing. To
    // reuse the pictures, call the overload that takes a store.
    DecodedImages images;
    return preflight(assetBytes, assetsById, document, spreads, images);
}

QCoro::Task<QList<PictureBookPreflightIssue>> PictureBookPdfGenerator::preflightOnWorker(
    QHash<QString, QByteArray> assetBytes, QHash<QString, protocol::IllustrationAsset> assetsById, protocol::PictureBookDocument document,
    QList<protocol::PictureBookSpread> spreads, OutputRun run)
{
    // Captured by the function below, so the store and the progress that it dereferences on the
    // worker stay alive while it runs.
    const OutputRun ready = run.ready();
    std::function<QList<PictureBookPreflightIssue>()> check = [assetBytes = std::move(assetBytes), assetsById = std::move(assetsById),
                                                               document = std::move(document), spreads = std::move(spreads), ready] {
        return preflight(assetBytes, assetsById, document, spreads, *ready.images, ready.progress.get());
    };
    co_return co_await onWorker(std::move(check));
}

QList<PictureBookPreflightIssue> PictureBookPdfGenerator::preflight(const QHash<QString, QByteArray> &assetBytes,
                                                                    const QHash<QString, protocol::IllustrationAsset> &assetsById,
                                                                    const protocol::PictureBookDocument &document,
                                                                    const QList<protocol::PictureBookSpread> &spreads, DecodedImages &images,
                                                                    const OutputProgress *progress)
{
    QList<PictureBookPreflightIssue> issues;
    const QList<protocol::PictureBookSpread> sortedSpreads = bySortOrder(spreads);
    // The placed illustrations in the order the book shows them, so that the budget keeps the first ones.
    QList<std::pair<QString, QByteArray>> placed;
    // Must select by the same conditions the second pass uses before it calls decodes, or that
    // pass would ask about a picture never handed to check.
    for (const protocol::PictureBookSpread &spread : sortedSpreads) {
        // value_or returns a temporary; binding it to a const reference keeps it alive for the
        // rest of the loop body.
        const auto &pages = spread.pages.value_or(protocol::RecordList<protocol::PictureBookPage>());
        for (const protocol::PictureBookPage &page : bySortOrder(QList<protocol::PictureBookPage>(pages.begin(), pages.end()))) {
            const auto &elements = page.elements.value_or(protocol::RecordList<protocol::PictureBookPageElement>());
            for (const protocol::PictureBookPageElement &element :
                 bySortOrder(QList<protocol::PictureBookPageElement>(elements.begin(), elements.end()))) {
                if (element.type != QLatin1String("image"))
                    continue;
                const QString assetId = decodeElementPayload(element.payloadJson).value(QLatin1String("assetId")).toString();
                const auto asset = assetsById.constFind(assetId);
                const auto bytes = assetBytes.constFind(assetId);
                // Pictures left out here are not forgotten: the second pass reports them as
                // missing or corrupt. An asset placed twice is listed twice.
                if (asset != assetsById.cend() && bytes != assetBytes.cend() && isReadableMediaType(asset->mimeType))
                    placed.push_back({assetId, *bytes});
            }
        }
    }
    images.check(placed, progress);
    // Declared outside the spread loop so that it runs on through the book: after a first spread
    // of two pages, the next spread begins at page 2.
    int pageIndex = 0;
    for (int spreadIndex = 0; spreadIndex < sortedSpreads.size(); ++spreadIndex) {
        const protocol::PictureBookSpread &spread = sortedSpreads[spreadIndex];
        const auto &pages = spread.pages.value_or(protocol::RecordList<protocol::PictureBookPage>());
        for (const protocol::PictureBookPage &page : bySortOrder(QList<protocol::PictureBookPage>(pages.begin(), pages.end()))) {
            const auto &elements = page.elements.value_or(protocol::RecordList<protocol::PictureBookPageElement>());
            for (const protocol::PictureBookPageElement &element :
                 bySortOrder(QList<protocol::PictureBookPageElement>(elements.begin(), elements.end()))) {
                // Captures by reference, so each finding takes the spread, page and element the
                // loops are at when it is added.
                const auto add = [&](const char *code, const QString &message, bool blocking) {
                    issues.append(PictureBookPreflightIssue{QString::fromLatin1(code), message, spreadIndex, pageIndex,
                                                            blocking, element.id.toString()});
                };
                const Geometry g = readGeometry(element.geometryJson);
                // Touching the edge is allowed: x 0.5 with width 0.5 passes, while a zero width
                // fails. It does not block, because the renderer clamps the frame, and the checks
                // below still run for the same element.
                if (!(g.width > 0 && g.height > 0 && g.x >= 0 && g.y >= 0 && g.x + g.width <= 1 && g.y + g.height <= 1))
                    add("invalid_geometry", QStringLiteral("An element extends beyond the printable page."), false);
                if (element.type == QLatin1String("text")) {
                    const QJsonValue delta = decodeElementPayload(element.payloadJson).value(QLatin1String("delta"));
                    if (isNewTextBlockWords(plainDeltaText(delta.isString() ? delta.toString() : QString())))
                        add("placeholder_text", QStringLiteral("A text block still reads \u201C") + kNewTextBlockWords
                                                    + QStringLiteral("\u201D: it is left out until you write in it."),
                            false);
                    // The margin turned into a fraction of the trim, to compare with the geometry.
                    // A 36 pt margin on a 720 pt width gives 0.05, so text has to lie between 0.05
                    // and 0.95.
                    const double mx = document.safeMarginPt / document.trimWidthPt;
                    const double my = document.safeMarginPt / document.trimHeightPt;
                    if (!(g.x >= mx && g.y >= my && g.x + g.width <= 1 - mx && g.y + g.height <= 1 - my))
                        add("text_outside_safe_area", QStringLiteral("Text extends outside the configured safe area."), false);
                    continue;
                }
                if (element.type != QLatin1String("image"))
                    continue;
                const QJsonObject payload = decodeElementPayload(element.payloadJson);
                const QString assetId = payload.value(QLatin1String("assetId")).toString();
                const auto asset = assetsById.constFind(assetId);
                const auto bytes = assetBytes.constFind(assetId);
                // Either lookup failing blocks the export, and the checks below are skipped
                // because they read both the record and the bytes.
                if (asset == assetsById.constEnd() || bytes == assetBytes.constEnd()) {
                    add("missing_asset", QStringLiteral("The placed illustration is unavailable."), true);
                    continue;
                }
                const QString &name = asset->originalFileName;
                // The media type is tested first, so decodes is asked only about pictures that the
                // first pass collected.
                if (!isReadableMediaType(asset->mimeType) || !images.decodes(assetId, *bytes)) {
                    add("corrupt_asset", name + QStringLiteral(" is corrupt or unsupported."), true);
                    continue;
                }
                // Alt text made only of spaces counts as missing. This is advisory, as are the
                // resolution findings.
                if (asset->altText.value_or(QString()).trimmed().isEmpty())
                    add("missing_alt_text", name + QStringLiteral(" has no alt text."), false);
                const QJsonObject crop = payload.value(QLatin1String("crop")).toObject();
                // Only the cropped part fills the frame, so only its share of the pixels counts
                // towards the resolution.
                const double cw = std::clamp(jsonNumber(crop.value(QLatin1String("width")), 1), 0.01, 1.0);
                const double ch = std::clamp(jsonNumber(crop.value(QLatin1String("height")), 1), 0.01, 1.0);
                // There are 72 points to an inch: half of a 576 pt trim is 288 pt, or 4 inches.
                const double wIn = g.width * document.trimWidthPt / 72;
                const double hIn = g.height * document.trimHeightPt / 72;
                // A frame without a positive size has no resolution, and dividing by it would give
                // a meaningless figure.
                if (!(wIn > 0 && hIn > 0))
                    continue;
                // The weaker direction decides. An uncropped 1200 by 900 picture in a frame of 4
                // by 4 inches has 300 across and 225 down, so 225 is reported. Cropping its width
                // to half lowers the first to 150.
                const double dpi = std::min(asset->pixelWidth * cw / wIn, asset->pixelHeight * ch / hIn);
                if (dpi < 300)
                    add("low_resolution", name + QStringLiteral(" is ") + QString::number(wholeDpi(dpi))
                                              + QStringLiteral(" DPI at this size."), false);
            }
            // Advances for a page without elements too, so the index stays the page's position in
            // the book.
            ++pageIndex;
        }
    }
    return issues;
}

} // namespace brevadine::exporter
