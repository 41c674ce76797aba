// richtext/document/chunk_tree.h: the chunks of an operation list as a persistent treap. A new
// version shares every node with the version it was made from except those on the paths to what
// changed, a number that grows with the logarithm of the chunk count: replacing the chunks around
// a keystroke costs the same in a short note and a whole manuscript, and the version before stays
// whole for whoever still reads it (a change's listeners, the history).
#pragma once

#include "richtext/document/delta.h"

#include <functional>
#include <memory>
#include <vector>

namespace brevadine::richtext {

struct ChunkTreeNode;

class ChunkTree
{
public:
    using Chunk = std::vector<Operation>;

    // One chunk and where it lies; chunk is none past the last one.
    struct Located
    {
        const Chunk *chunk = nullptr;
        size_t index = 0;
        qsizetype start = 0;    // offset of its first operation in the list
        qsizetype length = 0;
    };

    ChunkTree() = default;

    [[nodiscard]] size_t size() const;
    [[nodiscard]] qsizetype length() const;
    [[nodiscard]] bool isEmpty() const { return m_root == nullptr; }

    [[nodiscard]] Located at(size_t index) const;
    // The chunk whose span holds offset; none at or past the end.
    [[nodiscard]] Located locate(qsizetype offset) const;
    // Appends a chunk that is not empty.
    void append(Chunk chunk);
    // This list with its chunks [first, end) replaced by those of middle; this one is left as it is.
    [[nodiscard]] ChunkTree replaced(size_t first, size_t end, const ChunkTree &middle) const;
    void forEach(const std::function<void(const Chunk &)> &visit) const;   // every chunk, in order

private:
    using NodePointer = std::shared_ptr<const ChunkTreeNode>;
    explicit ChunkTree(NodePointer root) : m_root(std::move(root)) {}

    NodePointer m_root;
};

} // namespace brevadine::richtext
