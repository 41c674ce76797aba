// app/components/window_controls.cpp
#include "app/components/window_controls.h"

#include "common/icons/icon.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QWindowStateChangeEvent>

namespace brevadine::app {
namespace {

// Draws the window's buttons and keeps them in step with the window they sit in. A button holds
// its own hover state and background, which a short animation moves between colours while
// paintEvent() draws whatever the current value is. The row of controls acts on window() when
// clicked and learns the outcome from the window's state events, through a filter installed when
// it is shown. So the maximise button's icon, tooltip and action follow the window's real state,
// however it was changed.
const char *iconName(WindowButton::Icon icon)
{
    switch (icon) {
    case WindowButton::Icon::Minimize: return "remove";
    case WindowButton::Icon::Maximize: return "crop_square";
    case WindowButton::Icon::Restore: return "filter_none";
    case WindowButton::Icon::Close: return "close";
    }
    return "close";
}

} // namespace

WindowButton::WindowButton(Icon icon, QString tooltip, bool isClose, QWidget *parent)
    : QAbstractButton(parent), m_icon(icon), m_isClose(isClose)
{
    setToolTip(tooltip);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);   // reached by Tab, after the content; a click leaves the focus where it was
    setFixedSize(36, 32);
    m_fade.setDuration(80);
    // Each step of the fade stores its colour and asks for a repaint; paintEvent() itself knows
    // nothing of the animation.
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_background = value.value<QColor>();
        update();
    });
}

void WindowButton::setIcon(Icon icon, const QString &tooltip)
{
    m_icon = icon;
    setToolTip(tooltip);
    update();
}

// The fade starts from the colour now on screen, not from the previous target, so a pointer that
// leaves halfway through causes no jump.
void WindowButton::animateTo(QColor color)
{
    m_fade.stop();
    m_fade.setStartValue(m_background);
    m_fade.setEndValue(color);
    m_fade.start();
}

void WindowButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    animateTo(m_isClose ? QColor::fromRgba(0xFFE81123) : QColor(255, 255, 255, 26));
    QAbstractButton::enterEvent(event);
}

void WindowButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    animateTo(Qt::transparent);
    QAbstractButton::leaveEvent(event);
}

void WindowButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    if (hasFocus()) {   // the keyboard's place: a ring inside the button
        painter.setPen(QPen(QColor::fromRgba(0xFF6366F1), 1.5));
        // The pen is centred on the rectangle's edge and reaches 0.75 outwards, so an inset of 1.5
        // keeps the whole stroke within the widget, where it is not clipped.
        painter.drawRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
    }
    QColor ink = QColor::fromRgba(0xFFF7F7FC);
    if (m_hovered && m_isClose)
        ink = Qt::white;
    else
        ink.setAlphaF(0.8);
    // A 16 x 16 box in the middle: in a 36 x 32 button its corner is at (10, 8).
    const QRectF box(width() / 2.0 - 8, height() / 2.0 - 8, 16, 16);
    common::Icon(iconName(m_icon), ink).paint(painter, box);
}

WindowControls::WindowControls(QWidget *parent)
    : QWidget(parent),
      m_minimize(new WindowButton(WindowButton::Icon::Minimize, tr("Minimize"), false, this)),
      m_maximize(new WindowButton(WindowButton::Icon::Maximize, tr("Maximize"), false, this)),
      m_close(new WindowButton(WindowButton::Icon::Close, tr("Close"), true, this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_minimize);
    row->addWidget(m_maximize);
    row->addWidget(m_close);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_minimize, &QAbstractButton::clicked, this, [this] { window()->showMinimized(); });
    connect(m_maximize, &QAbstractButton::clicked, this, &WindowControls::toggleMaximized);
    // close() sends the window a close event, which the window can still refuse. As in the other
    // handlers, window() is looked up at the click, so the row may be moved to another window.
    connect(m_close, &QAbstractButton::clicked, this, [this] { window()->close(); });
}

void WindowControls::showEvent(QShowEvent *event)
{
    // The window is known once the control is in it; its state changes come as events.
    if (m_watched != window()) {
        if (m_watched)
            m_watched->removeEventFilter(this);
        m_watched = window();
        m_watched->installEventFilter(this);
        // The window may have been maximised before the filter was there, and no event would tell
        // of that.
        follow(m_watched->isMaximized());
    }
    QWidget::showEvent(event);
}

bool WindowControls::eventFilter(QObject *watched, QEvent *event)
{
    // Only listens: the base class answers false, so the window still gets the event.
    if (watched == m_watched && event->type() == QEvent::WindowStateChange)
        follow(m_watched->isMaximized());
    return QWidget::eventFilter(watched, event);
}

void WindowControls::follow(bool maximized)
{
    m_maximized = maximized;
    m_maximize->setIcon(maximized ? WindowButton::Icon::Restore : WindowButton::Icon::Maximize,
                        maximized ? tr("Restore") : tr("Maximize"));
}

// Leaves m_maximized alone; follow() sets it once the window reports its new state, so a request
// that is not carried out leaves the icon correct.
void WindowControls::toggleMaximized()
{
    if (m_maximized)
        window()->showNormal();
    else
        window()->showMaximized();
}

} // namespace brevadine::app
