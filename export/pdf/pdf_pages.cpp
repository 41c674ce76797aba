// export/pdf/pdf_pages.cpp
#include "export/pdf/pdf_pages.h"

#include "export/errors.h"
#include "export/pdf/pdf_finish.h"

#include <QFileDevice>
#include <QPageLayout>
#include <QPageSize>
#include <QTextLayout>

#include <algorithm>

namespace brevadine::exporter {
namespace {

// Lays blocks out as lines of text and paints them in points onto a PDF writer. Covers, free
// pages, fixed pages and flowing sections each begin a new page through startPage, and finish()
// ends the painter and passes the raw file on to writeFinishedPdf. When only counting, the same
// layout and the same page breaks run without painting, so every drawing call must stay behind
// m_counting while the height arithmetic stays outside it. The visitor type here joins one lambda
// per block kind, so a new kind will not compile until each visit handles it.
template<class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
template<class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

// One paragraph broken into lines for a width; each line knows its place inside the paragraph.
struct LaidParagraph
{
    // A QTextLine is only a handle into its layout; on the heap the layout keeps its address when
    // this struct is moved.
    std::unique_ptr<QTextLayout> layout;
    std::unique_ptr<QTextLayout> cap;   // the drop cap as a line of its own
    double capWidth = 0;    // the drop cap and its gap: the column of text starts here
    double capHeight = 0;   // the cap's line box; the paragraph is at least this high
};

QTextOption textOption(Qt::Alignment alignment)
{
    QTextOption option(alignment);
    option.setUseDesignMetrics(true);   // fractional advances: the same breaks at every size
    // A word wider than the line is broken inside instead of running out of the column.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(Qt::LeftToRight);
    return option;
}

LaidParagraph layOut(const PdfParagraph &paragraph, double width, QPaintDevice *device)
{
    QString text;
    QList<QTextLayout::FormatRange> ranges;
    // The runs become one text, so lines break across them, and each run's format covers its own
    // range: "He " and "ran" give the ranges 0 to 3 and 3 to 6.
    for (const PdfRun &run : paragraph.runs) {
        QTextLayout::FormatRange range;
        range.start = int(text.size());
        range.length = int(run.text.size());
        range.format.setFont(run.font);
        range.format.setFontUnderline(run.underline);
        range.format.setFontStrikeOut(run.strike);
        range.format.setForeground(paragraph.color);
        ranges.push_back(range);
        text += run.text;
    }
    LaidParagraph laid;
    laid.layout = std::make_unique<QTextLayout>(text, paragraph.runs.empty() ? QFont() : paragraph.runs.front().font, device);
    if (paragraph.dropCap) {
        // Through a layout as the text is, so the letter gets the same font as the text would.
        laid.cap = std::make_unique<QTextLayout>(paragraph.dropCap->letter, paragraph.dropCap->font, device);
        laid.cap->setTextOption(textOption(Qt::AlignLeft));
        QTextLayout::FormatRange range{0, int(paragraph.dropCap->letter.size()), {}};
        range.format.setFont(paragraph.dropCap->font);
        range.format.setForeground(paragraph.color);
        laid.cap->setFormats({range});
        laid.cap->beginLayout();
        QTextLine line = laid.cap->createLine();
        line.setPosition(QPointF(0, 0));
        laid.cap->endLayout();
        laid.capWidth = line.naturalTextWidth() + paragraph.dropCap->gapPt;
        laid.capHeight = line.height();
    }
    laid.layout->setTextOption(textOption(paragraph.alignment));
    laid.layout->setFormats(ranges);
    // Keeps the shaped text after endLayout, since the lines are measured and drawn later.
    laid.layout->setCacheEnabled(true);
    laid.layout->beginLayout();
    double y = 0;
    for (QTextLine line = laid.layout->createLine(); line.isValid(); line = laid.layout->createLine()) {
        // Never below one point, even when the drop cap takes the whole width.
        line.setLineWidth(std::max(1.0, width - laid.capWidth));
        line.setPosition(QPointF(laid.capWidth, y));
        y += line.height() + paragraph.lineGapPt;
    }
    laid.layout->endLayout();
    return laid;
}

// Gaps count between lines only: three lines of 14 with a gap of 2 make 46, and a cap 50 high
// raises that to 50.
double linesHeight(const LaidParagraph &laid, const PdfParagraph &paragraph)
{
    const int count = laid.layout->lineCount();
    double height = 0;
    for (int i = 0; i < count; ++i)
        height += laid.layout->lineAt(i).height();
    height += paragraph.lineGapPt * std::max(0, count - 1);
    return std::max(height, laid.capHeight);
}

// Scales up as well as down and centres the result: an image of 200 x 100 in a box of 300 x 300
// becomes 300 x 150, 75 below the top.
QRectF fitted(const QSizeF &image, const QRectF &box)
{
    const QSizeF size = image.scaled(box.size(), Qt::KeepAspectRatio);
    return {box.left() + (box.width() - size.width()) / 2, box.top() + (box.height() - size.height()) / 2,
            size.width(), size.height()};
}

} // namespace

// The text column of the current page. top and bottom already leave out header and footer; y is
// where the next block goes.
struct PdfPages::Area
{
    double left = 0;
    double width = 0;
    double top = 0;
    double bottom = 0;
    double y = 0;
};

PdfPages::PdfPages(const PageFormat &format, const PdfDocumentInfo &info, const PdfPagesStart &start)
    : m_format(format), m_author(info.author), m_bleed(info.bleedPt), m_firstPage(start.firstPage), m_counting(start.countOnly)
{
    m_buffer.setBuffer(&m_bytes);
    // Readable too, because finish() reads the raw file back from the same buffer.
    m_buffer.open(QIODevice::ReadWrite);
    startWriter(m_buffer, info);
}

PdfPages::PdfPages(const PageFormat &format, const PdfDocumentInfo &info, QIODevice &target)
    : m_format(format), m_author(info.author), m_bleed(info.bleedPt), m_target(&target), m_firstPage(1), m_counting(false)
{
    // The writer's own file is read back once by finish(): on disk, so that a book of many
    // pictures never sits in memory whole.
    m_rawFile = std::make_unique<QTemporaryFile>();
    if (!m_rawFile->open())
        throw ExportError(QStringLiteral("No temporary file for the PDF: ") + m_rawFile->errorString());
    startWriter(*m_rawFile, info);
}

void PdfPages::startWriter(QIODevice &raw, const PdfDocumentInfo &info)
{
    m_writer = std::make_unique<QPdfWriter>(&raw);
    m_writer->setResolution(72);
    m_writer->setTitle(info.title);
    m_writer->setCreator(QStringLiteral("Brevadine Studio"));
    if (!info.xmpMetadata.isEmpty())
        m_writer->setDocumentXmpMetadata(info.xmpMetadata);
    // QPageSize keeps whole points, and so does the PDF engine's page box: A4 becomes 595 x 842.
    // The layout below still measures from the exact trim size, and finish() writes the exact box.
    const QPageSize size(QSizeF(m_format.widthPt, m_format.heightPt), QPageSize::Point, QString(), QPageSize::ExactMatch);
    // No margins here: the painter's origin is the page corner, and each section adds its own
    // margins.
    m_writer->setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
}

PdfPages::~PdfPages()
{
    // For a document dropped before finish(), as after an exception: the painter has to end while
    // its writer and the device behind it still exist.
    if (m_painter.isActive())
        m_painter.end();
}

void PdfPages::startPage()
{
    // Beginning the painter opens the first page by itself; a newPage() there would leave a blank
    // one in front.
    if (!m_counting && m_pageCount == 0)
        m_painter.begin(m_writer.get());
    else if (!m_counting)
        m_writer->newPage();
    ++m_pageCount;   // counted either way
}

QPainter &PdfPages::freePage()
{
    startPage();
    return m_painter;
}

void PdfPages::coverPage(const QImage &image)
{
    // A null image still takes its page, so the page numbers do not depend on whether it could be
    // read.
    startPage();
    if (!image.isNull() && !m_counting)
        m_painter.drawImage(fitted(image.size(), QRectF(0, 0, m_format.widthPt, m_format.heightPt)), image);
}

double PdfPages::drawFixed(const PdfParagraph &paragraph, double left, double width, double top)
{
    const LaidParagraph laid = layOut(paragraph, width, m_writer.get());
    const double y = top + paragraph.spaceBeforePt;
    if (laid.cap && !m_counting)
        laid.cap->draw(&m_painter, QPointF(left, y - paragraph.dropCap->raisePt));
    if (!m_counting)
        laid.layout->draw(&m_painter, QPointF(left, y));
    // The whole height with both spaces, the same whether drawn or counted; callers move on by it.
    return paragraph.spaceBeforePt + linesHeight(laid, paragraph) + paragraph.spaceAfterPt;
}

void PdfPages::fixedPage(std::span<const PdfBlock> blocks, const PdfMargins &margins)
{
    startPage();
    const double left = margins.left;
    const double width = m_format.widthPt - margins.left - margins.right;
    // The first pass only measures, as centring needs the total before anything is drawn. Its
    // heights must match the steps of the second pass, or the content sits off centre.
    double total = 0;
    for (const PdfBlock &block : blocks) {
        total += std::visit(Overloaded{
            [&](const PdfParagraph &paragraph) {
                const LaidParagraph laid = layOut(paragraph, width, m_writer.get());
                return paragraph.spaceBeforePt + linesHeight(laid, paragraph) + paragraph.spaceAfterPt;
            },
            [](const PdfSpace &space) { return space.heightPt; },
            [](const PdfRule &rule) { return rule.bandPt; },
            [](const PdfImage &image) { return image.heightPt; }}, block);
    }
    const double areaHeight = m_format.heightPt - margins.top - margins.bottom;
    // An area of 600 with 200 of content starts 200 below the margin. Content taller than the area
    // gives a negative offset and starts above the margin; it is never split over pages.
    double y = margins.top + (areaHeight - total) / 2;
    for (const PdfBlock &block : blocks) {
        std::visit(Overloaded{
            [&](const PdfParagraph &paragraph) { y += drawFixed(paragraph, left, width, y); },
            [&](const PdfSpace &space) { y += space.heightPt; },
            [&](const PdfRule &rule) { y += rule.bandPt; },
            [&](const PdfImage &image) {
                if (!m_counting)
                    m_painter.drawImage(fitted(image.image.size(), QRectF(left, y, width, image.heightPt)), image.image);
                y += image.heightPt;
            }}, block);
    }
}

void PdfPages::flow(std::span<const PdfBlock> blocks, const PdfMargins &margins, const PdfPageSlots &pageSlots)
{
    Area area;
    bool sectionStart = true;
    const auto breakPage = [&] {
        startPage();
        // The page is already counted, hence the 1 taken off: with a first page of 41, the second
        // page started here is 42.
        const int page = m_firstPage + m_pageCount - 1;
        area.left = margins.left;
        area.width = m_format.widthPt - margins.left - margins.right;
        area.top = margins.top;
        area.bottom = m_format.heightPt - margins.bottom;
        if (pageSlots.header) {
            if (const auto header = pageSlots.header(page, sectionStart))
                area.top += drawFixed(*header, area.left, area.width, area.top);
        }
        if (pageSlots.footer) {
            if (const auto footer = pageSlots.footer(page)) {
                // The footer stands on the bottom margin, so its height has to be known before its
                // top; it is laid out once to measure and again to draw.
                const LaidParagraph laid = layOut(*footer, area.width, m_writer.get());
                const double height = footer->spaceBeforePt + linesHeight(laid, *footer) + footer->spaceAfterPt;
                area.bottom -= height;
                drawFixed(*footer, area.left, area.width, area.bottom);
            }
        }
        area.y = area.top;
        // Cleared only after the header was asked, so just the section's first page sees true.
        sectionStart = false;
    };
    // Space that does not fit ends the page and is dropped.
    const auto advance = [&](double height) {
        if (area.y + height > area.bottom)
            breakPage();
        else
            area.y += height;
    };
    // A box that does not fit starts a new page, unless the page is still empty.
    const auto reserve = [&](double height) {
        if (area.y + height > area.bottom && area.y > area.top)
            breakPage();
    };

    // Opens the first page before any block, so an empty section still prints one, with its header
    // and footer.
    breakPage();
    for (const PdfBlock &block : blocks) {
        std::visit(Overloaded{
            [&](const PdfParagraph &paragraph) {
                advance(paragraph.spaceBeforePt);
                flowParagraph(paragraph, area, breakPage);
                // Space after a paragraph stops at the bottom and never breaks the page itself, so
                // a section's last paragraph leaves no empty page behind.
                area.y = std::min(area.y + paragraph.spaceAfterPt, area.bottom);
            },
            [&](const PdfSpace &space) { advance(space.heightPt); },
            [&](const PdfRule &rule) {
                reserve(rule.bandPt);
                const double y = area.y + rule.bandPt / 2;
                if (!m_counting) {
                    m_painter.setPen(QPen(Qt::black, rule.thicknessPt));
                    m_painter.drawLine(QPointF(area.left, y), QPointF(area.left + area.width - rule.rightInsetPt, y));
                }
                area.y += rule.bandPt;
            },
            [&](const PdfImage &image) {
                // An image higher than the whole area is drawn on a fresh page and runs past the
                // bottom; the next line or box then breaks the page.
                reserve(image.heightPt);
                if (!m_counting)
                    m_painter.drawImage(fitted(image.image.size(), QRectF(area.left, area.y, area.width, image.heightPt)), image.image);
                area.y += image.heightPt;
            }}, block);
    }
}

void PdfPages::flowParagraph(const PdfParagraph &paragraph, Area &area, const std::function<void()> &breakPage)
{
    // Laid out once for all its pages: the width comes from the section's margins and is the same
    // on each.
    const LaidParagraph laid = layOut(paragraph, area.width, m_writer.get());
    std::optional<double> capBottom;
    int capPage = 0;
    const int count = laid.layout->lineCount();
    for (int i = 0; i < count; ++i) {
        const QTextLine line = laid.layout->lineAt(i);
        // The first line also asks for the room the cap takes below it: a cap of 50 raised by 10
        // needs 40, even if the line is only 14 high. This keeps the cap from hanging over the
        // page's end.
        const double needed = i == 0 ? std::max(line.height(), laid.capHeight - (paragraph.dropCap ? paragraph.dropCap->raisePt : 0))
                                     : line.height();
        // On a page still empty the line is placed even if it is too high, as a new page would
        // offer no more room.
        if (area.y + needed > area.bottom && area.y > area.top)
            breakPage();
        if (i == 0 && laid.cap) {
            if (!m_counting)
                laid.cap->draw(&m_painter, QPointF(area.left, area.y - paragraph.dropCap->raisePt));
            capBottom = area.y + laid.capHeight;
            capPage = m_pageCount;
        }
        // Taking off the line's own place in the paragraph puts it at area.y on whichever page it
        // falls: a line at 160 drawn at 72 gets the origin -88.
        if (!m_counting)
            line.draw(&m_painter, QPointF(area.left, area.y - line.y()));
        area.y += line.height();
        if (i + 1 < count)
            area.y += paragraph.lineGapPt;
    }
    // A short paragraph still clears its cap before the next block, but only on the cap's own
    // page; after a break the cap no longer stands beside the text.
    if (capBottom && capPage == m_pageCount)
        area.y = std::max(area.y, std::min(*capBottom, area.bottom));
}

QByteArray PdfPages::finish()
{
    if (m_counting)
        return {};
    // A document without content gets one blank page, since the painter must have begun before it
    // can end.
    if (m_pageCount == 0)
        startPage();
    // Ending the painter makes the writer put out the rest of the file, so this must come before
    // the raw bytes are read.
    m_painter.end();
    if (m_target) {
        // Write errors, such as a full disk, may show only when the buffer is flushed, so both are
        // checked before the file is read back.
        if (!m_rawFile->flush() || m_rawFile->error() != QFileDevice::NoError)
            throw ExportError(QStringLiteral("The PDF could not be written: ") + m_rawFile->errorString());
        writeFinishedPdf(*m_rawFile, *m_target, PdfSheet{m_format.widthPt, m_format.heightPt, m_bleed}, m_author);
        m_rawFile.reset();   // removes it
        // A file is read by name next (the preview, the save): nothing may wait in its buffer.
        if (auto *file = qobject_cast<QFileDevice *>(m_target); file && !file->flush())
            throw ExportError(QStringLiteral("The PDF could not be written: ") + file->errorString());
        return {};
    }
    QByteArray finished;
    // Some room beyond the raw size for what finishing adds, to spare a reallocation.
    finished.reserve(m_bytes.size() + 1024);
    QBuffer out(&finished);
    out.open(QIODevice::WriteOnly);
    writeFinishedPdf(m_buffer, out, PdfSheet{m_format.widthPt, m_format.heightPt, m_bleed}, m_author);
    out.close();
    m_buffer.close();
    m_bytes.clear();
    return finished;
}

} // namespace brevadine::exporter
