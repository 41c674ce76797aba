// richtext/controller/replace_data.h: what a replace puts into a document: typed text, one embed, or a
// ready fragment (a pasted Delta, applied as it is).
#pragma once

#include "richtext/document/delta.h"

#include <variant>

namespace brevadine::richtext {

using ReplaceData = std::variant<QString, Embeddable, Delta>;

// What a style toggled at the caret is put on after a replace: a fragment counts 1, like an embed.
[[nodiscard]] inline qsizetype replaceDataLength(const ReplaceData &data)
{
    const QString *text = std::get_if<QString>(&data);
    return text ? text->size() : 1;
}

} // namespace brevadine::richtext
