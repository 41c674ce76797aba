// export/cover/cover_json_reading.h: the readers of stored cover JSON shared by the composition
// and the version-one settings. Each refuses with an ArgumentError that names the field; none
// lets a library exception out, whatever JSON value it is given.
#pragma once

#include "common/json_text.h"
#include "export/cover/cover_enums.h"
#include "export/cover/cover_time.h"
#include "export/errors.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

namespace brevadine::exporter::cover_json {

using common::Json;

// The member, or null when the object lacks it or is no object.
[[nodiscard]] const Json *member(const Json *object, std::string_view key);
[[nodiscard]] inline bool isAbsent(const Json *value) { return value == nullptr || value->is_null(); }

// The value an error carries: scalars as themselves, containers as their JSON text.
[[nodiscard]] QVariant errorValue(const Json *value);
[[noreturn]] void fail(const QString &name, const QString &message, const QVariant &value);

[[nodiscard]] QString readString(const Json *value, const QString &name);
[[nodiscard]] std::int64_t readInteger(const Json *value, const QString &name);
[[nodiscard]] double readNumber(const Json *value, const QString &name, std::optional<double> fallback);
[[nodiscard]] bool readBoolean(const Json *value, const QString &name, bool fallback);
// Absent when optional reads as null: member() of null finds nothing, so defaults apply.
[[nodiscard]] const Json *readMap(const Json *value, const QString &name, bool optional);
[[nodiscard]] QString readColor(const Json *value, std::optional<QString> fallback);
[[nodiscard]] QString checkedColor(const QString &text);   // upper case, or "color" refused
[[nodiscard]] QString checkedUuid(const QString &text, const QString &name);   // lower case
[[nodiscard]] std::optional<QString> readOptionalUuid(const Json *value, const QString &name);
[[nodiscard]] std::optional<std::int64_t> readOptionalInteger(const Json *value);
[[nodiscard]] std::optional<double> readOptionalNumber(const Json *value);
// Composition files: a string or absent, trimmed, none when blank; else refused as "text",
// "Expected a string.", whichever key held it (as the optional number is "customCaliperPtPerPage").
[[nodiscard]] std::optional<QString> readOptionalTrimmedString(const Json *value);
// Version-one settings: any value as its text, trimmed, none when blank; never fails.
[[nodiscard]] std::optional<QString> textOfAnyValue(const Json *value);
[[nodiscard]] CoverTime readDateTime(const Json *value);

[[nodiscard]] bool isWholeNumber(const Json &value, std::int64_t wanted);

template<typename Enum>
[[nodiscard]] Enum readEnum(const Json *value, const QString &name, std::optional<Enum> fallback)
{
    if (isAbsent(value) && fallback)
        return *fallback;
    if (value != nullptr && value->is_string())
        if (const std::optional<Enum> known = coverEnumFromName<Enum>(value->get_ref<const Json::string_t &>()))
            return *known;
    fail(name, QStringLiteral("Unsupported value."), errorValue(value));
}

// Reads the member `key` into `field` by the reader of the field's type (a string, an integer, a
// number, a boolean or a cover enumeration); the key also names it in a refusal. Without a
// fallback the member is required; a boolean always has one.
template<typename T>
void readField(const Json &map, const char *key, T &field, std::type_identity_t<std::optional<T>> fallback = std::nullopt)
{
    const Json *value = member(&map, key);
    const QString name = QString::fromLatin1(key);
    if constexpr (std::is_same_v<T, QString>)
        field = readString(value, name);
    else if constexpr (std::is_same_v<T, std::int64_t>)
        field = readInteger(value, name);
    else if constexpr (std::is_same_v<T, double>)
        field = readNumber(value, name, fallback);
    else if constexpr (std::is_same_v<T, bool>)
        field = readBoolean(value, name, fallback.value());
    else
        field = readEnum<T>(value, name, fallback);
}

} // namespace brevadine::exporter::cover_json
