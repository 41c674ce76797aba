// app/writing_panels/rail_button.cpp
#include "app/writing_panels/rail_button.h"

#include "app/writing_panels/writing_tool.h"
#include "common/icons/icon.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace brevadine::app {
namespace {

// Paints a square tool button whose look slides between idle and active, with an optional count
// badge at its corner. setActive() starts an animation that writes `m_activeness` and asks for a
// repaint; paintEvent() derives the fill, shadow, edge and icon colour from that one number. The
// geometry is worked out afresh from the look and the badge text at each paint, so setBadge() only
// has to store its values and request an update.
constexpr double kSquare = 42;
constexpr double kRadius = 12;
constexpr double kGap = 2;        // above and below the square
constexpr double kIcon = 21;
constexpr double kBadgeOutside = 3;
constexpr double kBadgeMin = 16;
constexpr int kLookChangeMs = 160;

// Blends each channel in a straight line, alpha included: from alpha 0.4 to 1, a `t` of 0.5 gives
// 0.7. `t` has to stay within 0..1 for the result to be a valid colour.
QColor mix(const QColor &from, const QColor &to, double t)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t), float(from.greenF() + (to.greenF() - from.greenF()) * t),
                            float(from.blueF() + (to.blueF() - from.blueF()) * t),
                            float(from.alphaF() + (to.alphaF() - from.alphaF()) * t));
}

} // namespace

// The empty text for counts below 1 is what hides the badge, through the empty rectangle
// badgeRect() then returns. 99 is still written out; 100 becomes "99+".
QString badgeText(int count)
{
    if (count < 1)
        return {};
    return count > 99 ? QStringLiteral("99+") : QString::number(count);
}

RailButton::RailButton(WritingTool tool, const ToolbarLook &look, QWidget *parent)
    : QAbstractButton(parent), m_tool(tool), m_look(look)
{
    setObjectName(QStringLiteral("railButton_") + writingToolIconName(tool));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setToolTip(writingToolLabel(tool));
    setAccessibleName(writingToolLabel(tool));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(sizeHint());
    m_animation.setDuration(kLookChangeMs);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_activeness = value.toDouble();
        update();
    });
    m_shadow.setValues({.borderRadius = kRadius, .color = QColor(0, 0, 0, 128), .blur = 6 * look.scale,
                        .offset = QPointF(0, 1.5 * look.scale)});
}

QSize RailButton::sizeHint() const
{
    // The gap is not scaled, here or in squareRect(); the two must agree or the square leaves the
    // middle. At scale 1 the height is 42 + 4 = 46 px.
    return QSize(m_look.px(kRailWidth), m_look.px(kSquare) + qRound(2 * kGap));
}

QRectF RailButton::squareRect() const
{
    const double side = m_look.px(kSquare);
    return QRectF((width() - side) / 2.0, kGap, side, side);
}

QFont RailButton::badgeFont() const
{
    QFont made = font();
    made.setPointSizeF(8 * m_look.scale);   // drawn by hand: it grows with the interface as the text does
    made.setWeight(QFont::Bold);
    return made;
}

QRectF RailButton::badgeRect() const
{
    const QString text = badgeText(m_badgeCount);
    if (text.isEmpty())
        return {};
    const QFontMetricsF metrics(badgeFont());
    // One digit normally keeps the 16 px minimum, while a text 20 px wide makes a pill of 28. The
    // right edge is fixed, so a wider pill grows to the left over the square.
    const double w = std::max(kBadgeMin, metrics.horizontalAdvance(text) + 8);
    const double h = std::max(kBadgeMin, metrics.height());
    const QRectF square = squareRect();
    // The pill's corner stands 3 px beyond the square's top-right corner.
    // Kept inside the button's own area, whose 2 px above the square are less than the 3 px.
    return QRectF(square.right() + kBadgeOutside - w, std::max(0.5, square.top() - kBadgeOutside), w, h);
}

void RailButton::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    m_animation.stop();
    // Nobody sees a hidden button change, so it takes the final look at once and does not animate
    // when it is next shown.
    if (!isVisible()) {
        m_activeness = active ? 1 : 0;
        update();
        return;
    }
    // Starting from the current value keeps a change of mind smooth: switched off at 0.6, the look
    // runs from 0.6 down to 0 without a jump.
    m_animation.setStartValue(m_activeness);
    // Written as doubles because QVariantAnimation needs the start and end values to be of the
    // same type.
    m_animation.setEndValue(active ? 1.0 : 0.0);
    m_animation.start();
}

void RailButton::setBadge(int count, std::optional<QColor> fill)
{
    if (count == m_badgeCount && fill == m_badgeFill)
        return;
    m_badgeCount = count;
    m_badgeFill = fill;
    // A count below 1 clears the description too, so a screen reader does not keep announcing an
    // old number.
    setAccessibleDescription(badgeText(count));
    update();
}

void RailButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF square = squareRect();
    const double t = m_activeness;
    const QColor ink = ToolbarLook::color(kToolbarInk);
    if (t > 0) {
        QPainterPath shape;
        shape.addRoundedRect(square.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
        painter.fillPath(shape, ToolbarLook::color(m_look.colors.storm, 0.3 * t));
        // The shadow paints from the origin, hence the shift to the square. Opacity and shift are
        // undone right after, or they would also affect the edge, the icon and the badge.
        painter.save();
        painter.setOpacity(t);
        painter.translate(square.topLeft());
        m_shadow.paint(painter, square.size().toSize());
        painter.restore();
        painter.setPen(QPen(ToolbarLook::color(kToolbarInk, 0.1 * t), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape);
    }
    if (hasFocus()) {   // where the keyboard is, as the other rails show it
        painter.setPen(QPen(ToolbarLook::color(kToolbarInk, 0.35), 1, Qt::DotLine));
        painter.drawRoundedRect(square.adjusted(1.5, 1.5, -1.5, -1.5), kRadius - 1, kRadius - 1);
    }
    const double icon = m_look.px(kIcon);
    const QRectF iconBox(square.center() - QPointF(icon / 2, icon / 2), QSizeF(icon, icon));
    common::Icon(writingToolIconName(m_tool), mix(ToolbarLook::color(kToolbarInk, 0.4), ink, t)).paint(painter, iconBox);

    const QRectF pill = badgeRect();
    // Without a badge painting ends here, so whatever is drawn for every button has to come before
    // this line.
    if (pill.isEmpty())
        return;
    QPainterPath badge;
    badge.addRoundedRect(pill, 8, 8);
    // The fallback is chosen while painting: a badge set without a colour takes the accent.
    painter.fillPath(badge, m_badgeFill.value_or(m_look.accent));
    painter.setPen(QPen(ToolbarLook::color(m_look.colors.midnight), 1.5));
    painter.drawPath(badge);
    painter.setPen(Qt::white);
    painter.setFont(badgeFont());
    painter.drawText(pill, Qt::AlignCenter, badgeText(m_badgeCount));
}

void RailButton::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

bool RailButton::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {   // above the button, not under the pointer
        // The point lies above the middle of the top edge, 2 + 24 = 26 px up. Returning true keeps
        // the base class from showing its own tooltip at the pointer.
        QToolTip::showText(mapToGlobal(QPoint(width() / 2, -qRound(kGap) - 24)), toolTip(), this);
        return true;
    }
    return QAbstractButton::event(event);
}

} // namespace brevadine::app
