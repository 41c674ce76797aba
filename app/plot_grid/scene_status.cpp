// app/plot_grid/scene_status.cpp
#include "app/plot_grid/scene_status.h"

#include <algorithm>

namespace brevadine::app {
namespace {

// Looks a stored status up in kSceneStatuses by exact, case-sensitive match and turns it into a
// label or colour. A miss is a null pointer, which each caller covers with its own fallback.
const SceneStatusRow *rowOf(const QString &status)
{
    const auto it = std::ranges::find_if(kSceneStatuses, [&](const SceneStatusRow &row) { return status == QLatin1String(row.value); });
    return it == kSceneStatuses.end() ? nullptr : &*it;
}

} // namespace

QString sceneStatusLabel(const QString &status)
{
    // Tested first because no row has an empty value, and the fallback below would give an empty
    // label.
    if (status.isEmpty())
        return QString::fromLatin1(kSceneStatuses.front().label);
    if (const SceneStatusRow *row = rowOf(status))
        return QString::fromLatin1(row->label);
    return status.left(1).toUpper() + status.mid(1);   // "in_progress" reads "In_progress"
}

QColor sceneStatusColor(const QString &status)
{
    const SceneStatusRow *row = rowOf(status);
    return QColor::fromRgba(row ? row->color : kSceneStatuses.front().color);
}

} // namespace brevadine::app
