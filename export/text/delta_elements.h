// export/text/delta_elements.h: what every writer reads of a stored Delta in the same way: an
// element's attribute map, one attribute of it, and the text inserts cut at their line breaks.
#pragma once

#include "common/json_text.h"

#include <QString>

namespace brevadine::exporter {

// An element's attributes, or none when they are absent or null. A value that is not a map
// throws TypeError.
const common::Json *attributesOf(const common::Json &element);
// One attribute, or none when there are no attributes, the key is absent or its value is null.
const common::Json *attributeOf(const common::Json *attributes, const char *key);
bool isTrue(const common::Json *attributes, const char *key);
// The attribute's text, empty when it is not a string.
QString textAttribute(const common::Json *attributes, const char *key);

// Walks the text inserts of a Delta list in order: `stretch(text, attributes)` for each piece of
// text between line breaks, `lineEnd(attributes)` for each break, with the attributes of the insert
// that holds it. Embeds and anything that is not an insert leave no trace.
template <typename Stretch, typename LineEnd>
void forEachTextLine(const common::Json &document, Stretch &&stretch, LineEnd &&lineEnd)
{
    for (const common::Json &element : document) {
        if (!element.is_object())
            continue;
        const auto insert = element.find("insert");
        if (insert == element.end() || !insert->is_string())
            continue;
        const common::Json *attributes = attributesOf(element);
        const QString text = QString::fromStdString(insert->get_ref<const std::string &>());
        qsizetype start = 0;
        for (qsizetype at = text.indexOf(u'\n'); at >= 0; at = text.indexOf(u'\n', start)) {
            if (at > start)
                stretch(text.mid(start, at - start), attributes);
            lineEnd(attributes);
            start = at + 1;
        }
        if (start < text.size())
            stretch(text.mid(start), attributes);
    }
}

} // namespace brevadine::exporter
