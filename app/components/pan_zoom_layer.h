// app/components/pan_zoom_layer.h: the pan-and-zoom surface under every free canvas (plot
// canvas, mind map, research board). A subclass paints in canvas coordinates; the layer keeps
// the scale and offset, turns the wheel, drags and pinches into them, and maps the pointer back.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <QWidget>

class QPainter;
class QNativeGestureEvent;
class QGestureEvent;

namespace brevadine::app {

class PanZoomLayer : public QWidget
{
    Q_OBJECT
public:
    explicit PanZoomLayer(QWidget *parent = nullptr);

    // Scale limits; the current scale is clamped into them at once.
    void setScaleLimits(double minimum, double maximum);
    [[nodiscard]] double minimumScale() const { return m_minimumScale; }
    [[nodiscard]] double maximumScale() const { return m_maximumScale; }

    [[nodiscard]] double scale() const { return m_scale; }
    // Where the canvas origin shows, in widget pixels. Panning is unbounded.
    [[nodiscard]] QPointF offset() const { return m_offset; }
    // Canvas to widget.
    [[nodiscard]] QTransform transform() const;
    [[nodiscard]] QPointF toCanvas(QPointF widgetPoint) const;
    [[nodiscard]] QPointF toWidget(QPointF canvasPoint) const;
    [[nodiscard]] QRectF visibleCanvasRect() const;

    void setView(double scale, QPointF offset);
    // Changes the scale keeping the canvas point under `anchor` (widget pixels) where it is.
    void setScaleAt(double scale, QPointF anchor);
    void zoomAt(double factor, QPointF anchor) { setScaleAt(m_scale * factor, anchor); }
    void zoomBy(double factor) { zoomAt(factor, QRectF(rect()).center()); }
    void panBy(QPointF widgetDelta);
    void centerOn(QPointF canvasPoint);
    // Shows the whole rectangle, `margin` widget pixels inside each edge, within the limits.
    void fitRect(const QRectF &canvasRect, double margin = 40);
    // Pans as little as it takes for the rectangle to show inside `free` (widget pixels), the
    // part of the widget no overlay covers; one larger than `free` shows its top-left corner.
    void revealRect(const QRectF &canvasRect, const QRectF &free);

    [[nodiscard]] bool isPanning() const { return m_panning; }

signals:
    void viewChanged();

protected:
    // Paints the canvas; the painter already carries transform(). `visible` is the part of
    // the canvas the widget shows, so a subclass can skip what lies outside it.
    virtual void paintCanvas(QPainter &painter, const QRectF &visible);
    // Whether a press starts a pan: the middle button always; a subclass lets the left button
    // pan over empty canvas by overriding this.
    [[nodiscard]] virtual bool pressStartsPan(const QMouseEvent &event) const;

    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    // Subclasses that handle presses themselves call these for the presses they leave alone.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void handleNativeGesture(QNativeGestureEvent *event);
    void handleGesture(QGestureEvent *event);

    double m_minimumScale = 0.1;
    double m_maximumScale = 2.5;
    double m_scale = 1.0;
    QPointF m_offset;
    bool m_panning = false;
    QPointF m_lastPanPoint;
    double m_pinchStartScale = 1.0;
};

} // namespace brevadine::app
