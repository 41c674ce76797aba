// export/screenplay/fountain_codec.h: scripts as Fountain text. The writer puts a comment
// "/* @brevadine:<id> */" before every block, which other programs ignore and our reader gives
// to the next block, so a script written and read back keeps its block ids.
#pragma once

#include "export/screenplay/screenplay_title_page.h"
#include "export/screenplay/script_model.h"

#include <QString>

namespace brevadine::screenplay {

class FountainCodec
{
public:
    // A screenplay of scene headings, action, cues, dialogue, parentheticals, transitions and
    // centred text. Any text reads; nothing throws.
    [[nodiscard]] static ScriptDocument decode(const QString &text);
    // The title page of the file's key lines (Author: joins the credit); empty when it has none.
    [[nodiscard]] static ScreenplayTitlePageData titlePageOf(const QString &text);
    // With a title page of the keys that are not blank.
    [[nodiscard]] static QString encode(const ScriptDocument &document, const ScreenplayTitlePageData &titlePage);
};

} // namespace brevadine::screenplay
