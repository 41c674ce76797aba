// richtext/editor/widgets/stack_index.h: the children of an editor box, each with its length in
// the document and its height on screen, summed in two Fenwick trees: the child at an offset or at
// a y, and a child's start or top, each cost O(log n). A keystroke sets one length and one height;
// only adding or removing children (a new paragraph) rebuilds the sums, in one linear pass.
#pragma once

#include <QtGlobal>

#include <vector>

namespace brevadine::richtext {

class StackIndex
{
public:
    struct Item
    {
        qsizetype length = 0;
        double height = 0.0;
    };

    [[nodiscard]] qsizetype count() const { return qsizetype(m_items.size()); }
    [[nodiscard]] const Item &item(qsizetype index) const { return m_items[size_t(index)]; }
    // Replaces removeCount items from first with items.
    void splice(qsizetype first, qsizetype removeCount, const std::vector<Item> &items);
    void setLength(qsizetype index, qsizetype length);
    void setHeight(qsizetype index, double height);

    [[nodiscard]] qsizetype startOf(qsizetype index) const;   // the sum of the lengths before it
    [[nodiscard]] double topOf(qsizetype index) const;        // the sum of the heights before it
    [[nodiscard]] qsizetype totalLength() const { return startOf(count()); }
    [[nodiscard]] double totalHeight() const { return topOf(count()); }
    // The item whose span holds offset; count() at or past the end (and for none).
    [[nodiscard]] qsizetype indexAtOffset(qsizetype offset) const;
    // The item whose band [top, top + height) holds y, skipping items of no height; count() below
    // the last band (and for none). A y above 0 gives the first.
    [[nodiscard]] qsizetype indexAtY(double y) const;

private:
    void rebuild();

    std::vector<Item> m_items;
    std::vector<qsizetype> m_lengthTree;   // 1-based Fenwick trees over the items
    std::vector<double> m_heightTree;
};

} // namespace brevadine::richtext
