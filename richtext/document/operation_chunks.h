// richtext/document/operation_chunks.h: a document's operation list, held in short chunks.
// A keystroke changes one short stretch of a long document: composing rebuilds only the chunks
// around that stretch and shares the others with the list it came from (chunk_tree.h), so each
// version of the list costs little to keep (a change's "before") and to make, whatever the
// document's length. Holds inserts only, in the normal form that building a Delta by push gives,
// except that a long text insert is held in pieces of the same attributes (toDelta joins them).
#pragma once

#include "richtext/document/chunk_tree.h"
#include "richtext/document/delta.h"

#include <optional>
#include <vector>

namespace brevadine::richtext {

class OperationChunks
{
public:
    OperationChunks() = default;
    explicit OperationChunks(const Delta &delta);

    [[nodiscard]] Delta toDelta() const;   // the whole list, copied
    [[nodiscard]] qsizetype length() const { return m_chunks.length(); }
    [[nodiscard]] bool isEmpty() const { return m_chunks.isEmpty(); }

    // The list after change, which must stay inside it; only the touched stretch is composed.
    [[nodiscard]] OperationChunks composed(const Delta &change) const;
    // change.invert(toDelta()), reading only the stretch the change touches.
    [[nodiscard]] Delta invert(const Delta &change) const;

private:
    friend class OperationIterator;

    // The chunks around the stretch a change touches, one more on each side so that what the change
    // leaves at the stretch's ends can merge with its neighbours. The change is read as it is: the
    // stretch's operations follow a retain over everything before them.
    struct Stretch
    {
        size_t firstChunk = 0;
        size_t endChunk = 0;
        Delta operations;   // retain(offset of the first chunk), then the chunks' inserts
    };
    [[nodiscard]] Stretch stretchOf(const Delta &change) const;
    // The index of the chunk that holds offset; the last one at or past the end.
    [[nodiscard]] size_t chunkHolding(qsizetype offset) const;

    ChunkTree m_chunks;   // none empty
};

// Reads OperationChunks as DeltaIterator reads a Delta: spans of requested lengths, never crossing
// an operation or a piece of a long insert (a piece ends after a space or a line break); past the
// end, unbounded retains. The list must outlive the iterator.
class OperationIterator
{
public:
    explicit OperationIterator(const OperationChunks &chunks) : m_list(&chunks), m_chunk(chunks.m_chunks.at(0)) {}

    [[nodiscard]] bool hasNext() const { return current() != nullptr; }
    [[nodiscard]] qsizetype peekLength() const;
    Operation next(qsizetype length = Delta::kUnbounded);
    // Advances length units and returns the last span passed (see DeltaIterator::skip).
    std::optional<Operation> skip(qsizetype length);

private:
    [[nodiscard]] const Operation *current() const;
    void nextOperation();

    const OperationChunks *m_list;
    ChunkTree::Located m_chunk;   // the chunk being read; none past the end
    size_t m_index = 0;           // in the chunk
    qsizetype m_offset = 0;       // in the operation
};

} // namespace brevadine::richtext
