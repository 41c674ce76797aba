// richtext/paste/html_to_delta.cpp
#include "richtext/paste/html_to_delta.h"

#include "richtext/document/attribute.h"
#include "richtext/paste/html_paste_passes.h"

#include <QRegularExpression>

#include <array>
#include <vector>

namespace brevadine::richtext {

namespace {

// Elements that lay out a line (or a group of lines) of their own.
constexpr std::array<QStringView, 32> kBlockTags{
    u"p", u"div", u"h1", u"h2", u"h3", u"h4", u"h5", u"h6", u"li", u"ul", u"ol", u"blockquote", u"pre",
    u"table", u"thead", u"tbody", u"tfoot", u"tr", u"td", u"th", u"caption", u"section", u"article",
    u"header", u"footer", u"aside", u"nav", u"main", u"address", u"figure", u"figcaption", u"center"};
// Elements whose content is never text of the document.
constexpr std::array<QStringView, 7> kSkippedTags{u"script", u"style", u"noscript", u"template", u"head",
                                                  u"title", u"meta"};

// Exact comparison over a short list; tags in the tree are already lower case, so no case folding
// happens here.
template<size_t N>
bool holds(const std::array<QStringView, N> &tags, QStringView tag)
{
    return std::ranges::find(tags, tag) != tags.end();
}

// "name: value; ..." as lower-case pairs, in order.
QList<std::pair<QString, QString>> styleDeclarations(const HtmlNode &element)
{
    QList<std::pair<QString, QString>> declarations;
    const QString style = element.attribute(u"style");
    if (style.isEmpty())
        return declarations;
    // The whole style is lower-cased first, so callers can compare values directly. Only the first
    // colon splits, so later ones stay in the value; a piece without a colon or without a name is
    // dropped. "Font-Weight: Bold; color" gives the single pair font-weight, bold.
    for (const QString &declaration : style.toLower().split(u';')) {
        const qsizetype colon = declaration.indexOf(u':');
        if (colon > 0)
            declarations.append({declaration.left(colon).trimmed(), declaration.mid(colon + 1).trimmed()});
    }
    return declarations;
}

bool isBoldWeight(const QString &weight, bool *known)
{
    *known = true;
    if (weight == u"bold" || weight == u"bolder")
        return true;
    if (weight == u"normal" || weight == u"lighter")
        return false;
    // Anything that is neither a keyword nor a whole number, such as "inherit", leaves known
    // false, and the caller then keeps what outer elements set. "700" is known and bold; "400" is
    // known and not bold, which takes bold away.
    bool ok = false;
    const int number = weight.toInt(&ok);
    *known = ok;
    return ok && number >= 600;
}

// The inline attributes an element sets; a null value takes away what an outer element set
// (a word processor's <b style="font-weight:normal"> wrapper, a span that ends an underline).
AttributeMap inlineAttributesOf(const HtmlNode &element, bool inPreformatted)
{
    AttributeMap map;
    const QString &tag = element.tag();
    if (tag == u"b" || tag == u"strong")
        map.set(keys::bold.toString(), true);
    else if (tag == u"i" || tag == u"em")
        map.set(keys::italic.toString(), true);
    else if (tag == u"u" || tag == u"ins")
        map.set(keys::underline.toString(), true);
    else if (tag == u"s" || tag == u"strike" || tag == u"del")
        map.set(keys::strike.toString(), true);
    else if ((tag == u"code" || tag == u"kbd" || tag == u"samp" || tag == u"tt") && !inPreformatted)
        map.set(keys::inlineCode.toString(), true);
    else if (tag == u"sub")
        map.set(keys::script.toString(), "sub");
    else if (tag == u"sup")
        map.set(keys::script.toString(), "super");
    else if (tag == u"a" && !element.attribute(u"href").trimmed().isEmpty())
        map.set(keys::link.toString(), toJson(element.attribute(u"href").trimmed()));

    // Styles are read after the tag so that they win over it, and a later declaration wins over an
    // earlier one for the same key.
    for (const auto &[name, value] : styleDeclarations(element)) {
        if (name == u"font-weight") {
            bool known = false;
            const bool bold = isBoldWeight(value, &known);
            if (known)
                map.set(keys::bold.toString(), bold ? Json(true) : Json(nullptr));
        } else if (name == u"font-style") {
            if (value.startsWith(u"italic") || value.startsWith(u"oblique"))
                map.set(keys::italic.toString(), true);
            else if (value == u"normal")
                map.set(keys::italic.toString(), nullptr);
        } else if (name == u"text-decoration" || name == u"text-decoration-line") {
            // The value may name several decorations at once, as in "underline line-through", so
            // each is searched for on its own. Only a value that is exactly "none" takes both
            // away.
            if (value.contains(u"underline"))
                map.set(keys::underline.toString(), true);
            if (value.contains(u"line-through"))
                map.set(keys::strike.toString(), true);
            if (value == u"none") {
                map.set(keys::underline.toString(), nullptr);
                map.set(keys::strike.toString(), nullptr);
            }
        } else if (name == u"vertical-align") {
            if (value == u"sub")
                map.set(keys::script.toString(), "sub");
            else if (value == u"super")
                map.set(keys::script.toString(), "super");
        }
    }
    return map;
}

// The line attributes a block element sets itself; list items take theirs from the list around them.
AttributeMap blockAttributesOf(const HtmlNode &element)
{
    AttributeMap map;
    const QString &tag = element.tag();
    // The digit range keeps other two-letter tags such as "hr" out; "h3" gives header 3.
    if (tag.size() == 2 && tag.startsWith(u'h') && tag.at(1) >= u'1' && tag.at(1) <= u'6')
        map.set(keys::header.toString(), tag.at(1).digitValue());
    else if (tag == u"blockquote")
        map.set(keys::blockQuote.toString(), true);
    else if (tag == u"pre")
        map.set(keys::codeBlock.toString(), true);

    QString align = element.attribute(u"align").toLower().trimmed();
    QString direction = element.attribute(u"dir").toLower().trimmed();
    // The style overrides the align and dir attributes read above. Alignments other than the three
    // tested below set nothing at this level.
    for (const auto &[name, value] : styleDeclarations(element)) {
        if (name == u"text-align")
            align = value;
        else if (name == u"direction")
            direction = value;
    }
    if (align == u"center" || align == u"right" || align == u"justify")
        map.set(keys::align.toString(), toJson(align));
    if (direction == u"rtl")
        map.set(keys::direction.toString(), "rtl");
    return map;
}

// Walks the tree depth first and writes the Delta as it goes. Text carries the inline attributes
// in force, while a line gets its block attributes only from the line break that ends it. That is
// why breaks are written before a block level is entered or left. Two flags remember what the
// current line holds, so nested or empty blocks don't add lines of their own. One object serves
// one conversion.
class HtmlToDelta
{
public:
    Delta convert(const HtmlNode &root)
    {
        visitChildren(root);
        // By now every level has been popped, so the closing break carries no block attributes.
        // Bare text "abc" becomes "abc" and a line break; an empty Delta stays empty.
        if (!m_delta.isEmpty()) {
            const Operation &last = m_delta.operations().back();
            if (!last.isTextInsert() || !last.text().endsWith(u'\n'))
                m_delta.insert(QStringLiteral("\n"));
        }
        return std::move(m_delta);
    }

private:
    void visitChildren(const HtmlNode &node)
    {
        // The recursion goes as deep as the tree; parseHtmlBody keeps that bounded by flattening
        // what lies beyond kMaxPasteNesting.
        for (const auto &child : node.children())
            visit(*child);
    }

    void visit(const HtmlNode &node)
    {
        if (node.isText()) {
            visitText(node.text());
            return;
        }
        const QString &tag = node.tag();
        if (holds(kSkippedTags, tag))
            return;
        if (tag == u"br") {
            // Read before lineBreak(), which clears both flags, and stored after it. A second "br"
            // in a row finds no content and so leaves the flag false.
            const bool endedContent = m_lineHasContent;
            lineBreak();
            m_breakEndedContent = endedContent;
            return;
        }
        if (tag == u"hr") {
            // Ends pending text first so that the divider gets a line to itself.
            endLine();
            insertEmbed(block_embed::divider());
            lineBreak();
            return;
        }
        // Images and videos stay in the current line, between the text around them. Without a
        // source they leave nothing behind, and their children are not visited.
        if (tag == u"img" || tag == u"video") {
            const QString source = node.attribute(u"src").trimmed();
            if (!source.isEmpty())
                insertEmbed(tag == u"img" ? block_embed::image(source) : block_embed::video(source));
            return;
        }

        // A tag outside the block list, unknown ones included, is treated as inline: its content
        // is still visited and joins the current line.
        const bool block = holds(kBlockTags, tag);
        const bool list = tag == u"ul" || tag == u"ol";
        const bool preformatted = tag == u"pre";
        if (block) {
            endLine();   // text before the block keeps the lines it had
            AttributeMap attributes = blockAttributesOf(node);
            if (tag == u"li") {
                // A "li" outside any list counts as a bullet. Indent is the list depth less one
                // and is left out at the first level: an item of an "ol" inside a "ul" has depth
                // 2, so it is ordered with indent 1.
                attributes.set(keys::list.toString(), m_lists.empty() || m_lists.back() ? "bullet" : "ordered");
                if (m_lists.size() > 1)
                    attributes.set(keys::indent.toString(), int(m_lists.size() - 1));
            }
            pushBlock(attributes);
        }
        if (list)
            m_lists.push_back(tag == u"ul");
        // Counted before the inline attributes are computed, so that "code" within "pre" does not
        // also become inline code on a code block line.
        if (preformatted)
            ++m_preformatted;
        // Pushed for every element that gets this far, even with nothing to set, because the pops
        // below are unconditional. The early returns above all come before the first push.
        pushInline(inlineAttributesOf(node, m_preformatted > 0));

        visitChildren(node);

        m_inline.pop_back();
        m_inlineShown.pop_back();
        if (preformatted)
            --m_preformatted;
        if (list)
            m_lists.pop_back();
        if (block) {
            // A break that ends a block's text leaves a blank line: the paste passes end
            // paragraphs that way to keep them apart.
            if (m_breakEndedContent)
                lineBreak();
            else
                endLine();
            // Popped only after the break is written, so that the block's last line still gets its
            // attributes: "h2" with "Hi" gives "Hi", then a break with header 2.
            m_blocks.pop_back();
        }
    }

    void visitText(const QString &text)
    {
        if (m_preformatted > 0) {
            // Dropping the carriage returns makes a CRLF pair one break. Empty lines survive,
            // since the break is written even where insertText() has nothing to add: "a\n\nb"
            // gives "a", two breaks, "b".
            const QStringList lines = QString(text).remove(u'\r').split(u'\n');
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (i > 0)
                    lineBreak();
                insertText(lines[i]);
            }
            return;
        }
        // White space between tags that the source laid out on lines of their own is no content.
        if ((text.contains(u'\n') || text.contains(u'\r')) && text.trimmed().isEmpty())
            return;
        QString flat = text;
        // Each character becomes one space and runs are not collapsed, so "a\n b" turns into "a",
        // two spaces and "b".
        flat.replace(u'\r', u' ').replace(u'\n', u' ').replace(u'\t', u' ');
        insertText(flat);
    }

    void insertText(const QString &text)
    {
        // Returns before touching the flags, so an empty text neither makes the line count as
        // filled nor cancels a preceding "br".
        if (text.isEmpty())
            return;
        m_delta.insert(text, inlineAttributes());
        m_lineHasContent = true;
        m_breakEndedContent = false;
    }

    void insertEmbed(Embeddable embed)
    {
        // Embeds are inserted without the inline attributes around them, but they do fill the
        // line.
        m_delta.insert(std::move(embed));
        m_lineHasContent = true;
        m_breakEndedContent = false;
    }

    void lineBreak()
    {
        // Writes a break even on an empty line, which is how blank lines arise; endLine() is the
        // variant that avoids them.
        m_delta.insert(QStringLiteral("\n"), blockAttributes());
        m_lineHasContent = false;
        m_breakEndedContent = false;
    }

    void endLine()
    {
        // Makes repeated calls harmless: in a "div" around a "p", the end of the "p" writes the
        // break and the end of the "div" adds none.
        if (m_lineHasContent)
            lineBreak();
    }

    // Each level of the stacks holds what it and the levels around it set together, so that a text
    // or a line break deep in the tree reads its attributes without merging the whole stack.
    void pushInline(const AttributeMap &own)
    {
        // With bold true outside and bold null inside, the merged level holds null and the shown
        // one has no bold. A "b" deeper down sets it to true again.
        AttributeMap merged = m_inline.empty() ? AttributeMap() : m_inline.back();
        for (const auto &[key, value] : own)
            merged.set(key, value);
        AttributeMap shown;
        for (const auto &[key, value] : merged)
            if (!value.is_null())
                shown.set(key, value);
        m_inline.push_back(std::move(merged));
        m_inlineShown.push_back(std::move(shown));
    }

    // Inner blocks win: a heading inside a list item is a heading; a line holds one exclusive key.
    void pushBlock(const AttributeMap &own)
    {
        AttributeMap merged = m_blocks.empty() ? AttributeMap() : m_blocks.back();
        for (const auto &[key, value] : own) {
            // The exclusive keys inherited from outer blocks are cleared before the new one is
            // set; a key that is not exclusive leaves them in place.
            if (Attribute::isExclusiveBlockKey(key))
                for (QStringView exclusive : Attribute::exclusiveBlockKeys())
                    merged.remove(exclusive);
            merged.set(key, value);
        }
        m_blocks.push_back(std::move(merged));
    }

    AttributeMap inlineAttributes() const { return m_inlineShown.empty() ? AttributeMap() : m_inlineShown.back(); }
    AttributeMap blockAttributes() const { return m_blocks.empty() ? AttributeMap() : m_blocks.back(); }

    Delta m_delta;
    std::vector<AttributeMap> m_inline;        // null values included: they take away what outer levels set
    std::vector<AttributeMap> m_inlineShown;   // the same without them
    std::vector<AttributeMap> m_blocks;
    // Its size also gives the indent of an item.
    std::vector<bool> m_lists;   // true for a bullet list
    // A count rather than a flag, so that leaving an inner "pre" does not end the outer one.
    int m_preformatted = 0;
    // True once text or an embed has followed the last line break; spaces count as text.
    bool m_lineHasContent = false;
    bool m_breakEndedContent = false;   // the last thing was a "br" right after text or an embed
};

} // namespace

Delta deltaFromHtmlTree(const HtmlNode &root)
{
    // A new converter each time, since convert() moves its Delta out.
    return HtmlToDelta().convert(root);
}

Delta deltaFromHtml(const QString &html)
{
    return deltaFromHtmlTree(*parseHtmlBody(html));
}

Delta deltaFromPastedHtml(const QString &html)
{
    const std::unique_ptr<HtmlNode> body = parseHtmlBody(html);
    // Rewrites the tree in place and must come before the conversion: the trailing "br" it adds to
    // paragraphs is what the end of a block turns into a blank line. deltaFromHtml() converts
    // without this step.
    preparePastedHtml(*body);
    return deltaFromHtmlTree(*body);
}

} // namespace brevadine::richtext
