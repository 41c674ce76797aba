// protocol/client/arguments.h: the argument map of a server call or method stream, in the
// order the endpoint method lists its parameters.
#pragma once

#include "protocol/codec.h"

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

// A value in its JSON form; bytes travel as an array of numbers here, not as a record field's
// Base64 text, because the server reads call arguments that way.
template<typename T>
Json encodeArgument(const T &value)
{
    if constexpr (std::is_same_v<T, QByteArray>) {
        Json array = Json::array();
        for (const char byte : value)
            array.push_back(int(static_cast<unsigned char>(byte)));
        return array;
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
Json argumentObject(const Arguments &arguments);

} // namespace brevadine::protocol
