// app/prose_covers/prose_print_export_service.cpp
#include "app/prose_covers/prose_print_export_service.h"

#include "app/export/export_services.h"
#include "app/prose_covers/prose_cover_backend.h"
#include "app/prose_covers/prose_cover_service.h"
#include "export/cover/cover_composition_pdf_generator.h"
#include "export/errors.h"
#include "export/print/prose_print_package.h"

#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>

namespace brevadine::app {

using exporter::CoverComposition;
using exporter::CoverCompositionIssue;
using exporter::CoverPageCountMode;
using exporter::CoverRenderDocument;

namespace {

QString messagesOf(const QList<CoverCompositionIssue> &issues)
{
    QStringList lines;
    for (const CoverCompositionIssue &issue : issues)
        lines << issue.message;
    return lines.join(u'\n');
}

// A free coroutine: the fonts are shared with every other PDF the application makes.
QCoro::Task<QByteArray> writeWrap(std::shared_ptr<PdfFonts> fonts, CoverRenderDocument document)
{
    // The generator is built on the loader held by fonts. As fonts came by value, it sits in this
    // coroutine's frame and keeps the loader there until the awaited write is done.
    exporter::CoverCompositionPdfGenerator generator(*fonts->loader, fonts->cache);
    co_return co_await generator.generateWrap(std::move(document));
}

} // namespace

// Members initialise in declaration order: m_text is built from m_issues, not from the moved
// parameter, and m_utf8 from m_text, so the order of the fields matters. The pointer from what()
// lasts as long as the exception.
ProsePrintPreflightException::ProsePrintPreflightException(QList<CoverCompositionIssue> issues)
    : m_issues(std::move(issues)), m_text(messagesOf(m_issues)), m_utf8(m_text.toStdString())
{
}

ProsePrintExportService::ProsePrintExportService(InteriorGenerator interior, CoverGenerator cover)
    : m_interior(std::move(interior)), m_cover(std::move(cover))
{
}

std::shared_ptr<ProsePrintExportService> ProsePrintExportService::withDefaults(std::shared_ptr<PdfFonts> fonts)
{
    // Each closure keeps the fonts alive for as long as the service holds it. writeWrap takes them
    // by value in turn, so a wrap being written does not need the closure any more.
    return std::make_shared<ProsePrintExportService>(
        [fonts](ProseInteriorInput input) { return layOutProseInterior(fonts, std::move(input)); },
        [fonts](CoverRenderDocument document) { return writeWrap(fonts, std::move(document)); });
}

QString ProsePrintExportService::preflightReport(const ProseInteriorInput &interior, const CoverComposition &composition,
                                                 std::int64_t automaticPageCount, std::int64_t coverPageCount,
                                                 const QList<CoverCompositionIssue> &issues)
{
    const bool manual = composition.prosePagination && composition.prosePagination->mode == CoverPageCountMode::manual;
    common::Json report = common::Json::object();
    report["version"] = 1;
    report["bookId"] = interior.book.id.toString().toStdString();
    report["draftId"] = interior.draft.id.toString().toStdString();
    report["pageCountMode"] = manual ? "manual" : "automatic";
    report["automaticPageCount"] = automaticPageCount;
    report["coverPageCount"] = coverPageCount;
    // True only when the author's count differs, such as manual 200 against a 212-page interior;
    // automatic mode gives false whatever the numbers.
    report["manualMismatch"] = manual && coverPageCount != automaticPageCount;
    // Made as an array up front, so a cover without findings reports an empty list and not null.
    common::Json found = common::Json::array();
    for (const CoverCompositionIssue &issue : issues)
        found.push_back(issue.toJson());
    report["issues"] = std::move(found);
    return QString::fromStdString(report.dump(2));
}

QCoro::Task<ProsePrintOutput> ProsePrintExportService::generate(QList<exporter::PrintCoverAsset> assets, CoverComposition composition,
                                                                ProseInteriorInput interior, ProsePrintTarget target)
{
    // Validation comes first, so a design the model refuses costs no interior layout. Everything
    // below uses the validated copy.
    const CoverComposition design = composition.validated();
    ProsePrintOutput output;
    // The interior is passed as a copy, because the document and the report below still read it.
    // The layout must finish before the cover starts: in automatic mode it supplies the cover's
    // page count.
    output.interior = co_await m_interior(interior);
    const std::optional<exporter::ProseCoverPagination> &pagination = design.prosePagination;
    const bool manual = pagination && pagination->mode == CoverPageCountMode::manual;
    const std::int64_t automatic = output.interior.automaticPageCount;
    // With a manual count of 200 and a 212-page interior the cover is made for 200 pages; in
    // automatic mode for 212.
    const std::int64_t coverPages = manual ? pagination->manualPageCount.value_or(0) : automatic;

    CoverRenderDocument document;
    document.id = interior.book.id.toString();
    document.title = interior.book.title;
    document.creator = interior.authorName;
    document.isbn = interior.book.isbn;
    document.trimWidthPt = exporter::widthPt(interior.format.trimSize);
    document.trimHeightPt = exporter::heightPt(interior.format.trimSize);
    document.pageCount = coverPages;
    document.readingDirection = exporter::PrintCoverReadingDirection::leftToRight;
    document.composition = design;
    document.assets = std::move(assets);
    // The checks decode the artwork: off the interface thread.
    QFuture<QList<CoverCompositionIssue>> checking = QtConcurrent::run([document] { return exporter::CoverCompositionPreflight::run(document); });
    // The worker checks its own copy, so this frame's document stays as it is for the cover writer
    // below.
    const QList<CoverCompositionIssue> issues = co_await checking;
    // This stands before the cover is written, so one blocking finding ends the export without any
    // output; the interior already laid out is dropped with the frame.
    if (std::ranges::any_of(issues, &CoverCompositionIssue::isError))
        throw ProsePrintPreflightException(issues);

    for (const CoverCompositionIssue &issue : issues)
        output.coverWarnings << issue.message;
    output.coverWarnings.removeDuplicates();   // one line for the safe-area finding of several elements
    output.coverPdf = co_await m_cover(document);
    if (target == ProsePrintTarget::completePackage) {
        exporter::ProsePrintPackageInput package;
        package.coverPdf = output.coverPdf;
        package.interiorPdf = output.interior.bytes;
        package.preflightJson = preflightReport(interior, design, automatic, coverPages, issues);
        package.title = interior.book.title;
        output.packageZip = exporter::ProsePrintPackageGenerator::generate(package);
    }
    co_return output;
}

std::optional<std::vector<protocol::Uuid>> ProsePrintExportService::coverAssetIds(const std::optional<QString> &printCoverJson) const
{
    const std::optional<CoverComposition> composition = ProseCoverService::decodeComposition(printCoverJson);
    // No design gives nullopt, while a design that uses no pictures gives an empty list, so a
    // caller can tell the two apart.
    if (!composition)
        return std::nullopt;
    std::vector<protocol::Uuid> ids;
    for (const QString &id : composition->assetIds())
        ids.push_back(protocol::Uuid::parse(id));
    return ids;
}

QCoro::Task<ProsePrintOutput> ProsePrintExportService::generate(std::vector<PrintCoverAsset> assets, QString printCoverJson,
                                                                ProseInteriorInput input, ProsePrintTarget target)
{
    // This overload decodes the stored text, converts the pictures and leaves the work to the
    // other generate. Absent design text is refused before any layout begins.
    const std::optional<CoverComposition> composition = ProseCoverService::decodeComposition(printCoverJson);
    if (!composition)
        throw exporter::StateError(QObject::tr("Design a print cover for this book before exporting print files."));
    QList<exporter::PrintCoverAsset> pictures;
    // The ids turn back into text for the cover's assets. The bytes are moved out of assets, a
    // by-value parameter, so large pictures are not copied again.
    for (PrintCoverAsset &asset : assets)
        pictures.push_back(exporter::PrintCoverAsset{asset.assetId.toString(), std::move(asset.altText), std::move(asset.bytes)});
    co_return co_await generate(std::move(pictures), *composition, std::move(input), target);
}

} // namespace brevadine::app
