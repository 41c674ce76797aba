// richtext/document/node.cpp
#include "richtext/document/node.h"

#include "richtext/document/errors.h"
#include "richtext/document/line.h"
#include "richtext/document/stored_format.h"

#include <QStringList>

#include <stdexcept>

namespace brevadine::richtext {

// Links, measures and merges the nodes of the document tree. A container owns its children in a
// std::list, and each child remembers its own list position, so stepping to a sibling or unlinking
// needs no search of the list. Structural changes go through link and unlink, which keep the list,
// the offset index and the cached lengths in step and pass the length change up to the ancestors.
// Edits travel down instead: a container turns an offset into a child plus an offset inside it and
// hands the call on. Block::adjust then restores the rule that neighbouring blocks differ in
// style.
Node *Node::previous() const
{
    if (m_parent == nullptr || m_position == m_parent->m_children.begin())
        return nullptr;
    return std::prev(m_position)->get();
}

Node *Node::next() const
{
    if (m_parent == nullptr)
        return nullptr;
    // Without a parent m_position belongs to no list, so the parent check has to come before this
    // step.
    const auto following = std::next(m_position);
    return following == m_parent->m_children.end() ? nullptr : following->get();
}

qsizetype Node::offset() const
{
    return m_parent == nullptr ? 0 : m_parent->m_index.offsetOf(this);
}

// Sums the offsets on the way up to the root. A line at 4 inside a block at 10 gives 10 + 4 = 14,
// and a node without a parent gives 0.
qsizetype Node::documentOffset() const
{
    return m_parent == nullptr ? 0 : m_parent->documentOffset() + offset();
}

bool Node::containsOffset(qsizetype offset) const
{
    const qsizetype start = documentOffset();
    // The range is half open: a node starting at 5 with length 3 contains 5, 6 and 7 but not 8,
    // which belongs to the next node. A node of length 0 contains nothing.
    return start <= offset && offset < start + length();
}

void Node::insertBefore(std::unique_ptr<Node> node)
{
    if (m_parent == nullptr)
        throw std::logic_error("insertBefore on a node without a parent");
    m_parent->link(m_position, std::move(node));
}

void Node::insertAfter(std::unique_ptr<Node> node)
{
    if (m_parent == nullptr)
        throw std::logic_error("insertAfter on a node without a parent");
    // After the last child this position is the list's end, which link accepts as an append.
    m_parent->link(std::next(m_position), std::move(node));
}

// Detaches the node while it is still reachable from its parent, and throws std::logic_error if it
// has none. The parent and the length are read first because the later steps clear or need them.
std::unique_ptr<Node> Node::unlink()
{
    if (m_parent == nullptr)
        throw std::logic_error("unlink on a node without a parent");
    RichContainer *parent = m_parent;
    const qsizetype removed = length();
    parent->m_index.remove(this);
    // Ownership must leave the list before the erase; otherwise erasing the element would destroy
    // this node in the middle of its own method.
    std::unique_ptr<Node> self = std::move(*m_position);
    parent->m_children.erase(m_position);
    m_parent = nullptr;
    m_position = {};
    parent->m_childrenLength -= removed;
    // The parent's own total was corrected just above, and this call starts at the parent, so it
    // changes only the levels above it. Calling it on this node would do nothing, since m_parent
    // is already null.
    parent->lengthChanged(-removed);
    return self;
}

std::unique_ptr<Node> Node::clone() const
{
    std::unique_ptr<Node> copy = newInstance();
    copy->applyStyle(m_style);
    return copy;
}

// Walks from this node to the root, telling each parent's index which child changed and adding
// delta to the parent's cached length. This node's own cached length is left alone, so a container
// must already have updated it, as link and unlink do.
void Node::lengthChanged(qsizetype delta)
{
    for (Node *node = this; node->m_parent != nullptr; node = node->m_parent) {
        node->m_parent->m_index.lengthChanged(node, delta);
        node->m_parent->m_childrenLength += delta;
    }
}

// The one place where a child enters a container. It throws std::logic_error for a null node or
// one that still has a parent, so a node can't sit in two lists at once.
void RichContainer::link(Position before, std::unique_ptr<Node> node)
{
    if (node == nullptr || node->m_parent != nullptr)
        throw std::logic_error("only a node without a parent can be linked");
    Node *raw = node.get();
    const qsizetype added = raw->length();
    // The index takes the following sibling, with null standing for the end of the list. The end
    // iterator has to be tested first because it can't be dereferenced.
    m_index.insertBefore(before == m_children.end() ? nullptr : before->get(), raw, added);
    raw->m_parent = this;
    // std::list iterators stay valid while other elements come and go, which is why the position
    // can be kept in the node. The raw pointer is needed because node is empty after the move.
    raw->m_position = m_children.insert(before, std::move(node));
    m_childrenLength += added;
    lengthChanged(added);
}

void RichContainer::add(std::unique_ptr<Node> node)
{
    link(m_children.end(), std::move(node));
}

void RichContainer::addFirst(std::unique_ptr<Node> node)
{
    link(m_children.begin(), std::move(node));
}

std::unique_ptr<Node> RichContainer::remove(Node *child)
{
    // unlink would detach a node from whatever parent it has, so membership in this container is
    // checked here.
    if (child == nullptr || child->parent() != this)
        throw std::logic_error("remove of a node that is not a child");
    return child->unlink();
}

ChildQuery RichContainer::queryChild(qsizetype offset, bool inclusive) const
{
    if (offset < 0 || offset > length() || m_children.empty())
        return {};
    // An offset equal to the children's total lies behind the last child. With children of lengths
    // 3 and 4, offset 7 gives the second child at 4 when inclusive, and an empty result otherwise.
    if (offset == m_childrenLength) {
        if (!inclusive)
            return {};
        Node *lastChild = m_children.back().get();
        return {lastChild, lastChild->length()};
    }
    return m_index.find(offset);
}

void RichContainer::insert(qsizetype index, const LeafValue &data, const std::optional<Style> &style)
{
    // An empty container has no child to take the data, so a default one is linked first and
    // receives index unchanged. It is linked before the insert so that length changes made during
    // the insert can reach the ancestors.
    if (isEmpty()) {
        std::unique_ptr<Node> child = defaultChild();
        Node *raw = child.get();
        add(std::move(child));
        raw->insert(index, data, style);
        return;
    }
    const ChildQuery query = queryChild(index, false);
    if (query.isEmpty())
        return;   // at or past the end: nothing is inserted
    query.node->insert(query.offset, data, style);
}

namespace {

// Finds the child that handles a retain or delete, stepping through one nested container. With a
// block at 10 holding a line at 4, index 16 becomes offset 6 in the block and then offset 2 in the
// line. Lookups are not inclusive, so an index at the very end throws RangeError.
ChildQuery lineOrLeafAt(const RichContainer &container, qsizetype index)
{
    ChildQuery query = container.queryChild(index, false);
    if (!query.isEmpty() && (query.node->type() == NodeType::Root || query.node->type() == NodeType::Block))
        query = static_cast<const RichContainer *>(query.node)->queryChild(query.offset, false);
    if (query.isEmpty())
        throw RangeError(QStringLiteral("Offset %1 is outside the content").arg(index));
    return query;
}

} // namespace

void RichContainer::retain(qsizetype index, qsizetype length, const std::optional<Style> &style)
{
    const ChildQuery query = lineOrLeafAt(*this, index);
    // The length is passed on uncut, so the child can receive a span that reaches past its own
    // end.
    query.node->retain(query.offset, length, style);
}

void RichContainer::deleteAt(qsizetype index, qsizetype length)
{
    const ChildQuery query = lineOrLeafAt(*this, index);
    query.node->deleteAt(query.offset, length);
}

void RichContainer::moveChildToNewParent(RichContainer *newParent)
{
    if (isEmpty())
        return;
    // The seam is the last child before the move, so it must be read before the loop appends
    // anything. It is null when newParent was empty, and then there is nothing to merge with.
    Node *seam = newParent->last();
    // Taking the first child and appending it each time keeps the order, and each pass shortens
    // this container until the loop ends.
    while (isNotEmpty())
        newParent->add(first()->unlink());
    if (seam != nullptr)
        seam->adjust();
}

QString RichContainer::toPlainText() const
{
    QString text;
    for (const auto &child : m_children)
        text += child->toPlainText();
    return text;
}

std::unique_ptr<Root> Root::fromDelta(const Delta &delta)
{
    if (delta.isEmpty())
        throw ArgumentError(QStringLiteral("Document Delta cannot be empty."), Json::array());
    auto root = std::make_unique<Root>();
    qsizetype offset = 0;
    for (const Operation &operation : delta.operations()) {
        if (!operation.isInsert())
            throw ArgumentError(QStringLiteral("Document can only contain insert operations but %1 found.").arg(kindName(operation.kind())),
                                deltaToJson(delta));
        std::optional<Style> style;
        if (operation.hasAttributes())
            style = Style::fromJson(operation.attributes());
        if (operation.isEmbedInsert())
            root->insert(offset, *operation.embed(), style);
        else
            root->insert(offset, operation.text(), style);
        // The offset advances by the operation's length, so each insert lands behind the previous
        // ones: after "Hi\n" the next one goes in at 3.
        offset += operation.length();
    }
    Node *lastChild = root->last();
    // The count is tested first, so lastChild is only followed when there are at least two
    // children, and the root keeps at least one.
    if (root->childCount() > 1 && lastChild->type() == NodeType::Line && lastChild->style().isEmpty())
        (void)lastChild->unlink();
    return root;
}

Delta Root::toDelta() const
{
    Delta delta;
    for (Node *child = first(); child != nullptr; child = child->next()) {
        const Delta childDelta = child->toDelta();
        // Operations are pushed one at a time so that equal neighbours from different children can
        // join in the result.
        for (const Operation &operation : childDelta.operations())
            delta.push(operation);
    }
    return delta;
}

QString Root::toString() const
{
    QStringList texts;
    for (Node *child = first(); child != nullptr; child = child->next())
        texts.append(child->toString());
    return texts.join(QLatin1Char('\n'));
}

std::unique_ptr<Node> Root::defaultChild() const
{
    return std::make_unique<Line>();
}

// Merges towards the front: of three adjacent blocks A, B and C with equal style, adjusting B
// moves its lines into A, then C's lines into A, and only A remains. Callers must not use the
// block afterwards.
void Block::adjust()
{
    if (isEmpty()) {
        // The previous sibling has to be read before unlink, which clears the position. Removing
        // the empty block can bring two equal blocks together, so that sibling is adjusted in
        // turn.
        Node *before = previous();
        const std::unique_ptr<Node> self = unlink();
        if (before != nullptr)
            before->adjust();
        return;
    }
    Block *block = this;
    std::unique_ptr<Node> merged;   // keeps this block alive until nothing touches it
    Node *before = previous();
    if (before != nullptr && before->type() == NodeType::Block && before->style() == style()) {
        auto *previousBlock = static_cast<Block *>(before);
        moveChildToNewParent(previousBlock);
        merged = unlink();
        block = previousBlock;
    }
    // After a merge, block is the earlier one and this block is already unlinked, so its next
    // sibling is the node that used to follow this block.
    Node *after = block->next();
    if (after != nullptr && after->type() == NodeType::Block && after->style() == block->style()) {
        auto *nextBlock = static_cast<Block *>(after);
        nextBlock->moveChildToNewParent(block);
        (void)nextBlock->unlink();
    }
}

Delta Block::toDelta() const
{
    Delta delta;
    for (Node *child = first(); child != nullptr; child = child->next()) {
        const Delta childDelta = child->toDelta();
        for (const Operation &operation : childDelta.operations())
            delta.push(operation);
    }
    return delta;
}

QString Block::toString() const
{
    QStringList shared;
    for (const Attribute &attribute : style().attributes())
        shared.append(attribute.key() + QStringLiteral(": ") + jsonText(attribute.value()));
    QString text = QStringLiteral("§ {") + shared.join(QStringLiteral(", ")) + QStringLiteral("}\n");
    QStringList lines;
    for (Node *child = first(); child != nullptr; child = child->next())
        lines.append(QStringLiteral("  ") + (child->isLast() ? QStringLiteral("└ ") : QStringLiteral("├ ")) + child->toString());
    return text + lines.join(QLatin1Char('\n'));
}

std::unique_ptr<Node> Block::defaultChild() const
{
    return std::make_unique<Line>();
}

} // namespace brevadine::richtext
