// export/pdf/pdf_pages.cpp
#include "export/pdf/pdf_pages.h"

#include <QPageLayout>
#include <QPageSize>
#include <QTextLayout>

#include <algorithm>
#include <cctype>

namespace brevadine::exporter {
namespace {

template<class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
template<class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

// One paragraph broken into lines for a width; each line knows its place inside the paragraph.
struct LaidParagraph
{
    std::unique_ptr<QTextLayout> layout;
    std::unique_ptr<QTextLayout> cap;   // the drop cap as a line of its own
    double capWidth = 0;    // the drop cap and its gap: the column of text starts here
    double capHeight = 0;   // the cap's line box; the paragraph is at least this high
};

QTextOption textOption(Qt::Alignment alignment)
{
    QTextOption option(alignment);
    option.setUseDesignMetrics(true);   // fractional advances: the same breaks at every size
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(Qt::LeftToRight);
    return option;
}

LaidParagraph layOut(const PdfParagraph &paragraph, double width, QPaintDevice *device)
{
    QString text;
    QList<QTextLayout::FormatRange> ranges;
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
    laid.layout->setCacheEnabled(true);
    laid.layout->beginLayout();
    double y = 0;
    for (QTextLine line = laid.layout->createLine(); line.isValid(); line = laid.layout->createLine()) {
        line.setLineWidth(std::max(1.0, width - laid.capWidth));
        line.setPosition(QPointF(laid.capWidth, y));
        y += line.height() + paragraph.lineGapPt;
    }
    laid.layout->endLayout();
    return laid;
}

double linesHeight(const LaidParagraph &laid, const PdfParagraph &paragraph)
{
    const int count = laid.layout->lineCount();
    double height = 0;
    for (int i = 0; i < count; ++i)
        height += laid.layout->lineAt(i).height();
    height += paragraph.lineGapPt * std::max(0, count - 1);
    return std::max(height, laid.capHeight);
}

QByteArray pointText(double value)
{
    QByteArray text = QByteArray::number(value, 'f', 4);
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    return text;
}

// QPdfWriter writes each page box in whole points (A4 would be 595 x 842): the boxes are written
// again with the exact size, and the cross-reference table is moved to match the new offsets.
QByteArray withExactPageBoxes(const QByteArray &pdf, double width, double height)
{
    static const QByteArray kBox("/MediaBox [");
    const QByteArray exact = kBox + "0 0 " + pointText(width) + ' ' + pointText(height) + ']';
    QByteArray out;
    out.reserve(pdf.size() + 64);
    std::vector<std::pair<qsizetype, qsizetype>> shifts;   // (old offset after which, total growth so far)
    qsizetype growth = 0;
    qsizetype from = 0;
    for (qsizetype at = pdf.indexOf(kBox); at >= 0; at = pdf.indexOf(kBox, from)) {
        const qsizetype end = pdf.indexOf(']', at);
        if (end < 0)
            break;
        out.append(pdf.constData() + from, at - from);
        out.append(exact);
        growth += exact.size() - (end + 1 - at);
        shifts.emplace_back(at, growth);
        from = end + 1;
    }
    out.append(pdf.constData() + from, pdf.size() - from);
    if (growth == 0)
        return pdf;
    const auto moved = [&shifts](qsizetype offset) {
        const auto after = std::ranges::upper_bound(shifts, offset, {}, &std::pair<qsizetype, qsizetype>::first);
        return offset + (after == shifts.begin() ? 0 : std::prev(after)->second);
    };
    // The table: "xref", "0 <count>", then one 20-byte line per object beginning with its offset.
    const qsizetype table = out.lastIndexOf("\nxref\n");
    const qsizetype start = out.lastIndexOf("startxref\n");
    if (table < 0 || start < table)
        return pdf;   // not the layout QPdfWriter writes: keep its file as it is
    for (qsizetype line = out.indexOf('\n', table + 6) + 1; line > 0 && line + 20 <= start; line += 20) {
        if (out.at(line + 17) != 'n')
            continue;
        const qsizetype offset = out.mid(line, 10).toLongLong();
        out.replace(line, 10, QByteArray::number(moved(offset)).rightJustified(10, '0'));
    }
    const qsizetype number = start + 10;
    const qsizetype numberEnd = out.indexOf('\n', number);
    const qsizetype oldTable = out.mid(number, numberEnd - number).trimmed().toLongLong();
    out.replace(number, numberEnd - number, QByteArray::number(moved(oldTable)));
    return out;
}

// A PDF text string: UTF-16BE with its byte order mark, in hexadecimal, so no character needs escaping.
QByteArray pdfTextString(const QString &text)
{
    QByteArray bytes("\xFE\xFF", 2);
    for (const QChar c : text) {
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xFF));
    }
    return '<' + bytes.toHex().toUpper() + '>';
}

// Appends an incremental update whose information dictionary is QPdfWriter's own with an Author
// entry added; the earlier revision stays intact, so readers and checkers accept either.
QByteArray withAuthorEntry(const QByteArray &pdf, const QString &author)
{
    const qsizetype trailer = pdf.lastIndexOf("trailer");
    const qsizetype start = pdf.lastIndexOf("startxref");
    const qsizetype infoKey = pdf.indexOf("/Info ", trailer);
    const qsizetype sizeKey = pdf.indexOf("/Size ", trailer);
    const qsizetype rootKey = pdf.indexOf("/Root ", trailer);
    if (trailer < 0 || start < trailer || infoKey < 0 || sizeKey < 0 || rootKey < 0)
        return pdf;   // not the layout QPdfWriter writes: keep its file as it is
    const auto number = [&pdf](qsizetype at) {
        qsizetype end = at;
        while (end < pdf.size() && std::isdigit(static_cast<unsigned char>(pdf.at(end))))
            ++end;
        return pdf.mid(at, end - at);
    };
    const QByteArray infoObject = number(infoKey + 6);
    const QByteArray rootObject = number(rootKey + 6);
    const qsizetype size = number(sizeKey + 6).toLongLong();
    const QByteArray previous = number(pdf.indexOf('\n', start) + 1);
    const qsizetype object = pdf.indexOf('\n' + infoObject + " 0 obj");
    const qsizetype open = pdf.indexOf("<<", object);
    const qsizetype close = pdf.indexOf(">>", open);   // the dictionary holds texts only, nothing nested
    if (object < 0 || open < 0 || close < 0 || size <= 0)
        return pdf;
    QByteArray out = pdf;
    if (!out.endsWith('\n'))
        out.append('\n');
    const qsizetype offset = out.size();
    out += QByteArray::number(size) + " 0 obj\n<<\n/Author " + pdfTextString(author) + '\n'
           + pdf.mid(open + 2, close - open - 2) + ">>\nendobj\n";
    const qsizetype table = out.size();
    out += "xref\n" + QByteArray::number(size) + " 1\n" + QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<<\n/Size " + QByteArray::number(size + 1) + "\n/Info " + QByteArray::number(size) + " 0 R\n/Root "
           + rootObject + " 0 R\n/Prev " + previous + "\n>>\nstartxref\n" + QByteArray::number(table) + "\n%%EOF\n";
    return out;
}

QRectF fitted(const QSizeF &image, const QRectF &box)
{
    const QSizeF size = image.scaled(box.size(), Qt::KeepAspectRatio);
    return {box.left() + (box.width() - size.width()) / 2, box.top() + (box.height() - size.height()) / 2,
            size.width(), size.height()};
}

} // namespace

struct PdfPages::Area
{
    double left = 0;
    double width = 0;
    double top = 0;
    double bottom = 0;
    double y = 0;
};

PdfPages::PdfPages(const PageFormat &format, const PdfDocumentInfo &info, const PdfPagesStart &start)
    : m_format(format), m_author(info.author), m_firstPage(start.firstPage), m_counting(start.countOnly)
{
    m_buffer.setBuffer(&m_bytes);
    m_buffer.open(QIODevice::WriteOnly);
    m_writer = std::make_unique<QPdfWriter>(&m_buffer);
    m_writer->setResolution(72);
    m_writer->setTitle(info.title);
    m_writer->setCreator(QStringLiteral("Brevadine Studio"));
    if (!info.xmpMetadata.isEmpty())
        m_writer->setDocumentXmpMetadata(info.xmpMetadata);
    // QPageSize keeps whole points, and so does the PDF engine's page box: A4 becomes 595 x 842.
    // The layout below still measures from the exact trim size, and finish() writes the exact box.
    const QPageSize size(QSizeF(format.widthPt, format.heightPt), QPageSize::Point, QString(), QPageSize::ExactMatch);
    m_writer->setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
}

PdfPages::~PdfPages()
{
    if (m_painter.isActive())
        m_painter.end();
}

void PdfPages::startPage()
{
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
    return paragraph.spaceBeforePt + linesHeight(laid, paragraph) + paragraph.spaceAfterPt;
}

void PdfPages::fixedPage(std::span<const PdfBlock> blocks, const PdfMargins &margins)
{
    startPage();
    const double left = margins.left;
    const double width = m_format.widthPt - margins.left - margins.right;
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
                const LaidParagraph laid = layOut(*footer, area.width, m_writer.get());
                const double height = footer->spaceBeforePt + linesHeight(laid, *footer) + footer->spaceAfterPt;
                area.bottom -= height;
                drawFixed(*footer, area.left, area.width, area.bottom);
            }
        }
        area.y = area.top;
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

    breakPage();
    for (const PdfBlock &block : blocks) {
        std::visit(Overloaded{
            [&](const PdfParagraph &paragraph) {
                advance(paragraph.spaceBeforePt);
                flowParagraph(paragraph, area, breakPage);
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
                reserve(image.heightPt);
                if (!m_counting)
                    m_painter.drawImage(fitted(image.image.size(), QRectF(area.left, area.y, area.width, image.heightPt)), image.image);
                area.y += image.heightPt;
            }}, block);
    }
}

void PdfPages::flowParagraph(const PdfParagraph &paragraph, Area &area, const std::function<void()> &breakPage)
{
    const LaidParagraph laid = layOut(paragraph, area.width, m_writer.get());
    std::optional<double> capBottom;
    int capPage = 0;
    const int count = laid.layout->lineCount();
    for (int i = 0; i < count; ++i) {
        const QTextLine line = laid.layout->lineAt(i);
        const double needed = i == 0 ? std::max(line.height(), laid.capHeight - (paragraph.dropCap ? paragraph.dropCap->raisePt : 0))
                                     : line.height();
        if (area.y + needed > area.bottom && area.y > area.top)
            breakPage();
        if (i == 0 && laid.cap) {
            if (!m_counting)
                laid.cap->draw(&m_painter, QPointF(area.left, area.y - paragraph.dropCap->raisePt));
            capBottom = area.y + laid.capHeight;
            capPage = m_pageCount;
        }
        if (!m_counting)
            line.draw(&m_painter, QPointF(area.left, area.y - line.y()));
        area.y += line.height();
        if (i + 1 < count)
            area.y += paragraph.lineGapPt;
    }
    if (capBottom && capPage == m_pageCount)
        area.y = std::max(area.y, std::min(*capBottom, area.bottom));
}

QByteArray PdfPages::finish()
{
    if (m_counting)
        return {};
    if (m_pageCount == 0)
        startPage();
    m_painter.end();
    m_buffer.close();
    const QByteArray exact = withExactPageBoxes(m_bytes, m_format.widthPt, m_format.heightPt);
    return m_author ? withAuthorEntry(exact, *m_author) : exact;
}

} // namespace brevadine::exporter
