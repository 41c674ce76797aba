// export/pdf/pdf_pages.h: our page layer over QPdfWriter, QPainter and QTextLayout. Blocks flow
// over as many pages as they need between a header and a footer slot, or stand centred on one
// fixed page. All lengths are points: the writer runs at 72 dots per inch.
#pragma once

#include "export/format/trim_size.h"
#include "export/pdf/pdf_blocks.h"

#include <QBuffer>
#include <QByteArray>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryFile>

#include <functional>
#include <memory>
#include <optional>
#include <span>

namespace brevadine::exporter {

struct PdfMargins
{
    double left = 72;
    double top = 72;
    double right = 72;
    double bottom = 72;
};

// The slots of a flowing section's pages. documentPage counts every page of the whole document
// from 1 (a part written on its own counts on from its first page); sectionStart is true on the section's first page. A slot sits inside the margins and the
// text flows between the two.
struct PdfPageSlots
{
    std::function<std::optional<PdfParagraph>(int documentPage, bool sectionStart)> header;
    std::function<std::optional<PdfParagraph>(int documentPage)> footer;
};

struct PdfDocumentInfo
{
    QString title;
    QByteArray xmpMetadata;   // the author lives here: QPdfWriter has no author field
    // Also written as the Author entry of the information dictionary, which QPdfWriter cannot
    // do: finish() adds it in an incremental update of the file.
    std::optional<QString> author;
    // The print bleed around the trim, in points; 0 for a file read on a screen.
    double bleedPt = 0;
};

// Where a part of a document begins: its first page's number in the whole document, and whether
// the pages are only counted (laid out, nothing drawn or written).
struct PdfPagesStart
{
    int firstPage = 1;
    bool countOnly = false;
};

class PdfPages
{
public:
    PdfPages(const PageFormat &format, const PdfDocumentInfo &info, const PdfPagesStart &start = {});
    // finish() writes the document into target, which must stay open until then, and returns
    // nothing; meanwhile the pages go to a temporary file, so their images never all sit in
    // memory. ExportError when there is no temporary file.
    PdfPages(const PageFormat &format, const PdfDocumentInfo &info, QIODevice &target);
    ~PdfPages();
    PdfPages(const PdfPages &) = delete;
    PdfPages &operator=(const PdfPages &) = delete;

    void coverPage(const QImage &image);   // the whole page, no margins
    // A page the caller paints itself, in points from its top-left corner; valid until the next page.
    QPainter &freePage();
    void fixedPage(std::span<const PdfBlock> blocks, const PdfMargins &margins);   // centred vertically
    void flow(std::span<const PdfBlock> blocks, const PdfMargins &margins, const PdfPageSlots &pageSlots);

    [[nodiscard]] int pageCount() const { return m_pageCount; }   // of this part
    // Ends the document and returns the file (nothing when only counting or writing into a
    // target); nothing may be added after it. ExportError when the target cannot be written.
    QByteArray finish();

private:
    struct Area;
    void startWriter(QIODevice &raw, const PdfDocumentInfo &info);
    void startPage();
    void flowParagraph(const PdfParagraph &paragraph, Area &area, const std::function<void()> &breakPage);
    double drawFixed(const PdfParagraph &paragraph, double left, double width, double top);

    PageFormat m_format;
    std::optional<QString> m_author;
    double m_bleed = 0;
    QByteArray m_bytes;
    QBuffer m_buffer;
    QIODevice *m_target = nullptr;
    std::unique_ptr<QTemporaryFile> m_rawFile;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    int m_firstPage;
    bool m_counting;
    int m_pageCount = 0;
};

} // namespace brevadine::exporter
