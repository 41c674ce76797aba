// richtext/document/operation_chunks.h: a document's operation list, held in short chunks.
// A keystroke changes one short stretch of a long document: composing rebuilds only the chunks
// around that stretch and shares the others with the list it came from, so each version of the
// list costs little to keep (a change's "before") and to make. Holds inserts only, in the normal
// form that building a Delta by push gives.
#pragma once

#include "richtext/document/delta.h"

#include <memory>
#include <optional>
#include <vector>

namespace brevadine::richtext {

class OperationChunks
{
public:
    OperationChunks() = default;
    explicit OperationChunks(const Delta &delta);

    [[nodiscard]] Delta toDelta() const;   // the whole list, copied
    [[nodiscard]] qsizetype length() const { return m_length; }
    [[nodiscard]] bool isEmpty() const { return m_chunks.empty(); }

    // The list after change, which must stay inside it; only the touched stretch is composed.
    [[nodiscard]] OperationChunks composed(const Delta &change) const;
    // change.invert(toDelta()), reading only the stretch the change touches.
    [[nodiscard]] Delta invert(const Delta &change) const;

private:
    friend class OperationIterator;
    using Chunk = std::vector<Operation>;

    // The chunks around the stretch a change touches, one more on each side so that what the change
    // leaves at the stretch's ends can merge with its neighbours.
    struct Stretch
    {
        size_t firstChunk = 0;
        size_t endChunk = 0;
        qsizetype start = 0;   // offset of the first chunk
        Delta operations;
        Delta change;          // the change with its leading retain counted from start
    };
    [[nodiscard]] Stretch stretchOf(const Delta &change) const;
    void append(std::shared_ptr<const Chunk> chunk, qsizetype length);
    void appendSplit(const Delta &operations);

    std::vector<std::shared_ptr<const Chunk>> m_chunks;   // none empty
    std::vector<qsizetype> m_lengths;                      // each chunk's length
    qsizetype m_length = 0;
};

// Reads OperationChunks as DeltaIterator reads a Delta: spans of requested lengths, never crossing
// an operation; past the end, unbounded retains. The list must outlive the iterator.
class OperationIterator
{
public:
    explicit OperationIterator(const OperationChunks &chunks) : m_list(&chunks) {}

    [[nodiscard]] bool hasNext() const { return current() != nullptr; }
    [[nodiscard]] qsizetype peekLength() const;
    Operation next(qsizetype length = Delta::kUnbounded);
    // Advances length units and returns the last span passed (see DeltaIterator::skip).
    std::optional<Operation> skip(qsizetype length);

private:
    [[nodiscard]] const Operation *current() const;
    void nextOperation();

    const OperationChunks *m_list;
    size_t m_chunk = 0;
    size_t m_index = 0;
    qsizetype m_offset = 0;
};

} // namespace brevadine::richtext
