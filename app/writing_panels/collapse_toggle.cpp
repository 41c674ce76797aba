// app/writing_panels/collapse_toggle.cpp
#include "app/writing_panels/collapse_toggle.h"

#include "common/icons/icon.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace brevadine::app {
namespace {

// Draws a narrow strip with a tab at its centre, whose chevron makes a half turn when the toolbar
// folds or unfolds. The owner reports the state through setCollapsed(), which starts an animation;
// that writes m_turn and repaints, and paintEvent() reads the angle from it. A single-shot timer,
// started and stopped as the pointer enters and leaves, shows the hint, whose text also serves as
// the accessible name.
constexpr double kStripWidth = 14;
constexpr double kMobileStripWidth = 28;   // a finger's width
constexpr double kTabWidth = 14;
constexpr double kTabHeight = 40;
constexpr double kTabRadius = 8;
constexpr double kChevron = 13;
constexpr int kHintDelayMs = 400;

// A rectangle rounded on its left corners only.
QPainterPath leftRounded(const QRectF &box, double radius)
{
    QPainterPath path;
    path.moveTo(box.topRight());
    path.lineTo(box.left() + radius, box.top());
    // Angles run counter-clockwise from three o'clock: this arc goes from the top (90) to the left
    // (180), the next from the left to the bottom (270).
    path.arcTo(QRectF(box.left(), box.top(), 2 * radius, 2 * radius), 90, 90);
    path.lineTo(box.left(), box.bottom() - radius);
    path.arcTo(QRectF(box.left(), box.bottom() - 2 * radius, 2 * radius, 2 * radius), 180, 90);
    path.lineTo(box.bottomRight());
    // The path stays open on the right: filling closes it, but drawing its outline leaves that
    // side without a line.
    return path;
}

} // namespace

ToolbarCollapseToggle::ToolbarCollapseToggle(const ToolbarLook &look, bool mobile, QWidget *parent)
    : QAbstractButton(parent), m_look(look), m_mobile(mobile)
{
    setObjectName(QStringLiteral("toolbarCollapseToggle"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    setFixedWidth(sizeHint().width());
    setAccessibleName(hint());
    m_animation.setDuration(kToolbarAnimationMs);
    m_animation.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_turn = value.toDouble();
        update();
    });
    m_hintDelay.setSingleShot(true);
    m_hintDelay.setInterval(kHintDelayMs);
    connect(&m_hintDelay, &QTimer::timeout, this, [this] {
        // The hint sits above the tab. In a strip 600 px high, with px() returning its argument
        // unchanged, y is 300 - 40 = 260, and the tab starts at 280.
        if (underMouse())
            QToolTip::showText(mapToGlobal(QPoint(width() / 2, height() / 2 - m_look.px(kTabHeight))), hint(), this);
    });
}

QSize ToolbarCollapseToggle::sizeHint() const
{
    return QSize(m_look.px(m_mobile ? kMobileStripWidth : kStripWidth), m_look.px(kTabHeight));
}

QString ToolbarCollapseToggle::hint() const
{
    return m_collapsed ? tr("Expand toolbar") : tr("Collapse toolbar");
}

void ToolbarCollapseToggle::setCollapsed(bool collapsed)
{
    if (collapsed == m_collapsed)
        return;
    m_collapsed = collapsed;
    setAccessibleName(hint());
    // The icon points right when unturned, so 0 shows the folded state and 180 points it left.
    const double target = collapsed ? 0 : 180;
    m_animation.stop();
    // A hidden toggle takes the final angle at once, so it is right when next shown. The animation
    // was stopped first, or it could overwrite this value.
    if (!isVisible()) {
        m_turn = target;
        update();
        return;
    }
    // Starts from the current angle, not the opposite end: reversed at 120 degrees, the chevron
    // turns back from 120 without a jump.
    m_animation.setStartValue(m_turn);
    m_animation.setEndValue(target);
    m_animation.start();
}

void ToolbarCollapseToggle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = ToolbarLook::color(m_look.colors.interfaceSecondary);
    painter.fillRect(rect(), fill);
    const QSizeF tabSize(m_look.px(kTabWidth), m_look.px(kTabHeight));
    const QRectF tab(QPointF((width() - tabSize.width()) / 2.0, (height() - tabSize.height()) / 2.0), tabSize);
    // The tab's shadow: black at 30 %, 2 px to the left, softened over about 4 px.
    for (int ring = 0; ring < 4; ++ring) {
        // The four translucent layers overlap, so the shadow is densest beside the tab. The last
        // one reaches 3 px further left and 1.5 px further up and down than the first.
        painter.fillPath(leftRounded(tab.translated(-2, 0).adjusted(-ring, -ring * 0.5, 0, ring * 0.5), kTabRadius + ring),
                         QColor(0, 0, 0, 18));
    }
    // Painted after the shadow, to cover the part of it that lies under the tab.
    painter.fillPath(leftRounded(tab, kTabRadius), fill);
    painter.setPen(QPen(QColor(255, 255, 255, 26), 1));
    painter.drawPath(leftRounded(tab.adjusted(0.5, 0.5, 0, -0.5), kTabRadius));
    if (hasFocus()) {
        painter.setPen(QPen(ToolbarLook::color(kToolbarInk, 0.5), 1, Qt::DotLine));
        painter.drawPath(leftRounded(tab.adjusted(1.5, 1.5, -1, -1.5), kTabRadius - 1));
    }
    const double chevron = m_look.px(kChevron);
    const QRectF box(tab.center() - QPointF(chevron / 2, chevron / 2), QSizeF(chevron, chevron));
    // Rotation acts about the origin, so the origin moves to the chevron's centre and back;
    // otherwise the chevron would swing around the widget's corner. The transform is not undone,
    // so anything painted after it would turn too.
    painter.translate(box.center());   // the chevron turns as the toolbar folds
    painter.rotate(m_turn);
    painter.translate(-box.center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    common::Icon("chevron_right", QColor(255, 255, 255, 166)).paint(painter, box);
}

void ToolbarCollapseToggle::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

bool ToolbarCollapseToggle::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Enter:
        m_hintDelay.start();
        break;
    case QEvent::Leave:
        // Stopping the timer cancels a hint still waiting; hideText() removes one already showing.
        m_hintDelay.stop();
        QToolTip::hideText();
        break;
    case QEvent::ToolTip:
        // Reporting the event as handled keeps the base class from showing a tooltip of its own.
        return true;   // the hint has its own delay
    default:
        break;
    }
    return QAbstractButton::event(event);
}

} // namespace brevadine::app
