// richtext/editor/widgets/render_editor.cpp
#include "richtext/editor/widgets/render_editor.h"

#include "richtext/editor/widgets/text/text_selection.h"

#include <QGuiApplication>
#include <QPainter>

namespace brevadine::richtext {

namespace {

constexpr double kCaretMargin = 8.0;   // kept above or below the caret when it is revealed

// The floating caret's bounds inside the editor.
constexpr double kFloatingLeft = 4.0;
constexpr double kFloatingTop = 4.0;
constexpr double kFloatingRight = 4.0;
// Added to the lower limit, where the right margin is subtracted from its own, so the caret's top
// may reach 5 past the height less one line.
constexpr double kFloatingBottom = 5.0;

bool applicationShiftHeld()
{
    // Queries the keyboard at the moment of the call instead of using the modifiers of the last
    // event Qt delivered.
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

} // namespace

// Keeps pointers to the document and the cursor controller without owning them, so both must
// outlive the editor or, for the document, be exchanged through setDocument. There are no children
// until replaceTopLevel brings them.
RenderEditor::RenderEditor(CursorCont *cursorController, const Document &document, bool hasFocus,
                           SelectionChanged onSelectionChanged, std::function<void()> onSelectionCompleted, QMarginsF padding,
                           TextSelection selection, Qt::LayoutDirection textDirection)
    : RenderEditableContainerBox(&document.root(), padding), m_cursorController(cursorController), m_document(&document),
      m_selection(selection), m_selectionAnchor(selection), m_hasFocus(hasFocus),
      m_onSelectionChanged(std::move(onSelectionChanged)), m_onSelectionCompleted(std::move(onSelectionCompleted)),
      m_textDirection(textDirection), m_shiftHeld(applicationShiftHeld)
{
}

// Exchanges the pointers and nothing else: children, index, selection and preedit stay as they
// were, and replaceTopLevel has to bring the children in line with the new content.
void RenderEditor::setDocument(const Document &document)
{
    m_document = &document;
    setContainerNode(&document.root());
}

void RenderEditor::setSelection(const TextSelection &selection)
{
    if (selection == m_selection)
        return;
    // The children holding either end of the old or the new selection hear of it now; the others
    // when they are painted.
    const TextSelection old = m_selection;
    // Stored before the children are told, because childAt may build one through the hook, and a
    // builder that reads selection() then gets the new value.
    m_selection = selection;
    if (childCount() > 0) {
        // Going from 3..10 to 3..25 tells the children at 3, 10 and 25. The child at 10 must hear
        // too, or it would keep its old end of the selection until painted. One child may be told
        // more than once.
        for (const qsizetype offset : {old.start(), old.end(), selection.start(), selection.end()})
            childAt(childIndexAtPosition(offset)).setTextSelection(selection);
    }
    // A selection stretched by Shift or a drag must not become the anchor, or the next step would
    // extend from the stretched range instead of from where it began.
    if (!m_shiftHeld() && !m_dragging)
        m_selectionAnchor = selection;
}

void RenderEditor::setPreedit(Preedit preedit)
{
    // Reduces any inactive preedit to the default one, so that two of them compare equal and the
    // second is ignored.
    if (!preedit.isActive())
        preedit = Preedit();
    if (preedit == m_preedit)
        return;
    // Only the lines holding the old and the new preedit change.
    const qsizetype old = m_preedit.offset;
    m_preedit = std::move(preedit);
    if (childCount() == 0)
        return;
    // The line that held the old preedit is given the new value even when that is inactive, which
    // is what clears it there. When both offsets fall in one line, it is told twice with the same
    // value.
    if (old >= 0)
        childAt(childIndexAtPosition(old)).setPreedit(m_preedit);
    if (m_preedit.isActive())
        childAt(childIndexAtPosition(m_preedit.offset)).setPreedit(m_preedit);
}

// Keeps m_measured in step with the children, so the top-level children have to be replaced
// through here and not through replaceChildren alone.
void RenderEditor::replaceTopLevel(qsizetype first, qsizetype removeCount, std::vector<std::unique_ptr<RenderEditableBox>> boxes,
                                   const std::vector<StackIndex::Item> &items)
{
    const auto at = m_measured.begin() + first;
    m_measured.erase(at, at + removeCount);
    // Generations start at 1 and go up, so 0 matches none and a new box is laid out when it is
    // first needed. The size is read here because boxes is moved from on the next step.
    m_measured.insert(m_measured.begin() + first, boxes.size(), 0);
    replaceChildren(first, removeCount, std::move(boxes), items);
    // New boxes are built without it.
    if (m_preedit.isActive() && childCount() > 0)
        childAt(childIndexAtPosition(m_preedit.offset)).setPreedit(m_preedit);
}

std::unique_ptr<RenderEditableBox> RenderEditor::buildChild(qsizetype index) const
{
    // Without a hook the base version throws StateError. A hook that returns none ends in the same
    // error, raised by the caller in the base class.
    return m_buildChild ? m_buildChild(index) : RenderEditableContainerBox::buildChild(index);
}

bool RenderEditor::isLaidOut(qsizetype index) const
{
    // The stamp is compared first, so asking about a child with an outdated one does not build it.
    // The second test catches a child whose content changed at an unchanged width.
    return m_measured[size_t(index)] == m_generation && !childAt(index).needsLayout();
}

const RenderEditableBox &RenderEditor::laidOutChild(qsizetype index) const
{
    // Has to come before the check: the hook may renew the child's content, and the check then
    // sees that it needs a layout. The child is fetched again at the end for the same reason.
    if (m_refreshChild)
        m_refreshChild(index);
    if (!isLaidOut(index)) {
        // Laying a child out caches its layout and corrects its height: nothing a caller sees changes.
        auto &self = const_cast<RenderEditor &>(*this);
        self.layoutChild(index);
        // Stamped after the layout, so a layout that throws leaves the child unmeasured.
        self.m_measured[size_t(index)] = m_generation;
    }
    return childAt(index);
}

// Works from the heights now in the index, estimates included, and lays nothing out. With a top
// padding of 10 and children 20 high, the span 35 to 60 starts at child 1 (top 30), takes child 2
// (top 50) and stops at child 3 (top 70), giving {1, 3}.
std::pair<qsizetype, qsizetype> RenderEditor::childrenBetween(double top, double bottom) const
{
    if (childCount() == 0)
        return {0, 0};
    const qsizetype first = std::min(index().indexAtY(top - padding().top()), childCount() - 1);
    qsizetype end = first;
    while (end < childCount() && childOffset(end).y() <= bottom)
        ++end;
    // With any children there is at least one in the result, even when the span ends above the
    // first one's top, as it does inside the top padding.
    return {first, std::max(end, first + 1)};
}

void RenderEditor::layout(double maxWidth, double top, double bottom)
{
    // m_width is set before the walk because childWidth derives from it. Raising the generation
    // outdates all stamps at once without visiting the children, which keep their old heights as
    // estimates meanwhile.
    if (maxWidth != m_width) {
        m_width = maxWidth;
        ++m_generation;   // every child is measured again once it shows
    }
    if (childCount() == 0)
        return;
    // Laying a child out corrects its height, which moves the ones below it: the walk reads each
    // child's top after the one above it was measured.
    for (qsizetype i = std::min(index().indexAtY(top - padding().top()), childCount() - 1);
         i < childCount() && childOffset(i).y() <= bottom; ++i)
        laidOutChild(i);
    // Cleared although children out of view may still be unmeasured: their stamps record that, and
    // laidOutChild catches up when a query or a paint reaches them.
    m_needsLayout = false;
}

// Expects layout to have run for the same span, since the range of children is taken from the
// known heights before the loop starts.
void RenderEditor::paint(QPainter &painter, QPointF offset, const QRectF &visible)
{
    const bool showCursor = m_hasFocus && m_cursorController && m_cursorController->showCursor();
    if (showCursor && !m_cursorController->style().paintAboveText)
        paintFloatingCursor(painter, offset);
    const auto [first, end] = childrenBetween(visible.top(), visible.bottom());
    for (qsizetype i = first; i < end; ++i) {
        RenderEditableBox &child = const_cast<RenderEditableBox &>(laidOutChild(i));
        // Children between the ends of a selection first learn of it here, as do all shown
        // children of a focus change, because setHasFocus just stores the flag.
        child.setTextSelection(m_selection);
        child.setHasFocus(m_hasFocus);
        child.paint(painter, offset + childOffset(i));
    }
    // Takes the scroll position off: a caret at y = 120 with 100 scrolled away counts as being at
    // 20. Outside a scroll view nothing is taken off.
    updateSelectionExtentsVisibility(offset + QPointF(0, -m_scrollOffset.value_or(0.0)));
    paintHandleLayers(getEndpointsForSelection(m_selection));
    if (showCursor && m_cursorController->style().paintAboveText)
        paintFloatingCursor(painter, offset);
}

// Called when showCursor held, which implies a cursor controller, so the pointer is used without a
// check.
void RenderEditor::paintFloatingCursor(QPainter &painter, QPointF offset) const
{
    if (!m_floatingCursorRect)
        return;
    painter.save();
    // The rectangle is kept in the editor's coordinates. The shift to the paint offset is undone
    // by restore, so later painting is not displaced.
    painter.translate(offset);
    FloatingCursorPainter(m_cursorController->style(), m_floatingCursorRect).paint(painter);
    painter.restore();
}

void RenderEditor::updateSelectionExtentsVisibility(QPointF effectiveOffset)
{
    // The half pixel on each side lets a caret on the very edge, or just off it through rounding,
    // count as visible: one at y = -0.4 still does.
    const QRectF visible = QRectF(QPointF(), size()).adjusted(-0.5, -0.5, 0.5, 0.5);
    const QPointF start = getOffsetForCaret({m_selection.start(), m_selection.affinity()}) + effectiveOffset;
    const QPointF end = getOffsetForCaret({m_selection.end(), m_selection.affinity()}) + effectiveOffset;
    m_selectionStartVisible = visible.contains(start);
    m_selectionEndVisible = visible.contains(end);
}

void RenderEditor::paintHandleLayers(const QList<TextSelectionPoint> &points)
{
    const auto clamp = [this](QPointF point) {
        // std::clamp needs its upper bound to be no lower than its lower one, hence the floor of 0
        // on the size.
        return QPointF(std::clamp(point.x(), 0.0, std::max(0.0, size().width())),
                       std::clamp(point.y(), 0.0, std::max(0.0, size().height())));
    };
    // One point means a collapsed selection and sets just the start anchor, two points set both,
    // and an empty list clears both, so no anchor survives from an earlier paint.
    m_startHandleAnchor = points.isEmpty() ? std::nullopt : std::optional(clamp(points.front().point));
    m_endHandleAnchor = points.size() == 2 ? std::optional(clamp(points.back().point)) : std::nullopt;
}

// --- geometry ---

TextPosition RenderEditor::getPositionForOffset(QPointF point) const
{
    const qsizetype index = childIndexAtOffset(point);
    const TextPosition local = laidOutChild(index).getPositionForOffset(point - childOffset(index));
    // Children count offsets from their own start: local offset 3 in a child that starts at 12 is
    // document offset 15.
    return {local.offset + childStart(index), local.affinity};
}

QPointF RenderEditor::getOffsetForCaret(TextPosition position) const
{
    const qsizetype index = childAtPosition(position);
    const TextPosition local{position.offset - childStart(index), position.affinity};
    // Laying the child out may change its height, but that does not move its own top, so the sum
    // holds either way.
    return laidOutChild(index).getOffsetForCaret(local) + childOffset(index);
}

QRectF RenderEditor::getLocalRectForCaret(TextPosition position) const
{
    const qsizetype index = childAtPosition(position);
    const TextPosition local{position.offset - childStart(index), position.affinity};
    return laidOutChild(index).getLocalRectForCaret(local).translated(0, childOffset(index).y());
}

double RenderEditor::preferredLineHeight(TextPosition position) const
{
    const qsizetype index = childAtPosition(position);
    return laidOutChild(index).preferredLineHeight({position.offset - childStart(index), position.affinity});
}

QList<TextSelectionPoint> RenderEditor::getEndpointsForSelection(const TextSelection &selection) const
{
    // Answers with an empty list where the lookups below would throw StateError.
    // getOffsetToRevealCursor and paintHandleLayers both take the empty list as nothing to show.
    if (childCount() == 0)
        return {};
    if (selection.isCollapsed()) {
        const qsizetype index = childAtPosition({selection.extent()});
        const TextPosition local{selection.extent() - childStart(index), selection.affinity()};
        const RenderEditableBox &child = laidOutChild(index);
        // The point lies at the bottom of the caret's line: a caret top of 40 and a line height of
        // 20 give y = 60.
        const QPointF point = QPointF(0, child.preferredLineHeight(local)) + child.getOffsetForCaret(local) + childOffset(index);
        return {{point, std::nullopt}};
    }
    const auto endpoint = [&](qsizetype offset, bool base) {
        const qsizetype index = childIndexAtPosition(offset);
        const RenderEditableBox &child = laidOutChild(index);
        const TextSelection local = localSelection(*child.container(), selection, true);
        const TextSelectionPoint point = base ? child.getBaseEndpointForSelection(local) : child.getExtentEndpointForSelection(local);
        return TextSelectionPoint{point.point + childOffset(index), point.direction};
    };
    // Asked for start and end, not base and extent, so the points come in document order even when
    // the selection was made backwards.
    return {endpoint(selection.start(), true), endpoint(selection.end(), false)};
}

TextPosition RenderEditor::getTextPositionAbove(TextPosition position) const
{
    const qsizetype index = childAtPosition(position);
    const TextPosition local{position.offset - childStart(index), position.affinity};
    const RenderEditableBox &child = laidOutChild(index);
    // The child is asked first, since it may have a row of its own above. Only when it has none
    // does the move cross to the previous child.
    if (const std::optional<TextPosition> above = child.getPositionAbove(local))
        return {above->offset + childStart(index), above->affinity};
    if (index == 0)
        return {0};
    const RenderEditableBox &previous = laidOutChild(index - 1);
    const double x = child.getOffsetForCaret(local).x();
    // The offset before the previous child's last character lies on its bottom row, so the search
    // at this y lands there and not on its top row. The x can be carried over unchanged because
    // all children share the same left edge.
    const double y = previous.getOffsetForCaret({previous.container()->length() - 1}).y();
    const TextPosition found = previous.getPositionForOffset({x, y});
    return {childStart(index - 1) + found.offset, TextAffinity::Downstream};
}

TextPosition RenderEditor::getTextPositionBelow(TextPosition position) const
{
    const qsizetype index = childAtPosition(position);
    const TextPosition local{position.offset - childStart(index), position.affinity};
    const RenderEditableBox &child = laidOutChild(index);
    if (const std::optional<TextPosition> below = child.getPositionBelow(local))
        return {below->offset + childStart(index), below->affinity};
    // In a document of length 13 this is offset 12.
    if (index + 1 >= childCount())
        return {m_document->length() - 1};   // before the final newline
    const RenderEditableBox &next = laidOutChild(index + 1);
    const double x = child.getOffsetForCaret(local).x();
    // The counterpart of moving up: the caret at offset 0 gives the y of the next child's top row.
    const double y = next.getOffsetForCaret({0}).y();
    const TextPosition found = next.getPositionForOffset({x, y});
    return {childStart(index + 1) + found.offset, TextAffinity::Downstream};
}

TextPosition RenderEditor::getTextPositionMoveVertical(TextPosition position, double distance) const
{
    // A positive distance goes down. Past either end of the content childIndexAtOffset settles on
    // the first or last child, so the move ends there.
    return getPositionForOffset(getOffsetForCaret(position) + QPointF(0, distance));
}

TextRange RenderEditor::getWordBoundary(TextPosition position) const
{
    const qsizetype index = childAtPosition(position);
    const TextRange word = laidOutChild(index).getWordBoundary({position.offset - childStart(index), position.affinity});
    return {word.start + childStart(index), word.end + childStart(index)};
}

TextSelection RenderEditor::getLineAtOffset(TextPosition position) const
{
    const qsizetype index = childAtPosition(position);
    const TextRange row = laidOutChild(index).getLineBoundary({position.offset - childStart(index), position.affinity});
    return TextSelection(row.start + childStart(index), row.end + childStart(index));
}

std::optional<double> RenderEditor::getOffsetToRevealCursor(double viewportHeight, double scrollOffset,
                                                            double offsetInViewport) const
{
    const QList<TextSelectionPoint> points = getEndpointsForSelection(m_selection);
    if (points.isEmpty())
        return std::nullopt;
    // Picks which end to keep in view. A selection that is not a drag follows its start, a drag
    // follows the end that first() tells, and an unset value means the later end.
    const bool first = m_selection.isCollapsed() || !m_selection.isDrag() || m_selection.first().value_or(false);
    const TextSelectionPoint &reference = first ? points.front() : points.back();
    const double lineHeight = preferredLineHeight({m_selection.extent()});
    // The reference lies at the bottom of its line, so the line height is taken off to reach the
    // top. For y = 500 and a line of 20, without inset or viewport offset, the caret spans 472 to
    // 508 with its margins. In a viewport 300 high, scroll 100 gives 208, scroll 480 gives 472 and
    // scroll 300 gives none.
    const double caretTop = reference.point.y() - lineHeight - kCaretMargin + offsetInViewport + scrollBottomInset();
    const double caretBottom = reference.point.y() + kCaretMargin + offsetInViewport + scrollBottomInset();
    double target = 0.0;
    // Tested first, so the caret's top wins when the viewport is too low to hold the line with
    // both margins.
    if (caretTop < scrollOffset)
        target = caretTop;
    else if (caretBottom > scrollOffset + viewportHeight)
        target = caretBottom - viewportHeight;
    else
        return std::nullopt;
    return std::max(0.0, target);
}

// --- selection operations ---

void RenderEditor::handleSelectionChange(const TextSelection &next, SelectionChangedCause cause)
{
    // An equal selection is normally dropped. Keyboard changes go out regardless, and so does a
    // caret at 0 without focus, so that a tap at the start of an unfocused editor is still heard
    // of. m_selection is not touched here: it changes when setSelection is called.
    const bool report = next != m_selection || cause == SelectionChangedCause::Keyboard ||
                        (next == TextSelection(0, 0) && !m_hasFocus);
    if (report && m_onSelectionChanged)
        m_onSelectionChanged(next, cause);
}

void RenderEditor::selectPosition(SelectionChangedCause cause)
{
    if (m_lastTapDownPosition)
        selectPositionAt(*m_lastTapDownPosition, cause);
}

// Returns the position it found whether or not it was reported, which handleDragStart relies on
// for its anchor.
TextSelection RenderEditor::selectPositionAt(QPointF from, SelectionChangedCause cause)
{
    const TextPosition position = getPositionForOffset(from);
    const TextSelection next(position.offset, position.offset, position.affinity);
    handleSelectionChange(next, cause);
    return next;
}

void RenderEditor::selectWord(SelectionChangedCause cause)
{
    if (m_lastTapDownPosition)
        selectWordsInRange(*m_lastTapDownPosition, std::nullopt, cause);
}

void RenderEditor::selectWordsInRange(QPointF from, std::optional<QPointF> to, SelectionChangedCause cause)
{
    const TextSelection first = selectWordAtPosition(getPositionForOffset(from));
    const TextSelection last = to ? selectWordAtPosition(getPositionForOffset(*to)) : first;
    // Joins the start of the first word to the end of the last: from 0..3 to 4..7 gives 0..7.
    // Without a second point both are the same word.
    handleSelectionChange(TextSelection(first.base(), last.extent(), first.affinity()), cause);
}

TextSelection RenderEditor::selectWordAtPosition(TextPosition position) const
{
    const TextRange word = getWordBoundary(position);
    // For a word at 4..7, offset 5 selects it, while offset 7 is already past it and gives a caret
    // at 7 that keeps its affinity.
    if (position.offset < word.end)
        return TextSelection(word.start, word.end);
    return TextSelection(position.offset, position.offset, position.affinity);
}

void RenderEditor::selectWordEdge(SelectionChangedCause)
{
    if (!m_lastTapDownPosition)
        return;
    const TextPosition position = getPositionForOffset(*m_lastTapDownPosition);
    const qsizetype index = childAtPosition(position);
    const TextRange local = laidOutChild(index).getWordBoundary({position.offset - childStart(index), position.affinity});
    const TextRange word{local.start + childStart(index), local.end + childStart(index)};
    if (childAt(index).container()->style().containsKey(keys::placeholder))
        return;
    // For a word at 4..9, offsets 4 and 5 put the caret at 4, and 6 and beyond put it at 9. The
    // second test serves one-letter words: at 4..5, offset 5 is just 1 from the start but belongs
    // to the end.
    if (position.offset - word.start > 1 || position.offset == word.end)
        handleSelectionChange(TextSelection(word.end, word.end, TextAffinity::Upstream), SelectionChangedCause::Tap);
    else
        handleSelectionChange(TextSelection::collapsed(word.start), SelectionChangedCause::Tap);
}

void RenderEditor::extendSelection(QPointF to, SelectionChangedCause cause)
{
    const qsizetype offset = getPositionForOffset(to).offset;
    TextSelection next;
    // Measured against the anchor, not the current selection, so a drag can cross from one side to
    // the other and keep the anchored range. With an anchor of 4..7, offset 2 gives 2..7 and
    // offset 10 gives 4..10, while 5 reports nothing.
    if (offset < m_selectionAnchor.base())
        next = TextSelection(offset, m_selectionAnchor.extent(), m_selection.affinity());
    else if (offset > m_selectionAnchor.extent())
        next = TextSelection(m_selectionAnchor.base(), offset, m_selection.affinity());
    else
        return;
    handleSelectionChange(next, cause);
}

void RenderEditor::handleDragStart(QPointF point)
{
    m_dragging = true;
    const TextSelection next = selectPositionAt(point, SelectionChangedCause::Drag);
    // While the drag flag is up setSelection leaves the anchor alone, so it is set here directly.
    m_selectionAnchor = next;
}

// --- the floating caret ---

void RenderEditor::setFloatingCursor(FloatingCursorDragState state, QPointF boundedOffset, TextPosition position,
                                     std::optional<double> resetLerpValue)
{
    // Origin shift and edge flags belong to one drag. Left over from the last one, they would
    // displace the new caret from its first move on.
    if (state == FloatingCursorDragState::Start) {
        m_floatingOriginShift = QPointF();
        m_lastFloatingOffset.reset();
        m_reanchorLeft = m_reanchorRight = m_reanchorTop = m_reanchorBottom = false;
    }
    m_floatingCursorActive = state != FloatingCursorDragState::End;
    if (m_floatingCursorActive) {
        m_floatingCursorPosition = position;
        QPointF adjustment(0.5, 1.0);
        // A value of 0 keeps the full growth, 0.25 leaves 0.375 by 0.75, and 1 leaves the caret at
        // its plain size.
        if (resetLerpValue)
            adjustment *= 1.0 - *resetLerpValue;   // interpolated towards none
        const qsizetype index = childAtPosition(position);
        const QRectF prototype = laidOutChild(index).getCaretPrototype({position.offset - childStart(index), position.affinity});
        // Growth applies on both sides, so a 2 by 20 caret becomes 3 by 22 before it is moved to
        // the bounded offset.
        m_floatingCursorRect = prototype.adjusted(-adjustment.x(), -adjustment.y(), adjustment.x(), adjustment.y())
                                   .translated(boundedOffset);
        if (m_cursorController)
            m_cursorController->setFloatingCursorTextPosition(position);
    } else {
        // Without a rectangle paintFloatingCursor draws nothing.
        m_floatingCursorRect.reset();
        if (m_cursorController)
            m_cursorController->setFloatingCursorTextPosition(std::nullopt);
    }
}

// Holds the floating caret inside the editor while the raw offset may run on past an edge. State
// carries over between calls, so they must follow the drag in order, after setFloatingCursor with
// Start.
QPointF RenderEditor::calculateBoundedFloatingCursorOffset(QPointF raw, double lineHeight)
{
    const double left = kFloatingLeft;
    const double top = kFloatingTop;
    const double right = size().width() - kFloatingRight;
    // A height of 200 and a line of 20 give a lower limit of 185.
    const double bottom = size().height() - lineHeight + kFloatingBottom;
    // The first call of a drag has no earlier offset and a delta of zero, which neither drops nor
    // raises an edge flag.
    const QPointF delta = m_lastFloatingOffset ? raw - *m_lastFloatingOffset : QPointF();

    if (m_reanchorLeft && delta.x() > 0) {
        // Turning back after an overshoot moves the origin, so the caret leaves the edge at once
        // instead of waiting for the overshoot to be undone. After running out to -16, a raw x of
        // -10 sets the shift to -14 and gives 4, the edge itself, and a raw x of -5 then gives 9.
        m_floatingOriginShift.setX(raw.x() - left);
        m_reanchorLeft = false;
    } else if (m_reanchorRight && delta.x() < 0) {
        m_floatingOriginShift.setX(raw.x() - right);
        m_reanchorRight = false;
    }
    if (m_reanchorTop && delta.y() > 0) {
        m_floatingOriginShift.setY(raw.y() - top);
        m_reanchorTop = false;
    } else if (m_reanchorBottom && delta.y() < 0) {
        m_floatingOriginShift.setY(raw.y() - bottom);
        m_reanchorBottom = false;
    }

    const QPointF current = raw - m_floatingOriginShift;
    // In an editor too small for its margins the far limit could fall below the near one, so it is
    // raised to it and the caret stays at the near edge.
    const QPointF bounded(std::clamp(current.x(), left, std::max(left, right)), std::clamp(current.y(), top, std::max(top, bottom)));
    // A flag goes up while the caret is past the edge and still moving outwards, for the next
    // inward move to act on.
    if (current.x() < left && delta.x() < 0)
        m_reanchorLeft = true;
    else if (current.x() > right && delta.x() > 0)
        m_reanchorRight = true;
    if (current.y() < top && delta.y() < 0)
        m_reanchorTop = true;
    else if (current.y() > bottom && delta.y() > 0)
        m_reanchorBottom = true;
    // The raw offset is stored, not the bounded one, because the bounded one stands still at an
    // edge and would hide the change of direction.
    m_lastFloatingOffset = raw;
    return bounded;
}

} // namespace brevadine::richtext
