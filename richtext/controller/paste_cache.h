// richtext/controller/paste_cache.h: the last copy or cut made in any editor of the process, so that
// pasting it elsewhere keeps its styles and embeds.
#pragma once

#include "richtext/document/delta.h"
#include "richtext/document/line.h"

#include <QList>
#include <QString>

namespace brevadine::richtext {

struct PasteCache
{
    QString plainText;                    // the copied text, embeds as U+FFFC
    Delta delta;                          // the copied range's operations
    QList<OffsetValue> stylesAndEmbeds;   // offsets from the copied range's start
};

// One for the process; every copy or cut replaces it.
[[nodiscard]] PasteCache &sharedPasteCache();

} // namespace brevadine::richtext
