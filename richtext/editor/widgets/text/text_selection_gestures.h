// richtext/editor/widgets/text/text_selection_gestures.h: pointer input on an editor becomes
// selection changes. The detector watches the raw editor's viewport, tells taps, double and triple
// taps, long presses (touch only), drags (mouse only) and secondary clicks apart on its own clock,
// throttles drag updates to one per 50 ms, and calls one callback per gesture. The builder supplies
// the default callbacks, which act on the render editor and the raw editor's toolbar; the editor
// view overrides the tap, long-press and secondary-click ones.
#pragma once

#include "richtext/editor/widgets/text/gesture_clock.h"

#include <QObject>
#include <QPointF>
#include <QPointer>

#include <memory>
#include <optional>

class QMouseEvent;

namespace brevadine::richtext {

class RenderEditor;
class RichRawEditor;

enum class PointerKind { Touch, Mouse, Stylus, InvertedStylus, Trackpad, Unknown };

// One gesture's pointer: where (in the raw editor's viewport and on screen), what kind, which
// modifiers were held, and for a long-press move how far it is from where the press began.
struct GestureDetails
{
    QPointF localPosition;
    QPointF globalPosition;
    PointerKind kind = PointerKind::Mouse;
    Qt::KeyboardModifiers modifiers;
    QPointF offsetFromOrigin;
};

[[nodiscard]] PointerKind pointerKindOf(const QMouseEvent &event);

class EditorTextSelectionGestureDetectorBuilderDelegate
{
public:
    virtual ~EditorTextSelectionGestureDetectorBuilderDelegate() = default;
    // The raw editor the gestures act on; none while there is none.
    [[nodiscard]] virtual RichRawEditor *editorState() const = 0;
};

class EditorTextSelectionGestureDetector;

class EditorTextSelectionGestureDetectorBuilder
{
public:
    explicit EditorTextSelectionGestureDetectorBuilder(EditorTextSelectionGestureDetectorBuilderDelegate &delegate)
        : m_delegate(delegate) {}
    virtual ~EditorTextSelectionGestureDetectorBuilder() = default;

    // A detector on child's viewport, calling this builder's callbacks; it lives as long as child.
    EditorTextSelectionGestureDetector *build(RichRawEditor &child, std::shared_ptr<GestureClock> clock);

    [[nodiscard]] RichRawEditor *editor() const { return m_delegate.editorState(); }
    [[nodiscard]] RenderEditor *renderEditor() const;
    [[nodiscard]] bool toolbarAllowed() const { return m_toolbarAllowed; }
    [[nodiscard]] std::optional<PointerKind> lastPointerKind() const { return m_lastPointerKind; }

    virtual void onTapDown(const GestureDetails &details);
    virtual void onSingleTapUp(const GestureDetails &) {}
    virtual void onSingleTapCancel() {}
    virtual void onSecondarySingleTapUp(const GestureDetails &details);
    virtual void onSingleLongTapStart(const GestureDetails &) {}
    virtual void onSingleLongTapMoveUpdate(const GestureDetails &) {}
    virtual void onSingleLongTapEnd(const GestureDetails &details);
    virtual void onDoubleTapDown(const GestureDetails &details);
    // A third tap in time selects the paragraph under it, its line break aside.
    virtual void onTripleTapDown(const GestureDetails &details);
    virtual void onDragSelectionStart(const GestureDetails &details);
    virtual void onDragSelectionUpdate(const GestureDetails &details);
    virtual void onDragSelectionEnd(const GestureDetails &details);

protected:
    // The point in the render editor's coordinates.
    [[nodiscard]] QPointF editorPoint(const GestureDetails &details) const;
    [[nodiscard]] bool pointerIsMouse() const { return m_lastPointerKind == PointerKind::Mouse; }

private:
    EditorTextSelectionGestureDetectorBuilderDelegate &m_delegate;
    bool m_toolbarAllowed = true;
    std::optional<PointerKind> m_lastPointerKind;
};

class EditorTextSelectionGestureDetector : public QObject
{
    Q_OBJECT
public:
    static constexpr int kDoubleTapTimeoutMs = 300;
    static constexpr double kDoubleTapSlop = 100.0;   // straight distance between the two taps
    static constexpr int kDragThrottleMs = 50;
    static constexpr int kLongPressMs = 500;

    EditorTextSelectionGestureDetector(RichRawEditor &child, EditorTextSelectionGestureDetectorBuilder &builder,
                                       std::shared_ptr<GestureClock> clock);
    ~EditorTextSelectionGestureDetector() override;

    [[nodiscard]] bool isDoubleTap() const { return m_isDoubleTap; }
    [[nodiscard]] bool doubleTapTimerActive() const { return m_doubleTapTimer.isActive(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Press { None, Tap, LongPress, Drag, Cancelled };
    bool handlePress(QMouseEvent &event);
    bool handleMove(QMouseEvent &event);
    bool handleRelease(QMouseEvent &event);
    [[nodiscard]] GestureDetails detailsOf(const QMouseEvent &event) const;

    void handleTapDown(const GestureDetails &details);
    void handleTapUp(const GestureDetails &details);
    void handleSecondaryTapDown(const GestureDetails &details);
    void handleSecondaryTapUp(const GestureDetails &details);
    void handleLongPressStart();
    void handleLongPressMoveUpdate(const GestureDetails &details);
    void handleLongPressEnd(const GestureDetails &details);
    void handleDragUpdate(const GestureDetails &details);
    void handleDragUpdateThrottled();
    void handleDragEnd(const GestureDetails &details);
    void doubleTapTimeout();
    [[nodiscard]] bool isWithinDoubleTapTolerance(QPointF globalPosition) const;

    QPointer<RichRawEditor> m_child;
    EditorTextSelectionGestureDetectorBuilder &m_builder;
    std::shared_ptr<GestureClock> m_clock;
    GestureTimer m_doubleTapTimer;
    std::optional<QPointF> m_lastTapOffset;
    bool m_isDoubleTap = false;
    // After a double tap's release, a tap in time and in reach selects the paragraph.
    GestureTimer m_tripleTapTimer;
    std::optional<QPointF> m_doubleTapOffset;
    GestureTimer m_dragThrottleTimer;
    std::optional<GestureDetails> m_pendingDragUpdate;
    GestureTimer m_longPressTimer;

    // The primary press under way.
    Press m_press = Press::None;
    GestureDetails m_pressDetails;
    // A secondary press under way, until it moves too far or is released.
    std::optional<GestureDetails> m_secondaryPress;
};

} // namespace brevadine::richtext
