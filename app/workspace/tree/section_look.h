// app/workspace/tree/section_look.h: the titles and colours of the tree's three sections, taken
// from the palette's info and interface colours so that they follow the palette.
#pragma once

#include "app/theme/brevadine_colors.h"
#include "app/workspace/tree/ws_node.h"

#include <QColor>
#include <QString>

namespace brevadine::app {

// "Books" ("Scripts" in a screenplay project), "World Building", "Planning".
[[nodiscard]] QString sectionTitle(WSSection section, std::optional<protocol::ProjectType> projectType);
// The info colour's hue, its saturation held to 0.30 … 0.72, the section's own lightness.
[[nodiscard]] QColor sectionColor(WSSection section, const BrevadineColors &colors);
// The interface colour made lighter by the section's amount.
[[nodiscard]] QColor sectionBackground(WSSection section, const BrevadineColors &colors);

} // namespace brevadine::app
