// richtext/editor/widgets/text/line_stack.h: the views of a document's top-level nodes — a loose
// line's editable line, a block's text block — built into the render editor in document order and
// kept in step with the document's changes: a change rebuilds only the nodes inside its range (and
// the blocks whose numbering it moves), and only a paragraph that changed is laid out again.
// It follows changes as they are made (applyChange right after each compose), so the views never
// point at nodes the document has dropped. A loose line's views are built when the editor first
// asks for its child (to lay it out, paint or measure it): setting a long text builds the lines in
// view, and the rest stand as their lengths and estimated heights until they are reached.
#pragma once

#include "richtext/document/document.h"
#include "richtext/editor/widgets/render_editor.h"
#include "richtext/editor/widgets/text/text_block.h"
#include "richtext/editor/widgets/text/text_line.h"

#include <memory>
#include <vector>

namespace brevadine::richtext {

// How tall lines are taken to be until they are laid out: as many rows of the paragraph's line
// height as their characters fill at the width. A view that stands in for an editor not built yet
// uses the same numbers, so that the editor, once built, takes the height its stand-in had.
struct LineHeightEstimate
{
    double averageCharWidth = 8.0;
    double lineHeight = 20.0;

    [[nodiscard]] static LineHeightEstimate of(const DefaultStyles &styles);
    [[nodiscard]] double node(const Node &node, double width) const;
    [[nodiscard]] double document(const Document &document, double width) const;
};

class LineStack
{
public:
    // The values every view shares; each adds its own node, spacing and direction.
    struct Shared
    {
        TextLineConfig text;
        EditableTextLineConfig editable;
        RichPressedKeys *pressedKeys = nullptr;
        Qt::LayoutDirection textDirection = Qt::LeftToRight;   // the surroundings' direction
        std::function<void(qsizetype offset, bool checked)> onCheckboxToggle;
        CheckboxColors checkboxColors;
    };

    LineStack(const Document &document, RenderEditor &editor, Shared shared);
    ~LineStack();
    LineStack(const LineStack &) = delete;
    LineStack &operator=(const LineStack &) = delete;

    // The children a change built anew or renumbered, [first, end) after it; countChanged when
    // it added or dropped children, which moves the ones below.
    struct Rebuilt
    {
        qsizetype first = 0;
        qsizetype end = 0;
        bool countChanged = false;
    };
    // Follows one change of the document, made just now.
    Rebuilt applyChange(const DocChange &change);
    // Builds every view anew (after a change of the shared values).
    void rebuildAll();
    // The span hook answers differently now: each view is built again when it is next laid out
    // or painted (refreshIfStale), so a long document builds the few lines in view, not all.
    void refreshSpans() { ++m_spanGeneration; }
    // Builds the view at index again if refreshSpans came after its last build; a body that
    // comes out the same keeps its layout.
    void refreshIfStale(qsizetype index);
    void setShared(Shared shared) { m_shared = std::move(shared); }
    [[nodiscard]] const Shared &shared() const { return m_shared; }

    [[nodiscard]] RenderEditor &editor() { return m_editor; }
    [[nodiscard]] qsizetype childCount() const { return qsizetype(m_entries.size()); }
    [[nodiscard]] const Node *nodeAt(qsizetype index) const { return m_entries[size_t(index)].node; }
    // Nodes built since the last rebuild of everything: a keystroke builds one.
    [[nodiscard]] int buildCount() const { return m_buildCount; }

private:
    // The numbering the raw editor carries from node to node: the level counters of ordered lines,
    // the restart flag and whether the node before was an ordered list.
    struct Numbering
    {
        LevelCounters counters;
        bool restart = false;
        bool previousOrdered = false;
        friend bool operator==(const Numbering &, const Numbering &) = default;
    };
    [[nodiscard]] static Numbering enteredBy(const Node &node, Numbering in);
    struct Entry
    {
        const Node *node = nullptr;
        std::unique_ptr<TextLine> text;                // a loose line's
        RenderEditableTextLine *line = nullptr;        // owned by the editor
        std::unique_ptr<EditableTextBlock> block;      // a block's
        RenderEditableTextBlock *renderBlock = nullptr;
        Numbering in;
        Numbering out;
        quint64 spanGeneration = 0;   // m_spanGeneration when the view was last built
        [[nodiscard]] bool isBuilt() const { return text || block; }
    };

    // Builds (or, with a reused entry, updates) the view of node; returns its box when it is new.
    std::unique_ptr<RenderEditableBox> build(Entry &entry, const Node &node, const Numbering &in);
    // Leaves a loose line's entry without views: its numbering is its only state until it is built.
    void leaveUnbuilt(Entry &entry, const Node &node, const Numbering &in);
    // The editor asks for a child left unbuilt.
    [[nodiscard]] std::unique_ptr<RenderEditableBox> buildLeftOut(qsizetype index);
    [[nodiscard]] EditableTextLineConfig lineConfig(const Line &line) const;
    [[nodiscard]] EditableTextBlockConfig blockConfig(const Block &block) const;
    [[nodiscard]] StackIndex::Item itemFor(const Node &node, const RenderEditableBox *box, bool fresh) const;
    [[nodiscard]] double estimateHeight(const Node &node) const;
    [[nodiscard]] Qt::LayoutDirection directionOf(const Node &node) const;

    const Document &m_document;
    RenderEditor &m_editor;
    Shared m_shared;
    std::vector<Entry> m_entries;   // one per child of the editor, in order
    LineHeightEstimate m_estimate;
    int m_buildCount = 0;
    quint64 m_spanGeneration = 0;
};

} // namespace brevadine::richtext
