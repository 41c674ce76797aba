// export/fixed_layout/comic_book_pdf_generator.cpp
#include "export/fixed_layout/comic_book_pdf_generator.h"

#include "export/fixed_layout/comic_balloon_outline.h"
#include "export/fixed_layout/decoded_images.h"
#include "export/fixed_layout/embedded_pictures.h"
#include "export/fixed_layout/fixed_layout_pdf.h"
#include "export/pdf/pdf_pages.h"
#include "export/work/on_worker.h"

#include <QHash>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace brevadine::exporter {
namespace {

// Layout numbers the preflight only warns about may still be NaN, infinite or huge: they are
// read as their defaults or pulled into a range no page reaches beyond, never drawn as they are.
double bounded(double value, double fallback, double low, double high) { return std::clamp(finiteOr(value, fallback), low, high); }

// A pen in points; a width of 0 or less draws no line at all rather than QPen's one-pixel hairline.
QPen strokePen(const QColor &color, double width)
{
    if (!(width > 0))
        return Qt::NoPen;
    QPen pen(color, width);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

template<typename Item>
QList<Item> bySortOrder(QList<Item> items)
{
    std::ranges::stable_sort(items, {}, &Item::sortOrder);
    return items;
}

struct Crop
{
    double x, y, width, height;
    [[nodiscard]] bool whole() const { return x == 0 && y == 0 && width == 1 && height == 1; }
};

Crop cropOf(const ComicBookExportElement &element)
{
    return {finiteOr(element.cropX, 0), finiteOr(element.cropY, 0), finiteOr(element.cropWidth, 1), finiteOr(element.cropHeight, 1)};
}

// What an artwork shows, as the file holds it: the asset, or the part of it its crop cuts out.
QString pictureKey(const QString &assetId, const Crop &crop)
{
    if (crop.whole())
        return assetId;
    return QStringLiteral("%1 %2 %3 %4 %5").arg(assetId).arg(crop.x, 0, 'g', 17).arg(crop.y, 0, 'g', 17).arg(crop.width, 0, 'g', 17).arg(crop.height, 0, 'g', 17);
}

// The decodable artworks a page draws that the file does not hold yet, by asset id.
QList<std::pair<QString, QByteArray>> artworksOf(const ComicBookExportPage &page, const QHash<QString, const ComicBookExportAsset *> &assets,
                                                 const EmbeddedPictures &embedded)
{
    QList<std::pair<QString, QByteArray>> artworks;
    for (const ComicBookExportElement &element : page.elements)
        if (element.type == ComicBookExportElementType::artwork && element.assetId)
            if (const ComicBookExportAsset *asset = assets.value(*element.assetId); asset && asset->bytes && !asset->bytes->isEmpty())
                if (!embedded.contains(pictureKey(asset->id, cropOf(element))))
                    artworks.push_back({asset->id, *asset->bytes});
    return artworks;
}

struct ComicPageRenderer
{
    QPainter &painter;
    const LetteringFaces &faces;
    const QHash<QString, const ComicBookExportAsset *> &assets;
    DecodedImages &images;
    EmbeddedPictures &embedded;
    double trimWidth;
    double trimHeight;
    double bleed;

    void page(const ComicBookExportPage &page, const QRectF &whole)
    {
        painter.save();
        painter.setClipRect(whole);
        painter.fillRect(whole, comicColor(page.backgroundColor));
        const QList<ComicBookExportElement> elements = bySortOrder(page.elements);
        for (const ComicBookExportPanel &panel : bySortOrder(page.panels))
            this->panel(panel, elements);
        // Page elements lie above every panel whatever their order; one naming a missing panel is not drawn.
        const QRectF trim(bleed, bleed, trimWidth, trimHeight);
        for (const ComicBookExportElement &element : elements)
            if (!element.panelId)
                this->element(element, trim);
        painter.restore();
    }

    void panel(const ComicBookExportPanel &panel, const QList<ComicBookExportElement> &elements)
    {
        const QRectF box(bleed + panel.x * trimWidth, bleed + panel.y * trimHeight, panel.width * trimWidth, panel.height * trimHeight);
        const double radius = std::clamp(finiteOr(panel.cornerRadius, 0), 0.0, std::min(box.width(), box.height()) / 2);
        QPainterPath outline;
        outline.addRoundedRect(box, radius, radius);
        painter.save();
        rotateAboutCentre(painter, box, finiteOr(panel.rotationDegrees, 0));
        if (panel.clipContent)
            painter.setClipPath(outline, Qt::IntersectClip);
        if (panel.backgroundColor)
            painter.fillPath(outline, comicColor(*panel.backgroundColor));
        for (const ComicBookExportElement &element : elements)
            if (element.panelId == panel.id)
                this->element(element, box);
        painter.strokePath(outline, strokePen(comicColor(panel.borderColor), bounded(panel.borderWidth, 2, 0, 100)));
        painter.restore();
    }

    Lettering lettering(const ComicBookExportElement &element) const
    {
        Lettering lettering;
        lettering.text = element.text.value_or(QString());
        lettering.font = faces.select(element.bold, element.italic).font(bounded(element.fontSize, 18, 1, 400));
        lettering.color = comicColor(element.color);
        lettering.alignment = letteringAlignment(element.alignment, Qt::AlignHCenter);
        return lettering;
    }

    void element(const ComicBookExportElement &element, const QRectF &parent)
    {
        const double w = bounded(element.width, 0, 0, 4) * parent.width();
        const double h = bounded(element.height, 0, 0, 4) * parent.height();
        const QRectF box(parent.left() + bounded(element.x, 0, -4, 4) * parent.width(),
                         parent.top() + bounded(element.y, 0, -4, 4) * parent.height(), w, h);
        painter.save();
        rotateAboutCentre(painter, box, finiteOr(element.rotationDegrees, 0));
        const double outlineWidth = bounded(element.outlineWidth, 1.5, 0, 100);
        switch (element.type) {
        case ComicBookExportElementType::artwork:
            artwork(element, box);
            break;
        case ComicBookExportElementType::balloon:
            balloon(element, box);
            break;
        case ComicBookExportElementType::caption:
            painter.fillRect(box, comicColor(element.fill));
            painter.strokePath([&box] { QPainterPath p; p.addRect(box); return p; }(), strokePen(comicColor(element.outline), outlineWidth));
            drawLettering(painter, lettering(element), box.adjusted(5, 5, -5, -5), true);
            break;
        case ComicBookExportElementType::soundEffect:
            soundEffect(element, box);
            break;
        case ComicBookExportElementType::text:
            drawLettering(painter, lettering(element), box, false);
            break;
        }
        painter.restore();
    }

    void artwork(const ComicBookExportElement &element, const QRectF &box)
    {
        const ComicBookExportAsset *asset = element.assetId ? assets.value(*element.assetId) : nullptr;
        if (!asset || !asset->bytes || asset->bytes->isEmpty() || box.isEmpty())
            return;
        // Pixels rather than the file's bytes, which QPainter cannot embed; the same image, or the
        // same part of it, each time, so that the PDF holds each once: once it does, later uses
        // draw it again without its pixels.
        const Crop crop = cropOf(element);
        const QString key = pictureKey(asset->id, crop);
        if (embedded.contains(key))
            images.skipUse(asset->id);
        const QImage &image = embedded.image(key, [&] {
            if (crop.whole())
                return images.use(asset->id, *asset->bytes);
            return images.usePart(asset->id, *asset->bytes, [&](QSize size) {
                const int iw = size.width();
                const int ih = size.height();
                const int px = std::clamp(int(std::floor(std::clamp(crop.x, 0.0, 1.0) * iw)), 0, iw - 1);
                const int py = std::clamp(int(std::floor(std::clamp(crop.y, 0.0, 1.0) * ih)), 0, ih - 1);
                const int cw = std::clamp(int(std::lround(std::clamp(crop.width, 0.01, 1.0) * iw)), 1, iw - px);
                const int ch = std::clamp(int(std::lround(std::clamp(crop.height, 0.01, 1.0) * ih)), 1, ih - py);
                return QRect(px, py, cw, ch);
            });
        });
        // The checks read a picture they did not keep by its structure alone: one whose pixels
        // still fail to decode stops the export rather than leaving its frame empty.
        if (image.isNull())
            throw FormatError(QStringLiteral("Artwork source is corrupt or unsupported."));
        // The crop fills the frame, as the studio shows it: the author sets the crop to keep the
        // picture's proportions, and every file draws it the same.
        painter.drawImage(box, image);
        embedded.drawn(key);
        if (crop.whole())
            images.letGo(asset->id);   // a part of it still to cut is decoded again
    }

    void balloon(const ComicBookExportElement &element, const QRectF &box)
    {
        const double w = box.width();
        const double h = box.height();
        const QPointF tip(box.left() + bounded(element.tailX.value_or(0.5), 0.5, -1, 2) * w,
                          box.top() + bounded(element.tailY.value_or(1.0), 1.0, -1, 2) * h);
        const ComicBalloonShape shape = comicBalloonShapeOf(element.shape);
        // The outline the studio paints: body and tail as one contour, stroked with its round joins.
        const QPainterPath outline = buildBalloonPath(comicBalloonBody(box), shape, tip);
        painter.fillPath(outline, comicColor(element.fill));
        QPen pen = strokePen(comicColor(element.outline), bounded(element.outlineWidth, 1.5, 0, 100));
        pen.setJoinStyle(Qt::RoundJoin);
        pen.setCapStyle(Qt::FlatCap);
        if (shape != ComicBalloonShape::whisper) {
            painter.strokePath(outline, pen);
        } else {
            // The studio's dashes, each begun afresh on its contour, rather than the pen's pattern.
            QPainterPath dashes;
            for (const QPolygonF &piece : comicDashPieces(outline)) {
                dashes.moveTo(piece.first());
                for (qsizetype i = 1; i < piece.size(); ++i)
                    dashes.lineTo(piece[i]);
            }
            painter.strokePath(dashes, pen);
        }
        const QRectF inner = box.adjusted(std::max(0.1 * w, 6.0), std::max(0.1 * h, 5.0), -std::max(0.1 * w, 6.0), -std::max(0.24 * h, 8.0));
        drawLettering(painter, lettering(element), inner, true);
    }

    void soundEffect(const ComicBookExportElement &element, const QRectF &box)
    {
        const double ow = bounded(element.outlineWidth, 1.5, 0, 8);
        Lettering text = lettering(element);
        if (ow > 0) {
            Lettering outline = text;
            outline.color = comicColor(element.outline);
            const double d = 0.7 * ow;
            const QPointF offsets[] = {{-ow, 0}, {ow, 0}, {0, -ow}, {0, ow}, {-d, -d}, {d, -d}, {-d, d}, {d, d}};
            for (const QPointF &offset : offsets)
                drawLettering(painter, outline, box.translated(offset), true);
        }
        drawLettering(painter, text, box, true);
    }
};

} // namespace

std::shared_ptr<DecodedImages> ComicBookPdfGenerator::pictures(const ComicBookExportDocument &document)
{
    auto images = std::make_shared<DecodedImages>();
    for (const ComicBookExportPage &page : document.pages)
        for (const ComicBookExportElement &element : page.elements)
            if (element.type == ComicBookExportElementType::artwork && element.assetId)
                images->expectUse(*element.assetId);
    return images;
}

QCoro::Task<QByteArray> ComicBookPdfGenerator::generate(ComicBookExportDocument document, bool includeBleed, OutputRun run)
{
    return write(std::move(document), includeBleed, nullptr, std::move(run));
}

QCoro::Task<> ComicBookPdfGenerator::generate(ComicBookExportDocument document, bool includeBleed, QIODevice &target, OutputRun run)
{
    co_await write(std::move(document), includeBleed, &target, std::move(run));
}

QCoro::Task<QByteArray> ComicBookPdfGenerator::write(ComicBookExportDocument document, bool includeBleed, QIODevice *target, OutputRun run)
{
    if (!run.images)
        run.images = pictures(document);
    const OutputRun ready = run.ready();
    QList<ComicBookIssue> blocking = co_await ComicBookPreflight::runOnWorker(document, ready);
    blocking.removeIf([](const ComicBookIssue &issue) { return issue.severity != ComicBookIssueSeverity::error; });
    if (!blocking.isEmpty())
        throw ComicExportRefused(blocking);
    const LetteringFaces faces = co_await loadLetteringFaces(m_loader, m_fonts);
    ready.progress->throwIfCancelled();
    // The pages are drawn and their pictures compressed on a worker; target is written from there.
    std::function<QByteArray()> draw = [document = std::move(document), faces, ready, target, includeBleed] {
        const double bleed = includeBleed ? bounded(document.bleedPt, 0, 0, 1000) : 0;
        const double trimWidth = bounded(document.trimWidthPt, 0, 1, 14400);
        const double trimHeight = bounded(document.trimHeightPt, 0, 1, 14400);
        QHash<QString, const ComicBookExportAsset *> assets;
        for (const ComicBookExportAsset &asset : document.assets)
            assets.insert(asset.id, &asset);   // a later asset with the same id wins
        PdfDocumentInfo info;
        info.title = document.title;
        info.author = document.creator;
        info.bleedPt = bleed;
        const PageFormat format{trimWidth + 2 * bleed, trimHeight + 2 * bleed, {}};
        const std::unique_ptr<PdfPages> pages = target ? std::make_unique<PdfPages>(format, info, *target) : std::make_unique<PdfPages>(format, info);
        DecodedImages &images = *ready.images;
        EmbeddedPictures embedded;
        const int total = int(document.pages.size());
        // Each page's artworks are decoded while the page before it is drawn.
        if (!document.pages.isEmpty())
            images.prepare(artworksOf(document.pages.front(), assets, embedded));
        for (qsizetype n = 0; n < document.pages.size(); ++n) {
            ready.progress->step(OutputStage::drawing, int(n), total);
            const ComicBookExportPage &page = document.pages[n];
            if (n + 1 < document.pages.size())
                images.prepare(artworksOf(document.pages[n + 1], assets, embedded));
            QPainter &painter = pages->freePage();
            ComicPageRenderer{painter, faces, assets, images, embedded, trimWidth, trimHeight, bleed}.page(page, QRectF(0, 0, format.widthPt, format.heightPt));
            if (bleed > 0)
                paintCropMarks(painter, bleed, format.widthPt, format.heightPt);
        }
        ready.progress->step(OutputStage::drawing, total, total);
        return pages->finish();
    };
    co_return co_await onWorker(std::move(draw));
}

} // namespace brevadine::exporter
