// app/timeline/timeline_widget.h: the interactive picture of one timeline in its
// editor: sizes the canvas for the width it is given and the zoom, lays the timeline out and
// paints it in a pan-and-zoom viewport, and turns the pointer into the editor's three actions:
// a click on an empty stretch of a lane adds an event there, a click on an event edits it, and a
// press held still for half a second over an event, then moved, reschedules it along the axis
// (the desktop's form of a long press). It keeps no timeline data of its own. A timeline that
// cannot be laid out shows why in place of the picture.
#pragma once

#include "app/components/pan_zoom_layer.h"
#include "app/providers/providers.h"
#include "app/timeline/timeline_painter.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPointer>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <tuple>

class QLabel;
class QToolButton;

namespace brevadine::app {

class TimelineViewport;

class TimelineWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kFallbackWidth = 1200;
    static constexpr double kAxisPerZoom = 1080;
    static constexpr double kExtraHeight = 82 + 24 + 36;
    static constexpr double kMinimumZoom = 0.5;
    static constexpr double kMaximumZoom = 10;
    static constexpr int kLongPressMilliseconds = 500;

    TimelineWidget(ProviderContainer &container, QWidget *parent = nullptr);
    ~TimelineWidget() override;

    void setTimeline(protocol::Timeline timeline);

    std::function<void(TimelineCoordinate, std::optional<protocol::Uuid>)> onEmptyTap;
    std::function<void(protocol::TimelineEvent)> onEventTap;
    std::function<void(protocol::TimelineEvent, TimelineCoordinate)> onEventMoved;

    // The canvas alone at its full size, what the export and the thumbnail render.
    [[nodiscard]] QWidget *repaintBoundary() const;
    [[nodiscard]] TimelineViewport *viewport() const { return m_viewport; }
    [[nodiscard]] QSizeF canvasSize() const { return m_canvasSize; }
    // Why the timeline cannot be laid out; empty while it can.
    [[nodiscard]] QString refusal() const { return m_refusal; }
    [[nodiscard]] const TimelinePainter &painter() const { return m_painter; }

    // Throws TimelineStateError before the first layout.
    [[nodiscard]] const TimelineResolvedLayout &layout() const;
    // Canvas points; none where nothing is.
    [[nodiscard]] const TimelineResolvedEvent *eventAt(QPointF point) const;
    [[nodiscard]] const TimelineResolvedLane *laneAt(QPointF point) const;
    // The axis position under x, held to the axis ends.
    [[nodiscard]] TimelineCoordinate coordinateAt(double x) const;
    [[nodiscard]] TimelineRange rangeFor(const TimelineResolvedEvent &event) const;

    [[nodiscard]] double viewScale() const { return m_viewScale; }
    void zoomBy(double factor);
    // Shows the whole canvas, both ends of the axis and their labels, from its left edge.
    void fitToView();
    // The largest zoom at which the whole canvas fits the view's width: the canvas widens with
    // the zoom, so this is where the two meet. At most 1; below the zoom-out limit on a narrow view.
    [[nodiscard]] double fitScale() const;

    [[nodiscard]] std::optional<QPointF> hoverPosition() const { return m_painter.hoverPosition; }
    [[nodiscard]] const std::optional<protocol::TimelineEvent> &draggingEvent() const { return m_draggingEvent; }
    [[nodiscard]] const std::optional<TimelineRange> &dragPreview() const { return m_painter.dragPreview; }

    // The pointer, in canvas points, as the viewport hands it on.
    void handleHover(std::optional<QPointF> point);
    void handleTap(QPointF point);
    bool handleLongPressStart(QPointF point);   // true when an event is taken up
    void handleLongPressMove(QPointF point);
    void handleLongPressEnd();

    // Sizes measured so far, by title: laying out thousands of events measures each title once.
    [[nodiscard]] QSizeF measureEventLabel(const QString &title);
    [[nodiscard]] double estimateAxisLabelWidth(const QString &label) const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();
    void handleTransform();
    void placeChildren();

    ProviderContainer &m_container;
    protocol::Timeline m_timeline;
    bool m_hasTimeline = false;
    bool m_showEmptyMainRow = false;
    double m_viewScale = 1;
    QSizeF m_canvasSize;
    QString m_refusal;
    TimelinePainter m_painter;
    std::optional<protocol::TimelineEvent> m_draggingEvent;
    QHash<QString, QSizeF> m_titleSizes;
    QFontMetricsF m_titleMetrics;
    QFontMetricsF m_axisMetrics;
    mutable QHash<QString, double> m_axisLabelWidths;   // by label, in m_axisMetrics' font
    TimelineViewport *m_viewport;
    QWidget *m_canvas;
    QWidget *m_zoomControls;
    QLabel *m_refusalLabel;
    Subscription m_mainRowWatch;
};

// The pan-and-zoom surface inside the box: paints the canvas through the widget's painter and
// hands the pointer on in canvas points. Zoom keys: Ctrl (or Meta) with "=", "-" and "0".
class TimelineViewport : public PanZoomLayer
{
    Q_OBJECT
public:
    explicit TimelineViewport(TimelineWidget &owner);

protected:
    void paintCanvas(QPainter &painter, const QRectF &visible) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    TimelineWidget &m_owner;
    QTimer m_longPress;
    std::optional<QPointF> m_pressedAt;   // widget pixels, while the left button is down
    QPointF m_lastPoint;
    bool m_moved = false;                 // beyond the drag distance: a pan, not a click
    bool m_dragging = false;
    bool m_longPressed = false;          // the timer fired: the release is no click
    bool m_focusedOnce = false;
    // The picture of all that a pointer move leaves as it is, for the view as it stands.
    QPixmap m_still;
    // The layout held, not its address: a new layout could be given the address of a freed one.
    std::tuple<std::shared_ptr<const TimelineResolvedLayout>, QTransform, QSize, std::optional<protocol::Uuid>> m_stillKey;
};

} // namespace brevadine::app
