// app/plot/canvas_arrangements.h: the card places of each plot's canvas as the author
// left them in this run. The device preferences get them 400 ms after the last move; a canvas
// made again for the same plot in the meantime (its tab rebuilt, closed and opened) starts from
// these, so that it neither shows nor writes back an older arrangement than the author's.
#pragma once

#include "app/providers/providers.h"

#include <QHash>
#include <QPointF>
#include <QString>

#include <memory>
#include <optional>

namespace brevadine::app {

class CanvasArrangements
{
public:
    using Places = QHash<QString, QPointF>;

    [[nodiscard]] std::optional<Places> places(const QString &plotId) const;
    void keep(const QString &plotId, const Places &places);

private:
    QHash<QString, Places> m_places;
};

extern const Provider<std::shared_ptr<CanvasArrangements>> canvasArrangementsProvider;

} // namespace brevadine::app
