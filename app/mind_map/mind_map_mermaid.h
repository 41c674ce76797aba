// app/mind_map/mind_map_mermaid.h: a mind map as Mermaid mind-map text, and the file names the
// editor's exports take from the map's name.
#pragma once

#include "app/mind_map/mind_map_content.h"

namespace brevadine::app {

// "mindmap", then the root as " root((text))" and every other node indented by its depth; each
// node once, however the links loop. Lines end with a line feed.
[[nodiscard]] QString mindMapMermaid(const MindMapContent &content, const QString &name);

// The name without < > : " / \ | ? * and control characters, trimmed; "Mind map" when nothing
// is left, so a file is never named only by its extension.
[[nodiscard]] QString mindMapExportBaseName(const QString &name);

} // namespace brevadine::app
