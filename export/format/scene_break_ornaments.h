// export/format/scene_break_ornaments.h: the glyphs a theme of the ornament style draws between scenes.
#pragma once

#include <QString>

#include <optional>
#include <span>

namespace brevadine::exporter {

struct SceneBreakOrnament
{
    QString key;
    QString label;
    QString glyph;   // the text drawn between scenes

    friend bool operator==(const SceneBreakOrnament &, const SceneBreakOrnament &) = default;
};

class SceneBreakOrnaments
{
public:
    static std::span<const SceneBreakOrnament> all();   // 16, in picker order
    // Exact key; an absent or unknown key gives asterisks ("* * *").
    static const SceneBreakOrnament &byKey(const std::optional<QString> &key);
};

} // namespace brevadine::exporter
