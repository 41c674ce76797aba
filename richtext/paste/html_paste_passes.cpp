// richtext/paste/html_paste_passes.cpp
#include "richtext/paste/html_paste_passes.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <array>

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

// The first match of a property in a lower-case style attribute; empty when absent.
QString styleValue(const QString &style, const QRegularExpression &property)
{
    const QRegularExpressionMatch match = property.match(style);
    return match.hasMatch() ? match.captured(1) : QString();
}

bool hasPositiveIndent(const QString &style)
{
    // Compiled once: a long pasted chapter asks this of every paragraph. Each pattern runs only on
    // a style that names its property.
    struct Property
    {
        QLatin1String name;
        QRegularExpression pattern;
    };
    static const std::array<Property, 2> properties{
        Property{QLatin1String("text-indent"), QRegularExpression(QStringLiteral("(?:^|;)\\s*text-indent\\s*:\\s*([^;]+)"))},
        Property{QLatin1String("margin-left"), QRegularExpression(QStringLiteral("(?:^|;)\\s*margin-left\\s*:\\s*([^;]+)"))}};
    static const QRegularExpression notNumber(QStringLiteral("[^\\d.\\-]"));
    for (const Property &property : properties) {
        if (!style.contains(property.name))
            continue;
        QString value = styleValue(style, property.pattern);
        if (value.isEmpty())
            continue;
        value.remove(notNumber);
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (ok && number > 0)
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
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    // The children are taken out and put back with the split texts in one pass: inserting in place
    // would move every later sibling once per split text.
    std::vector<std::unique_ptr<HtmlNode>> children = node.takeChildren();
    for (std::unique_ptr<HtmlNode> &child : children) {
        if (!child->isText()) {
            promoteLineBreaks(*child);
            node.append(std::move(child));
            continue;
        }
        if (!hasLineBreak(child->text()) || isBlank(child->text())) {
            node.append(std::move(child));
            continue;
        }
        QStringList lines = child->text().split(lineBreak);
        while (!lines.isEmpty() && lines.first().isEmpty())
            lines.removeFirst();
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        for (qsizetype p = 0; p < lines.size(); ++p) {
            if (p > 0)
                node.append(HtmlNode::element(QStringLiteral("br")));
            if (!lines[p].isEmpty())
                node.append(HtmlNode::text(lines[p]));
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
