// richtext/editor/widgets/stack_index.cpp
#include "richtext/editor/widgets/stack_index.h"

#include <bit>

namespace brevadine::richtext {

namespace {

template <typename T>
void add(std::vector<T> &tree, qsizetype index, T delta)
{
    // The expression i & (~i + 1) isolates the lowest set bit of i, and adding it moves to the
    // next slot that also covers this item. With 8 items (tree size 9), index 4 updates slots 5, 6
    // and 8. Slot 0 is never used, because a step of 0 would loop forever.
    for (size_t i = size_t(index) + 1; i < tree.size(); i += i & (~i + 1))
        tree[i] += delta;
}

template <typename T>
T prefix(const std::vector<T> &tree, qsizetype count)
{
    T sum = 0;
    // Clearing the lowest set bit jumps to the block just before the one added: a count of 6 sums
    // slots 6 and 4. A count of 0 gives 0.
    for (size_t i = size_t(count); i > 0; i -= i & (~i + 1))
        sum += tree[i];
    return sum;
}

// The number of leading items whose sum stays at or below value (values never negative), and
// that sum: the Fenwick descent.
template <typename T>
std::pair<size_t, T> descend(const std::vector<T> &tree, T value)
{
    size_t position = 0;
    T sum = 0;
    // Lengths 3, 2, 4 make the tree 0, 3, 5, 4. For value 5, step 4 is out of range, step 2 is
    // taken (sum 5) and step 1 is refused (9 > 5), giving position 2. The <= hands a value on a
    // boundary to the item that starts there.
    for (size_t step = std::bit_floor(tree.size()); step > 0; step >>= 1) {
        const size_t next = position + step;
        if (next < tree.size() && sum + tree[next] <= value) {
            position = next;
            sum += tree[next];
        }
    }
    return {position, sum};
}

} // namespace

void StackIndex::splice(qsizetype first, qsizetype removeCount, const std::vector<Item> &items)
{
    const auto at = m_items.begin() + first;
    m_items.erase(at, at + removeCount);
    // The position is taken from begin() again because erase() invalidated at.
    m_items.insert(m_items.begin() + first, items.begin(), items.end());
    rebuild();
}

void StackIndex::rebuild()
{
    const size_t size = m_items.size() + 1;
    m_lengthTree.assign(size, 0);
    m_heightTree.assign(size, 0.0);
    // A slot is complete when the loop reaches it, since the slots that feed it have lower
    // numbers; it then passes its sum to one parent.
    for (size_t i = 1; i < size; ++i) {
        m_lengthTree[i] += m_items[i - 1].length;
        m_heightTree[i] += m_items[i - 1].height;
        const size_t parent = i + (i & (~i + 1));
        if (parent < size) {
            m_lengthTree[parent] += m_lengthTree[i];
            m_heightTree[parent] += m_heightTree[i];
        }
    }
}

void StackIndex::setLength(qsizetype index, qsizetype length)
{
    Item &item = m_items[size_t(index)];
    // The difference needs the old length, so the tree is updated before the item.
    add(m_lengthTree, index, length - item.length);
    item.length = length;
}

void StackIndex::setHeight(qsizetype index, double height)
{
    Item &item = m_items[size_t(index)];
    if (height == item.height)
        return;
    add(m_heightTree, index, height - item.height);
    item.height = height;
}

qsizetype StackIndex::startOf(qsizetype index) const
{
    return prefix(m_lengthTree, index);
}

double StackIndex::topOf(qsizetype index) const
{
    return prefix(m_heightTree, index);
}

qsizetype StackIndex::indexAtOffset(qsizetype offset) const
{
    if (offset < 0 || m_items.empty())
        return count();
    return qsizetype(descend(m_lengthTree, offset).first);
}

qsizetype StackIndex::indexAtY(double y) const
{
    if (m_items.empty())
        return 0;
    if (y < 0)
        y = 0;
    qsizetype index = qsizetype(descend(m_heightTree, y).first);
    // Rounding in the sums may leave y a hair inside the band before; bands of no height hold nothing.
    while (index < count() && (m_items[size_t(index)].height <= 0.0 || topOf(index + 1) <= y))
        ++index;
    return index;
}

} // namespace brevadine::richtext
