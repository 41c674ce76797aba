// protocol/arguments.h: the argument map of a server call or method stream, in the
// order the endpoint method lists its parameters, and its reading on the server side.
#pragma once

#include "protocol/codec.h"
#include "protocol/registry.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace brevadine::protocol {

struct Argument
{
    std::string name;
    Json value;
};
using Arguments = std::vector<Argument>;

// Bytes as an array of numbers from 0 to 255.
Json encodeByteList(const QByteArray &bytes);

// A value in its JSON form; bytes travel as an array of numbers here, not as a record field's
// Base64 text, because the server reads call arguments that way.
template<typename T>
Json encodeArgument(const T &value)
{
    if constexpr (std::is_same_v<T, Json>) {
        return value;
    } else if constexpr (std::is_same_v<T, QByteArray>) {
        return encodeByteList(value);
    } else if constexpr (IsOptional<T>::value) {
        return value ? encodeArgument(*value) : Json();
    } else if constexpr (std::is_same_v<T, std::nullopt_t>) {
        return Json();
    } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        return Codec<qint64>::write(qint64(value));
    } else if constexpr (std::is_convertible_v<T, QString> && !std::is_same_v<T, QString>) {
        return Codec<QString>::write(QString(value));
    } else {
        return Codec<T>::write(value);
    }
}

template<typename T>
Argument arg(std::string name, const T &value)
{
    return Argument{std::move(name), encodeArgument(value)};
}

// The arguments as one JSON object, keys in the given order; a repeated name keeps its first place.
// The values are moved in: an upload's bytes are not copied again.
Json argumentObject(Arguments arguments);

// ---- reading a call's arguments, as the server does ----

// A TypeError unless the call's body is a JSON object.
void requireArgumentObject(const Json &arguments);
// A byte list: an array of numbers from 0 to 255.
QByteArray decodeByteList(const Json &json);

// The inverse of encodeArgument; DecodeError and its kinds on a value of another form.
template<typename T>
T decodeArgument(const Json &json)
{
    if constexpr (std::is_same_v<T, Json>)
        return json;
    else if constexpr (std::is_same_v<T, QByteArray>)
        return decodeByteList(json);
    else if constexpr (IsOptional<T>::value)
        return json.is_null() ? T() : T(decodeArgument<typename IsOptional<T>::Inner>(json));
    else
        return protocolDeserialize<T>(json);
}

// The argument under `key`. A missing key reads as null for an optional argument and is an
// ArgumentError for any other; a value that does not decode is an ArgumentError naming the key.
template<typename T>
T readArgument(const Json &arguments, const char *key)
{
    const auto found = arguments.find(key);
    if (found == arguments.end()) {
        if constexpr (IsOptional<T>::value || std::is_same_v<T, Json>)
            return T();
        else
            throw ArgumentError(QStringLiteral("Missing argument %1").arg(QLatin1StringView(key)));
    }
    try {
        return decodeArgument<T>(*found);
    } catch (const DecodeError &error) {
        throw ArgumentError(QStringLiteral("Argument %1: %2").arg(QLatin1StringView(key), error.message()));
    }
}

} // namespace brevadine::protocol
