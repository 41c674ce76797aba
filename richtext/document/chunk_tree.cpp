// richtext/document/chunk_tree.cpp
#include "richtext/document/chunk_tree.h"

#include <cstdint>
#include <utility>

namespace brevadine::richtext {

// Nodes are never changed once made: a version is its root, and versions share their subtrees.
struct ChunkTreeNode
{
    // Versions that hold the same chunk share it, so join copies a pointer and not the operations.
    std::shared_ptr<const ChunkTree::Chunk> chunk;
    qsizetype chunkLength = 0;
    // The heap key: merge never puts a node below one of lower priority, which is what keeps the
    // tree shallow.
    std::uint64_t priority = 0;
    std::shared_ptr<const ChunkTreeNode> left;
    std::shared_ptr<const ChunkTreeNode> right;
    qsizetype length = 0;   // of the chunks in this subtree
    size_t count = 0;       // chunks in this subtree
};

namespace {

using NodePointer = std::shared_ptr<const ChunkTreeNode>;

qsizetype lengthOf(const NodePointer &node)
{
    return node ? node->length : 0;
}

size_t countOf(const NodePointer &node)
{
    return node ? node->count : 0;
}

// A mix of the chunk's address stands in for a random priority: it travels with the chunk into
// every version, and needs no generator.
std::uint64_t priorityOf(const void *chunk)
{
    // Allocators tend to hand out addresses in regular steps. The splitmix64 steps scatter them,
    // because priorities that rose with the chunk order would stretch the treap into a list.
    std::uint64_t x = std::uint64_t(reinterpret_cast<std::uintptr_t>(chunk)) + 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

// top's chunk with new subtrees on either side.
NodePointer join(const ChunkTreeNode &top, NodePointer left, NodePointer right)
{
    auto node = std::make_shared<ChunkTreeNode>();
    node->chunk = top.chunk;
    node->chunkLength = top.chunkLength;
    node->priority = top.priority;
    // Both totals must be taken before the moves below empty left and right.
    node->length = lengthOf(left) + top.chunkLength + lengthOf(right);
    node->count = countOf(left) + 1 + countOf(right);
    node->left = std::move(left);
    node->right = std::move(right);
    return node;
}

// Every chunk of first comes before those of second. The root of higher priority stays on top and
// the other tree sinks into its inner side, so chunk order and heap order both hold. Only the
// nodes on the path walked are rebuilt.
NodePointer merge(const NodePointer &first, const NodePointer &second)
{
    if (!first)
        return second;
    if (!second)
        return first;
    if (first->priority > second->priority)
        return join(*first, first->left, merge(first->right, second));
    return join(*second, merge(first, second->left), second->right);
}

// The first count chunks, and the rest.
std::pair<NodePointer, NodePointer> split(const NodePointer &node, size_t count)
{
    if (!node)
        return {};
    const size_t leftCount = countOf(node->left);
    // With 2 chunks on the left, a count of 2 takes the whole left subtree and this node heads the
    // rest. A count of 4 keeps this node in front and takes 4 - 2 - 1 = 1 chunk from the right. A
    // count beyond the size puts everything in the first part.
    if (count <= leftCount) {
        auto [before, after] = split(node->left, count);
        return {std::move(before), join(*node, std::move(after), node->right)};
    }
    auto [before, after] = split(node->right, count - leftCount - 1);
    return {join(*node, node->left, std::move(before)), std::move(after)};
}

void visitAll(const ChunkTreeNode *node, const std::function<void(const ChunkTree::Chunk &)> &visit)
{
    // The treap is shallow (about three times the logarithm of the chunk count): recursion is safe.
    if (node == nullptr)
        return;
    visitAll(node->left.get(), visit);
    visit(*node->chunk);
    visitAll(node->right.get(), visit);
}

} // namespace

size_t ChunkTree::size() const
{
    return countOf(m_root);
}

qsizetype ChunkTree::length() const
{
    return lengthOf(m_root);
}

ChunkTree::Located ChunkTree::at(size_t index) const
{
    Located found;
    found.index = index;
    qsizetype start = 0;
    for (const ChunkTreeNode *node = m_root.get(); node != nullptr;) {
        const size_t leftCount = countOf(node->left);
        if (index < leftCount) {
            node = node->left.get();
            continue;
        }
        start += lengthOf(node->left);
        if (index == leftCount) {
            found.chunk = node->chunk.get();
            found.start = start;
            found.length = node->chunkLength;
            return found;
        }
        // From here index counts within the right subtree: index 5 with 3 chunks on the left
        // becomes 5 - 4 = 1. found.index keeps the number asked for.
        index -= leftCount + 1;
        start += node->chunkLength;
        node = node->right.get();
    }
    found.start = length();
    return found;
}

ChunkTree::Located ChunkTree::locate(qsizetype offset) const
{
    Located found;
    qsizetype start = 0;
    for (const ChunkTreeNode *node = m_root.get(); node != nullptr;) {
        const qsizetype leftLength = lengthOf(node->left);
        // Here offset stays absolute and start moves instead. The strict comparisons give a
        // boundary to the chunk that begins there: with chunks of length 5 and 3, offset 5 is the
        // start of the second.
        if (offset < start + leftLength) {
            node = node->left.get();
            continue;
        }
        found.index += countOf(node->left);
        start += leftLength;
        if (offset < start + node->chunkLength) {
            found.chunk = node->chunk.get();
            found.start = start;
            found.length = node->chunkLength;
            return found;
        }
        found.index += 1;
        start += node->chunkLength;
        node = node->right.get();
    }
    // Past the last chunk, index has counted them all, so it equals size() and start equals
    // length().
    found.start = length();
    return found;
}

void ChunkTree::append(Chunk chunk)
{
    ChunkTreeNode single;
    single.chunk = std::make_shared<const Chunk>(std::move(chunk));
    for (const Operation &operation : *single.chunk)
        single.chunkLength += operation.length();
    // The priority comes from the chunk's address, so the chunk must already be in its shared
    // place.
    single.priority = priorityOf(single.chunk.get());
    // single is only a pattern on the stack; join makes the lasting node and fills in its length
    // and count.
    m_root = merge(m_root, join(single, nullptr, nullptr));
}

ChunkTree ChunkTree::replaced(size_t first, size_t end, const ChunkTree &middle) const
{
    // For first 2 and end 5, before gets chunks 0 and 1, removed the next three and after the
    // remainder; equal bounds insert without removing. end must not be below first, or the
    // unsigned difference wraps to a huge count and all chunks from first on are dropped.
    auto [before, rest] = split(m_root, first);
    auto [removed, after] = split(rest, end - first);
    return ChunkTree(merge(merge(before, middle.m_root), after));
}

void ChunkTree::forEach(const std::function<void(const Chunk &)> &visit) const
{
    visitAll(m_root.get(), visit);
}

} // namespace brevadine::richtext
