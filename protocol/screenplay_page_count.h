// protocol/screenplay_page_count.h: how many pages a script fills in the usual monospaced
// script layout: 55 lines a page, 10 characters to the inch, a fixed column width per element
// type, a blank line between elements, headings and cues kept with what follows them, and long
// speeches split across pages with the speaker's cue carried onto the next. The server keeps
// the count on the document and reports it as the script's progress; the editor shows the same.
#pragma once

#include "protocol/records.h"

#include <QString>
#include <QStringList>

namespace brevadine::protocol {

inline constexpr int kScriptLinesPerPage = 55;

// The lines a text takes at `width` characters a line, words wrapped whole unless longer than a
// line; never empty (an empty text takes one empty line).
[[nodiscard]] QStringList wrapScriptText(const QString &text, int width);
// At least one page, also for a script without blocks.
[[nodiscard]] int screenplayPageCount(const std::vector<ScreenplayBlock> &blocks);

} // namespace brevadine::protocol
