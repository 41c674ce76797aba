// richtext/document/operation_chunks.cpp
#include "richtext/document/operation_chunks.h"

#include <algorithm>
#include <utility>

namespace brevadine::richtext {

namespace {

// Small enough that copying the chunks around a keystroke is cheap, large enough that the tree of
// chunks of a long document stays small. A chunk also ends once it holds kChunkText code units:
// prose pasted or imported as plain paragraphs is one insert, and a keystroke would otherwise copy
// the whole of it.
constexpr size_t kChunkOperations = 16;
constexpr qsizetype kChunkText = 1'024;

// Where a long text insert is cut: after the last space or line break in the window, so that a
// word never spans two pieces (the rules read the word before the caret from the piece that holds
// it); in a window without one, never between the halves of a surrogate pair.
qsizetype pieceEnd(const QString &text, qsizetype start)
{
    const qsizetype limit = start + kChunkText;
    if (limit >= text.size())
        return text.size();
    for (qsizetype i = limit - 1; i > start + kChunkText / 2; --i) {
        if (text.at(i) == u' ' || text.at(i) == u'\n')
            return i + 1;
    }
    return text.at(limit - 1).isHighSurrogate() ? limit - 1 : limit;
}

// The inserts of operations in chunks, past the retain a stretch's operations start with. The
// pieces of a cut insert carry its attributes: reading them in turn reads the insert.
ChunkTree splitIntoChunks(const Delta &operations)
{
    ChunkTree chunks;
    const std::vector<Operation> &all = operations.operations();
    ChunkTree::Chunk chunk;
    qsizetype chunkText = 0;
    const auto add = [&](Operation operation) {
        if (operation.isTextInsert() && operation.text().capacity() > operation.text().size()) {
            // Read inserts grew by appending: kept as they are, the room they grew into stays too.
            QString text = operation.text();
            text.squeeze();
            operation = Operation::insert(std::move(text), operation.attributes());
        }
        chunkText += operation.isTextInsert() ? operation.length() : 1;
        chunk.push_back(std::move(operation));
        if (chunk.size() >= kChunkOperations || chunkText >= kChunkText) {
            chunks.append(std::exchange(chunk, {}));
            chunkText = 0;
        }
    };
    const size_t first = !all.empty() && all.front().isRetain() ? 1 : 0;
    for (size_t i = first; i < all.size(); ++i) {
        const Operation &operation = all[i];
        if (!operation.isTextInsert() || operation.length() <= kChunkText) {
            add(operation);
            continue;
        }
        for (qsizetype start = 0; start < operation.length();) {
            const qsizetype end = pieceEnd(operation.text(), start);
            add(operation.extract(start, end - start));
            start = end;
        }
    }
    if (!chunk.empty())
        chunks.append(std::move(chunk));
    return chunks;
}

} // namespace

OperationChunks::OperationChunks(const Delta &delta) : m_chunks(splitIntoChunks(delta)) {}

Delta OperationChunks::toDelta() const
{
    Delta delta;
    m_chunks.forEach([&delta](const ChunkTree::Chunk &chunk) {
        for (const Operation &operation : chunk)
            delta.push(operation);
    });
    return delta;
}

size_t OperationChunks::chunkHolding(qsizetype offset) const
{
    const ChunkTree::Located found = m_chunks.locate(offset);
    return found.chunk != nullptr ? found.index : m_chunks.size() - 1;
}

OperationChunks::Stretch OperationChunks::stretchOf(const Delta &change) const
{
    const std::vector<Operation> &operations = change.operations();
    qsizetype kept = 0;   // the plain retain the change starts with
    size_t first = 0;
    if (!operations.empty() && operations.front().isRetain() && !operations.front().hasAttributes()) {
        kept = operations.front().length();
        first = 1;
    }
    qsizetype reach = kept;   // how far into the list the change reads
    for (size_t i = first; i < operations.size(); ++i) {
        if (!operations[i].isInsert())
            reach += operations[i].length();
    }
    Stretch stretch;
    if (m_chunks.isEmpty())
        return stretch;
    // The chunks that hold offsets kept and reach (the last one for the very end), then one more
    // on each side.
    const size_t chunk = chunkHolding(kept);
    stretch.firstChunk = chunk > 0 ? chunk - 1 : 0;
    stretch.endChunk = std::min(m_chunks.size(), chunkHolding(reach) + 2);
    for (size_t i = stretch.firstChunk; i < stretch.endChunk; ++i) {
        const ChunkTree::Located located = m_chunks.at(i);
        if (i == stretch.firstChunk)
            stretch.operations.retain(located.start);
        for (const Operation &operation : *located.chunk)
            stretch.operations.push(operation);
    }
    return stretch;
}

OperationChunks OperationChunks::composed(const Delta &change) const
{
    if (change.isEmpty())
        return *this;
    const Stretch stretch = stretchOf(change);
    OperationChunks result;
    result.m_chunks = m_chunks.replaced(stretch.firstChunk, stretch.endChunk, splitIntoChunks(stretch.operations.compose(change)));
    return result;
}

Delta OperationChunks::invert(const Delta &change) const
{
    // The change reads nothing before the stretch: the retain standing for it is never sliced.
    return change.invert(stretchOf(change).operations);
}

const Operation *OperationIterator::current() const
{
    return m_chunk.chunk == nullptr ? nullptr : &(*m_chunk.chunk)[m_index];
}

void OperationIterator::nextOperation()
{
    m_offset = 0;
    if (++m_index >= m_chunk.chunk->size()) {
        m_index = 0;
        m_chunk = m_list->m_chunks.at(m_chunk.index + 1);
    }
}

qsizetype OperationIterator::peekLength() const
{
    const Operation *operation = current();
    return operation == nullptr ? Delta::kUnbounded : operation->length() - m_offset;
}

Operation OperationIterator::next(qsizetype length)
{
    const Operation *operation = current();
    if (operation == nullptr)
        return Operation::retain(length);
    const qsizetype offset = m_offset;
    const qsizetype remaining = operation->length() - offset;
    if (length >= remaining)
        nextOperation();
    else
        m_offset += length;
    return operation->extract(offset, std::min(length, remaining));
}

std::optional<Operation> OperationIterator::skip(qsizetype length)
{
    if (length <= 0)
        return std::nullopt;
    // Whole chunks first, in one step down the tree, then whole operations: only the last span is
    // copied.
    while (const Operation *operation = current()) {
        if (m_index == 0 && m_offset == 0 && m_chunk.length < length) {
            const ChunkTree::Located target = m_list->m_chunks.locate(m_chunk.start + length - 1);
            length -= target.start - m_chunk.start;
            m_chunk = target;
            continue;
        }
        const qsizetype remaining = operation->length() - m_offset;
        if (length <= remaining)
            break;
        length -= remaining;
        nextOperation();
    }
    return next(length);
}

} // namespace brevadine::richtext
