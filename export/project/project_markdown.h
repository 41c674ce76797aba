// export/project/project_markdown.h: the Markdown files of the project export: chapters with
// their scenes, world-building entries, plots and notes. Each ends with one line break.
#pragma once

#include "protocol/definitions/book.h"
#include "protocol/definitions/planning.h"
#include "protocol/definitions/plot.h"
#include "protocol/definitions/world.h"

#include <QHash>
#include <QString>

namespace brevadine::exporter {

using SceneContents = QHash<protocol::Uuid, QString>;   // scene id to its stored text

// Stored rich text as Markdown; text that is no Delta list (plain text, or a "[" typed by the
// author) passes through trimmed, as does a list the converter refuses.
[[nodiscard]] QString storedTextMarkdown(const QString &text);

[[nodiscard]] QString chapterMarkdown(const protocol::Chapter &chapter, const SceneContents &contents);
[[nodiscard]] QString worldNodeMarkdown(const protocol::WorldNode &node);
[[nodiscard]] QString plotMarkdown(const protocol::Plot &plot);
[[nodiscard]] QString noteMarkdown(const protocol::Note &note);

// A Markdown table cell: "|" escaped, white space runs as one blank, trimmed.
[[nodiscard]] QString markdownCell(const QString &text);

} // namespace brevadine::exporter
