// richtext/document/node.h: the document tree: Root, then Lines and Blocks (runs of lines that share
// block attributes), then leaves (leaf.h); lines are in line.h.
// Lengths count UTF-16 code units, an embed 1, each line's newline 1. Container lengths are kept
// up to date as children change, and each container indexes its children by offset
// (child_index.h), so that locating a line costs the same in a short note and a whole manuscript.
#pragma once

#include "richtext/document/child_index.h"
#include "richtext/document/delta.h"
#include "richtext/document/style.h"

#include <list>
#include <memory>
#include <optional>
#include <variant>

namespace brevadine::richtext {

class RichContainer;

enum class NodeType { Root, Block, Line, Text, Embed };

// What an insert puts into a line: text (which may hold newlines) or one embed.
using LeafValue = std::variant<QString, Embeddable>;

class Node
{
public:
    Node(const Node &) = delete;
    Node &operator=(const Node &) = delete;
    virtual ~Node() = default;

    [[nodiscard]] virtual NodeType type() const = 0;
    [[nodiscard]] bool isLeaf() const { return type() == NodeType::Text || type() == NodeType::Embed; }
    [[nodiscard]] RichContainer *parent() const { return m_parent; }
    [[nodiscard]] const Style &style() const { return m_style; }

    [[nodiscard]] Node *previous() const;
    [[nodiscard]] Node *next() const;
    [[nodiscard]] bool isFirst() const { return previous() == nullptr; }
    [[nodiscard]] bool isLast() const { return next() == nullptr; }

    [[nodiscard]] virtual qsizetype length() const = 0;
    [[nodiscard]] qsizetype offset() const;           // inside the parent; 0 without one
    [[nodiscard]] qsizetype documentOffset() const;
    [[nodiscard]] bool containsOffset(qsizetype offset) const;   // a line's newline included

    // Link a node that has no parent next to this one, in this one's parent.
    void insertBefore(std::unique_ptr<Node> node);
    void insertAfter(std::unique_ptr<Node> node);
    // Takes the node out of its parent; the caller owns it from here on (and may let it go).
    std::unique_ptr<Node> unlink();

    void applyStyle(const Style &style) { m_style = m_style.mergeAll(style); }
    void clearStyle() { m_style = Style(); }
    [[nodiscard]] std::unique_ptr<Node> clone() const;   // same type and style, no children
    // Restores the merge invariants around this node; it may merge this node away, so the caller
    // must not touch it afterwards.
    virtual void adjust() {}

    virtual void insert(qsizetype index, const LeafValue &data, const std::optional<Style> &style) = 0;
    virtual void retain(qsizetype index, qsizetype length, const std::optional<Style> &style) = 0;
    virtual void deleteAt(qsizetype index, qsizetype length) = 0;

    [[nodiscard]] virtual Delta toDelta() const = 0;
    [[nodiscard]] virtual QString toPlainText() const = 0;   // an embed is U+FFFC
    [[nodiscard]] virtual QString toString() const = 0;      // for logs and test failures

protected:
    Node() = default;
    [[nodiscard]] virtual std::unique_ptr<Node> newInstance() const = 0;
    void setStyle(Style style) { m_style = std::move(style); }
    // This node's length changed by delta: the parents' lengths and indexes follow.
    void lengthChanged(qsizetype delta);

private:
    friend class RichContainer;
    friend class ChildIndex;
    using Position = std::list<std::unique_ptr<Node>>::iterator;

    RichContainer *m_parent = nullptr;
    Position m_position{};
    ChildIndex::Entry m_indexEntry;   // the place in the parent's index
    Style m_style;
};

class RichContainer : public Node
{
public:
    [[nodiscard]] qsizetype childCount() const { return qsizetype(m_children.size()); }
    [[nodiscard]] Node *first() const { return m_children.empty() ? nullptr : m_children.front().get(); }
    [[nodiscard]] Node *last() const { return m_children.empty() ? nullptr : m_children.back().get(); }
    [[nodiscard]] bool isEmpty() const { return m_children.empty(); }
    [[nodiscard]] bool isNotEmpty() const { return !m_children.empty(); }
    [[nodiscard]] qsizetype length() const override { return m_childrenLength; }
    [[nodiscard]] qsizetype childrenLength() const { return m_childrenLength; }

    void add(std::unique_ptr<Node> node);
    void addFirst(std::unique_ptr<Node> node);
    std::unique_ptr<Node> remove(Node *child);

    // The child at offset and the offset inside it. With inclusive, an offset at the very end of
    // the children matches the last child at its end; without, it matches nothing.
    [[nodiscard]] ChildQuery queryChild(qsizetype offset, bool inclusive) const;

    void insert(qsizetype index, const LeafValue &data, const std::optional<Style> &style) override;
    void retain(qsizetype index, qsizetype length, const std::optional<Style> &style) override;
    void deleteAt(qsizetype index, qsizetype length) override;

    // Moves all children to the end of newParent; text of equal style meeting at the seam merges.
    void moveChildToNewParent(RichContainer *newParent);

    [[nodiscard]] QString toPlainText() const override;

protected:
    [[nodiscard]] virtual std::unique_ptr<Node> defaultChild() const = 0;

private:
    friend class Node;
    void link(Position before, std::unique_ptr<Node> node);

    std::list<std::unique_ptr<Node>> m_children;   // owns them, in order
    ChildIndex m_index;
    qsizetype m_childrenLength = 0;
};

class Root final : public RichContainer
{
public:
    Root() = default;

    // Loads a document's operation list: each insert at the running offset, then the empty line
    // that the final newline leaves behind is dropped. ArgumentError for an empty list or any
    // operation that is not an insert.
    static std::unique_ptr<Root> fromDelta(const Delta &delta);

    [[nodiscard]] NodeType type() const override { return NodeType::Root; }
    [[nodiscard]] Delta toDelta() const override;
    [[nodiscard]] QString toString() const override;

protected:
    [[nodiscard]] std::unique_ptr<Node> newInstance() const override { return std::make_unique<Root>(); }
    [[nodiscard]] std::unique_ptr<Node> defaultChild() const override;
};

class Block final : public RichContainer
{
public:
    Block() = default;

    [[nodiscard]] NodeType type() const override { return NodeType::Block; }
    // An empty block removes itself; a block next to one of equal style merges with it.
    void adjust() override;
    [[nodiscard]] Delta toDelta() const override;
    [[nodiscard]] QString toString() const override;

protected:
    [[nodiscard]] std::unique_ptr<Node> newInstance() const override { return std::make_unique<Block>(); }
    [[nodiscard]] std::unique_ptr<Node> defaultChild() const override;
};

} // namespace brevadine::richtext
