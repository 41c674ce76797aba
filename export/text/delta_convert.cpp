// export/text/delta_convert.cpp
#include "export/text/delta_convert.h"

#include "export/errors.h"
#include "export/text/delta_elements.h"

#include "common/json_text.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace brevadine::exporter {
namespace {

using common::Json;

// Converts a stored Delta in two stages: linesOf parses the text and cuts it into lines of
// segments, then toHtml or toMarkdown writes line after line. Segment attributes drive the inline
// marks, while the attributes of the line break decide whether a line is a list item, header,
// quote or paragraph. Segments and lines point into the parsed JSON instead of copying it, so the
// caller owns that document and must keep it alive and unchanged while it uses the lines. Both
// writers carry list state across lines, because a Delta marks items one by one and has no element
// for the list itself.
struct Segment
{
    QString text;
    const Json *attributes = nullptr;   // into the parsed document, which outlives the lines
};

struct Line
{
    std::vector<Segment> segments;
    const Json *attributes = nullptr;   // of the element whose line break ended it
};

// Collects segments until a break arrives, then files them as one line. An insert "a\nb" followed
// by an insert "c\n" gives the lines "a" and "bc", the second with the attributes of the second
// insert.
std::vector<Line> splitLines(const Json &document)
{
    std::vector<Line> lines;
    Line current;
    forEachTextLine(
        document, [&](QString text, const Json *attributes) { current.segments.push_back({std::move(text), attributes}); },
        [&](const Json *attributes) {
            current.attributes = attributes;
            lines.push_back(std::move(current));
            // The moved-from line must be reset: its attributes pointer would otherwise stay set
            // and pass to a last line that has no break of its own.
            current = {};
        });
    // Text after the last break still counts as a line. Its attributes stay null, so it is written
    // as a plain paragraph.
    if (!current.segments.empty())
        lines.push_back(std::move(current));
    return lines;
}

// The parsed JSON goes out through `document` because the returned lines point into it; a local
// variable here would leave them dangling.
std::vector<Line> linesOf(const QString &storedText, std::optional<Json> &document)
{
    if (storedText.trimmed().isEmpty())
        return {};
    try {
        document = common::parseJson(storedText.toUtf8());
    } catch (const common::JsonTextError &) {
        return {};
    }
    if (!document->is_array())
        return {};
    return splitLines(*document);
}

// Limited to 1..6, the levels HTML and Markdown have.
std::optional<int> headerLevel(const Json *attributes)
{
    const Json *value = attributeOf(attributes, "header");
    if (!value)
        return std::nullopt;
    if (!value->is_number_integer())
        throw TypeError(QStringLiteral("Delta header must be a whole number."));
    // Clamping happens in the 64-bit type, before the cast: 4294967297 becomes 6, where casting
    // first could wrap it to 1. Zero and negative numbers become 1.
    if (value->is_number_unsigned())   // how the parser holds every non-negative integer
        return int(std::clamp<quint64>(value->get<quint64>(), 1, 6));
    return int(std::clamp<qint64>(value->get<qint64>(), 1, 6));
}

// Hands back whatever text is stored. The writers compare it with the kinds they know, and a line
// of another kind falls through to their header, quote and paragraph tests.
std::optional<QString> listKind(const Json *attributes)
{
    const Json *value = attributeOf(attributes, "list");
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        throw TypeError(QStringLiteral("Delta list must be a text."));
    return QString::fromStdString(value->get_ref<const std::string &>());
}

// More lenient than the header and list readers: a link that is no text counts as no link and
// doesn't throw.
QString linkOf(const Json *attributes)
{
    const Json *value = attributeOf(attributes, "link");
    if (!value || !value->is_string())
        return {};
    return QString::fromStdString(value->get_ref<const std::string &>());
}

QString escapeHtml(const QString &text)
{
    QString escaped = text;
    // The ampersand must go first; replaced last, it would turn the "&lt;" made from "<" into
    // "&amp;lt;".
    escaped.replace(u'&', QLatin1String("&amp;"));
    escaped.replace(u'<', QLatin1String("&lt;"));
    escaped.replace(u'>', QLatin1String("&gt;"));
    return escaped;
}

// An attribute value is quoted with double quotes; the single quote is escaped too, so the text
// stays one value however a later step re-quotes it.
QString escapeHtmlAttribute(const QString &text)
{
    QString escaped = escapeHtml(text);
    escaped.replace(u'"', QLatin1String("&quot;"));
    escaped.replace(u'\'', QLatin1String("&#39;"));
    return escaped;
}

// Stored links are typed by authors and pasted from anywhere; a "javascript:" or "data:" target
// in exported HTML would run in the reader's browser.
bool hasSafeLinkScheme(const QString &link)
{
    // A link with no colon, such as "page.html", or with nothing before it has no scheme and is
    // refused, so relative links lose their element. The scheme is compared in lower case, so
    // "HTTPS:" passes.
    const qsizetype colon = link.indexOf(u':');
    if (colon <= 0)
        return false;
    const QString scheme = link.left(colon).toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto");
}

QString wrap(const QString &inner, QStringView tag)
{
    return u'<' + tag.toString() + u'>' + inner + QLatin1String("</") + tag.toString() + u'>';
}

// Each mark wraps the result of the one before, so code ends up innermost and the link outermost:
// a bold, linked "hi" becomes a strong element inside the a element. The text is escaped before
// the first tag is added, since escaping later would break the tags.
QString inlineHtml(const Segment &segment)
{
    QString html = escapeHtml(segment.text);
    const Json *attributes = segment.attributes;
    if (!attributes)
        return html;
    if (isTrue(attributes, "code"))
        html = wrap(html, u"code");
    if (isTrue(attributes, "bold"))
        html = wrap(html, u"strong");
    if (isTrue(attributes, "italic"))
        html = wrap(html, u"em");
    if (isTrue(attributes, "underline"))
        html = wrap(html, u"u");
    if (isTrue(attributes, "strike"))
        html = wrap(html, u"s");
    const QString link = linkOf(attributes);
    if (!link.isEmpty() && hasSafeLinkScheme(link))
        html = QLatin1String("<a href=\"") + escapeHtmlAttribute(link) + QLatin1String("\">") + html + QLatin1String("</a>");
    return html;
}

// Nests in the same order as inlineHtml, without underline, for which Markdown has no mark. Bold
// and italic together turn "hi" into "***hi***".
QString inlineMarkdown(const Segment &segment)
{
    QString markdown = segment.text;
    const Json *attributes = segment.attributes;
    if (!attributes)
        return markdown;
    const auto mark = [&markdown](QStringView marker) { markdown = marker.toString() + markdown + marker.toString(); };
    if (isTrue(attributes, "code"))
        mark(u"`");
    if (isTrue(attributes, "bold"))
        mark(u"**");
    if (isTrue(attributes, "italic"))
        mark(u"*");
    if (isTrue(attributes, "strike"))
        mark(u"~~");
    const QString link = linkOf(attributes);
    if (!link.isEmpty() && hasSafeLinkScheme(link))
        markdown = u'[' + markdown + QLatin1String("](") + link + u')';
    return markdown;
}

QString trimEnd(QString text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace())
        --end;
    text.truncate(end);
    return text;
}

} // namespace

// Successive items of one kind share a list: it opens at the first item and closes when the kind
// changes, a line of another sort comes or the text ends.
QString DeltaConvert::toHtml(const QString &storedText)
{
    std::optional<Json> document;
    const std::vector<Line> lines = linesOf(storedText, document);
    QString html;
    QString openList;   // "ol", "ul", or empty when no list is open
    const auto closeList = [&html, &openList] {
        if (!openList.isEmpty())
            html += QLatin1String("</") + openList + QLatin1String(">\n");
        openList.clear();
    };
    for (const Line &line : lines) {
        QString content;
        for (const Segment &segment : line.segments)
            content += inlineHtml(segment);
        const std::optional<int> header = headerLevel(line.attributes);
        const std::optional<QString> list = listKind(line.attributes);
        // An absent kind compares unequal to both names. This test comes before the header, so a
        // line with both attributes becomes a list item.
        if (list == QLatin1String("ordered") || list == QLatin1String("bullet")) {
            const QString tag = *list == QLatin1String("ordered") ? QStringLiteral("ol") : QStringLiteral("ul");
            if (openList != tag) {
                closeList();
                html += u'<' + tag + QLatin1String(">\n");
                openList = tag;
            }
            html += QLatin1String("  ") + wrap(content, u"li") + u'\n';
            continue;
        }
        // Even a blank line closes the list, though it writes nothing itself, so items on either
        // side of it land in two lists.
        closeList();
        if (header)
            html += wrap(content, QLatin1String("h") + QString::number(*header)) + u'\n';
        else if (isTrue(line.attributes, "blockquote"))
            html += wrap(content, u"blockquote") + u'\n';
        else if (!content.trimmed().isEmpty())
            html += wrap(content, u"p") + u'\n';
    }
    // Needed when the last line is an item, as no later line closes its list.
    closeList();
    return html.trimmed();
}

// Needs no open and close state as toHtml does, since each Markdown item stands on its own line;
// the one thing carried across lines is the number of the last ordered item.
QString DeltaConvert::toMarkdown(const QString &storedText)
{
    std::optional<Json> document;
    const std::vector<Line> lines = linesOf(storedText, document);
    QString markdown;
    int ordered = 0;
    for (const Line &line : lines) {
        QString content;
        for (const Segment &segment : line.segments)
            content += inlineMarkdown(segment);
        // Two spaces at the end of a Markdown line mean a hard break, so stray ones are cut. It
        // also makes a line of white space count as empty in the tests below.
        content = trimEnd(content);
        const std::optional<int> header = headerLevel(line.attributes);
        const std::optional<QString> list = listKind(line.attributes);
        if (list == QLatin1String("ordered")) {
            markdown += QString::number(++ordered) + QLatin1String(". ") + content + u'\n';
            // Leaves before the reset at the end of the loop, which keeps the numbers running. Two
            // ordered items, a bullet and another ordered item come out as 1, 2, a dash and 1
            // again.
            continue;
        }
        if (list == QLatin1String("bullet"))
            markdown += QLatin1String("- ") + content + u'\n';
        else if (header)
            markdown += QString(*header, u'#') + u' ' + content + QLatin1String("\n\n");
        else if (isTrue(line.attributes, "blockquote"))
            markdown += QLatin1String("> ") + content + u'\n';
        else if (!content.isEmpty())
            markdown += content + QLatin1String("\n\n");
        else
            markdown += u'\n';
        ordered = 0;
    }
    return markdown.trimmed();
}

} // namespace brevadine::exporter
