// richtext/editor/widgets/text/text_selection_gestures.cpp
#include "richtext/editor/widgets/text/text_selection_gestures.h"

#include "richtext/editor/raw_editor/raw_editor.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTimer>

#include <cmath>

namespace brevadine::richtext {

// Turns mouse events on the editor's viewport into taps, double and triple taps, long presses and
// drags, and answers them by moving the selection or showing the toolbar. The detector filters the
// events and keeps one press state, which goes from a tap to a long press, a drag or a cancelled
// press and is cleared on release. Timers on a shared clock join taps into double and triple ones
// and thin out drag updates. The builder's callbacks then act on the editor, using the pointer
// kind that onTapDown recorded, so onTapDown has to come first for each left press.
PointerKind pointerKindOf(const QMouseEvent &event)
{
    const QPointingDevice *device = event.pointingDevice();
    if (!device)
        return PointerKind::Mouse;
    switch (device->type()) {
    case QInputDevice::DeviceType::Mouse:
        return PointerKind::Mouse;
    case QInputDevice::DeviceType::TouchScreen:
        return PointerKind::Touch;
    case QInputDevice::DeviceType::TouchPad:
        return PointerKind::Trackpad;
    case QInputDevice::DeviceType::Stylus:
    case QInputDevice::DeviceType::Airbrush:
    case QInputDevice::DeviceType::Puck:
        return event.pointerType() == QPointingDevice::PointerType::Eraser ? PointerKind::InvertedStylus : PointerKind::Stylus;
    default:
        return PointerKind::Unknown;
    }
}

// --- the builder's default callbacks ---

EditorTextSelectionGestureDetector *EditorTextSelectionGestureDetectorBuilder::build(RichRawEditor &child,
                                                                                      std::shared_ptr<GestureClock> clock)
{
    // The child is passed on as QObject parent, so the detector is deleted together with the
    // editor.
    return new EditorTextSelectionGestureDetector(child, *this, std::move(clock));   // child owns it
}

// Null when there is no editor, which callers must test for.
RenderEditor *EditorTextSelectionGestureDetectorBuilder::renderEditor() const
{
    RichRawEditor *state = editor();
    return state ? &state->renderEditor() : nullptr;
}

// Event positions are relative to the viewport, while the render editor expects its own
// coordinates.
QPointF EditorTextSelectionGestureDetectorBuilder::editorPoint(const GestureDetails &details) const
{
    RichRawEditor *state = editor();
    return state ? state->toEditor(details.localPosition) : details.localPosition;
}

void EditorTextSelectionGestureDetectorBuilder::onTapDown(const GestureDetails &details)
{
    // Hands over the press position first; the word selection of a double tap is later called
    // without a point.
    if (RenderEditor *render = renderEditor())
        render->handleTapDown(editorPoint(details));
    m_lastPointerKind = details.kind;
    // Trackpads, inverted styluses and pointers of no known kind never bring the toolbar up.
    m_toolbarAllowed = details.kind == PointerKind::Mouse || details.kind == PointerKind::Touch ||
                       details.kind == PointerKind::Stylus;
}

void EditorTextSelectionGestureDetectorBuilder::onSecondarySingleTapUp(const GestureDetails &)
{
    RichRawEditor *state = editor();
    if (!state)
        return;
    // After the frame: the click may have just moved the caret or asked for focus.
    QTimer::singleShot(0, state, [this, state] {
        if (m_toolbarAllowed)
            state->showToolbar();
    });
}

void EditorTextSelectionGestureDetectorBuilder::onSingleLongTapEnd(const GestureDetails &)
{
    // A mouse gets no toolbar from a long press, a double tap or a drag; for it the secondary
    // click does that.
    if (RichRawEditor *state = editor(); state && !pointerIsMouse() && m_toolbarAllowed)
        state->showToolbar();
}

void EditorTextSelectionGestureDetectorBuilder::onDoubleTapDown(const GestureDetails &)
{
    RenderEditor *render = renderEditor();
    // With no children there is no text to select a word in.
    if (!render || render->childCount() == 0)
        return;
    render->selectWord(SelectionChangedCause::DoubleTap);
    if (RichRawEditor *state = editor(); !pointerIsMouse() && m_toolbarAllowed)
        QTimer::singleShot(0, state, [state] { state->showToolbar(); });
}

void EditorTextSelectionGestureDetectorBuilder::onTripleTapDown(const GestureDetails &details)
{
    RichRawEditor *state = editor();
    if (!state || state->showsPlaceholder() || state->renderEditor().childCount() == 0)
        return;
    // The point gives a document offset, and the document gives the line that holds it, so the
    // whole line is selected wherever in it the tap fell.
    const qsizetype offset = state->renderEditor().getPositionForOffset(editorPoint(details)).offset;
    const Line *line = state->controller().document().queryChild(offset).line;
    if (!line)
        return;
    const qsizetype start = line->documentOffset();
    PlainTextEditingValue value = state->textEditingValue();
    // The last character of a line is its newline, which stays out of the selection: a line at 10
    // with length 6 gives 10 to 15.
    value.selection = TextSelection(start, start + line->length() - 1);
    // The text in the value is unchanged; only the selection differs.
    state->setTextEditingValue(value, SelectionChangedCause::Tap);
}

void EditorTextSelectionGestureDetectorBuilder::onDragSelectionStart(const GestureDetails &details)
{
    if (RenderEditor *render = renderEditor(); render && render->childCount() > 0)
        render->handleDragStart(editorPoint(details));
}

void EditorTextSelectionGestureDetectorBuilder::onDragSelectionUpdate(const GestureDetails &details)
{
    if (RenderEditor *render = renderEditor(); render && render->childCount() > 0)
        render->extendSelection(editorPoint(details), SelectionChangedCause::Drag);
}

void EditorTextSelectionGestureDetectorBuilder::onDragSelectionEnd(const GestureDetails &)
{
    // Not tied to childCount() as the start and update are, so the end of a drag still reaches the
    // render editor if the content has gone meanwhile.
    if (RenderEditor *render = renderEditor())
        render->handleDragEnd();
    if (RichRawEditor *state = editor(); state && !pointerIsMouse() && m_toolbarAllowed)
        state->showToolbar();
}

// --- the detector ---

EditorTextSelectionGestureDetector::EditorTextSelectionGestureDetector(RichRawEditor &child,
                                                                       EditorTextSelectionGestureDetectorBuilder &builder,
                                                                       std::shared_ptr<GestureClock> clock)
    : QObject(&child), m_child(&child), m_builder(builder), m_clock(std::move(clock)), m_doubleTapTimer(*m_clock),
      m_tripleTapTimer(*m_clock), m_dragThrottleTimer(*m_clock), m_longPressTimer(*m_clock)
{
    // Installed on the viewport, because a Qt scroll area receives its mouse events there and not
    // on the outer widget.
    child.viewport()->installEventFilter(this);
}

EditorTextSelectionGestureDetector::~EditorTextSelectionGestureDetector() = default;   // the timers cancel themselves

GestureDetails EditorTextSelectionGestureDetector::detailsOf(const QMouseEvent &event) const
{
    // The last field, the offset from the origin, stays empty here and is filled in only for
    // long-press moves.
    return {event.position(), event.globalPosition(), pointerKindOf(event), event.modifiers(), {}};
}

// Returning true consumes the event, so the editor's own handlers do not see it; false lets it
// through.
bool EditorTextSelectionGestureDetector::eventFilter(QObject *watched, QEvent *event)
{
    // The editor is looked at for these events alone: while it is destroyed, its viewport still
    // gets others (a hide, a child removed) when it is no longer a RichRawEditor.
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove
        && type != QEvent::MouseButtonRelease && type != QEvent::ContextMenu)
        return false;
    if (!m_child || watched != m_child->viewport())
        return false;
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:   // the detector tells double taps itself, on its own clock
        return handlePress(*static_cast<QMouseEvent *>(event));
    case QEvent::MouseMove:
        return handleMove(*static_cast<QMouseEvent *>(event));
    case QEvent::MouseButtonRelease:
        return handleRelease(*static_cast<QMouseEvent *>(event));
    case QEvent::ContextMenu:
        // A secondary click already shows the toolbar; the menu key still reaches the editor.
        return static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Mouse;
    default:
        return false;
    }
}

bool EditorTextSelectionGestureDetector::handlePress(QMouseEvent &event)
{
    const GestureDetails details = detailsOf(event);
    if (event.button() == Qt::LeftButton) {
        // Text still being composed is committed first, so that the tap is resolved against the
        // final text.
        m_child->commitPreedit();
        if (m_child->tapLeadingAt(details.localPosition)) {
            // With no press recorded, the moves and the release that follow are not treated as a
            // tap or a drag.
            m_press = Press::None;   // a check box took the tap
            return true;
        }
        // The press is recorded before the callbacks run, and its details are kept as the origin
        // for measuring movement and starting a drag.
        m_press = Press::Tap;
        m_pressDetails = details;
        handleTapDown(details);
        // Only touch starts a long press; holding a mouse button still does nothing by itself.
        if (details.kind == PointerKind::Touch)
            m_longPressTimer.start(kLongPressMs, [this] { handleLongPressStart(); });
        return true;
    }
    if (event.button() == Qt::RightButton) {
        m_secondaryPress = details;
        handleSecondaryTapDown(details);
        return true;
    }
    return false;
}

bool EditorTextSelectionGestureDetector::handleMove(QMouseEvent &event)
{
    GestureDetails details = detailsOf(event);
    const double slop = QApplication::startDragDistance();
    // A secondary press that wanders off is forgotten, so its release does not bring up the
    // toolbar.
    if (m_secondaryPress && (details.localPosition - m_secondaryPress->localPosition).manhattanLength() >= slop)
        m_secondaryPress.reset();
    switch (m_press) {
    case Press::None:
        return false;
    case Press::Cancelled:
        return true;
    case Press::LongPress:
        details.offsetFromOrigin = details.localPosition - m_pressDetails.localPosition;
        handleLongPressMoveUpdate(details);
        return true;
    case Press::Drag:
        handleDragUpdate(details);
        return true;
    case Press::Tap:
        break;
    }
    // Small jitter still counts as a tap. With a drag distance of 10, a move of 4 across and 5
    // down adds up to 9 and is ignored, while 6 and 5 make 11 and end the tap.
    if ((details.localPosition - m_pressDetails.localPosition).manhattanLength() < slop)
        return true;
    // Stopped before the press changes state, as the finger or pen is now moving and must not
    // trigger a long press.
    m_longPressTimer.cancel();
    m_builder.onSingleTapCancel();
    if (m_pressDetails.kind != PointerKind::Mouse) {
        m_press = Press::Cancelled;   // a touch drag scrolls; the editor leaves it alone
        return true;
    }
    // The drag begins where the button went down.
    m_press = Press::Drag;
    // Started from the recorded press and not from the present position, so the text crossed
    // before the threshold was reached is selected too.
    m_builder.onDragSelectionStart(m_pressDetails);
    handleDragUpdate(details);
    return true;
}

bool EditorTextSelectionGestureDetector::handleRelease(QMouseEvent &event)
{
    const GestureDetails details = detailsOf(event);
    if (event.button() == Qt::RightButton) {
        // The press was dropped by a move or never seen here, so the release is left to the
        // editor.
        if (!m_secondaryPress)
            return false;
        m_secondaryPress.reset();
        handleSecondaryTapUp(details);
        return true;
    }
    if (event.button() != Qt::LeftButton)
        return false;
    // The state is cleared before a handler runs, so anything it sets off already finds the press
    // finished.
    const Press press = std::exchange(m_press, Press::None);
    m_longPressTimer.cancel();
    switch (press) {
    case Press::Tap:
        handleTapUp(details);
        return true;
    case Press::LongPress:
        handleLongPressEnd(details);
        return true;
    case Press::Drag:
        handleDragEnd(details);
        return true;
    case Press::Cancelled:
        return true;
    case Press::None:
        return false;
    }
    return false;
}

bool EditorTextSelectionGestureDetector::isWithinDoubleTapTolerance(QPointF globalPosition) const
{
    if (!m_lastTapOffset)
        return false;
    const QPointF delta = globalPosition - *m_lastTapOffset;
    // Straight-line distance in global coordinates, which do not shift when the editor scrolls or
    // moves between two taps.
    return std::hypot(delta.x(), delta.y()) <= kDoubleTapSlop;
}

// Ends the wait for a second tap. Timer and position are cleared together, so a later press cannot
// be paired with an old tap.
void EditorTextSelectionGestureDetector::doubleTapTimeout()
{
    m_doubleTapTimer.cancel();
    m_lastTapOffset.reset();
}

// Decides on press, not on release, whether this is a first, second or third tap. onTapDown is
// sent in all three cases, ahead of the more specific callback.
void EditorTextSelectionGestureDetector::handleTapDown(const GestureDetails &details)
{
    m_builder.onTapDown(details);
    // The third tap is tested before the second. The wait ends whether or not the press is near
    // enough; one too far away goes on below as an ordinary press.
    if (m_tripleTapTimer.isActive() && m_doubleTapOffset) {
        const QPointF delta = details.globalPosition - *m_doubleTapOffset;
        m_tripleTapTimer.cancel();
        m_doubleTapOffset.reset();
        if (std::hypot(delta.x(), delta.y()) <= kDoubleTapSlop) {
            m_builder.onTripleTapDown(details);
            m_isDoubleTap = true;   // its release does nothing more
            return;
        }
    }
    if (m_doubleTapTimer.isActive() && isWithinDoubleTapTolerance(details.globalPosition)) {
        m_builder.onDoubleTapDown(details);
        // Forgets the first tap, so that the next press can count as a third one but not as
        // another second one.
        doubleTapTimeout();
        m_isDoubleTap = true;
        // Kept for the release, which starts the triple-tap timer only if this is set.
        m_doubleTapOffset = details.globalPosition;
    }
}

void EditorTextSelectionGestureDetector::handleTapUp(const GestureDetails &details)
{
    if (!m_isDoubleTap) {
        m_builder.onSingleTapUp(details);
        m_lastTapOffset = details.globalPosition;
        // The time runs from the release, so how long the button was held does not count against
        // the double tap.
        m_doubleTapTimer.start(kDoubleTapTimeoutMs, [this] { doubleTapTimeout(); });
    } else if (m_doubleTapOffset) {
        m_tripleTapTimer.start(kDoubleTapTimeoutMs, [this] { m_doubleTapOffset.reset(); });
    }
    m_isDoubleTap = false;
}

void EditorTextSelectionGestureDetector::handleSecondaryTapDown(const GestureDetails &details)
{
    // A secondary press cancels a pending double tap; the double-tap flag is left as it is.
    if (m_doubleTapTimer.isActive() && isWithinDoubleTapTolerance(details.globalPosition))
        doubleTapTimeout();
}

void EditorTextSelectionGestureDetector::handleSecondaryTapUp(const GestureDetails &details)
{
    m_builder.onSecondarySingleTapUp(details);
    m_lastTapOffset = details.globalPosition;
    // The release of a secondary tap opens the double-tap window just as a primary one does.
    m_doubleTapTimer.start(kDoubleTapTimeoutMs, [this] { doubleTapTimeout(); });
}

void EditorTextSelectionGestureDetector::handleLongPressStart()
{
    // The timer counts only while the press is still an undecided tap; a drag, a cancelled press
    // or a release has already settled it.
    if (m_press != Press::Tap)
        return;
    m_press = Press::LongPress;
    m_builder.onSingleTapCancel();
    // Holding the second tap changes the press state, so the release no longer ends as a tap, but
    // the selected word is left alone and no long-press callbacks are sent.
    if (!m_isDoubleTap)
        m_builder.onSingleLongTapStart(m_pressDetails);
}

void EditorTextSelectionGestureDetector::handleLongPressMoveUpdate(const GestureDetails &details)
{
    if (!m_isDoubleTap)
        m_builder.onSingleLongTapMoveUpdate(details);
}

void EditorTextSelectionGestureDetector::handleLongPressEnd(const GestureDetails &details)
{
    if (!m_isDoubleTap)
        m_builder.onSingleLongTapEnd(details);
    // The long press ends the gesture in place of handleTapUp(), so the flag has to be cleared
    // here for the next press to start fresh.
    m_isDoubleTap = false;
}

void EditorTextSelectionGestureDetector::handleDragUpdate(const GestureDetails &details)
{
    // Each move replaces the waiting one, and the first starts the timer. Five moves within one
    // interval thus cause a single selection update, with the position of the fifth.
    m_pendingDragUpdate = details;
    if (!m_dragThrottleTimer.isActive())
        m_dragThrottleTimer.start(kDragThrottleMs, [this] { handleDragUpdateThrottled(); });
}

void EditorTextSelectionGestureDetector::handleDragUpdateThrottled()
{
    // Emptied before the callback, so one position is not reported twice.
    if (const std::optional<GestureDetails> pending = std::exchange(m_pendingDragUpdate, std::nullopt))
        m_builder.onDragSelectionUpdate(*pending);
}

void EditorTextSelectionGestureDetector::handleDragEnd(const GestureDetails &details)
{
    if (m_dragThrottleTimer.isActive()) {
        // The last position counts even when the throttle had not let it through yet.
        m_dragThrottleTimer.cancel();
        handleDragUpdateThrottled();
    }
    // Comes after the last update, so the selection is in its final place when the drag ends and
    // the toolbar may appear.
    m_builder.onDragSelectionEnd(details);
    m_pendingDragUpdate.reset();
}

} // namespace brevadine::richtext
