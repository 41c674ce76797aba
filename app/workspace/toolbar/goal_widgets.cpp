// app/workspace/toolbar/goal_widgets.cpp
#include "app/workspace/toolbar/goal_widgets.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace brevadine::app {
namespace {

// The 24-unit grid mapped onto the box.
void onGrid(QPainter &painter, const QRectF &box)
{
    // The shorter side sets one scale for both axes, so a glyph stays undistorted and centred in
    // an oblong box. A box of 30 by 18 at the origin gives a side of 18: the grid starts 6 to the
    // right and one unit measures 0.75. The painter's transform stays changed, so each caller
    // saves and restores around the call.
    const double side = std::min(box.width(), box.height());
    painter.translate(box.center().x() - side / 2, box.center().y() - side / 2);
    painter.scale(side / 24, side / 24);
}

// The width is scaled by the painter's transform: after onGrid, 2 units in an 18 px box come out
// 1.5 px wide.
QPen strokePen(const QColor &color, double width = 2)
{
    QPen pen(color, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// Qt reports the main key as Return and the keypad's as Enter, so both are tested.
bool pressesButton(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

ProgressLine::ProgressLine(int height, QColor bar, QColor track, QWidget *parent)
    : QWidget(parent), m_bar(std::move(bar)), m_track(std::move(track))
{
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ProgressLine::setValue(double value)
{
    // Ratios beyond the range are welcome: 1.3 fills the line and -0.2 leaves the bare track.
    // paintEvent relies on the range for the bar's width.
    m_value = std::clamp(value, 0.0, 1.0);
    update();
}

void ProgressLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF whole = rect();
    // Half the height as radius turns both ends into half circles.
    const double radius = whole.height() / 2;
    painter.setBrush(m_track);
    painter.drawRoundedRect(whole, radius, radius);
    // Without this exit the minimum width below would show a dot of bar colour at zero.
    if (m_value <= 0)
        return;
    painter.setBrush(m_bar);
    // The bar is at least as wide as it is high, so its ends stay round: on a line of 200 by 6, a
    // value of 0.01 would be 2 px and is drawn 6 px wide.
    painter.drawRoundedRect(QRectF(whole.topLeft(), QSizeF(std::max(whole.width() * m_value, whole.height()), whole.height())),
                            radius, radius);
}

// The glyph painter is called on every paint, so it must be callable.
GlyphLabelButton::GlyphLabelButton(GlyphPainter glyph, const QString &label, QWidget *parent)
    : QPushButton(label, parent), m_glyph(std::move(glyph))
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void GlyphLabelButton::setLook(QColor color, bool filled, int height)
{
    m_color = std::move(color);
    m_filled = filled;
    setFixedHeight(height);
    update();
}

// Draws the whole button without the base class, so the focus mark has to be drawn here too: a
// pale outline when filled, a stronger border otherwise.
void GlyphLabelButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset is half the widest pen, 1.5, so the outline is not cut off at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    const QColor ink = m_filled ? QColor(Qt::white) : m_color;
    if (m_filled) {
        painter.setPen(hasFocus() ? QPen(QColor(255, 255, 255, 160), 1.5) : Qt::NoPen);
        painter.setBrush(m_color);
    } else {
        QColor border = m_color;
        border.setAlphaF(hasFocus() ? 1.0f : 0.6f);
        painter.setPen(QPen(border, hasFocus() ? 1.5 : 1));
        painter.setBrush(Qt::NoBrush);
    }
    painter.drawRoundedRect(box, 10, 10);
    const QFontMetrics metrics(font());
    const int glyph = 18;
    const int textWidth = metrics.horizontalAdvance(text());
    // Glyph, gap of 8 and text are centred as one group: with a width of 200 and a text of 60, the
    // glyph starts at 57 and the text at 83.
    const double left = (width() - glyph - 8 - textWidth) / 2.0;
    // The glyph painter may leave another pen, brush or transform behind; the label must not
    // inherit them.
    painter.save();
    m_glyph(painter, QRectF(left, (height() - glyph) / 2.0, glyph, glyph), ink);
    painter.restore();
    painter.setPen(ink);
    painter.drawText(QRectF(left + glyph + 8, 0, textWidth + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

void GlyphLabelButton::keyPressEvent(QKeyEvent *event)
{
    // Handled before the base class, which leaves Return to default and auto-default buttons.
    // Other keys, Space among them, go on to it.
    if (pressesButton(event)) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void paintPencilGlyph(QPainter &painter, const QRectF &box, const QColor &color)
{
    painter.save();
    onGrid(painter, box);
    painter.setPen(strokePen(color));
    painter.setBrush(Qt::NoBrush);
    QPainterPath pencil;
    pencil.moveTo(4, 20);
    pencil.lineTo(5, 15.5);
    pencil.lineTo(15.5, 5);
    pencil.lineTo(19, 8.5);
    pencil.lineTo(8.5, 19);
    pencil.closeSubpath();
    painter.drawPath(pencil);
    // Both ends lie on the long edges of the shaft, so this line moves with the outline if the
    // points above change.
    painter.drawLine(QPointF(13, 7.5), QPointF(16.5, 11));
    painter.restore();
}

void paintCalendarGlyph(QPainter &painter, const QRectF &box, const QColor &color)
{
    painter.save();
    onGrid(painter, box);
    painter.setPen(strokePen(color));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(3.5, 5, 17, 15.5), 2, 2);
    // Runs from edge to edge of the frame, 3.5 to 3.5 + 17.
    painter.drawLine(QPointF(3.5, 9.5), QPointF(20.5, 9.5));
    painter.drawLine(QPointF(8, 3), QPointF(8, 6.5));
    painter.drawLine(QPointF(16, 3), QPointF(16, 6.5));
    painter.restore();
}

void paintPlayGlyph(QPainter &painter, const QRectF &box, const QColor &color)
{
    painter.save();
    onGrid(painter, box);
    // A filled shape without a pen keeps its exact size; a stroke would add half its width all
    // round.
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    const QPointF triangle[] = {{8, 5}, {19, 12}, {8, 19}};
    painter.drawPolygon(triangle, 3);
    painter.restore();
}

void paintStopGlyph(QPainter &painter, const QRectF &box, const QColor &color)
{
    painter.save();
    onGrid(painter, box);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(QRectF(6.5, 6.5, 11, 11), 1.5, 1.5);
    painter.restore();
}

void paintMedalGlyph(QPainter &painter, const QRectF &box, const QColor &color)
{
    painter.save();
    onGrid(painter, box);
    painter.setPen(strokePen(color));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(QPointF(8, 2.5), QPointF(11, 9));
    painter.drawLine(QPointF(16, 2.5), QPointF(13, 9));
    painter.drawEllipse(QPointF(12, 15), 6, 6);
    // The brush is set after the ring is drawn, so the ring stays hollow and the dot alone is
    // filled.
    painter.setBrush(color);
    painter.drawEllipse(QPointF(12, 15), 2, 2);
    painter.restore();
}

} // namespace brevadine::app
