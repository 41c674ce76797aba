// richtext/editor/widgets/render_editable_container_box.h: what the editor and its blocks share: a
// column of child boxes (lines, or the blocks and lines of a document) inside a padding, the child
// that holds a document offset and the child under a point. Children are found through their
// summed lengths and heights (stack_index.h), never by walking them all.
#pragma once

#include "richtext/document/node.h"
#include "richtext/editor/widgets/stack_index.h"
#include "richtext/editor/widgets/text/editable_text_line.h"

#include <QMarginsF>

#include <memory>
#include <vector>

namespace brevadine::richtext {

class RenderEditableContainerBox
{
public:
    RenderEditableContainerBox(const RichContainer *container, QMarginsF padding);
    virtual ~RenderEditableContainerBox();
    RenderEditableContainerBox(const RenderEditableContainerBox &) = delete;
    RenderEditableContainerBox &operator=(const RenderEditableContainerBox &) = delete;

    [[nodiscard]] const RichContainer *containerNode() const { return m_container; }
    void setContainerNode(const RichContainer *container) { m_container = container; }
    [[nodiscard]] const QMarginsF &padding() const { return m_padding; }
    void setContainerPadding(const QMarginsF &padding);   // a change asks for a layout
    [[nodiscard]] double scrollBottomInset() const { return m_scrollBottomInset; }
    void setScrollBottomInset(double inset) { m_scrollBottomInset = inset; }

    // The children's lengths and heights, summed.
    [[nodiscard]] const StackIndex &index() const { return m_index; }
    [[nodiscard]] qsizetype childCount() const { return qsizetype(m_children.size()); }
    // A child left unbuilt (the editor's, for a line not yet asked for) is built here first.
    [[nodiscard]] RenderEditableBox &childAt(qsizetype index) const
    {
        const std::unique_ptr<RenderEditableBox> &child = m_children[size_t(index)];
        return child ? *child : buildLeftOutChild(index);
    }
    [[nodiscard]] bool isChildBuilt(qsizetype index) const { return m_children[size_t(index)] != nullptr; }
    // The offset of a child's node inside the container, and where the child is painted.
    [[nodiscard]] qsizetype childStart(qsizetype index) const { return m_index.startOf(index); }
    [[nodiscard]] QPointF childOffset(qsizetype index) const;
    // The child whose node holds the offset (inside the container); the first child for an offset
    // no child holds. StateError "targetChild should not be null" without children.
    [[nodiscard]] qsizetype childIndexAtPosition(qsizetype offset) const;
    // The child under a point, by its y alone: the first above the top padding, the last below the
    // bottom padding or the content.
    [[nodiscard]] qsizetype childIndexAtOffset(QPointF point) const;

    // Replaces removeCount children from first with boxes; lengths are their nodes' lengths and
    // heights their heights until they are laid out. A box may be none: a child left unbuilt,
    // which childAt builds through buildChild when it is first asked for.
    void replaceChildren(qsizetype first, qsizetype removeCount, std::vector<std::unique_ptr<RenderEditableBox>> boxes,
                         const std::vector<StackIndex::Item> &items);
    void setChildLength(qsizetype index, qsizetype length) { m_index.setLength(index, length); }
    // Gives every child up, in order, leaving none.
    [[nodiscard]] std::vector<std::unique_ptr<RenderEditableBox>> takeAllChildren();
    // Gives count children from first up, leaving empty places to be replaced.
    [[nodiscard]] std::vector<std::unique_ptr<RenderEditableBox>> takeChildren(qsizetype first, qsizetype count);

    // Every child as wide as the box less the padding, stacked from the top padding down.
    void layoutChildren(double maxWidth);
    [[nodiscard]] QSizeF containerSize() const;
    [[nodiscard]] bool containerNeedsLayout() const;
    void paintChildren(QPainter &painter, QPointF offset) const;
    bool tapChildLeading(QPointF point);
    bool tapChildSpan(QPointF point);
    void setChildrenSelection(const TextSelection &selection);
    void setChildrenFocus(bool hasFocus);
    void setChildrenPreedit(const Preedit &preedit);
    [[nodiscard]] int childrenLayoutCount() const;

protected:
    // Builds the child at index that was left unbuilt. Only the editor leaves children unbuilt;
    // a container that never does throws StateError.
    [[nodiscard]] virtual std::unique_ptr<RenderEditableBox> buildChild(qsizetype index) const;
    // Lays one child out and keeps its height in the index.
    void layoutChild(qsizetype index);
    [[nodiscard]] double childWidth() const { return std::max(0.0, m_width - m_padding.left() - m_padding.right()); }
    double m_width = -1.0;
    bool m_needsLayout = true;

private:
    [[nodiscard]] RenderEditableBox &buildLeftOutChild(qsizetype index) const;

    const RichContainer *m_container;
    QMarginsF m_padding;
    double m_scrollBottomInset = 0.0;
    // Mutable: building a child left unbuilt changes nothing a caller sees, as laying one out does not.
    mutable std::vector<std::unique_ptr<RenderEditableBox>> m_children;
    StackIndex m_index;
};

} // namespace brevadine::richtext
