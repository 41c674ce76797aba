// export/project/planning_diagrams.h: mind maps, research boards and timelines as Mermaid text
// for the project export: the first two as top-down flowcharts, timelines as timeline diagrams.
// Every line ends with a line break; nothing fails.
#pragma once

#include "protocol/definitions/planning.h"
#include "protocol/definitions/timeline.h"

#include <QString>

namespace brevadine::exporter {

[[nodiscard]] QString mindMapMermaid(const protocol::MindMap &mindMap);
[[nodiscard]] QString researchBoardMermaid(const protocol::ResearchBoard &board);
[[nodiscard]] QString timelineMermaid(const protocol::Timeline &timeline);

// The text rules the diagrams share, public for their tests.
// White space runs become one blank; the ends are trimmed.
[[nodiscard]] QString mermaidLineText(const QString &text);
// Double quotes become apostrophes (the label is quoted), then mermaidLineText; never empty.
[[nodiscard]] QString mermaidLabel(const QString &text);
// 3.0 is "3", 2.5 "2.5", 1e-7 "1e-7"; "Infinity", "-Infinity", "NaN".
[[nodiscard]] QString numericLabel(double value);

} // namespace brevadine::exporter
