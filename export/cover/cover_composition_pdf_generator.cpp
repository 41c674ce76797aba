// export/cover/cover_composition_pdf_generator.cpp
#include "export/cover/cover_composition_pdf_generator.h"

#include "export/cover/cover_composition_preflight.h"
#include "export/cover/cover_picture.h"
#include "export/errors.h"
#include "export/format/book_font.h"
#include "export/pdf/pdf_metadata.h"
#include "export/pdf/pdf_pages.h"
#include "export/work/on_worker.h"

#include <QHash>
#include <QGlyphRun>
#include <QTextLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <variant>

namespace brevadine::exporter {

// The fonts one export needs, gathered by loadFaces before painting starts. The map is copied into
// the paint closure, so drawing on the worker only looks faces up and has no loading left to wait
// for.
struct CoverCompositionPdfGenerator::Faces
{
    QHash<QString, PdfFontFace> byKey;   // by coverFontCacheKey
};

namespace {

// True for 90, 270, -90 or 450 degrees: fmod(270, 180) is 90, and 90 - 90 is 0. For 180 the
// remainder is 0, which is 90 away, so it fails. The tolerance accepts angles that rounding has
// moved slightly off.
bool coverCompositionPdfGeneratorIsQuarterTurn(double degrees) { return std::abs(std::fmod(std::abs(degrees), 180.0) - 90) < 0.000001; }

QColor colorOf(const QString &text) { return QColor::fromString(text); }

QString lowerId(const QString &id) { return id.toLower(); }

// The surface's elements, bottom first.
QList<AnyCoverElement> elementsOf(const CoverComposition &composition, CoverSurface surface)
{
    QList<AnyCoverElement> elements;
    for (const AnyCoverElement &element : composition.elements)
        if (coverElementBase(element).surface == surface)
            elements.push_back(element);
    // Stable, so elements sharing a sortOrder keep their stored order and the later one is painted
    // on top.
    std::ranges::stable_sort(elements, {}, [](const AnyCoverElement &e) { return coverElementBase(e).sortOrder; });
    return elements;
}

struct CroppedPicture
{
    QImage image;
    // Kept beside the pixels because a decoded QImage no longer tells which format it came from;
    // drawPicture chooses the storage by it.
    bool fromJpeg = false;
};

// The crop of an asset's picture, decoded afresh for each use: only one picture is held at a time.
CroppedPicture croppedPicture(const QByteArray &bytes, const PrintCoverCrop &crop)
{
    const QImage picture = decodeCoverPicture(bytes);
    // An undecodable picture ends the export with an error instead of leaving a gap in the print.
    if (picture.isNull())
        throw StateError(QStringLiteral("Cover artwork is corrupt."));
    return {picture.copy(cropRectInPixels(picture.size(), crop)), bytes.startsWith("\xFF\xD8\xFF")};
}

// The picture scaled to cover the box (or fit inside it), centred; what lies outside is cut off.
void drawPicture(QPainter &painter, const CroppedPicture &cropped, const QRectF &box, CoverImageFit fit)
{
    const QImage &picture = cropped.image;
    // The negated comparisons also turn away NaN, which "<= 0" would let through. Past this point
    // both picture sides are above 0, so the divisions below are defined.
    if (picture.isNull() || !(box.width() > 0) || !(box.height() > 0))
        return;
    const double scaleX = box.width() / picture.width();
    const double scaleY = box.height() / picture.height();
    // A 200 x 100 picture in a 100 x 100 box has scales 0.5 and 1. Cover takes 1, drawing 200 x
    // 100 with 50 cut off at each side; the other fit takes 0.5, drawing 100 x 50 with bands left
    // free above and below.
    const double scale = fit == CoverImageFit::cover ? std::max(scaleX, scaleY) : std::min(scaleX, scaleY);
    const QSizeF size(picture.width() * scale, picture.height() * scale);
    const QRectF target(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2, size.width(),
                        size.height());
    painter.save();
    // Intersecting keeps the sheet's own clip in force; replacing it would let a picture that
    // hangs over the edge paint outside the page. The restore below takes both the clip and the
    // render hint back.
    painter.setClipRect(box, Qt::IntersectClip);
    // The PDF engine would store every picture as JPEG: line art and text in a PNG keep their
    // exact pixels, and only what came as JPEG is stored as JPEG again.
    painter.setRenderHint(QPainter::LosslessImageRendering, !cropped.fromJpeg);
    painter.drawImage(target, picture);
    painter.restore();
}

Qt::Alignment alignmentOf(CoverTextAlignment alignment)
{
    switch (alignment) {
    case CoverTextAlignment::left: return Qt::AlignLeft;
    case CoverTextAlignment::right: return Qt::AlignRight;
    case CoverTextAlignment::center: break;
    }
    return Qt::AlignHCenter;
}

// Glyphs of the line moved apart: QTextLayout drops a font's absolute letter spacing on a device
// of 72 dots per inch (the PDF writer's), so the spacing is added to the laid-out positions here.
struct SpacedLine
{
    QList<QGlyphRun> runs;
    // The natural width plus one gap between neighbouring letters, with none after the last.
    double width = 0;
};

// With lefts 0, 6, 12, a natural width of 18 and a spacing of 2, the letters move to 0, 8 and 16
// and the width becomes 22. The line itself is left as it was, so drawText can call this
// repeatedly while fitting and again when drawing.
SpacedLine spacedLine(const QTextLine &line, double spacing)
{
    SpacedLine spaced{line.glyphRuns(), line.naturalTextWidth()};
    std::vector<double> lefts;
    for (const QGlyphRun &run : spaced.runs)
        for (const QPointF &position : run.positions())
            lefts.push_back(position.x());
    // The runs need not come in visual order, and lower_bound works only on a sorted list. The
    // lefts are gathered before anything moves, so each count refers to the original positions.
    std::ranges::sort(lefts);
    for (QGlyphRun &run : spaced.runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF &position : positions)   // moved by the letters to its left: right to left too
            position.rx() += spacing * double(std::ranges::lower_bound(lefts, position.x()) - lefts.begin());
        // positions() returned a copy, so the moved points have to be handed back to the run.
        run.setPositions(positions);
    }
    // Without this check an empty line would compute size() - 1 on an unsigned 0 and wrap round to
    // a huge width.
    if (!lefts.empty())
        spaced.width += spacing * double(lefts.size() - 1);
    return spaced;
}

// One block centred in the box; each line takes lineHeight times the size, words wrap at the width.
void drawText(QPainter &painter, const CoverTextElement &element, const PdfFontFace &face, const QRectF &box)
{
    // Two paths share one layout: with no letter spacing Qt aligns and draws the lines itself;
    // otherwise the lines are laid out flush left, and glyphs are spaced, aligned and drawn here
    // one run at a time.
    const QFont font = face.font(element.fontSizePt);
    const double spacing = element.letterSpacingPt;
    QString text = element.text;
    text.replace(u'\n', QChar::LineSeparator);   // QTextLayout breaks lines only at this
    QTextLayout layout(text, font, painter.device());
    // Spaced lines stay at the left because their true width is known only after spacing; letting
    // Qt align them too would shift them twice.
    QTextOption option(spacing == 0 ? alignmentOf(element.alignment) : Qt::AlignLeft);
    option.setUseDesignMetrics(true);
    // A word wider than the whole box is broken inside rather than running out of it.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Qt swaps left and right alignment in a right-to-left paragraph; a fixed direction keeps
    // "left" at the left whatever the script.
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    QTextLayout::FormatRange range{0, int(text.size()), {}};
    // This colour serves layout.draw; the spaced path draws glyph runs, which take the painter's
    // pen instead, set further down.
    range.format.setForeground(colorOf(element.color));
    layout.setFormats({range});
    const double lineHeight = element.lineHeight * element.fontSizePt;
    const double width = std::max(1.0, box.width());
    std::vector<SpacedLine> spacedLines;
    // Lines can be created only between beginLayout and endLayout; createLine returns an invalid
    // line once the text is used up, which ends the loop.
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine(), ++lines) {
        line.setLineWidth(width);
        // Spaced letters need more room than the layout measured: narrow the line until they fit.
        for (int tries = 0; spacing > 0 && tries < 8 && line.textLength() > 1; ++tries) {
            // The excess is measured afresh on each try, since narrowing may have sent words to
            // the next line. Zero or negative spacing skips this, and after eight tries the line
            // stays as it is.
            const double excess = spacedLine(line, spacing).width - width;
            if (excess <= 0)
                break;
            // For a width of 100, a natural width of 95 and a spaced width of 115, the excess is
            // 15 and the line is laid out again at 80.
            line.setLineWidth(std::max(1.0, line.naturalTextWidth() - excess));
        }
        // Centres the font's own line in its slot: with slots of 14 and a font line of 10, the
        // first starts at 2 and the second at 16. The offset turns negative when the slot is
        // tighter than the font.
        line.setPosition(QPointF(0, lines * lineHeight + (lineHeight - line.height()) / 2));
    }
    layout.endLayout();
    // Three lines of 14 in a box 100 high start 29 below its top. Text taller than the box gives a
    // negative offset and overflows equally above and below, as nothing here clips it.
    const QPointF origin(box.left(), box.top() + (box.height() - lines * lineHeight) / 2);
    if (spacing == 0) {
        layout.draw(&painter, origin);
        return;
    }
    painter.save();
    painter.setPen(colorOf(element.color));
    for (int i = 0; i < layout.lineCount(); ++i) {
        const SpacedLine spaced = spacedLine(layout.lineAt(i), spacing);
        // May be negative when the spaced line is still too wide; a centred line then sticks out
        // equally on both sides, a right-aligned one on the left.
        const double free = width - spaced.width;
        const double shift = element.alignment == CoverTextAlignment::left    ? 0
                             : element.alignment == CoverTextAlignment::right ? free
                                                                              : free / 2;
        // The glyph positions already contain the line's place in the layout, so only the block's
        // origin and the alignment shift are added.
        for (const QGlyphRun &run : spaced.runs)
            painter.drawGlyphRun(origin + QPointF(shift, 0), run);
    }
    painter.restore();
}

// Holds references only, so the painter, maps and composition must outlive it; both paint
// functions keep them as locals or parameters for the whole drawing.
struct Painting
{
    QPainter &painter;
    const CoverComposition &composition;
    const QHash<QString, QByteArray> &assets;   // by lower-case id
    const QHash<QString, PdfFontFace> &faces;
    const QSet<QString> &leftOff;                 // ids the checks keep out of the print

    // The background colour, and over it the surface's artwork scaled to cover the whole area.
    void surfaceArea(const CoverSurfaceSpec &spec, const QRectF &area)
    {
        // A surface without extent, such as a spine of width 0, is passed over before its artwork
        // is decoded.
        if (!(area.width() > 0) || !(area.height() > 0))
            return;
        painter.fillRect(area, colorOf(spec.background));
        if (!spec.assetId)
            return;
        const auto bytes = assets.constFind(lowerId(*spec.assetId));
        if (bytes != assets.constEnd())
            drawPicture(painter, croppedPicture(*bytes, spec.crop), area, CoverImageFit::cover);
    }

    // Framed against the surface's trim rectangle; turned clockwise for positive angles, as the
    // composer's canvas shows it, so that spine text reads the same way in print.
    void element(const AnyCoverElement &any, const QRectF &trim)
    {
        // With a trim starting at 9 and 432 wide, x = 0.25 and width = 0.5 give a frame from 117,
        // 216 wide.
        const CoverElement &base = coverElementBase(any);
        const QRectF frame(trim.left() + base.x * trim.width(), trim.top() + base.y * trim.height(),
                           base.width * trim.width(), base.height * trim.height());
        // A quarter turn lays the content out in the frame's height by its width, so that it
        // fills the frame exactly once turned.
        const QSizeF laid = coverCompositionPdfGeneratorIsQuarterTurn(base.rotationDegrees) ? frame.size().transposed() : frame.size();
        // Centred on the origin, which translate moves to the frame's centre, so the rotation
        // turns about that centre. A frame of 20 x 400 at 90 degrees is laid out as 400 x 20.
        const QRectF box(-laid.width() / 2, -laid.height() / 2, laid.width(), laid.height());
        painter.save();
        painter.translate(frame.center());
        painter.rotate(base.rotationDegrees);
        painter.setOpacity(base.opacity);
        if (const auto *image = std::get_if<CoverImageElement>(&any)) {
            const auto bytes = assets.constFind(lowerId(image->assetId));
            if (bytes != assets.constEnd())
                drawPicture(painter, croppedPicture(*bytes, image->crop), box, image->fit);
        } else {
            const auto &text = std::get<CoverTextElement>(any);
            // The key must be built exactly as in loadFaces; value() would quietly return a
            // default face for a key that is not there.
            drawText(painter, text, faces.value(coverFontCacheKey(text.fontKey, text.bold, text.italic)), box);
        }
        painter.restore();
    }

    void elements(CoverSurface surface, const QRectF &trim)
    {
        for (const AnyCoverElement &element : elementsOf(composition, surface))
            if (!leftOff.contains(coverElementBase(element).id))
                this->element(element, trim);
    }
};

QHash<QString, QByteArray> assetBytes(const CoverRenderDocument &document)
{
    QHash<QString, QByteArray> bytes;
    for (const PrintCoverAsset &asset : document.assets) {
        // The last entry for an id decides, even one without bytes, which removes what an earlier
        // entry supplied.
        if (asset.bytes)
            bytes.insert(lowerId(asset.id), *asset.bytes);   // a later asset with the same id wins
        else
            bytes.remove(lowerId(asset.id));
    }
    return bytes;
}

PdfDocumentInfo documentInfo(const QString &title, const std::optional<QString> &creator)
{
    return {title, pdfXmpMetadata(title, creator.value_or(QString())), creator};
}

QRectF rectOf(const PrintCoverRect &rect) { return {rect.x, rect.y, rect.width, rect.height}; }

// All three backgrounds are painted before any element, so no panel's fill can cover an element
// reaching over from its neighbour. Elements are framed on the trim, while backgrounds run out
// into the bleed.
QByteArray paintWrap(const CoverRenderDocument &document, const QHash<QString, PdfFontFace> &faces, const QSet<QString> &leftOff)
{
    const PrintCoverGeometry geometry = document.geometry();
    const CoverComposition &composition = document.composition;
    const double bleed = composition.bleedPt;
    // The sheet names its trim, the bleed in from each edge: a printer cuts there.
    PdfDocumentInfo info = documentInfo(document.title, document.creator);
    info.bleedPt = bleed;
    PdfPages pages({geometry.fullWidthPt, geometry.fullHeightPt, {}}, info);
    QPainter &painter = pages.freePage();
    painter.setClipRect(QRectF(0, 0, geometry.fullWidthPt, geometry.fullHeightPt));
    const QHash<QString, QByteArray> assets = assetBytes(document);
    Painting painting{painter, composition, assets, faces, leftOff};
    // Each panel runs on through the bleed on its outer side; neither reaches over the spine.
    const auto panelArea = [&](const PrintCoverRect &trim) {
        // The panel whose trim starts right after the bleed is the left one. With a bleed of 9 and
        // a trim 432 wide it fills 0 to 441; a right panel starting at 459 fills 459 to 900.
        const bool leftHand = trim.x == bleed;
        return QRectF(leftHand ? 0 : trim.x, 0, trim.width + bleed, geometry.fullHeightPt);
    };
    const PrintCoverRect &spine = geometry.spineRect;
    painting.surfaceArea(composition.back, panelArea(geometry.backRect));
    painting.surfaceArea(composition.front, panelArea(geometry.frontRect));
    painting.surfaceArea(composition.spine, bleed > 0 ? QRectF(spine.x, 0, spine.width, geometry.fullHeightPt)
                                                      : rectOf(spine));
    painting.elements(CoverSurface::front, rectOf(geometry.frontRect));
    painting.elements(CoverSurface::back, rectOf(geometry.backRect));
    painting.elements(CoverSurface::spine, rectOf(spine));
    return pages.finish();
}

// The page is the bare surface without bleed, so one rectangle serves as background area, element
// frame and clip.
QByteArray paintSurface(const CoverRenderDocument &document, CoverSurface surface, double width,
                        const QHash<QString, PdfFontFace> &faces, const QSet<QString> &leftOff)
{
    const CoverComposition &composition = document.composition;
    const std::string_view name = coverEnumName(surface);
    const QString title = document.title + u' ' + QString::fromLatin1(name.data(), qsizetype(name.size())) + QStringLiteral(" cover");
    const double height = document.trimHeightPt;
    PdfPages pages({width, height, {}}, documentInfo(title, document.creator));
    QPainter &painter = pages.freePage();
    const QRectF page(0, 0, width, height);
    painter.setClipRect(page);
    const QHash<QString, QByteArray> assets = assetBytes(document);
    Painting painting{painter, composition, assets, faces, leftOff};
    const CoverSurfaceSpec &spec = surface == CoverSurface::front  ? composition.front
                                   : surface == CoverSurface::back ? composition.back
                                                                   : composition.spine;
    painting.surfaceArea(spec, page);
    painting.elements(surface, page);
    return pages.finish();
}

// The closure owns a copy of the document because it runs on another thread. The reference itself
// must stay valid until the task starts running; both callers await it at once on a document of
// their own.
QCoro::Task<QList<CoverCompositionIssue>> preflightOnWorker(const CoverRenderDocument &document)
{
    std::function<QList<CoverCompositionIssue>()> check = [document] { return CoverCompositionPreflight::run(document); };
    co_return co_await onWorker(std::move(check));
}

} // namespace

// Gives "liberationSerif:true:false" for bold upright text. Weight and slant belong in the key
// because each combination has its own font file.
QString coverFontCacheKey(const QString &fontKey, bool bold, bool italic)
{
    const auto flag = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    return fontKey + u':' + flag(bold) + u':' + flag(italic);
}

// The composition is read again after each co_await, so the caller has to keep it alive until the
// task ends. Text on all surfaces is covered, even when only one is to be printed.
QCoro::Task<CoverCompositionPdfGenerator::Faces> CoverCompositionPdfGenerator::loadFaces(const CoverComposition &composition)
{
    Faces faces;
    // One after another, in the order the elements come: each style's file is read once.
    for (const AnyCoverElement &element : composition.elements) {
        const auto *text = std::get_if<CoverTextElement>(&element);
        if (!text)
            continue;
        const QString key = coverFontCacheKey(text->fontKey, text->bold, text->italic);
        if (faces.byKey.contains(key))
            continue;
        const BookFont &font = FontLibrary::byKey(text->fontKey);
        const QString file = text->bold && text->italic ? font.boldItalicFile
                             : text->bold               ? font.boldFile
                             : text->italic             ? font.italicFile
                                                        : font.regularFile;
        const PdfFontFace face = co_await m_fonts.face(m_loader, file);
        faces.byKey.insert(key, face);
    }
    co_return faces;
}

// Taken by value, so the document lives in the coroutine across its suspensions. Validation comes
// first: the checks, the fonts and the painting all work on the same normalised copy.
QCoro::Task<QByteArray> CoverCompositionPdfGenerator::generateWrap(CoverRenderDocument document)
{
    document.composition = document.composition.validated();
    const QList<CoverCompositionIssue> issues = co_await preflightOnWorker(document);
    // Only errors stop the export; lesser issues let it go on, and elements they exclude are
    // skipped through leftOff.
    if (std::ranges::any_of(issues, &CoverCompositionIssue::isError))
        throw StateError(CoverCompositionPreflight::blockingText(QStringLiteral("Cover export has blocking preflight issues:"), issues));
    const Faces faces = co_await loadFaces(document.composition);
    std::function<QByteArray()> paint = [document, byKey = faces.byKey, leftOff = CoverCompositionPreflight::elementsLeftOff(issues)] {
        return paintWrap(document, byKey, leftOff);
    };
    co_return co_await onWorker(std::move(paint));
}

QCoro::Task<QByteArray> CoverCompositionPdfGenerator::generateSurface(CoverRenderDocument document, CoverSurface surface)
{
    document.composition = document.composition.validated();
    const QList<CoverCompositionIssue> issues = co_await preflightOnWorker(document);
    QList<CoverCompositionIssue> blocking = issues;
    // An error on the back does not stop a front export, but an issue naming no surface concerns
    // the whole cover and still blocks.
    blocking.removeIf([surface](const CoverCompositionIssue &issue) { return issue.surface && *issue.surface != surface; });
    if (std::ranges::any_of(blocking, &CoverCompositionIssue::isError))
        throw StateError(CoverCompositionPreflight::blockingText(QStringLiteral("Cover surface has blocking preflight issues:"), blocking));
    double width = 0;
    try {
        width = document.surfaceWidthPt(surface);
    } catch (const std::exception &) {
        // A width that cannot be computed is treated like a zero or non-finite one, so the caller
        // gets the same StateError for all of them.
        width = 0;
    }
    if (!std::isfinite(width) || !(width > 0))
        throw StateError(QStringLiteral("Cover surface has invalid dimensions."));
    const Faces faces = co_await loadFaces(document.composition);
    std::function<QByteArray()> paint = [document, surface, width, byKey = faces.byKey,
                                         leftOff = CoverCompositionPreflight::elementsLeftOff(issues)] {
        return paintSurface(document, surface, width, byKey, leftOff);
    };
    co_return co_await onWorker(std::move(paint));
}

} // namespace brevadine::exporter
