// app/plot_grid/scene_status.h: the statuses a scene card offers, in menu order, with the
// label and colour each shows. A scene's status is free text: a value not in the table shows
// with the first row's colour and its own text, first character upper-cased.
#pragma once

#include <QColor>
#include <QString>

#include <array>

namespace brevadine::app {

struct SceneStatusRow
{
    const char *value;
    const char *label;
    QRgb color;
};

inline constexpr std::array kSceneStatuses{
    SceneStatusRow{"outline", "Outline", 0xFF9698B4},
    SceneStatusRow{"draft", "Draft", 0xFFB88A3B},
    SceneStatusRow{"revised", "Revised", 0xFF3B82F6},   // the palette's info colour
    SceneStatusRow{"final", "Final", 0xFF5C8A64},
};

// An empty value shows as "Outline"; any other stored text keeps all but its first character.
[[nodiscard]] QString sceneStatusLabel(const QString &status);
[[nodiscard]] QColor sceneStatusColor(const QString &status);

} // namespace brevadine::app
