// richtext/editor/widgets/render_editor.h: the render box of a whole editor: one child per
// top-level line or block of the document, stacked inside a padding. It answers every geometric
// question of the editor (the position under a point, the caret of a position, the ends of a
// selection, the position a row up or down, how far to scroll to reveal the caret) and carries the
// selection operations of taps and drags and the floating caret.
// Only what is seen is laid out: a child keeps the height it last had (or the estimate it came
// with) until it comes into view, and painting walks the children in view only.
#pragma once

#include "richtext/document/document.h"
#include "richtext/editor/widgets/render_editable_container_box.h"
#include "richtext/editor/widgets/vertical_caret_movement_run.h"

#include <functional>
#include <optional>

namespace brevadine::richtext {

enum class SelectionChangedCause { Tap, DoubleTap, LongPress, ForcePress, Keyboard, Toolbar, Drag, Scribble };
enum class FloatingCursorDragState { Start, Update, End };

class RenderEditor final : public RenderEditableContainerBox
{
public:
    using SelectionChanged = std::function<void(const TextSelection &selection, SelectionChangedCause cause)>;

    RenderEditor(CursorCont *cursorController, const Document &document, bool hasFocus, SelectionChanged onSelectionChanged,
                 std::function<void()> onSelectionCompleted, QMarginsF padding, TextSelection selection,
                 Qt::LayoutDirection textDirection);

    void setDocument(const Document &document);
    [[nodiscard]] const Document &document() const { return *m_document; }
    [[nodiscard]] const TextSelection &selection() const { return m_selection; }
    // Ignored when equal. The anchor that Shift-click and drags extend from follows, unless Shift
    // is held or a drag runs.
    void setSelection(const TextSelection &selection);
    [[nodiscard]] const TextSelection &selectionAnchor() const { return m_selectionAnchor; }
    // What the input method composes, at a document offset; an inactive one shows nothing.
    void setPreedit(Preedit preedit);
    [[nodiscard]] const Preedit &preedit() const { return m_preedit; }
    [[nodiscard]] bool hasFocus() const { return m_hasFocus; }
    void setHasFocus(bool hasFocus) { m_hasFocus = hasFocus; }
    void setPadding(const QMarginsF &padding) { setContainerPadding(padding); }
    // The scroll position of the view around the editor; none outside a scroll view.
    void setScrollOffset(std::optional<double> pixels) { m_scrollOffset = pixels; }
    // Tells whether Shift is held; the application's keyboard state unless a test says otherwise.
    void setShiftHeld(std::function<bool()> shiftHeld) { m_shiftHeld = std::move(shiftHeld); }

    // Children; heights are estimates until the child is first laid out at the current width. A
    // box may be none: the child is built through the hook below when it is first asked for.
    void replaceTopLevel(qsizetype first, qsizetype removeCount, std::vector<std::unique_ptr<RenderEditableBox>> boxes,
                         const std::vector<StackIndex::Item> &items);
    // Lays out the children that show between top and bottom (the editor's coordinates); the rest
    // keep their heights.
    void layout(double maxWidth, double top, double bottom);
    [[nodiscard]] QSizeF size() const { return containerSize(); }
    [[nodiscard]] double width() const { return m_width; }
    [[nodiscard]] bool isLaidOut(qsizetype index) const;
    // Asked before a child is laid out, painted or measured: its owner may build the child's
    // content again first, as it does for content it has let go stale while off screen.
    void setRefreshChild(std::function<void(qsizetype index)> refresh) { m_refreshChild = std::move(refresh); }
    // Builds a child its owner left unbuilt (a long document's lines away from the view).
    void setBuildChild(std::function<std::unique_ptr<RenderEditableBox>(qsizetype index)> build) { m_buildChild = std::move(build); }
    // The children that show between top and bottom, first and one past the last.
    [[nodiscard]] std::pair<qsizetype, qsizetype> childrenBetween(double top, double bottom) const;
    // Paints the children that show in visible (the editor's coordinates), at offset.
    void paint(QPainter &painter, QPointF offset, const QRectF &visible);
    [[nodiscard]] int layoutCount() const { return childrenLayoutCount(); }

    // Geometry; points are in the editor's own coordinates.
    [[nodiscard]] TextPosition getPositionForOffset(QPointF point) const;
    [[nodiscard]] QPointF getOffsetForCaret(TextPosition position) const;
    [[nodiscard]] QRectF getLocalRectForCaret(TextPosition position) const;
    [[nodiscard]] double preferredLineHeight(TextPosition position) const;
    [[nodiscard]] QList<TextSelectionPoint> getEndpointsForSelection(const TextSelection &selection) const;
    [[nodiscard]] TextPosition getTextPositionAbove(TextPosition position) const;
    [[nodiscard]] TextPosition getTextPositionBelow(TextPosition position) const;
    [[nodiscard]] TextPosition getTextPositionMoveVertical(TextPosition position, double distance) const;
    [[nodiscard]] RichVerticalCaretMovementRun startVerticalCaretMovement(TextPosition position) const { return {*this, position}; }
    [[nodiscard]] TextRange getWordBoundary(TextPosition position) const;
    [[nodiscard]] TextSelection getLineAtOffset(TextPosition position) const;
    // The scroll offset that shows the caret's line with 8 pixels to spare, never below 0; none
    // when it shows already.
    [[nodiscard]] std::optional<double> getOffsetToRevealCursor(double viewportHeight, double scrollOffset,
                                                                double offsetInViewport) const;

    // Selection operations of taps and drags; points in the editor's coordinates.
    void handleTapDown(QPointF point) { m_lastTapDownPosition = point; }
    [[nodiscard]] std::optional<QPointF> lastTapDownPosition() const { return m_lastTapDownPosition; }
    void selectPosition(SelectionChangedCause cause);
    TextSelection selectPositionAt(QPointF from, SelectionChangedCause cause);
    void selectWord(SelectionChangedCause cause);
    void selectWordsInRange(QPointF from, std::optional<QPointF> to, SelectionChangedCause cause);
    [[nodiscard]] TextSelection selectWordAtPosition(TextPosition position) const;
    void selectWordEdge(SelectionChangedCause cause);   // a touch tap's: reported as a tap whatever the cause
    void extendSelection(QPointF to, SelectionChangedCause cause);
    void handleDragStart(QPointF point);
    void handleDragEnd() { m_dragging = false; }
    [[nodiscard]] bool dragging() const { return m_dragging; }

    // Filled at each paint: whether the selection's ends show, and where the handles hang.
    [[nodiscard]] bool selectionStartVisible() const { return m_selectionStartVisible; }
    [[nodiscard]] bool selectionEndVisible() const { return m_selectionEndVisible; }
    [[nodiscard]] std::optional<QPointF> startHandleAnchor() const { return m_startHandleAnchor; }
    [[nodiscard]] std::optional<QPointF> endHandleAnchor() const { return m_endHandleAnchor; }

    // The floating caret of the text-input service.
    void setFloatingCursor(FloatingCursorDragState state, QPointF boundedOffset, TextPosition position,
                           std::optional<double> resetLerpValue = std::nullopt);
    [[nodiscard]] QPointF calculateBoundedFloatingCursorOffset(QPointF rawCursorOffset, double preferredLineHeight);
    [[nodiscard]] std::optional<QRectF> floatingCursorRect() const { return m_floatingCursorRect; }
    [[nodiscard]] bool floatingCursorActive() const { return m_floatingCursorActive; }

protected:
    [[nodiscard]] std::unique_ptr<RenderEditableBox> buildChild(qsizetype index) const override;

private:
    // The child, laid out if it was not yet (a query may reach one that is not seen).
    [[nodiscard]] const RenderEditableBox &laidOutChild(qsizetype index) const;
    [[nodiscard]] qsizetype childAtPosition(TextPosition position) const { return childIndexAtPosition(position.offset); }
    void handleSelectionChange(const TextSelection &next, SelectionChangedCause cause);
    void updateSelectionExtentsVisibility(QPointF effectiveOffset);
    void paintHandleLayers(const QList<TextSelectionPoint> &points);
    void paintFloatingCursor(QPainter &painter, QPointF offset) const;

    CursorCont *m_cursorController;
    const Document *m_document;
    TextSelection m_selection;
    TextSelection m_selectionAnchor;
    Preedit m_preedit;
    bool m_hasFocus;
    SelectionChanged m_onSelectionChanged;
    std::function<void()> m_onSelectionCompleted;
    Qt::LayoutDirection m_textDirection;
    std::optional<double> m_scrollOffset;
    std::function<bool()> m_shiftHeld;
    std::function<void(qsizetype index)> m_refreshChild;
    std::function<std::unique_ptr<RenderEditableBox>(qsizetype index)> m_buildChild;
    std::optional<QPointF> m_lastTapDownPosition;
    bool m_dragging = false;

    // A child is measured when it was laid out in the current generation; a new width starts one.
    std::vector<quint64> m_measured;
    quint64 m_generation = 1;

    bool m_selectionStartVisible = true;
    bool m_selectionEndVisible = true;
    std::optional<QPointF> m_startHandleAnchor;
    std::optional<QPointF> m_endHandleAnchor;

    bool m_floatingCursorActive = false;
    std::optional<QRectF> m_floatingCursorRect;
    TextPosition m_floatingCursorPosition;
    QPointF m_floatingOriginShift;
    std::optional<QPointF> m_lastFloatingOffset;
    bool m_reanchorLeft = false;
    bool m_reanchorRight = false;
    bool m_reanchorTop = false;
    bool m_reanchorBottom = false;
};

} // namespace brevadine::richtext
