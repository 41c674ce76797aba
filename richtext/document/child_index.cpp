// richtext/document/child_index.cpp
#include "richtext/document/child_index.h"

#include "richtext/document/node.h"

#include <cstdint>

namespace brevadine::richtext {

namespace {

// A mix of the node's address stands in for a random priority: fixed for the node's life (nodes
// never move), spread evenly however the allocator hands addresses out, and no generator to keep.
std::uint64_t priority(const Node *node)
{
    std::uint64_t x = std::uint64_t(reinterpret_cast<std::uintptr_t>(node)) + 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

} // namespace

ChildIndex::Entry &ChildIndex::entry(Node *node)
{
    return node->m_indexEntry;
}

const ChildIndex::Entry &ChildIndex::entry(const Node *node)
{
    return node->m_indexEntry;
}

qsizetype ChildIndex::subtreeLength(const Node *node)
{
    return node == nullptr ? 0 : entry(node).subtreeLength;
}

void ChildIndex::insertBefore(Node *before, Node *node, qsizetype length)
{
    Entry &added = entry(node);
    added = Entry{};
    added.subtreeLength = length;
    // The in-order place just before `before`: its left slot, or the right slot of the last node
    // of its left subtree; at the end, the right slot of the last node.
    Node *up = before != nullptr ? entry(before).left : m_root;
    bool asLeft = false;
    if (before != nullptr && up == nullptr) {
        up = before;
        asLeft = true;
    } else {
        while (up != nullptr && entry(up).right != nullptr)
            up = entry(up).right;
    }
    if (up == nullptr) {
        m_root = node;
        return;
    }
    (asLeft ? entry(up).left : entry(up).right) = node;
    added.up = up;
    for (Node *above = up; above != nullptr; above = entry(above).up)
        entry(above).subtreeLength += length;
    while (added.up != nullptr && priority(added.up) < priority(node))
        rotateUp(node);
}

void ChildIndex::remove(Node *node)
{
    Entry &gone = entry(node);
    // Down to where it has at most one child, keeping the heap order among the others.
    while (gone.left != nullptr && gone.right != nullptr)
        rotateUp(priority(gone.left) > priority(gone.right) ? gone.left : gone.right);
    Node *child = gone.left != nullptr ? gone.left : gone.right;
    Node *up = gone.up;
    const qsizetype own = gone.subtreeLength - subtreeLength(child);
    if (child != nullptr)
        entry(child).up = up;
    replaceChild(up, node, child);
    for (Node *above = up; above != nullptr; above = entry(above).up)
        entry(above).subtreeLength -= own;
    gone = Entry{};
}

void ChildIndex::lengthChanged(Node *node, qsizetype delta)
{
    for (Node *above = node; above != nullptr; above = entry(above).up)
        entry(above).subtreeLength += delta;
}

qsizetype ChildIndex::offsetOf(const Node *node) const
{
    qsizetype offset = subtreeLength(entry(node).left);
    for (const Node *below = node; entry(below).up != nullptr; below = entry(below).up) {
        const Node *up = entry(below).up;
        if (entry(up).right == below)
            offset += entry(up).subtreeLength - entry(below).subtreeLength;   // up itself and its left subtree
    }
    return offset;
}

ChildQuery ChildIndex::find(qsizetype offset) const
{
    Node *node = m_root;
    while (node != nullptr) {
        const Entry &at = entry(node);
        const qsizetype left = subtreeLength(at.left);
        if (offset < left) {
            node = at.left;
            continue;
        }
        offset -= left;
        const qsizetype own = at.subtreeLength - left - subtreeLength(at.right);
        if (offset < own)
            return {node, offset};
        offset -= own;
        node = at.right;
    }
    return {};
}

void ChildIndex::rotateUp(Node *node)
{
    Entry &lower = entry(node);
    Node *up = lower.up;
    Entry &upper = entry(up);
    const qsizetype upOwn = upper.subtreeLength - subtreeLength(upper.left) - subtreeLength(upper.right);
    if (upper.left == node) {
        upper.left = lower.right;
        if (lower.right != nullptr)
            entry(lower.right).up = up;
        lower.right = up;
    } else {
        upper.right = lower.left;
        if (lower.left != nullptr)
            entry(lower.left).up = up;
        lower.left = up;
    }
    replaceChild(upper.up, up, node);
    lower.up = upper.up;
    upper.up = node;
    lower.subtreeLength = upper.subtreeLength;   // the same nodes below, in another shape
    upper.subtreeLength = upOwn + subtreeLength(upper.left) + subtreeLength(upper.right);
}

void ChildIndex::replaceChild(Node *up, Node *from, Node *to)
{
    if (up == nullptr)
        m_root = to;
    else if (entry(up).left == from)
        entry(up).left = to;
    else
        entry(up).right = to;
}

} // namespace brevadine::richtext
