// protocol/arguments.cpp
#include "protocol/arguments.h"

namespace brevadine::protocol {

// Takes the list by value so that its values can be moved out. A repeated name keeps the last
// value, and an empty list gives an empty object, not null.
Json argumentObject(Arguments arguments)
{
    Json object = Json::object();
    for (Argument &argument : arguments)
        object[argument.name] = std::move(argument.value);
    return object;
}

// JSON null is refused as well, so a call without arguments still has to bring an empty object.
void requireArgumentObject(const Json &arguments)
{
    if (!arguments.is_object())
        throwTypeError(QStringLiteral("Map<String, dynamic>"), arguments);
}

Json encodeByteList(const QByteArray &bytes)
{
    Json array = Json::array();
    auto &items = array.get_ref<Json::array_t &>();
    items.reserve(size_t(bytes.size()));   // a picture's bytes: millions of elements, each moved at every growth otherwise
    // Where char is signed, the byte 0xFF would otherwise be written as -1 instead of 255.
    for (const char byte : bytes)
        items.emplace_back(int(static_cast<unsigned char>(byte)));
    return array;
}

QByteArray decodeByteList(const Json &json)
{
    if (!json.is_array())
        throwTypeError(QStringLiteral("List<int>"), json);
    QByteArray bytes;
    bytes.reserve(qsizetype(json.size()));
    for (const Json &element : json) {
        // A number stored as floating point, such as 3.0, is refused too.
        if (!element.is_number_integer())
            throwTypeError(QStringLiteral("int"), element);
        const auto value = element.get<qint64>();
        // Checked before narrowing to char, which would turn 256 into 0 unnoticed.
        if (value < 0 || value > 255)
            throw RangeError(QStringLiteral("Byte out of range: %1").arg(value));
        bytes.append(char(value));
    }
    return bytes;
}

} // namespace brevadine::protocol
