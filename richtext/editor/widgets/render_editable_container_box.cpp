// richtext/editor/widgets/render_editable_container_box.cpp
#include "richtext/editor/widgets/render_editable_container_box.h"

#include "richtext/document/errors.h"

namespace brevadine::richtext {

RenderEditableContainerBox::RenderEditableContainerBox(const RichContainer *container, QMarginsF padding)
    : m_container(container), m_padding(padding)
{
}

RenderEditableContainerBox::~RenderEditableContainerBox() = default;

void RenderEditableContainerBox::setContainerPadding(const QMarginsF &padding)
{
    if (padding == m_padding)
        return;
    m_padding = padding;
    // The side paddings enter childWidth, so layoutChildren has to run again even when the width
    // it is given stays the same.
    m_needsLayout = true;
}

QPointF RenderEditableContainerBox::childOffset(qsizetype index) const
{
    // With a top padding of 10 and two children 20 and 30 high above it, the third child starts at
    // y = 10 + 50 = 60.
    return {m_padding.left(), m_padding.top() + m_index.topOf(index)};
}

qsizetype RenderEditableContainerBox::childIndexAtPosition(qsizetype offset) const
{
    if (m_children.empty())
        throw StateError(QStringLiteral("targetChild should not be null"));
    const qsizetype index = m_index.indexAtOffset(offset);
    return index < childCount() ? index : 0;
}

qsizetype RenderEditableContainerBox::childIndexAtOffset(QPointF point) const
{
    if (m_children.empty())
        throw StateError(QStringLiteral("targetChild should not be null"));
    if (point.y() <= m_padding.top())
        return 0;
    // The limit equals the top padding plus the summed heights. With paddings of 10 and 5 around
    // 50 of content the box is 65 high: y = 10 gives the first child, y = 60 the last, and y = 35
    // is looked up at 25.
    if (point.y() >= containerSize().height() - m_padding.bottom())
        return childCount() - 1;
    const qsizetype index = m_index.indexAtY(point.y() - m_padding.top());
    return std::min(index, childCount() - 1);
}

// boxes and items must match one to one, and the range must lie inside the children, since
// m_children and m_index are addressed by the same positions. Replacing one child at 2 by three
// moves the old child 3 to 5 in both.
void RenderEditableContainerBox::replaceChildren(qsizetype first, qsizetype removeCount,
                                                 std::vector<std::unique_ptr<RenderEditableBox>> boxes,
                                                 const std::vector<StackIndex::Item> &items)
{
    const auto at = m_children.begin() + first;
    m_children.erase(at, at + removeCount);
    // The erase invalidated the iterator taken above, so the place is worked out again from first.
    m_children.insert(m_children.begin() + first, std::make_move_iterator(boxes.begin()), std::make_move_iterator(boxes.end()));
    m_index.splice(first, removeCount, items);
    m_needsLayout = true;
}

std::unique_ptr<RenderEditableBox> RenderEditableContainerBox::buildChild(qsizetype) const
{
    throw StateError(QStringLiteral("a child of the container was left unbuilt"));
}

RenderEditableBox &RenderEditableContainerBox::buildLeftOutChild(qsizetype index) const
{
    // Held in a local until it is known to exist: a throw leaves the place empty, and the next
    // childAt tries again. The reference handed out points at the box itself, so it outlives a
    // regrowth of m_children, though not the removal of the child.
    std::unique_ptr<RenderEditableBox> built = buildChild(index);
    if (!built)
        throw StateError(QStringLiteral("a child of the container was left unbuilt"));
    std::unique_ptr<RenderEditableBox> &slot = m_children[size_t(index)];
    slot = std::move(built);
    return *slot;
}

std::vector<std::unique_ptr<RenderEditableBox>> RenderEditableContainerBox::takeAllChildren()
{
    std::vector<std::unique_ptr<RenderEditableBox>> children = std::move(m_children);
    m_children.clear();
    // The index is emptied along with the boxes, so the content height falls to nothing. Places
    // left unbuilt come out as null pointers.
    m_index.splice(0, m_index.count(), {});
    m_needsLayout = true;
    return children;
}

std::vector<std::unique_ptr<RenderEditableBox>> RenderEditableContainerBox::takeChildren(qsizetype first, qsizetype count)
{
    std::vector<std::unique_ptr<RenderEditableBox>> children;
    // The count and the index keep their entries, so the geometry holds until replaceChildren
    // fills the places. Until then childAt would treat them as unbuilt.
    for (qsizetype i = first; i < first + count; ++i)
        children.push_back(std::move(m_children[size_t(i)]));
    return children;
}

void RenderEditableContainerBox::layoutChild(qsizetype index)
{
    RenderEditableBox &child = childAt(index);
    child.layout(childWidth());
    // Correcting this height moves the tops of all children below, but not the child's own.
    m_index.setHeight(index, child.size().height());
}

void RenderEditableContainerBox::layoutChildren(double maxWidth)
{
    // m_width starts at -1 and the flag starts set, so the first call goes through. Later calls
    // with the same width cost just the check.
    if (!containerNeedsLayout() && maxWidth == m_width)
        return;
    m_width = maxWidth;
    for (qsizetype i = 0; i < childCount(); ++i)
        layoutChild(i);
    m_needsLayout = false;
}

bool RenderEditableContainerBox::containerNeedsLayout() const
{
    return m_needsLayout
        || std::any_of(m_children.begin(), m_children.end(), [](const auto &child) { return child && child->needsLayout(); });
}

QSizeF RenderEditableContainerBox::containerSize() const
{
    // The width is -1 before the first layout and counts as 0 here.
    return {std::max(0.0, m_width), m_padding.top() + m_index.totalHeight() + m_padding.bottom()};
}

void RenderEditableContainerBox::paintChildren(QPainter &painter, QPointF offset) const
{
    for (qsizetype i = 0; i < childCount(); ++i)
        childAt(i).paint(painter, offset + childOffset(i));
}

bool RenderEditableContainerBox::tapChildLeading(QPointF point)
{
    // The lookup below throws StateError without children, whereas a tap on an empty container is
    // simply not handled.
    if (m_children.empty())
        return false;
    const qsizetype index = childIndexAtOffset(point);
    return childAt(index).tapLeading(point - childOffset(index));
}

bool RenderEditableContainerBox::tapChildSpan(QPointF point)
{
    if (m_children.empty())
        return false;
    const qsizetype index = childIndexAtOffset(point);
    return childAt(index).tapSpan(point - childOffset(index));
}

// The selection is passed on as it is, without taking off the child's start. Skipping empty places
// keeps this from building children.
void RenderEditableContainerBox::setChildrenSelection(const TextSelection &selection)
{
    for (const auto &child : m_children)
        if (child)   // one left unbuilt takes the editor's values when it is built
            child->setTextSelection(selection);
}

void RenderEditableContainerBox::setChildrenFocus(bool hasFocus)
{
    for (const auto &child : m_children)
        if (child)   // one left unbuilt takes the editor's values when it is built
            child->setHasFocus(hasFocus);
}

void RenderEditableContainerBox::setChildrenPreedit(const Preedit &preedit)
{
    for (const auto &child : m_children)
        if (child)   // one left unbuilt takes the editor's values when it is built
            child->setPreedit(preedit);
}

int RenderEditableContainerBox::childrenLayoutCount() const
{
    int count = 0;
    for (const auto &child : m_children)
        count += child ? child->layoutCount() : 0;
    return count;
}

} // namespace brevadine::richtext
