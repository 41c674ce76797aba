// richtext/paste/html_tree.cpp
#include "richtext/paste/html_tree.h"

#include "richtext/paste/html_nesting.h"
#include "richtext/paste/paste_limits.h"

#include <gumbo.h>

#include <QByteArray>

#include <array>
#include <cstddef>
#include <cstdlib>
#include <vector>

namespace brevadine::richtext {

namespace {

// Gumbo frees its tree recursively, which a deeply nested input turns into a stack overflow. Every
// block it takes is owned here and freed at once when the parse is done, so the recursive free is
// never called. Gumbo takes and gives back many small blocks (tokens, growing buffers): those come
// from slabs and go back to a free list of their size, which a parse reuses at once; larger blocks
// come from malloc, linked in front of them.
class GumboArena
{
public:
    GumboArena() { m_large.prev = m_large.next = &m_large; }
    GumboArena(const GumboArena &) = delete;
    GumboArena &operator=(const GumboArena &) = delete;
    ~GumboArena()
    {
        for (Links *block = m_large.next; block != &m_large;) {
            Links *next = block->next;
            std::free(block);
            block = next;
        }
        for (void *slab : m_slabs)
            std::free(slab);
    }

    static void *allocate(void *userdata, size_t size)
    {
        auto *arena = static_cast<GumboArena *>(userdata);
        const size_t sizeClass = size == 0 ? 0 : (size - 1) / kGranule;
        Header *header = sizeClass < kClasses ? arena->takeSmall(sizeClass) : arena->takeLarge(size);
        if (!header)
            return nullptr;
        header->sizeClass = sizeClass;
        return header + 1;
    }
    static void deallocate(void *userdata, void *memory)
    {
        if (!memory)
            return;
        auto *arena = static_cast<GumboArena *>(userdata);
        Header *header = static_cast<Header *>(memory) - 1;
        if (header->sizeClass < kClasses) {
            auto *released = static_cast<FreeBlock *>(memory);
            released->next = arena->m_free[header->sizeClass];
            arena->m_free[header->sizeClass] = released;
            return;
        }
        Links *block = reinterpret_cast<Links *>(header) - 1;
        block->prev->next = block->next;
        block->next->prev = block->prev;
        std::free(block);
    }

private:
    static constexpr size_t kGranule = 16;
    static constexpr size_t kClasses = 32;               // blocks up to 512 bytes are small
    static constexpr size_t kSlabBytes = 256 * 1024;

    struct alignas(std::max_align_t) Header
    {
        size_t sizeClass;
    };
    struct alignas(std::max_align_t) Links
    {
        Links *prev;
        Links *next;
    };
    struct FreeBlock
    {
        FreeBlock *next;
    };

    Header *takeSmall(size_t sizeClass)
    {
        if (FreeBlock *reused = m_free[sizeClass]) {
            m_free[sizeClass] = reused->next;
            return reinterpret_cast<Header *>(reused) - 1;
        }
        const size_t bytes = sizeof(Header) + (sizeClass + 1) * kGranule;
        if (bytes > m_slabLeft) {
            m_slab = static_cast<char *>(std::malloc(kSlabBytes));
            if (!m_slab)
                return nullptr;
            m_slabs.push_back(m_slab);
            m_slabLeft = kSlabBytes;
        }
        auto *header = reinterpret_cast<Header *>(m_slab);
        m_slab += bytes;
        m_slabLeft -= bytes;
        return header;
    }

    Header *takeLarge(size_t size)
    {
        auto *block = static_cast<Links *>(std::malloc(sizeof(Links) + sizeof(Header) + size));
        if (!block)
            return nullptr;
        block->prev = &m_large;
        block->next = m_large.next;
        m_large.next->prev = block;
        m_large.next = block;
        return reinterpret_cast<Header *>(block + 1);
    }

    Links m_large;
    std::array<FreeBlock *, kClasses> m_free{};
    std::vector<void *> m_slabs;
    char *m_slab = nullptr;
    size_t m_slabLeft = 0;
};

QString fromUtf8(const char *text, size_t length)
{
    return QString::fromUtf8(text, qsizetype(length));
}

// The lower-case names of gumbo's known tags, made once per parse and shared by every element of
// the tree: a chapter has thousands of "p" and "span".
class TagNames
{
public:
    QString of(const GumboElement &element)
    {
        if (element.tag == GUMBO_TAG_UNKNOWN) {
            auto original = element.original_tag;   // "<o:p ...>": the name is cut out of it
            gumbo_tag_from_original_text(&original);
            return fromUtf8(original.data, original.length).toLower();
        }
        QString &name = m_known[size_t(element.tag)];
        if (name.isNull())
            name = QString::fromLatin1(gumbo_normalized_tagname(element.tag));
        return name;
    }

private:
    std::array<QString, GUMBO_TAG_UNKNOWN> m_known;
};

// Copies the gumbo tree below source into target without recursion: gumbo has no depth limit,
// so the copy is where nesting is bounded.
void copyChildren(const GumboNode &source, HtmlNode &target)
{
    struct Pending
    {
        const GumboNode *node;
        HtmlNode *parent;
        int depth;
    };
    std::vector<Pending> pending;
    TagNames tagNames;
    const auto pushChildren = [&pending](const GumboVector &children, HtmlNode *parent, int depth) {
        for (unsigned i = children.length; i > 0; --i)   // reversed: the stack hands them out in order
            pending.push_back({static_cast<const GumboNode *>(children.data[i - 1]), parent, depth});
    };
    pushChildren(source.v.element.children, &target, 1);
    while (!pending.empty()) {
        const Pending item = pending.back();
        pending.pop_back();
        switch (item.node->type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_WHITESPACE:
        case GUMBO_NODE_CDATA:
            item.parent->append(HtmlNode::text(QString::fromUtf8(item.node->v.text.text)));
            break;
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE: {
            const GumboElement &element = item.node->v.element;
            if (item.depth > kMaxPasteNesting) {   // flattened: the content joins the deepest kept element
                pushChildren(element.children, item.parent, item.depth);
                break;
            }
            HtmlNode *copy = item.parent->append(HtmlNode::element(tagNames.of(element)));
            for (unsigned i = 0; i < element.attributes.length; ++i) {
                const auto *attribute = static_cast<const GumboAttribute *>(element.attributes.data[i]);
                copy->setAttribute(QString::fromUtf8(attribute->name).toLower(), QString::fromUtf8(attribute->value));
            }
            pushChildren(element.children, copy, item.depth + 1);
            break;
        }
        case GUMBO_NODE_DOCUMENT:
        case GUMBO_NODE_COMMENT:
            break;
        }
    }
}

const GumboNode *findBody(const GumboNode *root)
{
    if (root->type != GUMBO_NODE_ELEMENT)
        return nullptr;
    const GumboVector &children = root->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
        const auto *child = static_cast<const GumboNode *>(children.data[i]);
        if (child->type == GUMBO_NODE_ELEMENT && child->v.element.tag == GUMBO_TAG_BODY)
            return child;
    }
    return nullptr;
}

void collectText(const HtmlNode &node, QString &out)
{
    if (node.isText()) {
        out += node.text();
        return;
    }
    for (const auto &child : node.children())
        collectText(*child, out);
}

void collectElements(HtmlNode &node, QStringView tag, std::vector<HtmlNode *> &out)
{
    for (const auto &child : node.children()) {
        if (child->isElement(tag))
            out.push_back(child.get());
        collectElements(*child, tag, out);
    }
}

} // namespace

std::unique_ptr<HtmlNode> HtmlNode::element(QString tag)
{
    auto node = std::make_unique<HtmlNode>();
    node->m_tag = std::move(tag);
    return node;
}

std::unique_ptr<HtmlNode> HtmlNode::text(QString text)
{
    auto node = std::make_unique<HtmlNode>();
    node->m_text = std::move(text);
    return node;
}

bool HtmlNode::hasAttribute(QStringView name) const
{
    return std::ranges::any_of(m_attributes, [name](const auto &attribute) { return attribute.first == name; });
}

QString HtmlNode::attribute(QStringView name) const
{
    for (const auto &[key, value] : m_attributes)
        if (key == name)
            return value;
    return {};
}

void HtmlNode::setAttribute(const QString &name, const QString &value)
{
    for (auto &attribute : m_attributes)
        if (attribute.first == name) {
            attribute.second = value;
            return;
        }
    m_attributes.append({name, value});
}

HtmlNode *HtmlNode::append(std::unique_ptr<HtmlNode> child)
{
    return insert(qsizetype(m_children.size()), std::move(child));
}

HtmlNode *HtmlNode::insert(qsizetype index, std::unique_ptr<HtmlNode> child)
{
    child->m_parent = this;
    return m_children.insert(m_children.begin() + index, std::move(child))->get();
}

std::vector<std::unique_ptr<HtmlNode>> HtmlNode::takeChildren()
{
    std::vector<std::unique_ptr<HtmlNode>> children = std::exchange(m_children, {});
    for (const auto &child : children)
        child->m_parent = nullptr;
    return children;
}

QString HtmlNode::textContent() const
{
    QString out;
    collectText(*this, out);
    return out;
}

std::unique_ptr<HtmlNode> parseHtmlBody(const QString &html)
{
    checkPasteSize(html);
    // The parser may add a few levels of its own (html, body, reopened formatting); the exact bound
    // is kept when its tree is copied.
    const QByteArray utf8 = limitHtmlNesting(html, kMaxPasteNesting * 2).toUtf8();
    GumboArena arena;
    GumboOptions options = kGumboDefaultOptions;
    options.allocator = &GumboArena::allocate;
    options.deallocator = &GumboArena::deallocate;
    options.userdata = &arena;
    options.max_errors = 0;   // the error list is never read
    GumboOutput *output = gumbo_parse_with_options(&options, utf8.constData(), size_t(utf8.size()));
    auto body = HtmlNode::element(QStringLiteral("body"));
    if (const GumboNode *source = findBody(output->root))
        copyChildren(*source, *body);
    return body;   // the arena frees gumbo's tree
}

QString decodeHtmlEntity(const QString &reference)
{
    const std::unique_ptr<HtmlNode> body = parseHtmlBody(reference);
    const QString text = body->textContent();
    return text.isEmpty() ? reference : text;
}

std::vector<HtmlNode *> elementsByTag(HtmlNode &root, QStringView tag)
{
    std::vector<HtmlNode *> out;
    collectElements(root, tag, out);
    return out;
}

} // namespace brevadine::richtext
