// common/json_fields.h: the field checks of the stored canvas formats (mind maps, research boards).
// The editors and the project export read the same texts and must accept exactly the same ones,
// so both take their checks from here.
#pragma once

#include "common/json_text.h"

#include <QString>

#include <optional>
#include <stdexcept>

namespace brevadine::common {

// A value of the wrong type or a required key that is missing; the whole document is refused.
class JsonFieldError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Decodes the text as JSON (JsonTextError when it is none) and requires an object.
[[nodiscard]] Json parseJsonObject(const QString &text);
[[nodiscard]] const Json &requiredObject(const Json &value, const char *what);
[[nodiscard]] const Json &requiredArray(const Json &object, const char *key);
[[nodiscard]] QString requiredString(const Json &object, const char *key);
// Integers or reals, taken as reals.
[[nodiscard]] double requiredNumber(const Json &object, const char *key);
// Absent and null read as none; any other type fails.
[[nodiscard]] std::optional<QString> optionalString(const Json &object, const char *key);
[[nodiscard]] std::optional<bool> optionalBool(const Json &object, const char *key);
// The value when present and not null.
[[nodiscard]] const Json *presentValue(const Json &object, const char *key);
// An integer's low 32 bits, two's complement for negative ones: stored ARGB colours.
[[nodiscard]] quint32 low32Bits(const Json &integer);

} // namespace brevadine::common
