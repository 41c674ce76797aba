// export/fixed_layout/element_payload.h: a layout element's payload text as the writers read it.
#pragma once

#include "common/json_text.h"

#include <QJsonObject>
#include <QString>

namespace brevadine::exporter {

// The payload's JSON object without "sourceRef", the story-assist link back into the source
// text, which has no place in a published book. Anything but an object gives an empty map.
QJsonObject decodeElementPayload(const QString &payloadJson);
// The same rule over the project's JSON value, whose reader takes a number too large for a double
// as infinite instead of refusing the whole payload, as the comic studio reads it.
common::Json decodeElementPayloadJson(const QString &payloadJson);

// A JSON number as a double; anything else, and a number that is not finite, gives fallback.
double jsonNumber(const QJsonValue &value, double fallback);

// A Delta's inserted texts joined, line breaks included; text that is no JSON list is kept as it is.
[[nodiscard]] QString plainDeltaText(const QString &delta);

// The words a new text block starts with, for the author to write over. A block that still
// holds only them was never written in: no file prints them.
inline constexpr QLatin1StringView kNewTextBlockWords{"Type your story here"};
[[nodiscard]] inline bool isNewTextBlockWords(const QString &plainText) { return plainText.trimmed() == kNewTextBlockWords; }

} // namespace brevadine::exporter
