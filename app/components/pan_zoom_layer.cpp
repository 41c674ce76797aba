// app/components/pan_zoom_layer.cpp
#include "app/components/pan_zoom_layer.h"

#include <QGestureEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPinchGesture>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace brevadine::app {

namespace {
// One notch of a mouse wheel (120 eighths of a degree) zooms by about 20%.
constexpr double kWheelZoomPerEighth = 1.0015;
}

// Turns wheel, drag and pinch input into changes of one scale and one offset, with widget point =
// canvas point * scale + offset. Every movement ends in setView, which clamps the scale, drops
// values that are not finite, and repaints and emits viewChanged only when something really
// changed. Painting and both mapping functions read the same two fields, so they agree with each
// other. A drag runs from an accepted press through moves to a release, with m_panning marking it
// and m_lastPanPoint holding the last position.
PanZoomLayer::PanZoomLayer(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // Without this grab Qt would not deliver pinches to event() as QEvent::Gesture.
    grabGesture(Qt::PinchGesture);
}

void PanZoomLayer::setScaleLimits(double minimum, double maximum)
{
    // Sorting the two keeps std::clamp valid, which needs its low bound not above its high one.
    m_minimumScale = std::min(minimum, maximum);
    m_maximumScale = std::max(minimum, maximum);
    setScaleAt(m_scale, QRectF(rect()).center());
}

QTransform PanZoomLayer::transform() const
{
    return QTransform(m_scale, 0, 0, m_scale, m_offset.x(), m_offset.y());
}

QPointF PanZoomLayer::toCanvas(QPointF widgetPoint) const
{
    return (widgetPoint - m_offset) / m_scale;
}

QPointF PanZoomLayer::toWidget(QPointF canvasPoint) const
{
    return canvasPoint * m_scale + m_offset;
}

QRectF PanZoomLayer::visibleCanvasRect() const
{
    return QRectF(toCanvas(QPointF(0, 0)), toCanvas(QPointF(width(), height())));
}

void PanZoomLayer::setView(double scale, QPointF offset)
{
    // NaN would slip through std::clamp, as comparisons with it are false, and once stored it
    // would spoil every later mapping.
    if (!std::isfinite(scale) || !std::isfinite(offset.x()) || !std::isfinite(offset.y()))
        return;
    const double clamped = std::clamp(scale, m_minimumScale, m_maximumScale);
    if (clamped == m_scale && offset == m_offset)
        return;
    m_scale = clamped;
    m_offset = offset;
    update();
    emit viewChanged();
}

void PanZoomLayer::setScaleAt(double scale, QPointF anchor)
{
    if (!std::isfinite(scale))
        return;
    const double clamped = std::clamp(scale, m_minimumScale, m_maximumScale);
    // The canvas point is taken with the old scale, before setView replaces it. The new offset
    // uses the clamped scale, so the anchor holds at a limit too. From scale 1 and offset 0,
    // zooming to 2 around x = 100 gives offset 100 - 200 = -100, and 100 * 2 - 100 is 100 again.
    const QPointF canvasAnchor = toCanvas(anchor);
    setView(clamped, anchor - canvasAnchor * clamped);
}

void PanZoomLayer::panBy(QPointF widgetDelta)
{
    setView(m_scale, m_offset + widgetDelta);
}

void PanZoomLayer::centerOn(QPointF canvasPoint)
{
    setView(m_scale, QRectF(rect()).center() - canvasPoint * m_scale);
}

void PanZoomLayer::revealRect(const QRectF &canvasRect, const QRectF &free)
{
    if (free.isEmpty())
        return;
    const QRectF shown = transform().mapRect(canvasRect);
    // Works on one axis at a time. With a free span of 0 to 100, an item at 80 to 130 moves by
    // -30; one at 50 to 200 is too long, so its low edge is aligned with a move of -50.
    const auto shift = [](double low, double high, double freeLow, double freeHigh) {
        if (low < freeLow || high - low > freeHigh - freeLow)
            return freeLow - low;
        return high > freeHigh ? freeHigh - high : 0.0;
    };
    const QPointF delta(shift(shown.left(), shown.right(), free.left(), free.right()),
                        shift(shown.top(), shown.bottom(), free.top(), free.bottom()));
    if (!delta.isNull())
        panBy(delta);
}

void PanZoomLayer::fitRect(const QRectF &canvasRect, double margin)
{
    const QRectF target = QRectF(rect()).adjusted(margin, margin, -margin, -margin);
    if (canvasRect.isEmpty() || target.isEmpty()) {   // a single point, or no room: just show it
        centerOn(canvasRect.center());
        return;
    }
    // The tighter axis decides: a 460 by 720 rectangle in a 920 by 720 target gives min(2, 1) = 1.
    const double fit = std::min(target.width() / canvasRect.width(), target.height() / canvasRect.height());
    const double scale = std::clamp(fit, m_minimumScale, m_maximumScale);
    setView(scale, target.center() - canvasRect.center() * scale);
}

void PanZoomLayer::paintCanvas(QPainter &, const QRectF &) {}

bool PanZoomLayer::pressStartsPan(const QMouseEvent &event) const
{
    return event.button() == Qt::MiddleButton;
}

void PanZoomLayer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(transform());
    paintCanvas(painter, visibleCanvasRect());
}

void PanZoomLayer::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        const double eighths = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->pixelDelta().y();
        // A power makes steps multiply, so a notch down undoes a notch up unless a limit cut one
        // of them short.
        zoomAt(std::pow(kWheelZoomPerEighth, eighths), event->position());
    } else {
        // Touchpads report pixels; wheels report eighths of a degree, a notch scrolling 40 pixels.
        QPointF delta = !event->pixelDelta().isNull() ? QPointF(event->pixelDelta()) : QPointF(event->angleDelta()) / 3.0;
        // Shift turns a purely vertical scroll sideways; a delta that already has a horizontal
        // part stays as it is.
        if (event->modifiers() & Qt::ShiftModifier && delta.x() == 0)
            delta = QPointF(delta.y(), 0);
        panBy(delta);
    }
    event->accept();
}

void PanZoomLayer::mousePressEvent(QMouseEvent *event)
{
    if (!pressStartsPan(*event)) {
        // An ignored mouse event goes on to the parent widget.
        event->ignore();
        return;
    }
    m_panning = true;
    m_lastPanPoint = event->position();
    setCursor(Qt::ClosedHandCursor);
    event->accept();
}

void PanZoomLayer::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_panning) {
        event->ignore();
        return;
    }
    const QPointF point = event->position();
    panBy(point - m_lastPanPoint);
    m_lastPanPoint = point;
    event->accept();
}

void PanZoomLayer::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_panning) {
        event->ignore();
        return;
    }
    m_panning = false;
    unsetCursor();
    event->accept();
}

bool PanZoomLayer::event(QEvent *event)
{
    if (event->type() == QEvent::NativeGesture) {
        handleNativeGesture(static_cast<QNativeGestureEvent *>(event));
        return true;
    }
    if (event->type() == QEvent::Gesture) {
        handleGesture(static_cast<QGestureEvent *>(event));
        return true;
    }
    return QWidget::event(event);
}

void PanZoomLayer::handleNativeGesture(QNativeGestureEvent *event)
{
    // Touchpad pinches arrive as small relative steps around the pointer.
    if (event->gestureType() == Qt::ZoomNativeGesture)
        zoomAt(1.0 + event->value(), mapFromGlobal(event->globalPosition()));
    event->accept();
}

void PanZoomLayer::handleGesture(QGestureEvent *event)
{
    auto *pinch = static_cast<QPinchGesture *>(event->gesture(Qt::PinchGesture));
    if (!pinch)
        return;
    // totalScaleFactor counts from the start of the gesture, so it multiplies the scale kept from
    // then. Totals of 1.2 and then 1.5 from scale 1 end at 1.5; multiplying the current scale
    // would give 1.8.
    if (pinch->state() == Qt::GestureStarted)
        m_pinchStartScale = m_scale;
    if (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged)
        setScaleAt(m_pinchStartScale * pinch->totalScaleFactor(), mapFromGlobal(pinch->centerPoint()));
    if (pinch->changeFlags() & QPinchGesture::CenterPointChanged)
        panBy(pinch->centerPoint() - pinch->lastCenterPoint());
    event->accept(pinch);
}

} // namespace brevadine::app
