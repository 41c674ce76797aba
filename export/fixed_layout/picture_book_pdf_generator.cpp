// export/fixed_layout/picture_book_pdf_generator.cpp: PictureBookPdfGenerator::generate.
#include "export/fixed_layout/picture_book_pdf_generator.h"

#include "export/fixed_layout/decoded_images.h"
#include "export/fixed_layout/element_payload.h"
#include "export/fixed_layout/embedded_pictures.h"
#include "export/fixed_layout/fixed_layout_pdf.h"
#include "export/pdf/pdf_pages.h"
#include "export/work/on_worker.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace brevadine::exporter {
namespace {

// Draws a picture book as a PDF, or refuses it when the preflight reports a blocking finding. Both
// generate overloads feed write, which runs the preflight on a worker, loads the lettering faces,
// then gives onWorker one function that draws the whole book. That function walks spreads, pages
// and elements by sortOrder and hands each element to a renderer that borrows the painter, the
// faces and the picture stores. The preflight and the drawing share the store in the OutputRun, so
// one is put there before either starts.
template<typename Record>
QList<Record> sortedRecords(QList<Record> list)
{
    // Stable, so records with an equal sortOrder keep their incoming order and overlapping
    // elements stack the same way on each export. Orders 2, 1, 1 become the two 1s as they came,
    // then the 2.
    std::ranges::stable_sort(list, {}, &Record::sortOrder);
    return list;
}

// An absent list reads as an empty one: a spread without pages adds no page, and a page without
// elements still gets its background.
template<typename Record>
QList<Record> sortedRecords(const std::optional<protocol::RecordList<Record>> &records)
{
    return records ? sortedRecords(QList<Record>(records->begin(), records->end())) : QList<Record>();
}

// Made anew for each page and holding references only, so it must not outlive what it borrows. The
// trim and bleed are in points, while element geometry comes as fractions of the trim.
struct PictureBookPageRenderer
{
    QPainter &painter;
    const LetteringFaces &faces;
    const QHash<QString, QByteArray> &assetBytes;
    DecodedImages &images;
    EmbeddedPictures &embedded;
    double trimWidth;
    double trimHeight;
    double bleed;

    void element(const protocol::PictureBookPageElement &element)
    {
        const QJsonObject geometry = QJsonDocument::fromJson(element.geometryJson.toUtf8()).object();
        // Unreadable JSON gives an empty object, so each value falls back to its default. Clamping
        // keeps the corner on the trimmed page whatever was stored.
        const double x = std::clamp(jsonNumber(geometry.value(QLatin1String("x")), 0), 0.0, 1.0);
        const double y = std::clamp(jsonNumber(geometry.value(QLatin1String("y")), 0), 0.0, 1.0);
        // The floor of 0.01 keeps a zero or negative size from collapsing the frame.
        const double w = std::clamp(jsonNumber(geometry.value(QLatin1String("width")), 0.01), 0.01, 1.0);
        const double h = std::clamp(jsonNumber(geometry.value(QLatin1String("height")), 0.01), 0.01, 1.0);
        const double rotation = jsonNumber(geometry.value(QLatin1String("rotationDegrees")), 0);
        const bool image = element.type == QLatin1String("image");
        // An image touching a trim edge runs on into the bleed, so trimming leaves no white sliver.
        const bool left = image && x <= 0;
        const bool top = image && y <= 0;
        const bool right = image && x + w >= 1;
        const bool bottom = image && y + h >= 1;
        // The origin is the corner of the bleed, so positions shift by it. With a 400 pt trim and
        // 9 pt bleed, an image at x 0, width 1 starts at 9 + 0 - 9 = 0 and is 400 + 9 + 9 = 418
        // wide, the full sheet. A frame reaching past the trim is cut there first: x 0.7 with
        // width 0.5 keeps 0.3. Text gets no bleed and ends at the trim.
        const QRectF box(bleed + x * trimWidth - (left ? bleed : 0), bleed + y * trimHeight - (top ? bleed : 0),
                         std::min(w, 1 - x) * trimWidth + (left ? bleed : 0) + (right ? bleed : 0),
                         std::min(h, 1 - y) * trimHeight + (top ? bleed : 0) + (bottom ? bleed : 0));
        const QJsonObject payload = decodeElementPayload(element.payloadJson);
        // The rotation changes the painter's transform; without the matching restore it would
        // carry over to the elements after this one.
        painter.save();
        rotateAboutCentre(painter, box, rotation);
        if (image)
            drawImage(payload, box);
        else
            drawText(payload, box);
        painter.restore();
    }

    void drawText(const QJsonObject &payload, const QRectF &box)
    {
        const QJsonObject style = payload.value(QLatin1String("style")).toObject();
        const double size = std::clamp(jsonNumber(style.value(QLatin1String("fontSize")), 18), 4.0, 200.0);
        // Only a JSON true counts. The string "true" or the number 1 leaves the face regular.
        const bool isBold = style.value(QLatin1String("bold")) == QJsonValue(true);
        const bool isItalic = style.value(QLatin1String("italic")) == QJsonValue(true);
        const QJsonValue delta = payload.value(QLatin1String("delta"));
        Lettering lettering;
        lettering.text = plainDeltaText(delta.isString() ? delta.toString() : QStringLiteral("[]"));
        // A block still holding the words of a new text block is left off the page. The preflight
        // reports it without blocking, so the rest of the book still prints.
        if (isNewTextBlockWords(lettering.text))
            return;
        lettering.font = faces.select(isBold, isItalic).font(size);
        // Text in a colour the rule cannot read prints black: white would vanish on a white page.
        lettering.color = sixDigitColor(payload.value(QLatin1String("color")).toString(QStringLiteral("#000000"))).value_or(QColor(Qt::black));
        lettering.alignment = letteringAlignment(payload.value(QLatin1String("alignment")).toString(), Qt::AlignLeft);
        drawLettering(painter, lettering, box, false);
    }

    void drawImage(const QJsonObject &payload, const QRectF &box)
    {
        const QString assetId = payload.value(QLatin1String("assetId")).toString();
        const auto bytes = assetBytes.constFind(assetId);
        // The preflight already refuses a book whose placed image has no bytes, so leaving quietly
        // here hides nothing from the author.
        if (bytes == assetBytes.constEnd())
            return;
        // The same image for every placement of the asset, so that the PDF holds it once; a crop
        // is drawn through the clip, never cut out as an image of its own. Once the file holds
        // it, later placements draw it again without its pixels.
        if (embedded.contains(assetId))
            images.skipUse(assetId);
        const QImage &picture = embedded.image(assetId, [&] { return images.use(assetId, *bytes); });
        // The checks read a picture they did not keep by its structure alone: one whose pixels
        // still fail to decode stops the export rather than leaving its frame empty.
        if (picture.isNull())
            throw FormatError(QStringLiteral("An illustration is corrupt or unsupported."));
        const QJsonObject crop = payload.value(QLatin1String("crop")).toObject();
        // Stopping the offset at 0.99 leaves at least 0.01 for the size, which std::clamp needs
        // because its lower bound may not exceed its upper one. An offset of 0.5 with a width of
        // 0.8 is cut to 0.5, the part that exists.
        const double cx = std::clamp(jsonNumber(crop.value(QLatin1String("x")), 0), 0.0, 0.99);
        const double cy = std::clamp(jsonNumber(crop.value(QLatin1String("y")), 0), 0.0, 0.99);
        const double cw = std::clamp(jsonNumber(crop.value(QLatin1String("width")), 1), 0.01, 1 - cx);
        const double ch = std::clamp(jsonNumber(crop.value(QLatin1String("height")), 1), 0.01, 1 - cy);
        // The whole picture is scaled until its cropped part fills the frame. For a frame 200 wide
        // with cx 0.25 and cw 0.5, the picture is drawn 400 wide from 100 left of the frame, and
        // the clip shows its middle half.
        const double width = box.width() / cw;
        const double height = box.height() / ch;
        painter.save();
        // Intersecting keeps the page's own clip in force. The rectangle is read under the current
        // rotation, so the clip turns with the frame.
        painter.setClipRect(box, Qt::IntersectClip);
        painter.drawImage(QRectF(box.left() - cx * width, box.top() - cy * height, width, height), picture);
        // Both stores are told only after drawImage, which still reads the picture.
        embedded.drawn(assetId);
        images.letGo(assetId);
        painter.restore();
    }
};

} // namespace

// Repeated placements are announced again each time, matching the one visit drawImage makes for
// each image element.
std::shared_ptr<DecodedImages> PictureBookPdfGenerator::pictures(const QList<protocol::PictureBookSpread> &spreads)
{
    auto images = std::make_shared<DecodedImages>();
    for (const protocol::PictureBookSpread &spread : spreads)
        for (const protocol::PictureBookPage &page : sortedRecords(spread.pages))
            for (const protocol::PictureBookPageElement &element : sortedRecords(page.elements))
                if (element.type == QLatin1String("image"))
                    images->expectUse(decodeElementPayload(element.payloadJson).value(QLatin1String("assetId")).toString());
    return images;
}

QCoro::Task<QByteArray> PictureBookPdfGenerator::generate(QHash<QString, QByteArray> assetBytes,
                                                          QHash<QString, protocol::IllustrationAsset> assetsById,
                                                          protocol::PictureBookDocument document, bool includeBleed,
                                                          QList<protocol::PictureBookSpread> spreads, OutputRun run)
{
    // A null target makes write collect the PDF in memory and return its bytes.
    return write(std::move(assetBytes), std::move(assetsById), std::move(document), includeBleed, std::move(spreads), nullptr, std::move(run));
}

QCoro::Task<> PictureBookPdfGenerator::generate(QHash<QString, QByteArray> assetBytes, QHash<QString, protocol::IllustrationAsset> assetsById,
                                                protocol::PictureBookDocument document, bool includeBleed,
                                                QList<protocol::PictureBookSpread> spreads, QIODevice &target, OutputRun run)
{
    // The pages go to target, so the byte array that write yields is dropped. Awaiting it here
    // keeps this task open for as long as the worker may write.
    co_await write(std::move(assetBytes), std::move(assetsById), std::move(document), includeBleed, std::move(spreads), &target,
                   std::move(run));
}

// Everything but the target is taken by value, because the coroutine goes on using it after
// suspending, when the caller's own copies may be gone.
QCoro::Task<QByteArray> PictureBookPdfGenerator::write(QHash<QString, QByteArray> assetBytes,
                                                       QHash<QString, protocol::IllustrationAsset> assetsById,
                                                       protocol::PictureBookDocument document, bool includeBleed,
                                                       QList<protocol::PictureBookSpread> spreads, QIODevice *target, OutputRun run)
{
    // Done before ready() is taken, since both the preflight and the drawing reach the pictures
    // through that result.
    if (!run.images)
        run.images = pictures(spreads);
    const OutputRun ready = run.ready();
    // Copies are passed rather than moved, as the drawing below still needs the bytes, the
    // document and the spreads.
    QList<PictureBookPreflightIssue> blocking = co_await preflightOnWorker(assetBytes, assetsById, document, spreads, ready);
    // Advisory findings neither stop the export nor reach the exception: one missing_asset among
    // three low_resolution findings leaves a list of one.
    blocking.removeIf([](const PictureBookPreflightIssue &issue) { return !issue.blocking; });
    if (!blocking.isEmpty())
        throw PictureBookExportRefused(blocking);
    const LetteringFaces faces = co_await loadLetteringFaces(m_loader, m_fonts);
    // A Cancel that came while the faces were loading ends the task before any page is drawn.
    ready.progress->throwIfCancelled();
    // The pages are drawn and their pictures compressed on a worker; target is written from there.
    std::function<QByteArray()> draw = [assetBytes = std::move(assetBytes), document = std::move(document), spreads = std::move(spreads),
                                        faces, ready, target, includeBleed] {
        // Unusable trim or bleed numbers would make pages no reader opens: they count as nothing.
        const double bleed = std::clamp(finiteOr(document.bleedPt, 0), 0.0, 1000.0);
        const double trimWidth = std::clamp(finiteOr(document.trimWidthPt, 0), 1.0, 14400.0);
        const double trimHeight = std::clamp(finiteOr(document.trimHeightPt, 0), 1.0, 14400.0);
        PdfDocumentInfo info;
        info.title = document.title;
        info.author = document.creator;
        info.bleedPt = bleed;
        // Bleed is added on both sides: a 612 by 792 trim with 9 pt of bleed makes a 630 by 810
        // sheet.
        const PageFormat format{trimWidth + 2 * bleed, trimHeight + 2 * bleed, {}};
        const std::unique_ptr<PdfPages> pages = target ? std::make_unique<PdfPages>(format, info, *target) : std::make_unique<PdfPages>(format, info);
        // Pages are counted beforehand so that progress has a fixed total. Each page reports how
        // many came before it, so three pages give 0, 1 and 2 of 3, and the step after the loops
        // gives 3 of 3.
        int total = 0;
        for (const protocol::PictureBookSpread &spread : spreads)
            total += int(sortedRecords(spread.pages).size());
        int done = 0;
        // Lives outside the loops so that a picture placed on several pages is still recognised as
        // already embedded.
        EmbeddedPictures embedded;
        for (const protocol::PictureBookSpread &spread : sortedRecords(spreads)) {
            for (const protocol::PictureBookPage &page : sortedRecords(spread.pages)) {
                ready.progress->step(OutputStage::drawing, done++, total);
                QPainter &painter = pages->freePage();
                painter.save();
                const QRectF whole(0, 0, format.widthPt, format.heightPt);
                painter.setClipRect(whole);
                // The background covers the bleed as well as the trim. A colour that cannot be
                // read prints white.
                painter.fillRect(whole, sixDigitColor(page.backgroundColor).value_or(QColor(Qt::white)));
                PictureBookPageRenderer renderer{painter, faces, assetBytes, *ready.images, embedded, trimWidth, trimHeight, bleed};
                for (const protocol::PictureBookPageElement &element : sortedRecords(page.elements))
                    renderer.element(element);
                // Undoes the page clip before the crop marks are painted, which come last and so
                // lie over the artwork.
                painter.restore();
                if (includeBleed && bleed > 0)
                    paintCropMarks(painter, bleed, format.widthPt, format.heightPt);
            }
        }
        ready.progress->step(OutputStage::drawing, total, total);
        return pages->finish();
    };
    co_return co_await onWorker(std::move(draw));
}

} // namespace brevadine::exporter
