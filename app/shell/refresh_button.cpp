// app/shell/refresh_button.cpp
#include "app/shell/refresh_button.h"

#include "app/state/data_reload.h"
#include "app/theme/appearance_state.h"
#include "common/icons/icon.h"

#include <QPainter>
#include <QPointer>

#include <QCoroSignal>

#include <cmath>

namespace brevadine::app {

// Turns an arrow while reloadAllData runs, then brings it to rest at a whole turn. A click starts
// the refresh coroutine, which loops m_spin; each value it emits goes into m_turn, and paintEvent
// draws the icon at that angle. After the reload the same animation makes one last run from the
// current angle to 1. m_refreshing covers both phases, so a click during the last run is ignored
// as well.
RefreshButton::RefreshButton(ProviderContainer &container, QWidget *parent)
    : QAbstractButton(parent), m_container(container)
{
    setObjectName(QStringLiteral("refreshButton"));
    setToolTip(tr("Reload all data"));
    setText(toolTip());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    m_spin.setStartValue(0.0);
    m_spin.setEndValue(1.0);
    m_spin.setDuration(kTurnMs);
    connect(&m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_turn = value.toDouble();
        update();
    });
    connect(this, &QAbstractButton::clicked, this, [this] { refresh(); });
}

QSize RefreshButton::sizeHint() const
{
    // At scale 1 this is 35 by 32; the 16 pixels beside the icon do not scale.
    const double s = uiScaleFactor(m_container.read(uiScaleProvider));
    return {int(std::lround(19 * s)) + 16, int(std::lround(32 * s))};
}

int RefreshButton::settleMs(double turn)
{
    // With a quarter of the turn done, (1 - 0.25) * 700 leaves 525 ms.
    return int(std::lround((1 - turn) * kTurnMs));
}

QCoro::Task<> RefreshButton::refresh()
{
    if (m_refreshing)
        co_return;
    QPointer self(this);
    m_refreshing = true;
    setCursor(Qt::ArrowCursor);
    m_spin.stop();
    m_spin.setStartValue(0.0);
    m_spin.setDuration(kTurnMs);
    // A loop count of -1 repeats until stop is called.
    m_spin.setLoopCount(-1);
    m_spin.start();
    update();
    try {
        co_await reloadAllData(m_container);
    } catch (const std::exception &) {
        // The icon settles all the same; each container shows its own failure.
    }
    if (!self)
        co_return;
    const double from = m_turn;
    m_spin.stop();
    // At exactly 0 the arrow is already upright and there is nothing to finish.
    if (from > 0) {
        m_spin.setLoopCount(1);
        m_spin.setStartValue(from);
        m_spin.setDuration(settleMs(from));
        m_spin.start();
        co_await qCoro(&m_spin, &QAbstractAnimation::finished);
        if (!self)
            co_return;
    }
    m_spin.setStartValue(0.0);
    m_turn = 0;
    m_refreshing = false;
    setCursor(Qt::PointingHandCursor);
    update();
}

void RefreshButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = uiScaleFactor(m_container.read(uiScaleProvider));
    const double size = 19 * s;
    QColor color = QColor::fromRgba(0xFFF7F7FC);
    color.setAlphaF(m_refreshing ? 1.0f : 0.7f);
    // The origin moves to the centre first, so the rotation turns the icon about its own middle.
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(m_turn * 360);
    common::Icon("refresh", color).paint(painter, QRectF(-size / 2, -size / 2, size, size));
}

} // namespace brevadine::app
