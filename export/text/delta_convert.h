// export/text/delta_convert.h: stored rich text (the JSON text of a Delta) as simple HTML or
// Markdown, for the project export and the blog export. Only headers, lists, quotes and the
// inline code, bold, italic, underline (HTML only), strike and link marks survive.
#pragma once

#include <QString>

namespace brevadine::exporter {

class DeltaConvert
{
public:
    // A null, blank, non-JSON or non-list text gives the empty text. TypeError for attributes that
    // are no map, a header that is no whole number or a list value that is no text; callers that
    // must not fail fall back to the stored text.
    // Links keep their element only for http, https and mailto targets (the text stays in any
    // case), and the target is escaped for the attribute, quotes included.
    static QString toHtml(const QString &storedText);
    // No escaping: the text goes to a blogging platform's Markdown box as it was written.
    static QString toMarkdown(const QString &storedText);
};

} // namespace brevadine::exporter
