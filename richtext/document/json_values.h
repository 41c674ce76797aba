// richtext/document/json_values.h: QString to JSON and back, and JSON values as log text.
// JSON strings are UTF-8; every length in the model counts QString's UTF-16 code units.
#pragma once

#include "common/json_text.h"

#include <QString>

namespace brevadine::richtext {

using Json = common::Json;

[[nodiscard]] inline QString toQString(const Json &json)
{
    const std::string &text = json.get_ref<const std::string &>();
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

[[nodiscard]] inline Json toJson(const QString &text)
{
    return Json(text.toStdString());
}

[[nodiscard]] inline QString jsonText(const Json &json)
{
    return QString::fromStdString(common::writeJson(json));
}

// The JSON kind as a reader names it in a type error.
[[nodiscard]] QString jsonKindName(const Json &json);

} // namespace brevadine::richtext
