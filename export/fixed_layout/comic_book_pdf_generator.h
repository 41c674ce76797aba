// export/fixed_layout/comic_book_pdf_generator.h: a comic book printed as a PDF: the trim grown
// by the bleed, panels with borders, fills and clipping, artwork crops, balloons under their
// lettering, captions, sound effects, free text and crop marks.
#pragma once

#include "export/errors.h"
#include "export/fixed_layout/comic_book_export_document.h"
#include "export/fixed_layout/comic_book_preflight.h"
#include "export/pdf/pdf_font_cache.h"

#include <QByteArray>
#include <QIODevice>

#include <QCoroTask>

namespace brevadine::exporter {

// A book with an error-level finding: nothing was drawn. The findings name what blocks it,
// so a corrupt image is reported as corrupt, not as unavailable.
class ComicExportRefused : public ExportError
{
public:
    explicit ComicExportRefused(QList<ComicBookIssue> findings)
        : ExportError(QStringLiteral("Comic export has blocking preflight issues.")), m_findings(std::move(findings)) {}
    [[nodiscard]] const QList<ComicBookIssue> &findings() const { return m_findings; }
private:
    QList<ComicBookIssue> m_findings;
};

class ComicBookPdfGenerator
{
public:
    // Both outlive every call; the cache is shared by every PDF its owner makes.
    ComicBookPdfGenerator(FontLoader &loader, PdfFontCache &fonts) : m_loader(loader), m_fonts(fonts) {}

    // Without includeBleed the pages have the trim size and no crop marks. ComicExportRefused on
    // an error of the preflight; ExportError when a font cannot be loaded. The checks and the
    // pages are made on workers; run's pictures are those its preflight decoded (see
    // pictures()), and its Cancel ends the task with OutputCancelled.
    QCoro::Task<QByteArray> generate(ComicBookExportDocument document, bool includeBleed, OutputRun run = {});
    // The same written into target as it is made, so that its pictures never sit in memory as a
    // PDF; target stays open until the task ends and is written from a worker meanwhile.
    // ExportError also when target cannot be written.
    QCoro::Task<> generate(ComicBookExportDocument document, bool includeBleed, QIODevice &target, OutputRun run = {});

    // An empty store that knows which artworks the PDF of the document draws, for its preflight
    // to decode into and its writer to take from.
    [[nodiscard]] static std::shared_ptr<DecodedImages> pictures(const ComicBookExportDocument &document);

private:
    QCoro::Task<QByteArray> write(ComicBookExportDocument document, bool includeBleed, QIODevice *target, OutputRun run);

    FontLoader &m_loader;
    PdfFontCache &m_fonts;
};

} // namespace brevadine::exporter
