// richtext/document/child_index.h: a container's children indexed by offset. A treap over the
// children in document order in which each child keeps the length of its subtree: finding the child
// at an offset, a child's offset and telling a child's change of length each walk the treap's
// height, which stays logarithmic in the number of children (a long manuscript has tens of
// thousands of lines).
#pragma once

#include <QtGlobal>

namespace brevadine::richtext {

class Node;

struct ChildQuery
{
    Node *node = nullptr;   // none when the offset lies outside the children
    qsizetype offset = 0;   // inside node
    [[nodiscard]] bool isEmpty() const { return node == nullptr; }
};

class ChildIndex
{
public:
    // A child's place in its parent's index, held by the child itself so that no lookup is needed.
    struct Entry
    {
        Node *left = nullptr;
        Node *right = nullptr;
        Node *up = nullptr;
        qsizetype subtreeLength = 0;   // the child's own length and that of the children below it here
    };

    ChildIndex() = default;
    ChildIndex(const ChildIndex &) = delete;
    ChildIndex &operator=(const ChildIndex &) = delete;

    // Adds node, whose length is length, just before before; at the end when before is none.
    void insertBefore(Node *before, Node *node, qsizetype length);
    void remove(Node *node);
    void lengthChanged(Node *node, qsizetype delta);

    [[nodiscard]] qsizetype offsetOf(const Node *node) const;
    // The child whose span holds offset (children of length 0 hold none); none at or past the end.
    [[nodiscard]] ChildQuery find(qsizetype offset) const;

private:
    [[nodiscard]] static Entry &entry(Node *node);
    [[nodiscard]] static const Entry &entry(const Node *node);
    [[nodiscard]] static qsizetype subtreeLength(const Node *node);   // 0 for none
    void rotateUp(Node *node);
    void replaceChild(Node *up, Node *from, Node *to);

    Node *m_root = nullptr;
};

} // namespace brevadine::richtext
