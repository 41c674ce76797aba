// export/pdf/pdf_rich_text.cpp
#include "export/pdf/pdf_rich_text.h"

#include "export/errors.h"
#include "export/text/delta_elements.h"

#include "common/json_text.h"

namespace brevadine::exporter {
namespace {

using common::Json;

// Turns stored rich text into PDF blocks. The text is parsed as JSON and split into lines of runs,
// and each line becomes a space, a heading or a paragraph block, in document order. The drop cap
// option and the footnote list are carried from line to line, so lines must be converted in
// reading order. Attribute pointers lead into the parsed JSON, which has to stay alive until the
// last line is converted.
struct Run
{
    QString text;
    const Json *attributes = nullptr;   // into the parsed document, which outlives the lines
};

class Converter
{
public:
    Converter(const PdfTextStyles &styles, PdfTextOptions options) : m_styles(styles), m_options(std::move(options)) {}

    void line(std::vector<Run> runs, const Json *attributes)
    {
        const Qt::Alignment alignment = alignmentOf(attributes);
        if (const Json *header = attributeOf(attributes, "header")) {
            if (!header->is_number_integer())
                throw TypeError(QStringLiteral("Delta header must be a whole number."));
            // Capping an unsigned level at 99 keeps it within qint64. Nothing is lost, since every
            // level other than 1 and 2 is set at the same size.
            heading(runs, header->is_number_unsigned() ? qint64(std::min<quint64>(header->get<quint64>(), 99))
                                                       : header->get<qint64>(), alignment);
        } else if (runs.empty()) {
            // An empty line without a header keeps the height of one text line: 12 points at
            // leading 1.5 give 18.
            m_blocks.push_back(PdfSpace{m_styles.sizePt * m_styles.leading});
        } else {
            paragraph(std::move(runs), alignment);
        }
    }

    std::vector<PdfBlock> take() { return std::move(m_blocks); }

private:
    Qt::Alignment alignmentOf(const Json *attributes) const
    {
        const QString align = textAttribute(attributes, "align");
        if (align == u"center")
            return Qt::AlignHCenter;
        if (align == u"right")
            return Qt::AlignRight;
        if (align == u"justify")
            return Qt::AlignJustify;
        if (align == u"left")
            return Qt::AlignLeft;
        // Reached when the line has no alignment or one that is not among the four names above.
        return m_styles.defaultAlignment;
    }

    void heading(const std::vector<Run> &runs, qint64 level, Qt::Alignment alignment)
    {
        QString text;
        for (const Run &run : runs)
            text += run.text;
        const double size = level == 1 ? 20 : level == 2 ? 16 : 14;
        PdfParagraph block = singleRunParagraph(text, m_styles.heading.font(size), alignment);
        block.spaceBeforePt = 10;
        block.spaceAfterPt = 4;
        m_blocks.push_back(std::move(block));   // an empty heading still takes its line
    }

    void paragraph(std::vector<Run> runs, Qt::Alignment alignment)
    {
        PdfParagraph block;
        block.alignment = alignment;
        // Only the part of the leading beyond the type size: 12 points at 1.5 give a gap of 6,
        // used again as the space after the paragraph.
        block.lineGapPt = m_styles.sizePt * (m_styles.leading - 1);
        block.spaceAfterPt = block.lineGapPt;
        // front() relies on line() sending only non-empty run lists here. If the first run has no
        // text, the drop cap stays available for a later paragraph.
        if (m_options.dropCap && !runs.front().text.isEmpty()) {
            QString &first = runs.front().text;
            // A character outside the basic plane takes two UTF-16 units. Taking one would split
            // the pair between the drop cap and the body.
            const qsizetype length = first.front().isHighSurrogate() && first.size() > 1 ? 2 : 1;
            const double size = dropCapSizePt(m_options.dropCap->lines, m_styles.leading, m_styles.sizePt);
            block.dropCap = PdfDropCap{first.left(length), m_options.dropCap->font.font(size),
                                       (size - m_styles.sizePt) * 0.2, 3};
            // The drop cap now holds this character, so leaving it in the run would print it
            // twice.
            first.remove(0, length);
            // Clearing the option limits the drop cap to one paragraph per conversion.
            m_options.dropCap.reset();
        }
        for (const Run &run : runs) {
            // A run emptied by the drop cap adds no text, but its footnote is still looked up
            // below.
            if (!run.text.isEmpty())
                block.runs.push_back(span(run));
            const QString note = textAttribute(run.attributes, "footnote");
            if (m_options.footnotes && !note.isEmpty()) {
                // The note is added before its number is taken, so the new length is the marker:
                // with four notes already in the list, this one is marked 5.
                m_options.footnotes->push_back(note);
                PdfRun marker;
                marker.text = QString::number(m_options.footnotes->size());
                marker.font = m_styles.regular.font(m_styles.sizePt * 0.7);
                block.runs.push_back(std::move(marker));
            }
        }
        if (block.runs.empty())   // a paragraph that was only its drop cap
            block.runs.push_back(PdfRun{QString(), m_styles.regular.font(m_styles.sizePt)});
        m_blocks.push_back(std::move(block));
    }

    PdfRun span(const Run &run) const
    {
        const bool bold = isTrue(run.attributes, "bold");
        const bool italic = isTrue(run.attributes, "italic");
        const PdfFontFace &face = bold && italic ? m_styles.boldItalic
                                  : bold         ? m_styles.bold
                                  : italic       ? m_styles.italic
                                                 : m_styles.regular;
        PdfRun span;
        span.text = run.text;
        span.font = face.font(m_styles.sizePt);
        span.underline = isTrue(run.attributes, "underline");
        span.strike = isTrue(run.attributes, "strike");
        return span;
    }

    // Held by reference, so the styles must outlive the converter.
    const PdfTextStyles &m_styles;
    PdfTextOptions m_options;
    std::vector<PdfBlock> m_blocks;
};

std::vector<PdfBlock> convert(const Json &document, const PdfTextStyles &styles, PdfTextOptions options)
{
    if (!document.is_array())
        throw TypeError(QStringLiteral("Stored rich text must be a list."));
    Converter converter(styles, std::move(options));
    std::vector<Run> queued;
    forEachTextLine(
        document, [&](QString text, const Json *attributes) { queued.push_back({std::move(text), attributes}); },
        [&](const Json *attributes) {
            converter.line(std::move(queued), attributes);
            // A moved-from vector has no guaranteed content. Assigning an empty one makes sure the
            // next line starts without old runs.
            queued = {};
        });
    // Text after the last line end still becomes a line. It has no line attributes, so it is a
    // paragraph in the default alignment.
    if (!queued.empty())
        converter.line(std::move(queued), nullptr);
    return converter.take();
}

} // namespace

double dropCapSizePt(int lines, double leading, double bodySizePt)
{
    // With 3 lines, leading 1.5 and a 12 point body: 2 * 1.5 / 0.7 + 1 is about 5.29, which gives
    // about 63.4 points. One line gives the body size itself.
    return ((lines - 1) * leading / 0.7 + 1) * bodySizePt;
}

PdfRichText pdfRichText(const std::optional<QString> &stored, const PdfTextStyles &styles, PdfTextOptions options)
{
    PdfRichText result;
    // Absent or blank text is not an error: no blocks, and unreadable stays false.
    if (!stored || stored->trimmed().isEmpty())
        return result;
    // Footnotes of a text that fails half-way are not kept: the text prints as nothing at all.
    std::vector<QString> notes;
    std::vector<QString> *chapterNotes = options.footnotes;
    if (chapterNotes) {
        // The working list starts as a copy of the chapter's notes, so that markers continue its
        // numbering.
        notes = *chapterNotes;
        options.footnotes = &notes;
    }
    try {
        // The parsed JSON is a temporary that lives until this statement ends, which covers all
        // use of the run pointers inside convert.
        result.blocks = convert(common::parseJson(stored->toUtf8()), styles, std::move(options));
    } catch (const std::exception &) {
        result.blocks.clear();
        result.unreadable = true;
        return result;
    }
    // Reached only after a complete conversion, so the caller's list changes as a whole or not at
    // all.
    if (chapterNotes)
        *chapterNotes = std::move(notes);
    return result;
}

} // namespace brevadine::exporter
