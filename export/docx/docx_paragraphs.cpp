// export/docx/docx_paragraphs.cpp
#include "export/docx/docx_paragraphs.h"

#include "export/errors.h"
#include "export/text/delta_elements.h"
#include "export/text/xml_text.h"

#include "common/json_text.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace brevadine::exporter::docx {
namespace {

using common::Json;

// Builds WordprocessingML as plain strings and turns stored Delta text into paragraphs. writeDelta
// parses the JSON and feeds its lines to a DeltaWriter, which holds the stretches of a line back
// until the line ends, because only then are its heading level and alignment known. Closing a line
// appends a finished paragraph to the caller's body, and its notes to the caller's list. The same
// run, spacing and paragraph builders also serve the title pages and chapter titles. Parsed JSON
// is pointed into, not copied, so it has to live as long as the writer.
struct PendingRun
{
    const Json *attributes = nullptr;   // into the parsed document, which outlives the line
    QString text;
};

// Empty when the line has no header attribute. An integer is taken as it is and a float only if
// whole: 2.0 gives 2, while 2.5 or a string throws the TypeError that makes writeDelta drop the
// rest of the text.
std::optional<qint64> headerLevel(const Json *attributes)
{
    const Json *header = attributeOf(attributes, "header");
    if (!header)
        return std::nullopt;
    if (header->is_number_integer())
        return header->get<qint64>();
    if (header->is_number_float()) {
        const double level = header->get<double>();
        // Whole and held exactly: converting a larger value (or a NaN) is undefined.
        if (std::abs(level) < 0x1p53 && std::trunc(level) == level)
            return qint64(level);
    }
    throw TypeError(QStringLiteral("A Delta header must be a whole number."));
}

// Translates to the values of w:jc, where justified text is called "both". An unknown or missing
// alignment becomes "left", for which paragraph writes no element.
QString alignmentOf(const Json *attributes)
{
    const QString align = textAttribute(attributes, "align");
    if (align == u"center" || align == u"right")
        return align;
    return align == u"justify" ? QStringLiteral("both") : QStringLiteral("left");
}

// Leaves size at the default of 24 half-points and smallCaps off; small capitals are added only by
// runIn.
RunFormat inlineFormat(const Json *attributes)
{
    RunFormat format;
    format.bold = isTrue(attributes, "bold");
    format.italic = isTrue(attributes, "italic");
    format.underline = isTrue(attributes, "underline");
    format.strike = isTrue(attributes, "strike");
    return format;
}

// number must be the note's position in the list counted from 1, because footnotesXml gives the
// note the same id.
QString footnoteReference(int number)
{
    return QLatin1String(R"(<w:r><w:rPr><w:rStyle w:val="FootnoteReference"/><w:vertAlign w:val="superscript"/></w:rPr><w:footnoteReference w:id=")")
        + QString::number(number) + QLatin1String("\"/></w:r>");
}

// The first letter of a text: one UTF-16 unit, or both halves of a surrogate pair, so that a
// letter outside the Basic Multilingual Plane is not split into two broken halves.
qsizetype firstLetterLength(const QString &text)
{
    return text.size() >= 2 && text[0].isHighSurrogate() && text[1].isLowSurrogate() ? 2 : 1;
}

// Lives for one stored text. The drop cap and the run-in are used up at most once, so a second
// text needs a new writer. It keeps references to body, font and footnotes, which must outlive it.
class DeltaWriter
{
public:
    DeltaWriter(QString &body, int line, const QString &font, QStringList &footnotes, const std::optional<DropCap> &dropCap, int runInWords)
        : m_body(body), m_line(line), m_font(font), m_footnotes(footnotes), m_dropCap(dropCap), m_runInWords(runInWords)
    {
    }

    // Only collects. In a Delta the attributes of a line arrive with its end, so nothing can be
    // written yet.
    void stretch(const QString &text, const Json *attributes) { m_pending.push_back({attributes, text}); }
    [[nodiscard]] bool lineOpen() const { return !m_pending.empty(); }

    void closeLine(const Json *attributes)
    {
        // Both line attributes are read before anything is appended, so a bad header drops its
        // line whole instead of leaving half a paragraph.
        const std::optional<qint64> header = headerLevel(attributes);
        const QString alignment = alignmentOf(attributes);
        // Headings and empty lines leave the drop cap pending for a later line. On the first body
        // line with stretches the letter moves into a paragraph of its own: "Once upon" becomes
        // "O" in the frame, followed by "nce upon". The frame has to be written first, as the text
        // after it wraps around it.
        if (m_dropCap && !header && !m_pending.empty()) {
            QString &first = m_pending.front().text;
            const qsizetype length = firstLetterLength(first);
            m_body += dropCapParagraph(first.left(length), m_dropCap->font, m_dropCap->lines);
            first.remove(0, length);
            m_dropCap.reset();
        }
        if (header)
            writeHeading(*header, alignment);
        else
            writeBodyLine(alignment);
        // Without this the next line would repeat the stretches of this one.
        m_pending.clear();
    }

private:
    // Joins the stretches into one bold run, so their own inline formats do not apply. Headings
    // use single line spacing whatever the body uses.
    void writeHeading(qint64 level, const QString &alignment)
    {
        QString text;
        for (const PendingRun &pending : m_pending)
            text += pending.text;
        // An empty heading still writes a paragraph, which keeps the blank line, but without the
        // space after it.
        if (text.isEmpty()) {
            m_body += paragraph(alignment, 240, QString());
            return;
        }
        RunFormat format;
        format.bold = true;
        // Half-points: level 1 is 20 pt, level 2 is 16 pt and any other level 14 pt.
        format.size = level == 1 ? 40 : level == 2 ? 32 : 28;
        m_body += paragraph(alignment, 240, run(text, m_font, format), 120);
    }

    // One run per stretch, so each keeps its own format. A line without stretches gives an empty
    // paragraph, which keeps blank lines visible.
    void writeBodyLine(const QString &alignment)
    {
        QString runs;
        for (size_t i = 0; i < m_pending.size(); ++i) {
            const PendingRun &pending = m_pending[i];
            const RunFormat format = inlineFormat(pending.attributes);
            // Only the first stretch of a line can take the run-in. A blank one leaves it pending,
            // so a later line that opens with text gets it.
            if (i == 0 && m_runInWords > 0 && !pending.text.trimmed().isEmpty()) {
                runs += runIn(pending.text, format);
                // Used up even if the stretch held fewer words than asked for; the run-in does not
                // go on into the next stretch.
                m_runInWords = 0;
            } else {
                runs += run(pending.text, m_font, format);
            }
            const QString note = textAttribute(pending.attributes, "footnote");
            if (!note.isEmpty()) {
                // The note is appended first and the new length is its number: the first note gets
                // 1. The list is shared between texts, so numbering carries on from those before.
                // The reference goes straight after the stretch it belongs to.
                m_footnotes.append(note);
                runs += footnoteReference(int(m_footnotes.size()));
            }
        }
        m_body += paragraph(alignment, m_line, runs);
    }

    // Splits at spaces and sets the first words in small capitals. With 3 words, "The old house
    // stood" gives a small-capitals run "The old house" and a normal run " stood".
    QString runIn(const QString &text, const RunFormat &format)
    {
        const QStringList words = text.split(u' ');
        // Keeps the count within the words there are: asking for 5 of 2 takes both.
        const qsizetype n = std::clamp<qsizetype>(m_runInWords, 0, words.size());
        RunFormat capitals;
        capitals.bold = format.bold;
        capitals.italic = format.italic;
        capitals.smallCaps = true;
        QString runs = run(words.mid(0, n).join(u' '), m_font, capitals);
        const QString rest = words.mid(n).join(u' ');
        // The space that parted the two halves was lost in the split, so it is put back at the
        // start of the second run, where textElement's preserve rule keeps it.
        if (!rest.isEmpty())
            runs += run(u' ' + rest, m_font, format);
        return runs;
    }

    QString &m_body;
    // Applies to body lines only, in 240ths of a line.
    int m_line;
    const QString &m_font;
    QStringList &m_footnotes;
    std::optional<DropCap> m_dropCap;   // pending until the first body line with text
    int m_runInWords;                   // pending while above 0
    std::vector<PendingRun> m_pending;
};

// The leading space lets calls be chained straight after an element name. The value is written as
// given, without escaping.
QString attribute(const char *name, const QString &value)
{
    return u' ' + QLatin1String(name) + QLatin1String("=\"") + value + u'"';
}

} // namespace

namespace {

// The hot path of a whole book: one string grown in place rather than a temporary per piece.
void appendTextElement(QString &out, const QString &text)
{
    // Empty text still gives an element, so a run is never left without one.
    if (text.isEmpty()) {
        out += QLatin1String("<w:t/>");
        return;
    }
    // XML readers may strip spaces at the edges of w:t unless told otherwise, and words in
    // neighbouring runs would then grow together. Spaces inside the text need no mark.
    const bool preserve = text.startsWith(u' ') || text.endsWith(u' ');
    out += preserve ? QLatin1String(R"(<w:t xml:space="preserve">)") : QLatin1String("<w:t>");
    // Quotes can stay as they are, since this is element content and not an attribute value.
    out += escapeXml(text, XmlQuotes::keep);
    out += QLatin1String("</w:t>");
}

} // namespace

QString textElement(const QString &text)
{
    QString element;
    appendTextElement(element, text);
    return element;
}

// Writes font and size into every run, so the text looks the same whatever paragraph style is in
// force. Only switched-on formats get an element.
QString run(const QString &text, const QString &font, const RunFormat &format)
{
    const QString size = QString::number(format.size);
    QString out;
    // The font name is written three times, the rest of the markup is roughly constant. This only
    // saves reallocations; text that grows by escaping still fits, since the string can grow
    // further.
    out.reserve(160 + 3 * font.size() + text.size());
    out += QLatin1String(R"(<w:r><w:rPr><w:rFonts w:ascii=")");
    out += font;
    out += QLatin1String(R"(" w:hAnsi=")");
    out += font;
    out += QLatin1String(R"(" w:cs=")");
    out += font;
    out += QLatin1String("\"/>");
    if (format.bold)
        out += QLatin1String("<w:b/>");
    if (format.italic)
        out += QLatin1String("<w:i/>");
    if (format.strike)
        out += QLatin1String("<w:strike/>");
    if (format.smallCaps)
        out += QLatin1String("<w:smallCaps/>");
    out += QLatin1String("<w:sz w:val=\"");
    out += size;
    out += QLatin1String("\"/><w:szCs w:val=\"");
    out += size;
    out += QLatin1String("\"/>");
    if (format.underline)
        out += QLatin1String(R"(<w:u w:val="single"/>)");
    out += QLatin1String("</w:rPr>");
    appendTextElement(out, text);
    out += QLatin1String("</w:r>");
    return out;
}

// A missing before leaves the attribute out, so the style decides, while 0 would be written as an
// explicit 0. The rule "auto" is what makes w:line count in 240ths of a line instead of as a fixed
// height.
QString spacing(int after, std::optional<int> before, int line)
{
    QString element = QLatin1String("<w:spacing") + attribute("w:line", QString::number(line)) + QLatin1String(R"( w:lineRule="auto")");
    if (before)
        element += attribute("w:before", QString::number(*before));
    return element + attribute("w:after", QString::number(after)) + QLatin1String("/>");
}

// runs must be finished XML, as it is inserted unescaped. The schema fixes the order of children
// in w:pPr, so w:spacing has to come before w:jc.
QString paragraph(const QString &alignment, int line, const QString &runs, int spaceAfter)
{
    QString properties = spacing(spaceAfter, std::nullopt, line);
    if (alignment != u"left")
        properties += QLatin1String("<w:jc") + attribute("w:val", alignment) + QLatin1String("/>");
    return QLatin1String("<w:p><w:pPr>") + properties + QLatin1String("</w:pPr>") + runs + QLatin1String("</w:p>");
}

QString centeredParagraph(const QString &text, const QString &font, const RunFormat &format, int line, std::optional<int> spaceBefore,
                          int spaceAfter)
{
    return QLatin1String("<w:p><w:pPr>") + spacing(spaceAfter, spaceBefore, line) + QLatin1String(R"(<w:jc w:val="center"/></w:pPr>)")
        + run(text, font, format) + QLatin1String("</w:p>");
}

// Single line spacing with 480 twentieths (24 pt) below. Outline level 0 is the topmost, and by
// schema order it comes after w:jc.
QString chapterTitleParagraph(const QString &text, const QString &font, const RunFormat &format)
{
    return QLatin1String("<w:p><w:pPr>") + spacing(480, std::nullopt, 240)
        + QLatin1String(R"(<w:jc w:val="center"/><w:outlineLvl w:val="0"/></w:pPr>)") + run(text, font, format) + QLatin1String("</w:p>");
}

// The break sits in a paragraph of its own, so it can be put between any two finished paragraphs
// but not inside one.
QString pageBreak()
{
    return QStringLiteral(R"(<w:p><w:r><w:br w:type="page"/></w:r></w:p>)");
}

// A framed paragraph holding just the letter; the paragraph after it flows around the frame. The
// size is 24 half-points per line: 3 lines give 72, which is 36 pt.
QString dropCapParagraph(const QString &letter, const QString &font, int lines)
{
    const QString size = QString::number(lines * 24);
    return QLatin1String(R"(<w:p><w:pPr><w:framePr w:dropCap="drop" w:lines=")") + QString::number(lines)
        + QLatin1String(R"(" w:wrap="around" w:vAnchor="text" w:hAnchor="text"/><w:spacing w:line="240" w:lineRule="auto"/></w:pPr>)")
        + QLatin1String("<w:r><w:rPr><w:rFonts") + attribute("w:ascii", font) + attribute("w:hAnsi", font) + attribute("w:cs", font)
        + QLatin1String("/><w:sz w:val=\"") + size + QLatin1String("\"/><w:szCs w:val=\"") + size + QLatin1String("\"/></w:rPr>")
        + textElement(letter) + QLatin1String("</w:r></w:p>");
}

// The width appears in both wp:extent and a:ext, and the two must agree. The wp, a and pic
// prefixes are bound here, but r: comes from the document root that wrapDocument writes.
QString ornamentParagraph(qint64 widthEmu, int line, int drawingId)
{
    const QString width = QString::number(widthEmu);
    const QString id = QString::number(drawingId);
    return QLatin1String("<w:p><w:pPr><w:spacing") + attribute("w:line", QString::number(line))
        + QLatin1String(R"( w:lineRule="auto" w:before="240" w:after="240"/><w:jc w:val="center"/></w:pPr><w:r><w:drawing>)")
        + QLatin1String(R"(<wp:inline distT="0" distB="0" distL="0" distR="0" xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing">)")
        + QLatin1String(R"(<wp:extent cx=")") + width + QLatin1String(R"(" cy="274320"/><wp:docPr id=")") + id + QLatin1String(R"(" name="SceneBreak"/>)")
        + QLatin1String(R"(<a:graphic xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main">)"
                        R"(<a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/picture">)"
                        R"(<pic:pic xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture">)"
                        R"(<pic:nvPicPr><pic:cNvPr id=")") + id + QLatin1String(R"(" name="SceneBreak"/><pic:cNvPicPr/></pic:nvPicPr>)"
                        R"(<pic:blipFill><a:blip r:embed="rId6"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>)"
                        R"(<pic:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx=")")
        + width
        + QLatin1String(R"(" cy="274320"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></pic:spPr>)"
                        "</pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>");
}

void writeDelta(QString &body, const QString &storedText, int line, const QString &font, QStringList &footnotes,
                const std::optional<DropCap> &dropCap, int runInWords)
{
    if (storedText.isEmpty())
        return;
    Json document;
    try {
        document = common::parseJson(storedText.toUtf8());
    } catch (const common::JsonTextError &) {
        // Text that is not JSON counts as nothing to write, so one damaged scene does not stop the
        // export of the book.
        return;
    }
    if (!document.is_array())
        return;
    // Created after the checks, once document has its final value: the writer keeps pointers into
    // it.
    DeltaWriter writer(body, line, font, footnotes, dropCap, runInWords);
    try {
        forEachTextLine(
            document, [&](const QString &text, const Json *attributes) { writer.stretch(text, attributes); },
            [&](const Json *attributes) { writer.closeLine(attributes); });
        // A text that does not end in a newline leaves its last line open. It is closed here
        // without line attributes, otherwise its words would be lost.
        if (writer.lineOpen())
            writer.closeLine(nullptr);
    } catch (const TypeError &) {
        // what was written stays; the rest of this text is dropped
    }
}

} // namespace brevadine::exporter::docx
