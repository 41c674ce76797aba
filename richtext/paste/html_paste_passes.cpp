// richtext/paste/html_paste_passes.cpp
#include "richtext/paste/html_paste_passes.h"

#include <QRegularExpression>
#include <QStringList>

#include <array>

namespace brevadine::richtext {

namespace {

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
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
    // Compiled once: a long pasted chapter asks this of every paragraph.
    static const std::array<QRegularExpression, 2> properties{
        QRegularExpression(QStringLiteral("(?:^|;)\\s*text-indent\\s*:\\s*([^;]+)")),
        QRegularExpression(QStringLiteral("(?:^|;)\\s*margin-left\\s*:\\s*([^;]+)"))};
    static const QRegularExpression notNumber(QStringLiteral("[^\\d.\\-]"));
    for (const QRegularExpression &property : properties) {
        QString value = styleValue(style, property);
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
    if (!paragraph.hasAttribute(u"class"))
        return false;
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
    const QStringList classes = paragraph.attribute(u"class").toLower().split(whiteSpace);
    return std::ranges::any_of(classes, [](const QString &name) { return name.contains(u"indent"); });
}

// Content that a following paragraph break would separate from; what starts a block of its own
// is kept apart by the converter anyway.
constexpr std::array<QStringView, 13> kBlockSiblings{u"div", u"li", u"ul", u"ol", u"blockquote", u"pre", u"code",
                                    u"h1", u"h2", u"h3", u"h4", u"h5", u"h6"};

const HtmlNode *nextContentSibling(const HtmlNode &node)
{
    const HtmlNode *parent = node.parent();
    if (!parent)
        return nullptr;
    const auto &siblings = parent->children();
    for (size_t i = size_t(parent->indexOf(&node)) + 1; i < siblings.size(); ++i) {
        const HtmlNode &sibling = *siblings[i];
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
        || paragraph.attribute(u"dir").toLower() == u"rtl" || rtlDirection.match(style).hasMatch();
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
    for (qsizetype i = 0; i < qsizetype(node.children().size()); ++i) {
        HtmlNode &child = *node.children()[size_t(i)];
        if (!child.isText()) {
            promoteLineBreaks(child);
            continue;
        }
        if (!hasLineBreak(child.text()) || isBlank(child.text()))
            continue;
        QStringList lines = child.text().split(lineBreak);
        while (!lines.isEmpty() && lines.first().isEmpty())
            lines.removeFirst();
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        node.take(i);
        qsizetype at = i;
        for (qsizetype p = 0; p < lines.size(); ++p) {
            if (p > 0)
                node.insert(at++, HtmlNode::element(QStringLiteral("br")));
            if (!lines[p].isEmpty())
                node.insert(at++, HtmlNode::text(lines[p]));
        }
        i = at - 1;   // the new nodes are done
    }
}

void indentParagraphs(HtmlNode &body)
{
    for (HtmlNode *paragraph : elementsByTag(body, u"p"))
        if (isIndented(*paragraph) && !isBlank(paragraph->textContent()))
            paragraph->insert(0, HtmlNode::text(QStringLiteral("    ")));
}

void separateParagraphs(HtmlNode &body)
{
    for (HtmlNode *paragraph : elementsByTag(body, u"p")) {
        if (isBlank(paragraph->textContent()))
            continue;
        const HtmlNode *next = nextContentSibling(*paragraph);
        if (!next)
            continue;
        if (next->isElement() && std::ranges::find(kBlockSiblings, next->tag().toLower()) != kBlockSiblings.end())
            continue;
        if (keepsItsOwnLayout(*paragraph))
            continue;
        const auto &children = paragraph->children();
        if (!children.empty() && children.back()->isElement(u"br"))
            continue;
        paragraph->append(HtmlNode::element(QStringLiteral("br")));
    }
}

void preparePastedHtml(HtmlNode &body)
{
    promoteLineBreaks(body);
    indentParagraphs(body);
    separateParagraphs(body);
}

} // namespace brevadine::richtext
