// app/writing_panels/goal_widgets.cpp
#include "app/writing_panels/goal_widgets.h"

#include "common/icons/icon.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace brevadine::app {
namespace {

// Draws a rounded progress bar and a button that shows a glyph before its label. Setters store the
// state and call update(); the paint handlers then read it back, so nothing is drawn outside a
// paint event. The button gets its colour and height from setLook, not from its constructor, so
// that call comes before it is shown.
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
    m_value = std::clamp(value, 0.0, 1.0);
    update();
}

void ProgressLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF whole = rect();
    const double radius = whole.height() / 2;
    painter.setBrush(m_track);
    painter.drawRoundedRect(whole, radius, radius);
    if (m_value <= 0)
        return;
    painter.setBrush(m_bar);
    // The fill is never narrower than the bar is high, so its round ends keep their shape: at 0.01
    // a bar 200 wide and 8 high would fill 2, and draws 8.
    painter.drawRoundedRect(QRectF(whole.topLeft(), QSizeF(std::max(whole.width() * m_value, whole.height()), whole.height())),
                            radius, radius);
}

GlyphLabelButton::GlyphLabelButton(QString icon, const QString &label, QWidget *parent)
    : QPushButton(label, parent), m_icon(std::move(icon))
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

void GlyphLabelButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset is half the widest pen, 1.5, so the focus outline is not cut off at the widget's
    // edge.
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
    // Glyph, gap and label are centred as one group: a width of 200 with a label of 60 starts the
    // glyph at 57 and the text at 83.
    const double left = (width() - glyph - 8 - textWidth) / 2.0;
    painter.save();
    common::Icon(m_icon, ink).paint(painter, QRectF(left, (height() - glyph) / 2.0, glyph, glyph));
    painter.restore();
    painter.setPen(ink);
    painter.drawText(QRectF(left + glyph + 8, 0, textWidth + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

void GlyphLabelButton::keyPressEvent(QKeyEvent *event)
{
    // Return and Enter click here; other keys, Space among them, keep the base class's handling.
    if (pressesButton(event)) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

} // namespace brevadine::app
