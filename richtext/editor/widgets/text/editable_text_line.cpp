// richtext/editor/widgets/text/editable_text_line.cpp
#include "richtext/editor/widgets/text/editable_text_line.h"

#include "richtext/editor/widgets/text/text_selection.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace brevadine::richtext {

namespace {
constexpr QRgb kFloatingCaretGrey = 0xFF9E9E9E;
} // namespace

QString textLineSlotName(TextLineSlot slot)
{
    return slot == TextLineSlot::Leading ? QStringLiteral("TextLineSlot.leading") : QStringLiteral("TextLineSlot.body");
}

RenderEditableTextLine::RenderEditableTextLine(const EditableTextLineConfig &config)
    : m_line(config.line), m_indentWidth(config.indentWidth), m_verticalSpacing(config.verticalSpacing),
      m_textDirection(config.textDirection), m_selection(config.selection), m_selectionColor(config.selectionColor),
      m_hasFocus(config.hasFocus), m_devicePixelRatio(config.devicePixelRatio), m_cursorController(config.cursorController),
      m_inlineCodeStyle(config.inlineCodeStyle), m_decoration(config.decoration)
{
}

// The connections made here capture this and have no context object, so Qt would not drop them
// when the line dies. Without detach() the controller could call into a destroyed object.
RenderEditableTextLine::~RenderEditableTextLine()
{
    detach();
}

// Each setter returns early on an equal value, so an unchanged configuration requests nothing. The
// line is set first because the selection, colour and focus setters measure their ranges against
// m_line, which must not be null there.
void RenderEditableTextLine::update(const EditableTextLineConfig &config)
{
    setLine(config.line);
    setPadding(config.indentWidth, config.verticalSpacing);
    setTextDirection(config.textDirection);
    setTextSelection(config.selection);
    setColor(config.selectionColor);
    setHasFocus(config.hasFocus);
    setDevicePixelRatio(config.devicePixelRatio);
    setCursorCont(config.cursorController);
    setInlineCodeStyle(config.inlineCodeStyle);
    setDecoration(config.decoration);
}

void RenderEditableTextLine::markNeedsLayout()
{
    // The flag is set even while detached, so the next layout() does the work although no request
    // could be sent.
    m_needsLayout = true;
    if (m_attached && m_requestLayout)
        m_requestLayout();
}

void RenderEditableTextLine::safeMarkNeedsPaint()
{
    if (m_attached && m_requestPaint)
        m_requestPaint();
}

void RenderEditableTextLine::setLine(const Line *line)
{
    if (line == m_line)
        return;
    m_line = line;
    // The cached answer was worked out from the old line's offset and length.
    m_containsCursor.reset();
    markNeedsLayout();
}

void RenderEditableTextLine::setPadding(HorizontalSpacing indentWidth, VerticalSpacing verticalSpacing)
{
    if (indentWidth == m_indentWidth && verticalSpacing == m_verticalSpacing)
        return;
    m_indentWidth = indentWidth;
    m_verticalSpacing = verticalSpacing;
    m_paddingResolved = false;
    markNeedsLayout();
}

void RenderEditableTextLine::setTextDirection(Qt::LayoutDirection direction)
{
    if (direction == m_textDirection)
        return;
    m_textDirection = direction;
    if (m_leading)
        m_leading->setTextDirection(direction);
    m_paddingResolved = false;
    markNeedsLayout();
}

void RenderEditableTextLine::setTextSelection(const TextSelection &selection)
{
    if (selection == m_selection)
        return;
    // Read before the selection is replaced: a line that the selection has just left must still
    // repaint to erase it.
    const bool touchedBefore = containsTextSelection();
    if (m_listensToCaret)
        stopListeningToCaret();
    m_selection = selection;
    m_selectionBoxesValid = false;
    m_containsCursor.reset();
    // The cache was reset above, so this tests the new selection. Only a line that holds the caret
    // subscribes to caret changes, which keeps other lines from repainting with it.
    if (m_attached && containsCursor())
        listenToCaret();
    if (touchedBefore || containsTextSelection())
        safeMarkNeedsPaint();
}

void RenderEditableTextLine::setColor(const QColor &selectionColor)
{
    if (selectionColor == m_selectionColor)
        return;
    m_selectionColor = selectionColor;
    if (containsTextSelection())
        safeMarkNeedsPaint();
}

void RenderEditableTextLine::setDevicePixelRatio(double ratio)
{
    if (ratio == m_devicePixelRatio)
        return;
    m_devicePixelRatio = ratio;
    markNeedsLayout();
}

void RenderEditableTextLine::setCursorCont(CursorCont *controller)
{
    if (controller == m_cursorController)
        return;
    const bool attached = m_attached;
    auto paint = m_requestPaint;
    auto layout = m_requestLayout;
    // The order matters: detach() drops the connections to the old controller, and attach()
    // connects to whatever m_cursorController holds when it runs, so the new pointer is stored in
    // between.
    if (attached)
        detach();
    m_cursorController = controller;
    if (attached)
        attach(paint, layout);
    markNeedsLayout();
}

void RenderEditableTextLine::setInlineCodeStyle(const InlineCodeStyle &style)
{
    if (style == m_inlineCodeStyle)
        return;
    m_inlineCodeStyle = style;
    markNeedsLayout();
}

void RenderEditableTextLine::setDecoration(const std::optional<BoxDecoration> &decoration)
{
    if (decoration == m_decoration)
        return;
    m_decoration = decoration;
    safeMarkNeedsPaint();
}

void RenderEditableTextLine::setHasFocus(bool hasFocus)
{
    if (hasFocus == m_hasFocus)
        return;
    m_hasFocus = hasFocus;
    // Focus affects only whether paint() shows the caret, so a line without it has nothing to
    // redraw.
    if (containsCursor())
        safeMarkNeedsPaint();
}

void RenderEditableTextLine::setLeading(std::unique_ptr<LeadingBox> leading)
{
    // The line owns the leading box; the previous one is destroyed here, and null removes it. The
    // new box is given the current direction, since setTextDirection() tells only the box present
    // at the time.
    m_leading = std::move(leading);
    if (m_leading)
        m_leading->setTextDirection(m_textDirection);
    markNeedsLayout();
}

void RenderEditableTextLine::setPreedit(const Preedit &preedit)
{
    Preedit local;
    const qsizetype start = m_line ? m_line->documentOffset() : 0;
    // An offset at the line's break is the end of its text; one past it is the next line's.
    if (m_line && preedit.isActive() && preedit.offset >= start && preedit.offset < start + m_line->length()) {
        local = preedit;
        local.offset -= start;
    }
    if (m_body.setPreedit(std::move(local)))
        markNeedsLayout();
}

void RenderEditableTextLine::setBody(ParagraphContent content)
{
    if (m_body.setContent(std::move(content)))
        markNeedsLayout();
}

void RenderEditableTextLine::attach(std::function<void()> requestPaint, std::function<void()> requestLayout)
{
    // Detaching first keeps a second attach() from doubling the connections.
    detach();
    m_attached = true;
    m_requestPaint = std::move(requestPaint);
    m_requestLayout = std::move(requestLayout);
    if (!m_cursorController)
        return;
    m_floatingChanged = QObject::connect(m_cursorController, &CursorCont::floatingCursorTextPositionChanged, [this] {
        // A floating cursor can enter or leave the line while the selection stays the same, so the
        // cached answer cannot be kept.
        m_containsCursor.reset();
        safeMarkNeedsPaint();
    });
    if (containsCursor())
        listenToCaret();
}

void RenderEditableTextLine::detach()
{
    QObject::disconnect(m_floatingChanged);
    if (m_listensToCaret)
        stopListeningToCaret();
    // The two request functions stay stored, but m_attached now keeps them from being called.
    m_attached = false;
}

void RenderEditableTextLine::listenToCaret()
{
    if (!m_cursorController)
        return;
    // A new style can change the caret's size, and m_caretPrototype is computed in layout(), so a
    // repaint would not be enough. A colour change needs only the repaint.
    m_caretChanged = QObject::connect(m_cursorController, &CursorCont::styleChanged, [this] { markNeedsLayout(); });
    m_caretColorChanged = QObject::connect(m_cursorController, &CursorCont::cursorColorChanged, [this] { safeMarkNeedsPaint(); });
    m_listensToCaret = true;
}

void RenderEditableTextLine::stopListeningToCaret()
{
    QObject::disconnect(m_caretChanged);
    QObject::disconnect(m_caretColorChanged);
    m_listensToCaret = false;
}

// Puts the indent on the side where the text starts: a left indent of 24 resolves to 24 and 0 for
// left-to-right text, and to 0 and 24 for right-to-left. Only indentWidth.left is read.
void RenderEditableTextLine::resolvePadding()
{
    if (m_paddingResolved)
        return;
    const bool ltr = m_textDirection == Qt::LeftToRight;
    m_resolvedLeft = ltr ? m_indentWidth.left : 0.0;
    m_resolvedRight = ltr ? 0.0 : m_indentWidth.left;
    m_paddingResolved = true;
}

void RenderEditableTextLine::layout(double maxWidth)
{
    // The resolved paddings used here may be stale only after setPadding() or setTextDirection(),
    // and both set m_needsLayout, so the test ends before reading them. The last condition catches
    // a body that needs layout although the line was not marked.
    if (!m_needsLayout && maxWidth == m_width && !m_body.needsLayout(m_width - m_resolvedLeft - m_resolvedRight))
        return;
    m_needsLayout = false;
    m_width = maxWidth;
    // The selection boxes and the step limit of getPositionAbove() were measured on the old
    // layout.
    m_selectionBoxesValid = false;
    m_maxAboveSteps.reset();
    resolvePadding();
    // The clamp keeps a width narrower than the indent from turning negative. With 300 available
    // and an indent of 24, the body gets 276.
    const double inner = std::max(0.0, maxWidth - m_resolvedLeft - m_resolvedRight);
    m_body.layout(inner);
    const QSizeF body = m_body.size();
    if (m_leading) {
        const double start = m_textDirection == Qt::LeftToRight ? m_resolvedLeft : m_resolvedRight;
        const QSizeF leading = m_leading->layout(start, body.height());
        const double width = m_resolvedLeft + body.width() + m_resolvedRight;
        m_leadingPosition = m_textDirection == Qt::LeftToRight ? QPointF(0, m_verticalSpacing.top)
                                                               : QPointF(width - leading.width(), m_verticalSpacing.top);
    }
    // The width follows the body's own size rather than maxWidth.
    m_size = QSizeF(m_resolvedLeft + body.width() + m_resolvedRight,
                    m_verticalSpacing.top + body.height() + m_verticalSpacing.bottom);
    // Two pixels shorter than the line at each end.
    m_caretPrototype = QRectF(0, 2, cursorWidth(), m_body.preferredLineHeight() - 4);
}

double RenderEditableTextLine::minIntrinsicWidth(double height) const
{
    // The given height includes the vertical spacing, which is taken off before the leading box is
    // asked for its width. Widths are rounded up so that a fraction of a pixel is not lost.
    const double inner = std::max(0.0, height - m_verticalSpacing.top - m_verticalSpacing.bottom);
    const double leading = m_leading ? std::ceil(m_leading->intrinsicWidth(inner)) : 0.0;
    return m_indentWidth.left + leading + std::ceil(std::max(0.0, m_body.minIntrinsicWidth()));
}

double RenderEditableTextLine::maxIntrinsicWidth(double height) const
{
    const double inner = std::max(0.0, height - m_verticalSpacing.top - m_verticalSpacing.bottom);
    const double leading = m_leading ? std::ceil(m_leading->intrinsicWidth(inner)) : 0.0;
    return m_indentWidth.left + leading + std::ceil(std::max(0.0, m_body.maxIntrinsicWidth()));
}

double RenderEditableTextLine::distanceToBaseline() const
{
    return m_body.distanceToBaseline() + m_verticalSpacing.top;
}

// The answer is cached, and is reset when the line, the selection or the floating position
// changes. An active floating cursor takes precedence over the selection, and the controller must
// then have a position, as the optional is read unchecked. A line at 10 with length 6 holds
// offsets 10 to 15.
bool RenderEditableTextLine::containsCursor() const
{
    if (!m_containsCursor) {
        const qsizetype start = m_line->documentOffset();
        const qsizetype end = start + m_line->length() - 1;   // the newline's offset counts
        const auto holds = [&](qsizetype offset) { return start <= offset && offset <= end; };
        if (m_cursorController && m_cursorController->isFloatingCursorActive())
            m_containsCursor = holds(m_cursorController->floatingCursorTextPosition()->offset);
        else
            m_containsCursor = m_selection.isCollapsed() && holds(m_selection.base());
    }
    return *m_containsCursor;
}

// Both ends count, so a selection from 4 to 10 touches a line that starts at 10. A collapsed
// selection counts too, which makes setTextSelection() repaint the lines the caret leaves and
// enters.
bool RenderEditableTextLine::containsTextSelection() const
{
    const qsizetype start = m_line->documentOffset();
    return m_selection.end() >= start && m_selection.start() <= start + m_line->length() - 1;
}

// Later steps cover earlier ones: leading box, decoration, inline code backgrounds, text,
// selection, with the caret just before or just after the text. It relies on layout() having set
// m_size and m_leadingPosition.
void RenderEditableTextLine::paint(QPainter &painter, QPointF offset)
{
    if (m_leading)
        m_leading->paint(painter, offset + m_leadingPosition);
    if (m_decoration) {
        const QRectF rect(offset, m_size);
        if (m_decoration->color) {
            QPainterPath path;
            path.addRoundedRect(rect, m_decoration->radius, m_decoration->radius);
            painter.fillPath(path, *m_decoration->color);
        }
        if (m_decoration->leftBorderWidth > 0)
            painter.fillRect(QRectF(rect.topLeft(), QSizeF(m_decoration->leftBorderWidth, rect.height())),
                             m_decoration->leftBorderColor);
    }
    const QPointF bodyOffset = offset + bodyPosition();
    // An invalid background colour ends the loop at once. The node offsets are used as positions
    // in the body without subtracting the line's document offset.
    for (const Node *node = m_line->first(); node && m_inlineCodeStyle.backgroundColor.isValid(); node = node->next()) {
        if (node->type() != NodeType::Text || !node->style().containsKey(keys::inlineCode))
            continue;
        const qsizetype start = node->offset();
        QPainterPath path;
        for (const TextBox &box : m_body.getBoxesForSelection(TextSelection(start, start + node->length()))) {
            // Widens the box by 2 on both sides and moves it down by 1 with its height unchanged:
            // x 10 to 50, y 0 to 18 becomes x 8 to 52, y 1 to 19.
            const QRectF rect = box.rect.adjusted(-2, 1, 2, 1).translated(bodyOffset);
            path.addRoundedRect(rect, 3, 3);
        }
        painter.fillPath(path, m_inlineCodeStyle.backgroundColor);
    }
    // containsCursor() comes last, so it is not evaluated for a line without focus or a
    // controller. The same test guarantees paintCaret() a non-null controller.
    const bool showCaret = m_hasFocus && m_cursorController && m_cursorController->showCursor() && containsCursor();
    if (showCaret && !m_cursorController->style().paintAboveText)
        paintCaret(painter, bodyOffset);
    m_body.paint(painter, bodyOffset);
    if (showCaret && m_cursorController->style().paintAboveText)
        paintCaret(painter, bodyOffset);

    if (!containsTextSelection())
        return;
    // The boxes are kept in body coordinates, so painting at another offset can reuse them; a new
    // selection or layout discards them.
    if (!m_selectionBoxesValid) {
        const TextSelection local = localSelection(*m_line, m_selection, false);
        m_selectionBoxes = m_body.getBoxesForSelection(local);
        const qsizetype lineOffset = m_line->documentOffset();
        // An empty line has no text to put a box around, so a strip 3 pixels wide stands for it
        // when its offset lies from base up to, but not including, extent.
        if (m_line->isEmpty() && lineOffset >= m_selection.base() && lineOffset < m_selection.extent())
            m_selectionBoxes.append({QRectF(0, 0, 3, m_body.preferredLineHeight()), m_textDirection});
        m_selectionBoxesValid = true;
    }
    // The selection goes over the text already painted, so an opaque colour would hide the text.
    // std::as_const keeps the loop from detaching the shared list.
    for (const TextBox &box : std::as_const(m_selectionBoxes))
        painter.fillRect(box.rect.translated(bodyOffset), m_selectionColor);
}

void RenderEditableTextLine::paintCaret(QPainter &painter, QPointF bodyOffset) const
{
    // A floating position replaces the selection's extent, and the caret turns grey. Both are
    // document offsets and are made relative to the line: with the line at 100, offset 104 becomes
    // 4.
    const std::optional<TextPosition> floating = m_cursorController->floatingCursorTextPosition();
    const qsizetype lineOffset = m_line->documentOffset();
    const TextPosition position = floating ? TextPosition{floating->offset - lineOffset, floating->affinity}
                                           : TextPosition{m_selection.extent() - lineOffset, m_selection.affinity()};
    const QColor color = floating ? QColor::fromRgba(kFloatingCaretGrey) : m_cursorController->cursorColor();
    CursorPainter(m_body, m_cursorController->style(), m_caretPrototype, color, m_devicePixelRatio)
        .paint(painter, bodyOffset, position, m_line->hasEmbed());
}

LineHit RenderEditableTextLine::hitTest(QPointF point) const
{
    // The leading box is tried first, so where it overlaps the body it wins and no span is
    // reported. The point is relative to the line's top left corner and is shifted into the
    // coordinates of the part being asked.
    if (m_leading && m_leading->hitTest(point - m_leadingPosition))
        return {true, nullptr};
    return {false, m_body.spanAt(point - bodyPosition())};
}

bool RenderEditableTextLine::tapLeading(QPointF point)
{
    // True only if the point hits the box and the box's tap() also returns true.
    return m_leading && m_leading->hitTest(point - m_leadingPosition) && m_leading->tap(point - m_leadingPosition);
}

bool RenderEditableTextLine::tapSpan(QPointF point)
{
    const LineHit hit = hitTest(point);
    if (hit.leading || !hit.span || !hit.span->recognizer || !hit.span->recognizer->onTap)
        return false;
    // A copy: the action may change the document, and with it this line's spans.
    const std::shared_ptr<TapRecognizer> recognizer = hit.span->recognizer;
    // Nothing reads hit or a member of this line after the call, because the action may have made
    // them invalid.
    recognizer->onTap();
    return true;
}

TextPosition RenderEditableTextLine::getPositionForOffset(QPointF point) const
{
    return m_body.getPositionForOffset(point - bodyPosition());
}

QPointF RenderEditableTextLine::getOffsetForCaret(TextPosition position) const
{
    // The prototype comes from the last layout(), so caret positions are valid only after one. The
    // result is in line coordinates, ready to be passed to getPositionForOffset().
    return m_body.getOffsetForCaret(position, m_caretPrototype) + bodyPosition();
}

QRectF RenderEditableTextLine::getLocalRectForCaret(TextPosition position) const
{
    QRectF rect = QRectF(0, 0, cursorWidth(), cursorHeight()).translated(getOffsetForCaret(position));
    if (m_cursorController && m_cursorController->style().offset)
        rect.translate(*m_cursorController->style().offset);
    return rect;
}

TextRange RenderEditableTextLine::getWordBoundary(TextPosition position) const
{
    return m_body.getWordBoundary(position);
}

// Looks factor line heights below the caret's offset, or above it when negative. A point outside
// the body gives nullopt, which tells the caller that the move leaves this line. The right edge is
// still inside, so a caret after the last character of the widest row counts, but the bottom edge
// is not.
std::optional<TextPosition> RenderEditableTextLine::positionAt(TextPosition position, double factor) const
{
    const QPointF point = getOffsetForCaret(position) + QPointF(0, factor * m_body.preferredLineHeight());
    const QPointF inBody = point - bodyPosition();
    const QSizeF body = m_body.size();
    if (inBody.x() < 0 || inBody.y() < 0 || inBody.x() > body.width() || inBody.y() >= body.height())
        return std::nullopt;
    return getPositionForOffset(point);
}

std::optional<TextPosition> RenderEditableTextLine::getPositionBelow(TextPosition position) const
{
    // With rows 20 high and a caret offset at y 0, the point is at y 30, the middle of the next
    // row.
    return positionAt(position, 1.5);
}

std::optional<TextPosition> RenderEditableTextLine::getPositionAbove(TextPosition position) const
{
    // Small steps first, so a caret on a row taller than one line (a tall run) reaches the row
    // above it rather than skipping one.
    std::optional<TextPosition> found;
    // The step grows by a quarter line up to 4 and by whole lines from there: 0.5, 0.75, ... 4, 5,
    // 6. Passing the top of the body gives nullopt and ends the search, as does reaching a
    // different offset.
    for (double step = 0.5;; step += step < 4.0 ? 0.25 : 1.0) {
        found = positionAt(position, -step);
        if (!found || found->offset != position.offset)
            return found;
        if (step >= 4.0) {
            // The limit is computed only for long searches and kept until the next layout(). A
            // body 200 high with lines of 20 gives 11, so the search stops at step 12 even if the
            // offset never changes.
            if (!m_maxAboveSteps)
                m_maxAboveSteps = m_body.size().height() / m_body.preferredLineHeight() + 1;
            if (step > *m_maxAboveSteps)
                return found;
        }
    }
}

TextRange RenderEditableTextLine::getLineBoundary(TextPosition position) const
{
    // Half a line below the caret's offset, the height falls inside its row rather than on the
    // border between two rows.
    const double y = getOffsetForCaret(position).y() + m_body.preferredLineHeight() / 2;
    // Leaves out the newline, so the boundary ends before it.
    const qsizetype length = m_line->length() - 1;
    QList<TextBox> row;
    for (const TextBox &box : m_body.getBoxesForSelection(TextSelection(0, length))) {
        // The boxes are moved into line coordinates to match y and the points passed to
        // getPositionForOffset() below.
        const QRectF rect = box.rect.translated(bodyPosition());
        if (rect.top() < y && rect.bottom() > y)
            row.append({rect, box.direction});
    }
    if (row.isEmpty())
        return {0, 0};   // a line without text: its one row is empty
    const qsizetype start = getPositionForOffset(QPointF(row.front().rect.left(), y)).offset;
    const qsizetype end = getPositionForOffset(QPointF(row.back().rect.right(), y)).offset;
    // In right-to-left text the left edge has the higher offset: 9 at the left and 4 at the right
    // give the range 4 to 9.
    return {std::min(start, end), std::max(start, end)};
}

// Finds the point at the bottom of one end of a selection whose offsets are relative to the line.
// A collapsed selection uses the bottom of its caret and has no direction, since there is no box
// to take it from.
TextSelectionPoint RenderEditableTextLine::endpoint(const TextSelection &selection, bool base) const
{
    if (selection.isCollapsed())
        return {getOffsetForCaret({selection.extent(), selection.affinity()}) + QPointF(0, m_body.preferredLineHeight()), std::nullopt};
    const QList<TextBox> boxes = m_body.getBoxesForSelection(selection);
    if (boxes.isEmpty())
        return {getOffsetForCaret({base ? selection.base() : selection.extent(), selection.affinity()}) +
                    QPointF(0, m_body.preferredLineHeight()),
                std::nullopt};   // nothing of the selection shows in this line
    const TextBox &box = base ? boxes.front() : boxes.back();
    const QRectF rect = box.rect.translated(bodyPosition());
    const bool ltr = box.direction == Qt::LeftToRight;
    // The base is on the left in left-to-right text and on the right in right-to-left text, and
    // the extent is on the opposite side. For the extent of a right-to-left box, base and ltr are
    // both false, so the left edge is chosen.
    const double x = base == ltr ? rect.left() : rect.right();
    return {QPointF(x, rect.bottom()), box.direction};
}

TextSelectionPoint RenderEditableTextLine::getBaseEndpointForSelection(const TextSelection &selection) const
{
    return endpoint(selection, true);
}

TextSelectionPoint RenderEditableTextLine::getExtentEndpointForSelection(const TextSelection &selection) const
{
    return endpoint(selection, false);
}

TextPosition RenderEditableTextLine::globalToLocalPosition(TextPosition position) const
{
    // The range is not checked: a position before this line gives a negative offset.
    return {position.offset - m_line->documentOffset(), position.affinity};
}

} // namespace brevadine::richtext
