// richtext/editor/widgets/text/text_block.h: a run of lines that share block attributes (a list, a
// quote, a code block): one editable line per document line, each with its leading mark, indent
// and spacing, stacked inside the block's padding over its decoration (the quote bar, the code
// background). The block answers the editor's caret and position questions by handing them to the
// line that holds the position; positions handed to a block count from the block's start.
#pragma once

#include "richtext/editor/raw_editor/builders/leading_block_builder.h"
#include "richtext/editor/widgets/render_editable_container_box.h"
#include "richtext/editor/widgets/text/text_line.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brevadine::richtext {

namespace TextBlockUtils {
// The start inset of every line of the block: the leading mark's room plus the "indent" levels.
[[nodiscard]] HorizontalSpacing defaultIndentWidthBuilder(const Style &blockStyle, const DefaultStyles &styles, int count,
                                                          const std::function<double(double, int)> &numberPointWidthBuilder);
// Two font sizes up to 99 lines; half a font size more for each further digit of the count.
[[nodiscard]] double defaultNumberPointWidthBuilder(double fontSize, int count);
} // namespace TextBlockUtils

class RenderEditableTextBlock final : public RenderEditableBox, public RenderEditableContainerBox
{
public:
    RenderEditableTextBlock(const Block *block, QMarginsF contentPadding, std::optional<BoxDecoration> decoration,
                            QMarginsF padding, Qt::LayoutDirection textDirection);

    // The container padding is always the block padding plus the content padding.
    void setPadding(const QMarginsF &padding);
    void setContentPadding(const QMarginsF &padding);
    void setDecoration(const std::optional<BoxDecoration> &decoration) { m_decoration = decoration; }
    [[nodiscard]] const std::optional<BoxDecoration> &decoration() const { return m_decoration; }
    void setTextDirection(Qt::LayoutDirection direction) { m_textDirection = direction; }

    // RenderEditableBox.
    void layout(double maxWidth) override { layoutChildren(maxWidth); }
    [[nodiscard]] bool needsLayout() const override { return containerNeedsLayout(); }
    [[nodiscard]] QSizeF size() const override { return containerSize(); }
    void paint(QPainter &painter, QPointF offset) override;
    bool tapLeading(QPointF point) override { return tapChildLeading(point); }
    bool tapSpan(QPointF point) override { return tapChildSpan(point); }
    void setTextSelection(const TextSelection &selection) override { setChildrenSelection(selection); }
    void setHasFocus(bool hasFocus) override { setChildrenFocus(hasFocus); }
    void setPreedit(const Preedit &preedit) override { setChildrenPreedit(preedit); }
    [[nodiscard]] int layoutCount() const override { return childrenLayoutCount(); }
    [[nodiscard]] const Node *container() const override { return containerNode(); }
    [[nodiscard]] TextPosition getPositionForOffset(QPointF point) const override;
    [[nodiscard]] QPointF getOffsetForCaret(TextPosition position) const override;
    [[nodiscard]] std::optional<TextPosition> getPositionAbove(TextPosition position) const override;
    [[nodiscard]] std::optional<TextPosition> getPositionBelow(TextPosition position) const override;
    [[nodiscard]] TextRange getWordBoundary(TextPosition position) const override;
    [[nodiscard]] TextRange getLineBoundary(TextPosition position) const override;
    [[nodiscard]] QRectF getLocalRectForCaret(TextPosition position) const override;
    [[nodiscard]] QRectF getCaretPrototype(TextPosition position) const override;
    [[nodiscard]] TextSelectionPoint getBaseEndpointForSelection(const TextSelection &selection) const override;
    [[nodiscard]] TextSelectionPoint getExtentEndpointForSelection(const TextSelection &selection) const override;
    [[nodiscard]] double preferredLineHeight(TextPosition position) const override;
    [[nodiscard]] TextPosition globalToLocalPosition(TextPosition position) const override;

private:
    // The line holding a block-local position, and the position inside it.
    struct LineAt
    {
        qsizetype index = 0;
        TextPosition local;
    };
    [[nodiscard]] LineAt lineAt(TextPosition position) const;
    [[nodiscard]] TextSelectionPoint endpoint(const TextSelection &selection, bool base) const;

    QMarginsF m_blockPadding;
    QMarginsF m_contentPadding;
    std::optional<BoxDecoration> m_decoration;
    Qt::LayoutDirection m_textDirection;
};

struct EditableTextBlockConfig
{
    const Block *block = nullptr;
    Qt::LayoutDirection textDirection = Qt::LeftToRight;
    // The editor's direction. A line's "rtl" turns this round, not the block's direction: every line
    // of a right-to-left block carries "rtl" too, and turning twice would lay them out left to right.
    Qt::LayoutDirection ambientDirection = Qt::LeftToRight;
    VerticalSpacing verticalSpacing;   // around the whole block
    TextSelection selection;
    QColor selectionColor;
    bool hasFocus = false;
    std::optional<QMarginsF> contentPadding;
    // The hooks, styles, read-only flag and composing range every line's TextLine takes (its own
    // line is set per line).
    TextLineConfig text;
    RichPressedKeys *pressedKeys = nullptr;
    CursorCont *cursorController = nullptr;
    double devicePixelRatio = 1.0;
    // A check box was ticked (true) or cleared at the document offset of its line.
    std::function<void(qsizetype offset, bool checked)> onCheckboxToggle;
    CheckboxColors checkboxColors;
};

// Builds a block's lines into its render box and keeps each line's TextLine (its tap recognisers)
// from one build to the next.
class EditableTextBlock
{
public:
    explicit EditableTextBlock(EditableTextBlockConfig config);
    ~EditableTextBlock();

    void setConfig(EditableTextBlockConfig config) { m_config = std::move(config); }
    [[nodiscard]] const EditableTextBlockConfig &config() const { return m_config; }
    [[nodiscard]] std::unique_ptr<RenderEditableTextBlock> createRenderObject() const;
    // Builds every line anew, numbering with the counters shared by the blocks of one build.
    void build(RenderEditableTextBlock &render, LevelCounters &levelCounters, bool restartNumbering);

    // The pieces of a build, public for the tests.
    [[nodiscard]] static VerticalSpacing spacingForLine(int index, int count, const Style &blockStyle, const DefaultStyles &styles);
    [[nodiscard]] static std::optional<BoxDecoration> decorationForBlock(const Style &blockStyle, Qt::LayoutDirection direction,
                                                                         const DefaultStyles &styles);
    [[nodiscard]] static QMarginsF blockPadding(const VerticalSpacing &spacing) { return {0, spacing.top, 0, spacing.bottom}; }
    [[nodiscard]] std::unique_ptr<LeadingBox> buildLeading(int count, LevelCounters &levelCounters, int index, const Line &line) const;

private:
    struct LineEntry
    {
        const Line *line = nullptr;
        std::unique_ptr<TextLine> text;
        RenderEditableTextLine *render = nullptr;   // owned by the render block, made with text
    };
    [[nodiscard]] EditableTextLineConfig lineConfig(const Line &line, const HorizontalSpacing &indent, const VerticalSpacing &spacing) const;

    EditableTextBlockConfig m_config;
    std::vector<LineEntry> m_lines;   // in the order of the block's lines at the last build
};

// A line marked "rtl" turns its surroundings' direction round; others keep it.
[[nodiscard]] Qt::LayoutDirection lineDirection(const Node &node, Qt::LayoutDirection ambient);

} // namespace brevadine::richtext
