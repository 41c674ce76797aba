// protocol/codec.cpp
#include "protocol/codec.h"

#include "protocol/registry.h"

#include <cmath>
#include <limits>

namespace brevadine::protocol {

// Converts JSON values to the protocol's scalar, map and pair types and back, throwing a typed
// error for input it refuses. A read checks the JSON kind first, then the range or form where one
// applies, so a caller gets a whole value or an exception. The helpers at the top are shared:
// throwTypeError words a mismatch with jsonTypeName, while toQString and toJsonString convert
// text. Map values and pair items go back through protocolDeserialize instead of calling a codec
// here.
QString jsonTypeName(const Json &json)
{
    switch (json.type()) {
    case Json::value_t::null: return QStringLiteral("Null");
    case Json::value_t::string: return QStringLiteral("String");
    case Json::value_t::boolean: return QStringLiteral("bool");
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return QStringLiteral("int");
    case Json::value_t::number_float: return QStringLiteral("double");
    case Json::value_t::array: return QStringLiteral("List");
    case Json::value_t::object: return QStringLiteral("Map");
    default: return QStringLiteral("unknown");
    }
}

void throwTypeError(const QString &expected, const Json &got)
{
    throw TypeError(QStringLiteral("Expected %1, got %2").arg(expected, jsonTypeName(got)));
}

QString toQString(const Json &json)
{
    // The caller must have checked that the value is a string: for another kind get_ref throws the
    // JSON library's own error, not a DecodeError.
    const std::string &text = json.get_ref<const std::string &>();
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

Json toJsonString(const QString &text)
{
    // Nearly every text on the wire is ASCII, which needs no UTF-8 encoder.
    std::string bytes(size_t(text.size()), '\0');
    const QChar *units = text.constData();
    for (size_t i = 0; i < bytes.size(); ++i) {
        // One unit from 0x80 up discards the bytes copied so far and converts the whole text: "aé"
        // copies "a", meets 0xE9 and starts again. Surrogates lie above 0x80 too, so no half of a
        // pair is narrowed to a char.
        if (units[i].unicode() >= 0x80)
            return Json(text.toStdString());
        bytes[i] = char(units[i].unicode());
    }
    return Json(std::move(bytes));
}

QString Codec<QString>::read(const Json &json)
{
    if (!json.is_string())
        throwTypeError(typeName(), json);
    return toQString(json);
}

qint64 Codec<qint64>::read(const Json &json)
{
    // A JSON integer only: 1.0 and 1e3 are doubles. Beyond 64 bits is no int either.
    if (json.is_number_unsigned()) {
        // Unsigned values come first because is_number_integer is true for them as well.
        // 9223372036854775808 is one above the qint64 maximum, so it is reported as a double:
        // "Expected int, got double".
        const auto value = json.get<std::uint64_t>();
        if (value > std::uint64_t(std::numeric_limits<qint64>::max()))
            throwTypeError(typeName(), Json(double(value)));
        return qint64(value);
    }
    if (!json.is_number_integer())
        throwTypeError(typeName(), json);
    return json.get<std::int64_t>();
}

double Codec<double>::read(const Json &json)
{
    // Integers count as numbers here, so 3 reads as 3.0.
    if (!json.is_number())
        throwTypeError(typeName(), json);
    return json.get<double>();
}

Json Codec<double>::write(double value)
{
    // JSON has no spelling for NaN or infinity.
    if (!std::isfinite(value))
        throw EncodeError("A number that is not finite cannot be written as JSON");
    return Json(value);
}

bool Codec<bool>::read(const Json &json)
{
    if (json.is_boolean())
        return json.get<bool>();
    if (json.is_number_integer()) {
        // Converting an unsigned value above the signed maximum to std::int64_t would make it
        // negative, so large values are refused here, where the message can still print the number
        // as sent.
        if (json.is_number_unsigned() && json.get<std::uint64_t>() > 1)
            throw TypeNotFoundError(QStringLiteral("Expected int to be 0 or 1, but got %1")
                                        .arg(QString::number(json.get<std::uint64_t>())));
        const std::int64_t value = json.get<std::int64_t>();
        if (value != 0 && value != 1)
            throw TypeNotFoundError(QStringLiteral("Expected int to be 0 or 1, but got %1").arg(value));
        return value == 1;
    }
    throw TypeNotFoundError(QStringLiteral("No deserialization found for type %1").arg(jsonTypeName(json)));
}

Uuid Codec<Uuid>::read(const Json &json)
{
    if (!json.is_string())
        throwTypeError(typeName(), json);
    return Uuid::parse(toQString(json));
}

Json Codec<Uuid>::write(const Uuid &value)
{
    return Json(value.toUtf8());
}

Timestamp Codec<Timestamp>::read(const Json &json)
{
    if (json.is_string())
        return Timestamp::parse(toQString(json));
    if (json.is_number_integer()) {
        // Compared as unsigned, since a value above the signed maximum would come out negative
        // from the conversion below.
        if (json.is_number_unsigned() && json.get<std::uint64_t>() > std::uint64_t(Timestamp::kMaxMilliseconds))
            throw RangeError(QStringLiteral("Timestamp out of range: %1").arg(json.get<std::uint64_t>()));
        return Timestamp::fromMillisecondsSinceEpoch(json.get<std::int64_t>());
    }
    throwTypeError(typeName(), json);
}

Json Codec<Timestamp>::write(const Timestamp &value)
{
    return Json(value.toIsoUtf8());
}

namespace {
constexpr std::string_view kBytesHead = "decode('";
constexpr std::string_view kBytesTail = "', 'base64')";
} // namespace

QByteArray Codec<QByteArray>::read(const Json &json)
{
    if (!json.is_string())
        throwTypeError(typeName(), json);
    const std::string &text = json.get_ref<const std::string &>();
    // Head and tail take 8 and 12 characters, so 20 is the shortest text and decodes to no bytes.
    // A shorter one would make the length computed below wrap around. The 24 characters of
    // "decode('AQI=', 'base64')" leave "AQI=", the bytes 1 and 2.
    if (text.size() < kBytesHead.size() + kBytesTail.size())
        throw RangeError(QStringLiteral("Bytes text too short: %1 characters").arg(text.size()));
    // The wrapper is dropped unread, as the server writes it.
    const QByteArray base64(text.data() + kBytesHead.size(),
                            qsizetype(text.size() - kBytesHead.size() - kBytesTail.size()));
    auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw FormatError(QStringLiteral("Invalid Base64 text: %1").arg(QString::fromLatin1(base64)));
    return std::move(decoded.decoded);
}

Json Codec<QByteArray>::write(const QByteArray &value)
{
    std::string text(kBytesHead);
    text += value.toBase64().toStdString();
    text += kBytesTail;
    return Json(std::move(text));
}

StringMap Codec<StringMap>::read(const Json &json)
{
    if (!json.is_object())
        throwTypeError(typeName(), json);
    StringMap map;
    for (const auto &[key, value] : json.items())
        map.insert(QString::fromStdString(key), protocolDeserialize<QString>(value));
    return map;
}

Json Codec<StringMap>::write(const StringMap &map)
{
    Json object = Json::object();
    auto &entries = object.get_ref<Json::object_t &>();
    entries.reserve(size_t(map.size()));
    for (const auto &[key, value] : map)
        entries.append(key.toStdString(), toJsonString(value));
    return object;
}

IntPair Codec<IntPair>::read(const Json &json)
{
    if (!json.is_object())
        throwTypeError(typeName(), json);
    const auto items = json.find("p");
    // A missing "p" is reported as Null, because the end iterator must not be dereferenced for the
    // message.
    if (items == json.end() || !items->is_array())
        throwTypeError(QStringLiteral("List"), items == json.end() ? Json() : *items);
    // Items after the second are ignored: {"p": [3, 4, 5]} reads as (3, 4).
    if (items->size() < 2)
        throw RangeError(QStringLiteral("A pair needs two items, got %1").arg(items->size()));
    return {protocolDeserialize<qint64>((*items)[0]), protocolDeserialize<qint64>((*items)[1])};
}

Json Codec<IntPair>::write(const IntPair &pair)
{
    Json object = Json::object();
    object["p"] = Json::array({pair.first, pair.second});
    return object;
}

} // namespace brevadine::protocol
