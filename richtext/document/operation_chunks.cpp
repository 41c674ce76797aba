// richtext/document/operation_chunks.cpp
#include "richtext/document/operation_chunks.h"

#include <algorithm>

namespace brevadine::richtext {

namespace {

// Small enough that copying the chunks around a keystroke is cheap, large enough that the list of
// chunks of a long document stays short.
constexpr size_t kChunkOperations = 64;

} // namespace

OperationChunks::OperationChunks(const Delta &delta)
{
    appendSplit(delta);
}

void OperationChunks::append(std::shared_ptr<const Chunk> chunk, qsizetype length)
{
    m_chunks.push_back(std::move(chunk));
    m_lengths.push_back(length);
    m_length += length;
}

void OperationChunks::appendSplit(const Delta &operations)
{
    const std::vector<Operation> &all = operations.operations();
    for (size_t start = 0; start < all.size(); start += kChunkOperations) {
        const size_t end = std::min(all.size(), start + kChunkOperations);
        auto chunk = std::make_shared<Chunk>(all.begin() + qsizetype(start), all.begin() + qsizetype(end));
        qsizetype length = 0;
        for (const Operation &operation : *chunk)
            length += operation.length();
        append(std::move(chunk), length);
    }
}

Delta OperationChunks::toDelta() const
{
    Delta delta;
    for (const auto &chunk : m_chunks) {
        for (const Operation &operation : *chunk)
            delta.push(operation);
    }
    return delta;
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
    if (m_chunks.empty())
        return stretch;
    // The chunks that hold offsets kept and reach (the last one for the very end), then one more
    // on each side.
    size_t chunk = 0;
    qsizetype offset = 0;
    while (chunk + 1 < m_chunks.size() && offset + m_lengths[chunk] <= kept) {
        offset += m_lengths[chunk];
        ++chunk;
    }
    if (chunk > 0) {
        --chunk;
        offset -= m_lengths[chunk];
    }
    stretch.firstChunk = chunk;
    stretch.start = offset;
    size_t end = chunk;
    qsizetype endOffset = offset;
    while (end + 1 < m_chunks.size() && endOffset + m_lengths[end] <= reach) {
        endOffset += m_lengths[end];
        ++end;
    }
    stretch.endChunk = std::min(m_chunks.size(), end + 2);
    for (size_t i = stretch.firstChunk; i < stretch.endChunk; ++i) {
        for (const Operation &operation : *m_chunks[i])
            stretch.operations.push(operation);
    }
    stretch.change.retain(kept - stretch.start);
    for (size_t i = first; i < operations.size(); ++i)
        stretch.change.push(operations[i]);
    return stretch;
}

OperationChunks OperationChunks::composed(const Delta &change) const
{
    if (change.isEmpty())
        return *this;
    const Stretch stretch = stretchOf(change);
    OperationChunks result;
    result.m_chunks.reserve(m_chunks.size() + 1);
    result.m_lengths.reserve(m_chunks.size() + 1);
    for (size_t i = 0; i < stretch.firstChunk; ++i)
        result.append(m_chunks[i], m_lengths[i]);
    result.appendSplit(stretch.operations.compose(stretch.change));
    for (size_t i = stretch.endChunk; i < m_chunks.size(); ++i)
        result.append(m_chunks[i], m_lengths[i]);
    return result;
}

Delta OperationChunks::invert(const Delta &change) const
{
    const Stretch stretch = stretchOf(change);
    Delta inverted;
    inverted.retain(stretch.start);
    const Delta local = stretch.change.invert(stretch.operations);
    for (const Operation &operation : local.operations())
        inverted.push(operation);
    inverted.trim();
    return inverted;
}

const Operation *OperationIterator::current() const
{
    if (m_chunk >= m_list->m_chunks.size())
        return nullptr;
    return &(*m_list->m_chunks[m_chunk])[m_index];
}

void OperationIterator::nextOperation()
{
    m_offset = 0;
    if (++m_index >= m_list->m_chunks[m_chunk]->size()) {
        m_index = 0;
        ++m_chunk;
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
    // Whole chunks first, then whole operations: only the last span is copied.
    while (const Operation *operation = current()) {
        if (m_index == 0 && m_offset == 0 && m_list->m_lengths[m_chunk] < length) {
            length -= m_list->m_lengths[m_chunk];
            ++m_chunk;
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
