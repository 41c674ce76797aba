// export/cover/cover_composition_preflight.cpp
#include "export/cover/cover_composition_preflight.h"

#include "export/cover/cover_picture.h"

#include <QHash>
#include <QSizeF>

#include <array>
#include <cmath>
#include <string_view>

namespace brevadine::exporter {
namespace {

using Severity = PrintCoverIssueSeverity;

// Checks a cover design and collects its problems as coded findings, in the order met.
// CoverCompositionPreflight::run first validates the composition, then works out the wrap's
// geometry, indexes the assets by id, and goes through the surfaces and the elements. The checks
// share one Run, which holds the validated design, the geometry, the decoded picture facts and the
// growing list of issues, so geometry and assets must be in place before surfaces() and element()
// run. A finding's severity and default message come from the kIssues table. textLeftOffSpine uses
// the same Run and the same spine measure without touching the artwork.
struct IssueRow
{
    std::string_view code;
    Severity severity;
    std::string_view message;
};

// One row per code, in the order the checks can find them.
constexpr std::array kIssues{
    IssueRow{"invalid_composition", Severity::error, "The cover composition is invalid."},
    IssueRow{"no_interior_pages", Severity::error, "Add at least one interior page before exporting a print cover."},
    IssueRow{"low_page_count", Severity::warning, "Most paperback printers require at least 24 interior pages."},
    IssueRow{"invalid_cover_geometry", Severity::error, "Print-cover dimensions are invalid."},
    IssueRow{"empty_front_surface", Severity::warning, "The front cover contains only its background color."},
    IssueRow{"empty_back_surface", Severity::warning, "The back cover contains only its background color."},
    IssueRow{"missing_image_asset", Severity::error, "Cover artwork is unavailable."},
    IssueRow{"corrupt_image_asset", Severity::error, "Cover artwork is corrupt or unsupported."},
    IssueRow{"low_image_resolution", Severity::warning, "Cover artwork is below 300 effective DPI."},
    IssueRow{"missing_image_alt_text", Severity::warning, "Meaningful cover artwork needs alt text."},
    IssueRow{"image_crosses_safe_area", Severity::warning, "The element crosses the safe-area boundary."},
    IssueRow{"text_crosses_safe_area", Severity::warning, "The element crosses the safe-area boundary."},
    IssueRow{"text_overflow", Severity::error, "Text does not fit inside its frame."},
    IssueRow{"spine_too_thin_for_text", Severity::warning, "The book is too thin to print text on its spine: the spine text is left out of the PDF."},
    IssueRow{"kdp_spine_text_page_count", Severity::warning, "KDP does not print spine text on books below 80 pages."},
    IssueRow{"manual_page_count_mismatch", Severity::warning,
             "The manual page count differs from current automatic pagination."},
    IssueRow{"missing_barcode_isbn", Severity::warning, "The barcode guide is enabled, but the publication has no ISBN."}};

// Replaces the row's own wording when the artwork is a surface's background rather than a placed
// element; the code stays image_crosses_safe_area for both.
constexpr std::string_view kFullSurfaceArtworkMessage = "Full-surface artwork crosses the safe-area boundary.";
constexpr int kMinimumPages = 24;
constexpr int kKdpSpineTextPages = 80;
constexpr double kPrintDpi = 300;

// The bytes are read as Latin-1, so the table's codes and messages must keep to that character set
// or they come out garbled.
QString text(std::string_view view) { return QString::fromLatin1(view.data(), qsizetype(view.size())); }

// True for 90, 270, -90 or 450 degrees: the remainder by 180 is then 90. At 180 the remainder is
// 0, so the text counts as upright. The small tolerance absorbs rounding in the stored angle.
bool isQuarterTurn(double degrees)
{
    return std::abs(std::fmod(std::abs(degrees), 180.0) - 90) < 0.000001;
}

bool blank(const std::optional<QString> &value) { return !value || value->trimmed().isEmpty(); }

// Across the spine a quarter-turned text needs one line's height, an upright one a letter's width.
bool spineTooThinFor(const CoverTextElement &element, bool turned, double across)
{
    // With 12 pt text, a line height of 1.2 and no letter spacing, turned text needs 14.4 pt
    // across the spine and upright text 6.6 pt. The upright figure uses the same 0.55 estimate as
    // overflows().
    const double needed = turned ? element.fontSizePt * element.lineHeight : 0.55 * element.fontSizePt + element.letterSpacingPt;
    return needed > across;
}

// The state of one pass over one document. It refers to the document and keeps pointers into its
// asset list, so the document must outlive it and stay unchanged. Callers fill it positionally, so
// the order of the fields matters.
struct Run
{
    const CoverRenderDocument &document;
    CoverComposition composition;   // validated
    std::optional<PrintCoverGeometry> geometry;
    QHash<QString, const PrintCoverAsset *> assets;
    QHash<QString, CoverPictureFacts> pictures;   // each asset decoded once
    QList<CoverCompositionIssue> issues;

    void add(std::string_view code, std::optional<CoverSurface> surface = std::nullopt,
             std::optional<QString> elementId = std::nullopt, std::string_view message = {})
    {
        // The row supplies the severity, so a code passed here must have its row in kIssues; a new
        // check needs a new row first.
        const auto row = std::ranges::find(kIssues, code, &IssueRow::code);
        Q_ASSERT(row != kIssues.end());
        issues.push_back({text(row->code), row->severity, text(message.empty() ? row->message : message), document.id,
                          surface, std::move(elementId)});
    }

    // The surface measured without bleed, or none when the book's measurements give it no size.
    std::optional<QSizeF> surfaceSize(CoverSurface surface) const
    {
        // The spine's width comes from the wrap's geometry, while front and back need just the
        // trim size. A design whose geometry failed can therefore still have its front and back
        // elements measured.
        if (surface == CoverSurface::spine)
            return geometry ? std::optional(QSizeF(geometry->spineWidthPt, geometry->trimHeightPt)) : std::nullopt;
        const double width = document.trimWidthPt;
        const double height = document.trimHeightPt;
        // Written as a negated comparison, and paired with the finite test, so that zero,
        // negative, NaN and infinite sizes all give no size.
        if (!std::isfinite(width) || !std::isfinite(height) || !(width > 0) || !(height > 0))
            return std::nullopt;
        return QSizeF(width, height);
    }

    // The caller must have made sure that the asset has bytes. The reference points into the hash,
    // so use it before another picture is looked up, as an insertion can move the entries.
    const CoverPictureFacts &facts(const PrintCoverAsset &asset)
    {
        auto known = pictures.find(asset.id);
        if (known == pictures.end())
            known = pictures.insert(asset.id, inspectCoverPicture(*asset.bytes));
        return *known;
    }

    // Shared by surface backgrounds, which pass no element id, and image elements. A missing or
    // unreadable picture ends the check with that one finding, since resolution and alt text mean
    // nothing without a picture.
    void checkImage(const QString &assetId, const PrintCoverCrop &crop, const std::optional<QString> &elementId,
                    const std::optional<QString> &altText, CoverSurface surface, QSizeF frame)
    {
        const PrintCoverAsset *asset = assets.value(assetId);
        // Bytes that were fetched but hold nothing are no picture at all, as none fetched.
        if (!asset || !asset->bytes || asset->bytes->isEmpty()) {
            add("missing_image_asset", surface, elementId);
            return;
        }
        const CoverPictureFacts &picture = facts(*asset);
        if (!picture.readable) {
            add("corrupt_image_asset", surface, elementId);
            return;
        }
        // A surface without a size hands in a frame that is not positive, and the resolution check
        // is then skipped instead of dividing by it.
        if (frame.width() > 0 && frame.height() > 0) {
            // The crop is a share of the picture, and 72 points make an inch. A picture 1800
            // pixels wide, uncropped in a 432 pt frame, gives 1800 / 6 = 300 DPI and passes;
            // cropped to half its width it gives 150 and is reported. One axis below the limit is
            // enough.
            const double across = picture.pixels.width() * crop.width / (frame.width() / 72);
            const double down = picture.pixels.height() * crop.height / (frame.height() / 72);
            if (across < kPrintDpi || down < kPrintDpi)
                add("low_image_resolution", surface, elementId);
        }
        if (blank(altText))
            add("missing_image_alt_text", surface, elementId);
    }

    bool hasElements(CoverSurface surface) const
    {
        return std::ranges::any_of(composition.elements, [surface](const AnyCoverElement &element) {
            return coverElementBase(element).surface == surface;
        });
    }

    void surfaces()
    {
        const std::array<std::pair<CoverSurface, const CoverSurfaceSpec *>, 3> specs{
            std::pair{CoverSurface::front, &composition.front}, std::pair{CoverSurface::back, &composition.back},
            std::pair{CoverSurface::spine, &composition.spine}};
        for (const auto &[surface, spec] : specs) {
            // A bare spine is not reported, as it has no code of its own here; front and back are
            // empty when they have neither background artwork nor an element.
            if (surface != CoverSurface::spine && !spec->assetId && !hasElements(surface))
                add(surface == CoverSurface::front ? "empty_front_surface" : "empty_back_surface", surface);
            if (!spec->assetId)
                continue;
            // The asset may be absent. That is harmless for the alt text, because checkImage
            // reports the missing picture before it looks at the text.
            const PrintCoverAsset *asset = assets.value(*spec->assetId);
            checkImage(*spec->assetId, spec->crop, std::nullopt, asset ? asset->altText : std::nullopt, surface,
                       surfaceSize(surface).value_or(QSizeF()));
            // Background artwork runs to the surface's edges, so it always reaches past the margin.
            add("image_crosses_safe_area", surface, std::nullopt, kFullSurfaceArtworkMessage);
        }
    }

    void element(const AnyCoverElement &any)
    {
        const CoverElement &base = coverElementBase(any);
        const auto *image = std::get_if<CoverImageElement>(&any);
        // Without the wrap's measurements the spine has no width to measure against.
        const std::optional<QSizeF> size = surfaceSize(base.surface);
        if (size) {
            const double w = size->width();
            const double h = size->height();
            const double m = composition.safeMarginPt;
            // Positions and sizes are shares of the surface. On a surface 432 pt wide with an 18
            // pt margin, x = 0.04 lies at 17.28 pt and is reported, while x = 0.05 lies at 21.6 pt
            // and passes on that side.
            if (base.x * w < m || base.y * h < m || (base.x + base.width) * w > w - m || (base.y + base.height) * h > h - m)
                add(image ? "image_crosses_safe_area" : "text_crosses_safe_area", base.surface, base.id);
        }
        const QSizeF frame = size ? QSizeF(base.width * size->width(), base.height * size->height()) : QSizeF();
        if (image) {
            const PrintCoverAsset *asset = assets.value(image->assetId);
            // An override on the element takes precedence even when it is blank, so a blank
            // override is reported although the asset has alt text.
            const std::optional<QString> altText = image->altTextOverride ? image->altTextOverride
                                                   : asset                 ? asset->altText
                                                                           : std::nullopt;
            checkImage(image->assetId, image->crop, base.id, altText, base.surface, frame);
            return;
        }
        const auto &textElement = std::get<CoverTextElement>(any);
        const bool turned = isQuarterTurn(base.rotationDegrees);
        // A thin book's spine cannot carry even one line: the text goes unprinted, which the
        // author may want to know but which stops nothing (a new design's own spine title would
        // otherwise block every short book).
        if (size && base.surface == CoverSurface::spine && spineTooThinFor(textElement, turned, frame.width()))
            add("spine_too_thin_for_text", base.surface, base.id);
        else if (size && overflows(textElement, turned ? frame.transposed() : frame))
            add("text_overflow", base.surface, base.id);
        // Separate from the measurements above, so a short book can get this finding together with
        // spine_too_thin_for_text. Custom paper is exempt; 79 pages are reported, 80 are not.
        if (base.surface == CoverSurface::spine && composition.paperPreset != PrintCoverPaperPreset::custom
            && document.pageCount < kKdpSpineTextPages)
            add("kdp_spine_text_page_count", base.surface, base.id);
    }

    // An estimate without font metrics, each character 0.55 of the size wide: every line is
    // wrapped at spaces into the frame's width, as the canvas and the PDF lay the text out. A
    // word wider than the frame would be broken mid-word there, so it counts as not fitting.
    static bool overflows(const CoverTextElement &element, QSizeF available)
    {
        // At 12 pt without letter spacing a character takes 6.6 pt. In a frame 70 pt wide "Chapter
        // One" would need 11 characters, 72.6 pt, so it wraps to two lines; at a line height of
        // 1.2 these need 28.8 pt of height.
        const double perCharacter = 0.55 * element.fontSizePt + element.letterSpacingPt;
        const auto widthOf = [perCharacter](qsizetype characters) { return double(characters) * perCharacter; };
        qsizetype lines = 0;
        // Splitting an empty text still yields one empty line, so it needs the height of one line.
        for (const QString &hardLine : element.text.split(u'\n')) {
            ++lines;
            qsizetype filled = 0;   // characters on the current line
            bool started = false;   // leading spaces of a line the author typed take room
            for (const QString &word : hardLine.split(u' ')) {
                // Counted in code points, so a character stored as a surrogate pair takes one
                // width, not two.
                const qsizetype length = word.toUcs4().size();
                if (widthOf(length) > available.width())
                    return true;
                // Consecutive spaces split into empty words, each adding one space once the line
                // has started. Two spaces and "a" give filled = 0, then 1, then 3.
                const qsizetype joined = started ? filled + 1 + length : length;
                if (widthOf(joined) <= available.width()) {
                    filled = joined;
                    started = true;
                } else {   // the spaces at a wrap hang past the edge, taking no room
                    ++lines;
                    filled = length;
                    // When an empty word causes the wrap, the new line stays unstarted, so the
                    // next word begins at its edge without a space counted before it.
                    started = length > 0;
                }
            }
        }
        return double(lines) * element.fontSizePt * element.lineHeight > available.height();
    }
};

} // namespace

common::Json CoverCompositionIssue::toJson() const
{
    common::Json map = common::Json::object();
    map["code"] = code.toStdString();
    map["severity"] = std::string(coverEnumName(severity));
    map["message"] = message.toStdString();
    map["ownerId"] = ownerId.toStdString();
    map["surface"] = surface ? common::Json(std::string(coverEnumName(*surface))) : common::Json(nullptr);
    map["elementId"] = elementId ? common::Json(elementId->toStdString()) : common::Json(nullptr);
    return map;
}

QList<CoverCompositionIssue> CoverCompositionPreflight::textLeftOffSpine(const CoverRenderDocument &document)
{
    Run run{document, {}, {}, {}, {}, {}};
    try {
        run.composition = document.composition.validated();
        // The geometry is computed from the validated composition, as in run(), so that both
        // measure the same spine.
        run.geometry = document.copyWith({.composition = run.composition}).geometry();
    } catch (const std::exception &) {
        return {};   // the full checks say what is wrong with the design
    }
    if (!std::isfinite(run.geometry->spineWidthPt) || !std::isfinite(run.geometry->trimHeightPt))
        return {};
    for (const AnyCoverElement &any : run.composition.elements) {
        const auto *textElement = std::get_if<CoverTextElement>(&any);
        const CoverElement &base = coverElementBase(any);
        // The same test as in Run::element, so the warning shown while editing and the one in the
        // full checks follow one rule.
        if (textElement && base.surface == CoverSurface::spine
            && spineTooThinFor(*textElement, isQuarterTurn(base.rotationDegrees), base.width * run.geometry->spineWidthPt))
            run.add("spine_too_thin_for_text", base.surface, base.id);
    }
    return run.issues;
}

QSet<QString> CoverCompositionPreflight::elementsLeftOff(const QList<CoverCompositionIssue> &issues)
{
    // Accepts the findings of either run() or textLeftOffSpine(), as it goes by the code alone.
    QSet<QString> ids;
    for (const CoverCompositionIssue &issue : issues)
        if (issue.code == QLatin1String("spine_too_thin_for_text") && issue.elementId)
            ids.insert(*issue.elementId);
    return ids;
}

QString CoverCompositionPreflight::blockingText(const QString &lead, const QList<CoverCompositionIssue> &issues)
{
    // Warnings are passed over; without errors the lead comes back unchanged. An overflowing text
    // on the front adds the line "Text does not fit inside its frame. (front)".
    QString text = lead;
    for (const CoverCompositionIssue &issue : issues) {
        if (!issue.isError())
            continue;
        text += u'\n' + issue.message;
        if (issue.surface) {
            const std::string_view surface = coverEnumName(*issue.surface);
            text += QStringLiteral(" (%1)").arg(QString::fromLatin1(surface.data(), qsizetype(surface.size())));
        }
    }
    return text;
}

QList<CoverCompositionIssue> CoverCompositionPreflight::run(const CoverRenderDocument &document)
{
    Run run{document, {}, {}, {}, {}, {}};
    try {
        run.composition = document.composition.validated();
    } catch (const std::exception &) {
        // Nothing further can be checked, as the later steps read the validated composition.
        run.add("invalid_composition");
        return run.issues;
    }
    // Zero pages or fewer is an error that blocks; 1 to 23 pages give a warning, and 24 pass.
    if (document.pageCount < 1)
        run.add("no_interior_pages");
    else if (document.pageCount < kMinimumPages)
        run.add("low_page_count");

    try {
        const PrintCoverGeometry geometry = document.copyWith({.composition = run.composition}).geometry();
        // A spine of zero width is accepted as valid geometry, whereas the full page must have a
        // positive size. An exception and an unusable measurement end alike: no geometry is
        // stored, and one finding is added below.
        if (std::isfinite(geometry.fullWidthPt) && std::isfinite(geometry.fullHeightPt)
            && std::isfinite(geometry.spineWidthPt) && geometry.fullWidthPt > 0 && geometry.fullHeightPt > 0
            && geometry.spineWidthPt >= 0)
            run.geometry = geometry;
    } catch (const std::exception &) {
    }
    // The checks that need the wrap's measurements are skipped below when there are none.
    if (!run.geometry)
        run.add("invalid_cover_geometry");

    for (const PrintCoverAsset &asset : document.assets)
        run.assets.insert(asset.id, &asset);   // a later asset with the same id wins
    run.surfaces();
    for (const AnyCoverElement &element : run.composition.elements)
        run.element(element);

    const std::optional<ProseCoverPagination> &pagination = run.composition.prosePagination;
    // Compared just in manual mode and once an automatic count exists; without one there is
    // nothing to differ from.
    if (pagination && pagination->mode == CoverPageCountMode::manual && pagination->lastCalculated
        && pagination->manualPageCount != pagination->lastCalculated->pageCount)
        run.add("manual_page_count_mismatch");
    // An ISBN of spaces alone counts as missing. The finding is filed under the back cover.
    if (run.composition.showBarcodeGuide && blank(document.isbn))
        run.add("missing_barcode_isbn", CoverSurface::back);
    return run.issues;
}

} // namespace brevadine::exporter
