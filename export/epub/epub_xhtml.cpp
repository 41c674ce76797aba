// export/epub/epub_xhtml.cpp
#include "export/epub/epub_xhtml.h"

#include "export/errors.h"
#include "export/text/delta_elements.h"
#include "export/text/xml_text.h"

#include "common/json_text.h"

#include <optional>

namespace brevadine::exporter {
namespace {

using common::Json;

// Turns stored rich text, a JSON list of formatted stretches, into XHTML body markup.
// epubDeltaToXhtml parses the text and lets forEachTextLine drive an XhtmlWriter: stretch collects
// formatted pieces of the current line, and closeLine wraps them in a header or paragraph. The
// caller's footnote list is shared across calls, so its length supplies the next note number.
// epubApplyRunIn works afterwards on the finished markup.
std::optional<qint64> epubXhtmlHeaderLevel(const Json *attributes)
{
    const Json *header = attributeOf(attributes, "header");
    // A level stored as a string or a fraction counts as no header, so the line becomes a
    // paragraph.
    if (!header || !header->is_number_integer())
        return std::nullopt;
    return header->get<qint64>();
}

// bold innermost, strike outermost
QString inlineFormatted(const QString &escaped, const Json *attributes)
{
    // Each step wraps the result of the one before, so tags always nest properly: bold and italic
    // together give an em around a strong.
    QString html = escaped;
    if (isTrue(attributes, "bold"))
        html = QLatin1String("<strong>") + html + QLatin1String("</strong>");
    if (isTrue(attributes, "italic"))
        html = QLatin1String("<em>") + html + QLatin1String("</em>");
    if (isTrue(attributes, "underline"))
        html = QLatin1String("<u>") + html + QLatin1String("</u>");
    if (isTrue(attributes, "strike"))
        html = QLatin1String("<del>") + html + QLatin1String("</del>");
    return html;
}

class XhtmlWriter
{
public:
    explicit XhtmlWriter(QStringList *footnotes) : m_footnotes(footnotes) {}

    void stretch(const QString &text, const Json *attributes)
    {
        // Escaping comes before the tags are added; the other way round, the tags themselves would
        // be escaped.
        m_line += inlineFormatted(epubEscape(text), attributes);
        const QString note = textAttribute(attributes, "footnote");
        if (m_footnotes && !note.isEmpty()) {
            m_footnotes->append(note);
            // The number is taken after the append, so the first note is 1. It must match the ids
            // that footnotesSection gives the notes.
            const QString n = QString::number(m_footnotes->size());
            m_line += QLatin1String(R"(<sup class="fn"><a epub:type="noteref" href="#fn)") + n + QLatin1String(R"(" id="fnref)")
                + n + QLatin1String(R"(">)") + n + QLatin1String("</a></sup>");
        }
    }

    void closeLine(const Json *attributes)
    {
        const QString align = textAttribute(attributes, "align");
        QString style;
        // Only these three values reach the markup; any other alignment leaves the style out.
        if (align == u"center" || align == u"right" || align == u"justify")
            style = QLatin1String(R"( style="text-align:)") + align + u'"';
        const std::optional<qint64> header = epubXhtmlHeaderLevel(attributes);
        // Levels outside 1 to 3 fall through to a paragraph. An empty header line remains an empty
        // header element.
        if (header && *header >= 1 && *header <= 3) {
            const QString tag = QLatin1String("h") + QString::number(*header);
            m_out += u'<' + tag + style + u'>' + m_line + QLatin1String("</") + tag + QLatin1String(">\n");
        } else if (m_line.isEmpty()) {
            // Keeps a blank line visible, since an empty paragraph may collapse to nothing. Its
            // alignment is dropped.
            m_out += QLatin1String("<p>&#160;</p>\n");
        } else {
            m_out += QLatin1String("<p") + style + u'>' + m_line + QLatin1String("</p>\n");
        }
        // Without this the next line would repeat the text of this one.
        m_line.clear();
    }

    [[nodiscard]] bool lineOpen() const { return !m_line.isEmpty(); }
    [[nodiscard]] const QString &result() const { return m_out; }

private:
    QStringList *m_footnotes;
    QString m_line;
    QString m_out;
};

} // namespace

QString epubEscape(const QString &text)
{
    // Quotes are escaped too because results also go into attribute values, such as a picture's
    // alt text.
    return escapeXml(text, XmlQuotes::escape);
}

QString epubDeltaToXhtml(const QString &storedText, QStringList *footnotes)
{
    if (storedText.isEmpty())
        return {};
    Json document;
    try {
        document = common::parseJson(storedText.toUtf8());
    } catch (const common::JsonTextError &) {
        return {};
    }
    if (!document.is_array())
        return {};
    // A text that fails writes no reference, so it must leave no note behind either.
    const qsizetype notesBefore = footnotes ? footnotes->size() : 0;
    XhtmlWriter writer(footnotes);
    try {
        forEachTextLine(
            document, [&](const QString &text, const Json *attributes) { writer.stretch(text, attributes); },
            [&](const Json *attributes) { writer.closeLine(attributes); });
    } catch (const TypeError &) {
        if (footnotes)
            footnotes->resize(notesBefore);
        return {};
    }
    // Text that does not end in a line break leaves its last line open; it is closed as a plain
    // paragraph instead of being lost.
    if (writer.lineOpen())
        writer.closeLine(nullptr);
    return writer.result();
}

QString epubApplyRunIn(const QString &html, int words)
{
    const qsizetype headEnd = html.indexOf(u'>');
    if (words <= 0 || headEnd < 0)
        return html;
    const QString head = html.left(headEnd + 1);
    // The run-in stops at the first inner tag, so the span never cuts across another element.
    qsizetype tailStart = html.indexOf(u'<', headEnd + 1);
    if (tailStart < 0)
        tailStart = html.size();
    const QString opening = html.mid(headEnd + 1, tailStart - headEnd - 1);
    const QString tail = html.mid(tailStart);
    if (opening.trimmed().isEmpty())
        return html;
    const QStringList parts = opening.split(u' ');   // runs of spaces give empty words, which count
    const QString spanOpen = QStringLiteral(R"(<span class="run-in">)");
    // With too few words the whole opening goes into the span. Otherwise, two words of "One two
    // three" put "One two" inside it and " three" after it.
    if (words >= parts.size())
        return head + spanOpen + opening + QLatin1String("</span>") + tail;
    return head + spanOpen + parts.mid(0, words).join(u' ') + QLatin1String("</span> ") + parts.mid(words).join(u' ') + tail;
}

} // namespace brevadine::exporter
