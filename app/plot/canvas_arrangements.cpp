// app/plot/canvas_arrangements.cpp
#include "app/plot/canvas_arrangements.h"

namespace brevadine::app {

// Keeps the latest card places of each plot in memory. keep replaces what was stored for the plot;
// places answers nothing for a plot without an entry, which differs from a stored but empty
// arrangement.
std::optional<CanvasArrangements::Places> CanvasArrangements::places(const QString &plotId) const
{
    const auto found = m_places.constFind(plotId);
    return found == m_places.constEnd() ? std::nullopt : std::optional(*found);
}

void CanvasArrangements::keep(const QString &plotId, const Places &places)
{
    m_places.insert(plotId, places);   // shared, not copied: the next move of the canvas copies
}

const Provider<std::shared_ptr<CanvasArrangements>> canvasArrangementsProvider(
    QStringLiteral("canvasArrangementsProvider"), [](Ref &) { return std::make_shared<CanvasArrangements>(); });

} // namespace brevadine::app
