// app/theme/ui_scale.h: the three interface scales; each value's name is its stored id.
#pragma once

#include <QString>

#include <array>

namespace brevadine::app {

enum class UiScale { smaller, normal, larger };

inline constexpr std::array kUiScales{UiScale::smaller, UiScale::normal, UiScale::larger};   // pickers' order

[[nodiscard]] QString uiScaleName(UiScale scale);
[[nodiscard]] QString uiScaleLabel(UiScale scale);
[[nodiscard]] double uiScaleFactor(UiScale scale);
// The scale whose name equals the text exactly; normal when none does.
[[nodiscard]] UiScale uiScaleById(const QString &id);

} // namespace brevadine::app
