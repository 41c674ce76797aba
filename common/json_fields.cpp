// common/json_fields.cpp
#include "common/json_fields.h"

#include <string>

namespace brevadine::common {
namespace {

// Never returns, so callers can dereference their iterator right after the check that calls this.
[[noreturn]] void refuse(const char *key, const char *expected)
{
    throw JsonFieldError(std::string("\"") + key + "\" must be " + expected);
}

} // namespace

Json parseJsonObject(const QString &text)
{
    // A syntax error or too deep nesting leaves here as JsonTextError, not as JsonFieldError.
    Json json = parseJson(text.toUtf8());
    if (!json.is_object())
        throw JsonFieldError("the document must be a JSON object");
    return json;
}

// Hands back the reference it was given, so the result lives only as long as the caller's value.
const Json &requiredObject(const Json &value, const char *what)
{
    if (!value.is_object())
        throw JsonFieldError(std::string("every ") + what + " must be an object");
    return value;
}

// The pointer leads into the object itself and is good only while that object lives unchanged.
const Json *presentValue(const Json &object, const char *key)
{
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

// A null fails here like a missing key, since only an array passes; an empty array is accepted.
const Json &requiredArray(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_array())
        refuse(key, "an array");
    return *it;
}

QString requiredString(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        refuse(key, "a string");
    return QString::fromStdString(it->get_ref<const std::string &>());
}

// Whole numbers beyond 2^53 may be rounded on the way to a double.
double requiredNumber(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number())
        refuse(key, "a number");
    return it->get<double>();
}

std::optional<QString> optionalString(const Json &object, const char *key)
{
    const Json *value = presentValue(object, key);
    if (!value)
        return std::nullopt;
    // Null has already returned as none, so only a value of another type is refused.
    if (!value->is_string())
        refuse(key, "a string or null");
    return QString::fromStdString(value->get_ref<const std::string &>());
}

std::optional<bool> optionalBool(const Json &object, const char *key)
{
    const Json *value = presentValue(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_boolean())
        refuse(key, "true, false or null");
    return value->get<bool>();
}

// The caller must have checked that the value is an integer. 4278190080 and -16777216 both give
// 0xFF000000.
quint32 low32Bits(const Json &integer)
{
    if (integer.is_number_unsigned())
        return quint32(integer.get<std::uint64_t>());
    return quint32(std::uint64_t(integer.get<std::int64_t>()));   // wraps: -1 is 0xFFFFFFFF
}

} // namespace brevadine::common
