// app/theme/ui_scale.cpp
#include "app/theme/ui_scale.h"

namespace brevadine::app {
namespace {
// One row per scale holds its stored id, label and factor; the getters index the table by the
// enum's value, and uiScaleById searches it by id.
struct ScaleRow { UiScale scale; const char *name; const char *label; double factor; };
constexpr std::array<ScaleRow, 3> kRows{{
    {UiScale::smaller, "smaller", "Smaller", 0.9},
    {UiScale::normal, "normal", "Normal", 1.0},
    {UiScale::larger, "larger", "Larger", 1.15},
}};
// The enum's value is the index, so kRows must keep the enum's order: larger is 2 and finds the
// 1.15 row.
const ScaleRow &row(UiScale scale) { return kRows[static_cast<std::size_t>(scale)]; }
} // namespace

QString uiScaleName(UiScale scale) { return QString::fromLatin1(row(scale).name); }
QString uiScaleLabel(UiScale scale) { return QString::fromLatin1(row(scale).label); }
double uiScaleFactor(UiScale scale) { return row(scale).factor; }

UiScale uiScaleById(const QString &id)
{
    for (const ScaleRow &r : kRows)
        if (id == QLatin1String(r.name))
            return r.scale;
    return UiScale::normal;
}

} // namespace brevadine::app
