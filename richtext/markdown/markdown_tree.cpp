// richtext/markdown/markdown_tree.cpp
#include "richtext/markdown/markdown_tree.h"

#include "richtext/paste/html_tree.h"
#include "richtext/paste/paste_limits.h"

#include <md4c.h>

#include <QByteArray>
#include <QHash>

namespace brevadine::richtext {

namespace {

// Builds the tree from the parser's enter and leave calls. Past the nesting limit an entered
// container adds no node; the matching leave must then pop nothing, which m_opened records.
class TreeBuilder
{
public:
    // The root sits in m_open from the start but has no entry in m_opened. m_open therefore always
    // holds one more pointer than m_opened has true entries, and m_open.back() is valid even
    // between top-level blocks.
    explicit TreeBuilder(bool dropHtml = false) : m_root(std::make_unique<MarkdownNode>()), m_dropHtml(dropHtml)
    {
        m_open.push_back(m_root.get());
    }

    std::vector<std::unique_ptr<MarkdownNode>> run(const QByteArray &utf8, unsigned flags = MD_DIALECT_COMMONMARK)
    {
        MD_PARSER parser{};
        parser.abi_version = 0;
        parser.flags = flags;
        parser.enter_block = &TreeBuilder::enterBlock;
        parser.leave_block = &TreeBuilder::leaveBlock;
        parser.enter_span = &TreeBuilder::enterSpan;
        parser.leave_span = &TreeBuilder::leaveSpan;
        parser.text = &TreeBuilder::onText;
        md_parse(utf8.constData(), MD_SIZE(utf8.size()), &parser, this);
        // The children are moved out of the root, so one builder serves one document.
        return std::move(m_root->children);
    }

private:
    static TreeBuilder &self(void *userdata) { return *static_cast<TreeBuilder *>(userdata); }

    // md4c calls this for each block it enters. The returned 0 tells it to go on; any other value
    // would stop the parse.
    static int enterBlock(MD_BLOCKTYPE type, void *detail, void *userdata)
    {
        TreeBuilder &b = self(userdata);
        switch (type) {
        case MD_BLOCK_DOC: break;   // the root is open already
        case MD_BLOCK_QUOTE: b.open(QStringLiteral("blockquote")); break;
        case MD_BLOCK_UL: b.open(QStringLiteral("ul")); break;
        case MD_BLOCK_OL: {
            b.open(QStringLiteral("ol"));
            // When the limit refused the list a node, m_open.back() is an outer container, and the
            // start number would land on that one.
            if (b.m_opened.back())
                b.m_open.back()->attributes.append(
                    {QStringLiteral("start"), QString::number(static_cast<MD_BLOCK_OL_DETAIL *>(detail)->start)});
            break;
        }
        case MD_BLOCK_LI: b.open(QStringLiteral("li")); break;
        case MD_BLOCK_HR: b.open(QStringLiteral("hr")); break;
        case MD_BLOCK_H: b.open(QStringLiteral("h%1").arg(static_cast<MD_BLOCK_H_DETAIL *>(detail)->level)); break;
        case MD_BLOCK_CODE: {
            // <pre><code class="language-x">: the fence's language travels as the code's class.
            b.open(QStringLiteral("pre"));
            const QString language = b.attributeText(static_cast<MD_BLOCK_CODE_DETAIL *>(detail)->lang);
            // One code block opens two containers, so leaveBlock closes twice for it. A fence
            // marked "cpp" becomes "pre" holding "code" with the class "language-cpp". The check
            // below asks about "code" alone: at the limit "pre" can get a node while "code" gets
            // none.
            b.open(QStringLiteral("code"));
            if (!language.isEmpty() && b.m_opened.back())
                b.m_open.back()->attributes.append({QStringLiteral("class"), QStringLiteral("language-") + language});
            break;
        }
        case MD_BLOCK_HTML: break;   // its text goes in as text where it stands
        case MD_BLOCK_P: b.open(QStringLiteral("p")); break;
        case MD_BLOCK_TABLE: b.open(QStringLiteral("table")); break;
        case MD_BLOCK_THEAD: b.open(QStringLiteral("thead")); break;
        case MD_BLOCK_TBODY: b.open(QStringLiteral("tbody")); break;
        case MD_BLOCK_TR: b.open(QStringLiteral("tr")); break;
        case MD_BLOCK_TH: b.open(QStringLiteral("th")); break;
        case MD_BLOCK_TD: b.open(QStringLiteral("td")); break;
        default: b.open(QStringLiteral("div")); break;
        }
        return 0;
    }

    static int leaveBlock(MD_BLOCKTYPE type, void *, void *userdata)
    {
        TreeBuilder &b = self(userdata);
        switch (type) {
        case MD_BLOCK_DOC: break;
        case MD_BLOCK_CODE: b.close(); b.close(); break;
        case MD_BLOCK_HTML: {
            // An HTML block opened no container, so nothing is closed here, and its text is the
            // last child of whatever surrounds it. One line break goes: "<hr>\n" becomes "<hr>".
            MarkdownNode *parent = b.m_open.back();
            if (!parent->children.empty() && parent->children.back()->isText() && parent->children.back()->text.endsWith(u'\n'))
                parent->children.back()->text.chop(1);   // the block's last line break is not content
            b.m_textEnded = true;
            break;
        }
        default: b.close(); break;
        }
        return 0;
    }

    static int enterSpan(MD_SPANTYPE type, void *detail, void *userdata)
    {
        TreeBuilder &b = self(userdata);
        if (b.m_inImage > 0) {   // an image's description is no text of the document
            // Spans inside a description are only counted, never opened, so that leaveSpan can
            // tell their ends from the image's own. For "![a *b*](x)" the count goes 1 at the
            // image, 2 at the emphasis, back to 1 after it and 0 at the image's end.
            ++b.m_inImage;
            return 0;
        }
        switch (type) {
        case MD_SPAN_EM: b.open(QStringLiteral("em")); break;
        case MD_SPAN_STRONG: b.open(QStringLiteral("strong")); break;
        case MD_SPAN_DEL: b.open(QStringLiteral("del")); break;
        case MD_SPAN_U: b.open(QStringLiteral("u")); break;
        case MD_SPAN_CODE: b.open(QStringLiteral("code")); break;
        case MD_SPAN_A: {
            const QString href = b.attributeText(static_cast<MD_SPAN_A_DETAIL *>(detail)->href);
            b.open(QStringLiteral("a"));
            if (b.m_opened.back())
                b.m_open.back()->attributes.append({QStringLiteral("href"), href});
            break;
        }
        case MD_SPAN_IMG: {
            const QString source = b.attributeText(static_cast<MD_SPAN_IMG_DETAIL *>(detail)->src);
            b.open(QStringLiteral("img"));
            if (b.m_opened.back())
                b.m_open.back()->attributes.append({QStringLiteral("src"), source});
            b.m_inImage = 1;
            break;
        }
        default: b.open(QStringLiteral("span")); break;
        }
        return 0;
    }

    static int leaveSpan(MD_SPANTYPE, void *, void *userdata)
    {
        TreeBuilder &b = self(userdata);
        if (b.m_inImage > 1) {
            --b.m_inImage;
            return 0;
        }
        // Reached by the image itself, at 1, and by every span outside an image, at 0. Both had an
        // open() that needs its close().
        b.m_inImage = 0;
        b.close();
        return 0;
    }

    static int onText(MD_TEXTTYPE type, const MD_CHAR *text, MD_SIZE size, void *userdata)
    {
        TreeBuilder &b = self(userdata);
        if (b.m_inImage > 0)
            return 0;
        switch (type) {
        case MD_TEXT_BR: {
            b.add(QStringLiteral("br"));
            break;
        }
        case MD_TEXT_SOFTBR: b.appendText(QStringLiteral("\n")); break;
        case MD_TEXT_NULLCHAR: b.appendText(QString(QChar(0xFFFD))); break;
        case MD_TEXT_ENTITY: b.appendText(b.entity(QString::fromUtf8(text, qsizetype(size)))); break;
        case MD_TEXT_HTML:
            if (b.m_dropHtml) {
                // Runs even when its result is then thrown away, because it also carries
                // m_inComment forward. A piece that leaves only white space, such as a line
                // holding nothing but tags, adds no text node.
                const QString kept = b.withoutMarkup(QString::fromUtf8(text, qsizetype(size)));
                if (!kept.trimmed().isEmpty())
                    b.appendText(kept);
                break;
            }
            b.appendText(QString::fromUtf8(text, qsizetype(size)));
            break;
        default: b.appendText(QString::fromUtf8(text, qsizetype(size))); break;
        }
        return 0;
    }

    // Each call pushes exactly one entry to m_opened, with or without a node, and each close()
    // takes one off. The calls must stay paired, or later text ends up in the wrong container.
    void open(const QString &tag)
    {
        // Set even when no node is added: two paragraphs flattened into the same parent would
        // otherwise run together in one text node.
        m_textEnded = true;
        // The root counts in m_open.size(), so at most kMaxPasteNesting containers are open below
        // it.
        if (m_open.size() > size_t(kMaxPasteNesting)) {
            m_opened.push_back(false);
            return;
        }
        auto node = std::make_unique<MarkdownNode>();
        node->tag = tag;
        // The raw pointer stays good after the move: a growing children vector moves the owning
        // pointers, not the nodes they own.
        MarkdownNode *added = node.get();
        m_open.back()->children.push_back(std::move(node));
        m_open.push_back(added);
        m_opened.push_back(true);
    }

    void close()
    {
        m_textEnded = true;
        // With no container entered there is nothing to take off, and the root must stay in
        // m_open.
        if (m_opened.empty())
            return;
        if (m_opened.back())
            m_open.pop_back();
        m_opened.pop_back();
    }

    // Goes into neither stack, so no close() may follow it.
    void add(const QString &tag)   // an element without content, such as "br"
    {
        auto node = std::make_unique<MarkdownNode>();
        node->tag = tag;
        m_open.back()->children.push_back(std::move(node));
        m_textEnded = true;
    }

    // The parser hands over a run of text in pieces, split at entities for one. "a &amp; b"
    // arrives as "a ", "&amp;" and " b" and ends up as the single node "a & b". After any open,
    // close or added element a new node begins, even if the last child is a text.
    void appendText(const QString &text)
    {
        auto &children = m_open.back()->children;
        if (!m_textEnded && !children.empty() && children.back()->isText()) {
            children.back()->text += text;
            return;
        }
        auto node = std::make_unique<MarkdownNode>();
        node->text = text;
        children.push_back(std::move(node));
        m_textEnded = false;
    }

    // Raw HTML as the text between its tags: comments (which may run over several lines of a
    // block) and tags go, what they enclose stays.
    QString withoutMarkup(const QString &html)
    {
        // Walks one piece of HTML: "x<b>y</b>" gives "xy". The comment state lives in the builder,
        // not here, since a block's text arrives in several pieces.
        QString kept;
        qsizetype at = 0;
        while (at < html.size()) {
            if (m_inComment) {
                const qsizetype end = html.indexOf(QLatin1String("-->"), at);
                // The comment runs past this piece. m_inComment stays set, and the next call goes
                // on looking for the end.
                if (end < 0)
                    return kept;
                m_inComment = false;
                at = end + 3;
            } else if (QStringView(html).mid(at).startsWith(QLatin1String("<!--"))) {
                m_inComment = true;
                at += 4;
            } else if (html.at(at) == u'<') {
                const qsizetype end = html.indexOf(u'>', at);
                // A "<" with no ">" after it in the same piece counts as text, together with all
                // that follows it.
                if (end < 0) {
                    kept += html.mid(at);
                    return kept;
                }
                at = end + 1;
            } else {
                kept += html.at(at++);
            }
        }
        return kept;
    }

    // Each distinct reference is decoded once per builder; repeats come from m_entities.
    QString entity(const QString &reference)
    {
        auto it = m_entities.constFind(reference);
        if (it == m_entities.constEnd())
            it = m_entities.insert(reference, decodeHtmlEntity(reference));
        return *it;
    }

    // An attribute's text with its character references decoded.
    QString attributeText(const MD_ATTRIBUTE &attribute)
    {
        QString out;
        // The offsets are read only when there is text, as a fence without a language has none.
        if (!attribute.text || attribute.size == 0)
            return out;
        // The offsets have one entry more than the types, and that last one equals the size: it
        // ends the loop and closes the final chunk. "a&amp;b" has size 7 and offsets 0, 1, 6, 7,
        // so the chunks are "a", "&amp;" and "b", joined to "a&b".
        for (int i = 0; attribute.substr_offsets[i] < attribute.size; ++i) {
            const MD_OFFSET begin = attribute.substr_offsets[i];
            const MD_OFFSET end = attribute.substr_offsets[i + 1];
            const QString chunk = QString::fromUtf8(attribute.text + begin, qsizetype(end - begin));
            switch (attribute.substr_types[i]) {
            case MD_TEXT_ENTITY: out += entity(chunk); break;
            case MD_TEXT_NULLCHAR: out += QChar(0xFFFD); break;
            default: out += chunk; break;
            }
        }
        return out;
    }

    std::unique_ptr<MarkdownNode> m_root;
    std::vector<MarkdownNode *> m_open;   // the root, then every open container that got a node
    std::vector<bool> m_opened;           // per entered container: whether it got a node
    QHash<QString, QString> m_entities;
    // 0 outside an image, 1 directly inside one, and one more for each span nested in its
    // description.
    int m_inImage = 0;
    bool m_textEnded = true;   // the next text starts a node of its own
    bool m_dropHtml = false;   // raw HTML keeps only the text between its tags
    bool m_inComment = false;  // inside an HTML comment that began in an earlier piece
};

} // namespace

// The first entry wins if a name occurs twice. An attribute with an empty value reads the same as
// an absent one.
QString MarkdownNode::attribute(QStringView name) const
{
    for (const auto &[key, value] : attributes)
        if (key == name)
            return value;
    return {};
}

std::vector<std::unique_ptr<MarkdownNode>> parseMarkdown(const QString &markdown)
{
    // Comes first, so that an oversized text is neither converted to UTF-8 nor parsed.
    checkPasteSize(markdown);
    return TreeBuilder().run(markdown.toUtf8());
}

std::vector<std::unique_ptr<MarkdownNode>> parseMarkdownDocument(const QString &markdown, bool strikethrough)
{
    // The true makes onText pass raw HTML through withoutMarkup. Without the strikethrough flag,
    // "~~" stays in the text as typed.
    return TreeBuilder(true).run(markdown.toUtf8(),
                                 MD_DIALECT_COMMONMARK | MD_FLAG_TABLES | (strikethrough ? MD_FLAG_STRIKETHROUGH : 0u));
}

} // namespace brevadine::richtext
