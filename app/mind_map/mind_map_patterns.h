// app/mind_map/mind_map_patterns.h: the starter patterns a new mind map can begin from. Each
// builder lays out a fresh document around a central node that carries the given title; every
// node and link gets a new id on every build.
#pragma once

#include "app/mind_map/mind_map_content.h"

#include <array>

namespace brevadine::app {

struct MindMapPatternTemplate
{
    const char *id;
    const char *name;
    const char *description;
    MindMapContent (*builder)(const QString &title);

    [[nodiscard]] MindMapContent build(const QString &title) const { return builder(title); }

    // Blank first: the dialogs start on it.
    static const std::array<MindMapPatternTemplate, 8> all;
};

} // namespace brevadine::app
