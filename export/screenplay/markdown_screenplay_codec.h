// export/screenplay/markdown_screenplay_codec.h: scripts in our own Markdown convention: "# "
// a scene heading, "## " a cue, "> " dialogue, "@ " a transition, a line in parentheses a
// parenthetical, plain paragraphs action.
#pragma once

#include "export/screenplay/script_model.h"

#include <QString>

namespace brevadine::screenplay {

class MarkdownScreenplayCodec
{
public:
    // Ids "md-1", "md-2", … in reading order. Any text reads; nothing throws.
    [[nodiscard]] static ScriptDocument decode(const QString &text);
    // Blocks with blank text are left out; the title is not written.
    [[nodiscard]] static QString encode(const ScriptDocument &document);
};

} // namespace brevadine::screenplay
