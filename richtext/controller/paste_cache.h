// richtext/controller/paste_cache.h: the last copy or cut made in any editor that shares the
// clipboard (shared_clipboard.h), so that pasting it elsewhere keeps its styles and embeds.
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

} // namespace brevadine::richtext
