// richtext/markdown/markdown_to_delta.cpp
#include "richtext/markdown/markdown_to_delta.h"

#include "richtext/document/app_attributes.h"
#include "richtext/document/attribute.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace brevadine::richtext {

namespace {

// Walks the parsed Markdown tree depth first and writes a Delta: text carries the attributes of
// the open spans, and the newline ending a line carries those of the open blocks. convert resets
// the state and starts walk, which calls visitElementBefore, visits the children and then calls
// visitElementAfter; the first pushes onto two stacks what the last pops. m_lastTag and
// m_justLeftBlock pass from element to element and decide where line breaks go.
bool isEmbedTag(QStringView tag)
{
    return tag == u"hr" || tag == u"img" || tag == u"video";
}

// Expects a tag isEmbedTag accepts: what is neither hr nor img is taken as a video.
Embeddable embedOf(const MarkdownNode &element)
{
    if (element.tag == u"hr")
        return block_embed::divider();
    const QString source = element.attribute(u"src");
    return element.tag == u"img" ? block_embed::image(source) : block_embed::video(source);
}

// The language of <pre><code class="language-x">: what follows the first such class's last "-".
QString codeLanguage(const MarkdownNode &pre)
{
    if (pre.children.empty())
        return {};
    for (const QString &name : pre.children.front()->attribute(u"class").split(u' '))
        if (name.startsWith(u"language-"))
            return name.mid(name.lastIndexOf(u'-') + 1);
    return {};
}

// The line attributes of a block element; none for an element that sets none.
std::optional<AttributeMap> markdownToDeltaBlockAttributesOf(const MarkdownNode &element)
{
    const QString &tag = element.tag;
    if (tag == u"ul")
        return AttributeMap{{keys::list.toString(), "bullet"}};
    if (tag == u"ol")
        return AttributeMap{{keys::list.toString(), "ordered"}};
    if (tag == u"blockquote")
        return AttributeMap{{keys::blockQuote.toString(), true}};
    // The level is the tag's digit: "h2" gives 2. Deeper headings match no case and become plain
    // lines.
    if (tag == u"h1" || tag == u"h2" || tag == u"h3")
        return AttributeMap{{keys::header.toString(), tag.at(1).digitValue()}};
    if (tag == u"pre") {
        AttributeMap map{{keys::codeBlock.toString(), true}};
        const QString language = codeLanguage(element);
        if (!language.isEmpty())
            map.set(app_keys::codeBlockLanguage.toString(), toJson(language));
        return map;
    }
    return std::nullopt;
}

// visitElementBefore and visitElementAfter both ask this, so its answer for an element must not
// change in between, or a push would miss its pop.
std::optional<AttributeMap> markdownToDeltaInlineAttributesOf(const MarkdownNode &element)
{
    const QString &tag = element.tag;
    if (tag == u"em")
        return AttributeMap{{keys::italic.toString(), true}};
    if (tag == u"u")
        return AttributeMap{{keys::underline.toString(), true}};
    if (tag == u"strong")
        return AttributeMap{{keys::bold.toString(), true}};
    if (tag == u"del")
        return AttributeMap{{keys::strike.toString(), true}};
    if (tag == u"a")
        return AttributeMap{{keys::link.toString(), toJson(element.attribute(u"href"))}};
    if (tag == u"code")
        return AttributeMap{{keys::inlineCode.toString(), true}};
    return std::nullopt;
}

} // namespace

Delta MarkdownToDelta::convert(const QString &markdown)
{
    m_delta = Delta();
    m_inlineStack.clear();
    m_blockStack.clear();
    m_inQuote = m_inCodeBlock = m_justLeftBlock = false;
    m_lastTag.reset();
    // -1 is outside any list; a first-level item counts as 0, one nested in it as 1.
    m_listItemDepth = -1;
    m_topLevel = parseMarkdown(markdown);
    // isTopLevel compares node addresses, so the set is valid only while m_topLevel owns the
    // nodes.
    m_topLevelSet.clear();
    for (const auto &node : m_topLevel)
        m_topLevelSet.insert(node.get());

    for (const auto &node : m_topLevel)
        walk(*node);

    // Closes the last line if nothing has, as after an embed. The stacks are empty by now, so this
    // newline is plain; empty input stays an empty Delta.
    if (!m_delta.isEmpty()) {
        const Operation &last = m_delta.operations().back();
        if (!last.isTextInsert() || !last.text().endsWith(u'\n'))
            insertLineBreak();
    }
    m_topLevel.clear();
    m_topLevelSet.clear();
    return std::move(m_delta);
}

void MarkdownToDelta::walk(const MarkdownNode &node)
{
    if (node.isText()) {
        visitText(node.text);
        return;
    }
    if (visitElementBefore(node))
        for (const auto &child : node.children)
            walk(*child);   // the tree's depth is bounded when it is built
    visitElementAfter(node);
}

bool MarkdownToDelta::visitElementBefore(const MarkdownNode &element)
{
    const QString &tag = element.tag;
    const bool list = tag == u"ul" || tag == u"ol";
    // Must run before m_lastTag is overwritten below. m_inQuote keeps a quote opening directly
    // inside another from counting as a second one in a row.
    if (!m_inQuote && m_lastTag == u"blockquote" && tag == u"blockquote")
        insertLineBreak();   // two quotes in a row stay apart
    else if (!m_inCodeBlock && m_lastTag == u"pre" && tag == u"pre")
        insertLineBreak();
    else if (m_listItemDepth >= 0 && list)
        insertLineBreak();   // a nested list starts on a line of its own
    m_lastTag = tag;

    // Tests in the same order as visitElementAfter, so pushes and pops pair up. Code inside pre
    // pushes nothing, as the block attribute already marks it.
    if (std::optional<AttributeMap> block = markdownToDeltaBlockAttributesOf(element))
        m_blockStack.push_back(std::move(*block));
    else if (std::optional<AttributeMap> span = markdownToDeltaInlineAttributesOf(element); span && !(tag == u"code" && m_inCodeBlock))
        m_inlineStack.push_back(std::move(*span));

    if (tag == u"blockquote")
        m_inQuote = true;
    else if (tag == u"pre")
        m_inCodeBlock = true;
    else if (tag == u"li")
        ++m_listItemDepth;
    return true;
}

void MarkdownToDelta::visitElementAfter(const MarkdownNode &element)
{
    const QString &tag = element.tag;
    if (isEmbedTag(tag))
        m_delta.insert(embedOf(element));
    if (tag == u"br")
        m_delta.insert(QStringLiteral("\n"));
    // Has to come before the pops below: an item's newline needs its list attribute and depth
    // while they still count.
    lineBreakAfter(element);

    if (tag == u"blockquote")
        m_inQuote = false;
    else if (tag == u"pre")
        m_inCodeBlock = false;
    else if (tag == u"li")
        --m_listItemDepth;

    // pre closes after its children, so m_inCodeBlock is still true when its code element ends and
    // the push skipped earlier gets no pop.
    if (markdownToDeltaBlockAttributesOf(element))
        m_blockStack.pop_back();
    else if (markdownToDeltaInlineAttributesOf(element) && !(tag == u"code" && m_inCodeBlock))
        m_inlineStack.pop_back();
    m_lastTag = tag;
}

void MarkdownToDelta::lineBreakAfter(const MarkdownNode &element)
{
    const QString &tag = element.tag;
    const bool onlyEmbeds = std::ranges::all_of(element.children, [](const auto &child) { return isEmbedTag(child->tag); });
    // These break even when m_justLeftBlock is set: an embed does not pass through visitText,
    // which clears the flag. all_of is true without children, so an empty p lands here too.
    if (tag == u"hr" || tag == u"x-embed-table" || (tag == u"p" && onlyEmbeds)) {
        m_justLeftBlock = true;
        insertLineBreak();
        return;
    }
    // Blocks that end together share one newline: the last li of a list adds it, and the ul
    // closing next returns here.
    if (m_justLeftBlock)
        return;
    if (isTopLevel(element) || markdownToDeltaBlockAttributesOf(element) || tag == u"li") {
        m_justLeftBlock = true;
        insertLineBreak();
    }
}

void MarkdownToDelta::visitText(const QString &text)
{
    static const QRegularExpression leadingSpaces(QStringLiteral("^ *"));
    QString content = text;
    if (m_inQuote) {
        // as it stands
    } else if (m_inCodeBlock) {
        if (content.endsWith(u'\n'))
            content.chop(1);
    } else if (m_lastTag == u"p" || m_lastTag == u"ol" || m_lastTag == u"li" || m_lastTag == u"br") {
        // Strips spaces only where a line starts. In "a **b** c" the last text follows strong, so
        // the space before "c" stays.
        content.remove(leadingSpaces);
    }

    if (content.contains(u'\n')) {
        // Each line needs a newline with the block attributes: code "a\nb\n" gives "a", a break
        // and "b", and closing pre adds the last break.
        QStringList lines = content.split(u'\n');
        if (content.endsWith(u'\n'))
            lines.removeLast();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                insertLineBreak();
            insertText(lines[i]);
        }
    } else {
        insertText(content);
    }
    m_lastTag.reset();
    // Text has opened a new line, so the next block to end must break again.
    m_justLeftBlock = false;
}

void MarkdownToDelta::insertText(const QString &text)
{
    // An empty line inside a block consists of its newline alone.
    if (!text.isEmpty())
        m_delta.insert(text, inlineAttributes());
}

void MarkdownToDelta::insertLineBreak()
{
    m_delta.insert(QStringLiteral("\n"), blockAttributes());
}

bool MarkdownToDelta::isTopLevel(const MarkdownNode &element) const
{
    return m_topLevelSet.contains(&element);
}

AttributeMap MarkdownToDelta::inlineAttributes() const
{
    // Nested spans add up: em inside strong gives both italic and bold.
    AttributeMap merged;
    for (const AttributeMap &map : m_inlineStack)
        for (const auto &[key, value] : map)
            merged.set(key, value);
    return merged;
}

// The outermost heading, list, code block or quote wins; list items below the first level indent.
AttributeMap MarkdownToDelta::blockAttributes() const
{
    AttributeMap merged;
    if (m_blockStack.empty())
        return merged;
    if (m_listItemDepth > 0)
        merged.set(keys::indent.toString(), m_listItemDepth);
    bool exclusiveHeld = false;
    for (const AttributeMap &map : m_blockStack)
        for (const auto &[key, value] : map) {
            // For a list in a quote the quote is kept and the list key skipped, but an indent set
            // above remains.
            if (Attribute::isExclusiveBlockKey(key)) {
                if (exclusiveHeld)
                    continue;
                exclusiveHeld = true;
            }
            merged.set(key, value);
        }
    return merged;
}

Delta deltaFromMarkdown(const QString &markdown)
{
    return MarkdownToDelta().convert(markdown);
}

} // namespace brevadine::richtext
