// richtext/editor/widgets/cursor.cpp
#include "richtext/editor/widgets/cursor.h"

#include "richtext/editor/widgets/proxy.h"

#include <QEasingCurve>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace brevadine::richtext {

// Drives the blinking of the caret and paints it. CursorCont holds an opacity that its timer
// switches or fades between 0 and 1, and setOpacity blends it into the style's colour and signals
// when the result changes. startOrStopCursorTimerIfNeeded ties the timer to focus and selection,
// and dispose ends it for good. CursorPainter turns a text position into a pixel-aligned rectangle
// and fills it, while FloatingCursorPainter draws a translucent caret at a rectangle it already
// has.
size_t qHash(const CursorStyle &style, size_t seed)
{
    // A missing radius counts as -1 and a missing offset as (0, 0). A missing and a zero offset
    // thus share a hash, which a hash may do.
    return qHashMulti(seed, style.color.rgba(), style.backgroundColor.rgba(), style.width, style.radius.value_or(-1),
                      style.offset ? style.offset->x() : 0.0, style.offset ? style.offset->y() : 0.0,
                      style.opacityAnimates, style.paintAboveText);
}

CursorCont::CursorCont(bool showCursor, CursorStyle style, QObject *parent)
    : QObject(parent), m_showCursor(showCursor), m_style(std::move(style)), m_cursorColor(m_style.color)
{
    m_fade.setDuration(kFadeMs);
    // The ease-out curve of the blink: cubic (0.25, 0.1) (0.25, 1).
    QEasingCurve easeOut(QEasingCurve::BezierSpline);
    easeOut.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1.0), QPointF(1.0, 1.0));
    m_fade.setEasingCurve(easeOut);
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) { setOpacity(value.toDouble()); });
    connect(&m_blinkTimer, &QTimer::timeout, this, &CursorCont::onBlinkTimer);
}

CursorCont::~CursorCont() = default;

void CursorCont::setShowCursor(bool show)
{
    if (show == m_showCursor)
        return;
    m_showCursor = show;
    emit showCursorChanged();
}

void CursorCont::setStyle(const CursorStyle &style)
{
    if (style == m_style)
        return;
    m_style = style;
    // Applies the current opacity to the new colour, so a restyled caret keeps its place in the
    // blink.
    setOpacity(m_opacity);
    emit styleChanged();
}

std::optional<TextPosition> CursorCont::setFloatingCursorTextPosition(std::optional<TextPosition> position)
{
    m_floatingPosition = position;
    emit floatingCursorTextPositionChanged();
    return position;
}

void CursorCont::setOpacity(double opacity)
{
    m_opacity = opacity;
    QColor color = m_style.color;
    // The opacity scales the style's own alpha: 0.5 on a colour with alpha 0.8 gives 0.4.
    color.setAlphaF(float(std::clamp(opacity, 0.0, 1.0) * m_style.color.alphaF()));
    if (color == m_cursorColor)
        return;
    m_cursorColor = color;
    emit cursorColorChanged();
}

void CursorCont::animateOpacityTo(double target)
{
    m_fade.stop();
    const double distance = std::abs(target - m_opacity);
    if (distance == 0.0)
        return;
    // The time shrinks with the distance, so a fade interrupted at 0.25 and sent to 1 takes three
    // quarters of kFadeMs. At least 1 ms is kept for tiny distances.
    m_fade.setDuration(std::max(1, int(std::lround(kFadeMs * distance))));
    m_fade.setStartValue(m_opacity);
    m_fade.setEndValue(target);
    m_fade.start();
}

void CursorCont::startCursorTimer()
{
    if (m_disposed)
        return;
    m_targetVisible = true;
    m_fade.stop();
    setOpacity(1.0);
    // A fading caret gets an extra first wait of kFadeStartMs, whose timeout only switches the
    // timer to kBlinkMs. It stays solid for both periods before the first fade.
    m_waitingForStart = m_style.opacityAnimates;
    m_blinkTimer.start(m_waitingForStart ? kFadeStartMs : kBlinkMs);
}

void CursorCont::onBlinkTimer()
{
    if (m_waitingForStart) {
        m_waitingForStart = false;
        m_blinkTimer.start(kBlinkMs);
        return;
    }
    cursorTick();
}

void CursorCont::cursorTick()
{
    m_targetVisible = !m_targetVisible;
    const double target = m_targetVisible ? 1.0 : 0.0;
    if (m_style.opacityAnimates)
        animateOpacityTo(target);
    else
        setOpacity(target);
}

void CursorCont::stopCursorTimer()
{
    m_blinkTimer.stop();
    m_waitingForStart = false;
    m_targetVisible = false;
    // Stopped before the opacity is set, or a running fade would make the caret visible again.
    m_fade.stop();
    setOpacity(0.0);
}

// A running timer is left alone when nothing has changed, so repeated calls do not restart the
// blink.
void CursorCont::startOrStopCursorTimerIfNeeded(bool hasFocus, const TextSelection &selection)
{
    if (m_showCursor && !m_blinkTimer.isActive() && hasFocus && selection.isCollapsed())
        startCursorTimer();
    else if (m_blinkTimer.isActive() && (!hasFocus || !selection.isCollapsed()))
        stopCursorTimer();
}

void CursorCont::dispose()
{
    if (m_disposed)
        return;
    stopCursorTimer();
    // Set after the timer has stopped; from here on startCursorTimer does nothing.
    m_disposed = true;
    disconnect(&m_fade, nullptr, this, nullptr);
}

std::optional<QRectF> CursorPainter::caretRect(const QPainter &painter, QPointF offset, TextPosition position, bool lineHasEmbed) const
{
    QPointF caretOffset = m_editable.getOffsetForCaret(position, m_prototype);
    // For position 5 this takes the place of offset 4 and moves 6 to the right. At offset 0 the
    // reported origin is kept.
    if (lineHasEmbed && caretOffset == QPointF(0, 0) && position.offset > 0) {
        // An embed reports no caret place: stand just after the character before.
        caretOffset = m_editable.getOffsetForCaret({position.offset - 1, position.affinity}, m_prototype) + QPointF(6, 0);
    }
    QRectF rect = m_prototype.translated(caretOffset + offset);
    if (m_style.offset)
        rect.translate(*m_style.offset);
    if (rect.left() < 0)
        rect.moveLeft(0);
    const double height = m_editable.getFullHeightForCaret(position);
    // The prototype supplies place and width only; the height is the line's, starting 2 higher.
    rect = QRectF(rect.left(), rect.top() - 2, rect.width(), height);

    // Snap the caret's top left corner to a device pixel.
    const QPointF global = painter.worldTransform().map(rect.topLeft());
    const double pixel = 1.0 / (m_devicePixelRatio > 0 ? m_devicePixelRatio : 1.0);
    // At a ratio of 2 a pixel is 0.5, so 10.3 rounds to 10.5 and the correction is 0.2. Non-finite
    // input gives 0.
    const auto correct = [pixel](double v) { return std::isfinite(v) ? std::round(v / pixel) * pixel - v : 0.0; };
    const QPointF correction(correct(global.x()), correct(global.y()));
    if (!std::isfinite(correction.x()) || !std::isfinite(correction.y()))
        return std::nullopt;
    return rect.translated(correction);
}

void CursorPainter::paint(QPainter &painter, QPointF offset, TextPosition position, bool lineHasEmbed) const
{
    const std::optional<QRectF> rect = caretRect(painter, offset, position, lineHasEmbed);
    if (!rect)
        return;
    if (m_style.radius) {
        QPainterPath path;
        path.addRoundedRect(*rect, *m_style.radius, *m_style.radius);
        painter.fillPath(path, m_color);
    } else {
        painter.fillRect(*rect, m_color);
    }
}

void FloatingCursorPainter::paint(QPainter &painter) const
{
    if (!m_rect)
        return;
    QColor color = m_style.color;
    // Replaces the style's alpha instead of scaling it, unlike the blinking caret.
    color.setAlphaF(0.75f);
    QPainterPath path;
    path.addRoundedRect(*m_rect, 1, 1);
    painter.fillPath(path, color);
}

} // namespace brevadine::richtext
