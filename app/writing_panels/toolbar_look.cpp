// app/writing_panels/toolbar_look.cpp
#include "app/writing_panels/toolbar_look.h"

#include "app/theme/appearance_state.h"
#include "app/theme/ui_scale.h"

#include <QLinearGradient>
#include <QPainter>

namespace brevadine::app {

// Takes a one-time snapshot of palette, accent and scale from the container, and paints the rail
// column from such a snapshot. It reads without listening, so a look already made does not follow
// later changes.
ToolbarLook ToolbarLook::read(ProviderContainer &container)
{
    ToolbarLook look;
    look.colors = container.read(brevadineColorsProvider);
    look.accent = QColor::fromRgba(container.read(accentColorProvider));
    look.scale = uiScaleFactor(container.read(uiScaleProvider));
    return look;
}

void ToolRailColumn::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QLinearGradient fill(0, 0, 0, height());
    fill.setColorAt(0, ToolbarLook::color(m_look.colors.interfaceBlue));
    fill.setColorAt(1, ToolbarLook::color(m_look.colors.storm));
    painter.fillRect(rect(), fill);
    // Painted after the gradient, which covers the whole width and would hide it.
    painter.fillRect(QRect(0, 0, 1, height()), ToolbarLook::color(m_look.colors.deepSlate));
}

} // namespace brevadine::app
