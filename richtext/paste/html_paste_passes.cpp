// richtext/paste/html_paste_passes.cpp
#include "richtext/paste/html_paste_passes.h"

#include <QRegularExpression>
#include <QList>

#include <algorithm>
#include <array>
#include <optional>

namespace brevadine::richtext {

namespace {

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

// The same as isBlank(node.textContent()) without building the text: stops at the first text that
// is not white space.
bool hasNoText(const HtmlNode &node)
{
    if (node.isText())
        return isBlank(node.text());
    return std::ranges::all_of(node.children(), [](const auto &child) { return hasNoText(*child); });
}

bool hasLineBreak(const QString &text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

// What "\s" matches in a pattern without Unicode properties.
bool isPatternSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

// The value of the first declaration of property in a lower-case style, taken as the pattern
// "(?:^|;)\s*property\s*:\s*([^;]+)" would take it (a long pasted chapter asks this of every
// paragraph, and a pattern costs more than the walk); none when no declaration matches.
std::optional<QStringView> declaredValue(QStringView style, QLatin1String property)
{
    const auto skipSpace = [style](qsizetype at) {
        while (at < style.size() && isPatternSpace(style[at]))
            ++at;
        return at;
    };
    for (qsizetype start = 0;;) {
        qsizetype at = skipSpace(start);
        if (style.mid(at).startsWith(property)) {
            at = skipSpace(at + property.size());
            if (at < style.size() && style[at] == u':') {
                const qsizetype afterColon = at + 1;
                const qsizetype valueStart = skipSpace(afterColon);
                qsizetype end = valueStart;
                while (end < style.size() && style[end] != u';')
                    ++end;
                if (end > valueStart)
                    return style.mid(valueStart, end - valueStart);
                if (valueStart > afterColon)
                    return style.mid(valueStart - 1, 1);   // the pattern's "[^;]+" takes back one space
            }
        }
        const qsizetype semicolon = style.indexOf(u';', start);
        if (semicolon < 0)
            return std::nullopt;
        start = semicolon + 1;
    }
}

bool hasPositiveIndent(const QString &style)
{
    for (const QLatin1String property : {QLatin1String("text-indent"), QLatin1String("margin-left")}) {
        const std::optional<QStringView> value = declaredValue(style, property);
        if (!value)
            continue;
        QString number;   // its digits, points and minus signs, as "[^\d.\-]" removed leaves them
        for (const QChar c : *value) {
            if ((c >= u'0' && c <= u'9') || c == u'.' || c == u'-')
                number += c;
        }
        bool ok = false;
        const double indent = number.toDouble(&ok);
        if (ok && indent > 0)
            return true;
    }
    return false;
}

bool isIndented(const HtmlNode &paragraph)
{
    if (hasPositiveIndent(paragraph.attribute(u"style").toLower()))
        return true;
    // A class name holds "indent" exactly when the list of names does: the word has no white space.
    return paragraph.attribute(u"class").toLower().contains(u"indent");
}

// Content that a following paragraph break would separate from; what starts a block of its own
// is kept apart by the converter anyway.
constexpr std::array<QStringView, 13> kBlockSiblings{u"div", u"li", u"ul", u"ol", u"blockquote", u"pre", u"code",
                                    u"h1", u"h2", u"h3", u"h4", u"h5", u"h6"};

// The first sibling after children[index] that is an element or text that is not white space.
// A paragraph's search stops at the next element at the latest, so the searches of one parent's
// paragraphs never cover the same siblings twice.
const HtmlNode *nextContentSibling(const std::vector<std::unique_ptr<HtmlNode>> &children, size_t index)
{
    for (size_t i = index + 1; i < children.size(); ++i) {
        const HtmlNode &sibling = *children[i];
        if (sibling.isElement() || !isBlank(sibling.text()))
            return &sibling;
    }
    return nullptr;
}

bool keepsItsOwnLayout(const HtmlNode &paragraph)
{
    static const QRegularExpression rtlDirection(QStringLiteral("direction\\s*:\\s*rtl"));
    const QString style = paragraph.attribute(u"style").toLower();
    return paragraph.hasAttribute(u"align") || style.contains(u"text-align")
        || paragraph.attribute(u"dir").toLower() == u"rtl" || (style.contains(u"rtl") && rtlDirection.match(style).hasMatch());
}

// Text that holds line breaks and not only white space: its lines go apart.
bool isSplitText(const HtmlNode &node)
{
    return node.isText() && hasLineBreak(node.text()) && !isBlank(node.text());
}

// The lines between "\r\n", "\r" and "\n", empty ones included.
QList<QStringView> splitLines(const QString &text)
{
    QList<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\n' && c != u'\r')
            continue;
        lines.append(QStringView(text).mid(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    lines.append(QStringView(text).mid(start));
    return lines;
}

void separateParagraph(HtmlNode &paragraph, const HtmlNode *next)
{
    if (!next || hasNoText(paragraph))
        return;
    if (next->isElement() && std::ranges::find(kBlockSiblings, next->tag().toLower()) != kBlockSiblings.end())
        return;
    if (keepsItsOwnLayout(paragraph))
        return;
    const auto &children = paragraph.children();
    if (!children.empty() && children.back()->isElement(u"br"))
        return;
    paragraph.append(HtmlNode::element(QStringLiteral("br")));
}

// Paragraphs in document order, each with its parent's children at hand for the sibling search.
void separateParagraphsBelow(HtmlNode &node)
{
    const auto &children = node.children();
    for (size_t i = 0; i < children.size(); ++i) {
        HtmlNode &child = *children[i];
        if (child.isElement(u"p"))
            separateParagraph(child, nextContentSibling(children, i));
        separateParagraphsBelow(child);
    }
}

} // namespace

void promoteLineBreaks(HtmlNode &node)
{
    if (node.isElement()) {
        const QString tag = node.tag().toLower();
        if (tag == u"script" || tag == u"style")
            return;
    }
    if (std::ranges::none_of(node.children(), [](const auto &child) { return isSplitText(*child); })) {
        for (const auto &child : node.children())
            promoteLineBreaks(*child);
        return;
    }
    // The children are taken out and put back with the split texts in one pass: inserting in place
    // would move every later sibling once per split text.
    std::vector<std::unique_ptr<HtmlNode>> children = node.takeChildren();
    for (std::unique_ptr<HtmlNode> &child : children) {
        if (!isSplitText(*child)) {
            promoteLineBreaks(*child);
            node.append(std::move(child));
            continue;
        }
        QList<QStringView> lines = splitLines(child->text());
        while (!lines.isEmpty() && lines.first().isEmpty())
            lines.removeFirst();
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        for (qsizetype p = 0; p < lines.size(); ++p) {
            if (p > 0)
                node.append(HtmlNode::element(QStringLiteral("br")));
            if (!lines[p].isEmpty())
                node.append(HtmlNode::text(lines[p].toString()));
        }
    }
}

void indentParagraphs(HtmlNode &body)
{
    for (HtmlNode *paragraph : elementsByTag(body, u"p"))
        if (isIndented(*paragraph) && !hasNoText(*paragraph))
            paragraph->insert(0, HtmlNode::text(QStringLiteral("    ")));
}

void separateParagraphs(HtmlNode &body)
{
    separateParagraphsBelow(body);
}

void preparePastedHtml(HtmlNode &body)
{
    promoteLineBreaks(body);
    indentParagraphs(body);
    separateParagraphs(body);
}

} // namespace brevadine::richtext
