// export/screenplay/fountain_codec.h: scripts as Fountain text. The writer puts a comment
// "/* @brevadine:<id> */" before every block, which other programs ignore and our reader gives
// to the next block, so a script written and read back keeps its block ids.
#pragma once

#include "export/screenplay/script_model.h"

#include <QString>

namespace brevadine::screenplay {

class FountainCodec
{
public:
    // A screenplay of scene headings, action, cues, dialogue, parentheticals, transitions and
    // centred text. Any text reads; nothing throws.
    [[nodiscard]] static ScriptDocument decode(const QString &text);
    // With a title page line when `title` is not blank.
    [[nodiscard]] static QString encode(const ScriptDocument &document, const QString &title);
};

} // namespace brevadine::screenplay
