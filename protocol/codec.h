// protocol/codec.h: how each value type of a record field is read from and written to JSON.
// Records and lists are read through the registry (registry.h), which first looks at the
// class name a JSON object carries; everything else is read here directly.
#pragma once

#include "common/json_text.h"
#include "protocol/errors.h"
#include "protocol/values/indirect.h"
#include "protocol/values/record_list.h"
#include "protocol/values/string_map.h"
#include "protocol/values/timestamp.h"
#include "protocol/values/uuid.h"

#include <QByteArray>
#include <QString>

#include <concepts>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

namespace brevadine::protocol {

using Json = common::Json;

// A generated record: a class name, a reader and a writer.
template<typename T>
concept ProtocolRecord = requires(const T &record, const Json &json) {
    { T::kClassName } -> std::convertible_to<std::string_view>;
    { T::kModulePrefix } -> std::convertible_to<std::string_view>;
    { T::fromJson(json) } -> std::same_as<T>;
    { record.toJson() } -> std::same_as<Json>;
};

// A generated enumeration: found by argument-dependent lookup of its name table.
template<typename T>
concept ProtocolEnum = std::is_enum_v<T> && requires(T value) {
    { protocolEnumNames(value) } -> std::convertible_to<std::span<const std::string_view>>;
    { protocolClassName(value) } -> std::convertible_to<std::string_view>;
};

// Ties each C++ value type to a Codec with three static functions: typeName for messages, read and
// write. Codecs of lists and optionals are built from the codec of what they hold, so nested types
// need no code of their own, and the concepts ProtocolRecord and ProtocolEnum select the codec of
// generated types. Reading reports bad input by throwing, and a list hands its elements to
// protocolDeserialize. The hash functions at the end serve records that are compared by value.
template<typename T> struct IsOptional : std::false_type {};
template<typename T> struct IsOptional<std::optional<T>> : std::true_type { using Inner = T; };
// An Indirect can be empty, so it counts as optional and offers the same Inner.
template<typename T> struct IsOptional<Indirect<T>> : std::true_type { using Inner = T; };

template<typename T> struct IsList : std::false_type {};
template<typename T> struct IsList<std::vector<T>> : std::true_type { using Element = T; };
template<typename T> struct IsList<RecordList<T>> : std::true_type { using Element = T; };

// Defined in registry.h: decodes a nested value by its expected type, class name first.
template<typename T> T protocolDeserialize(const Json &json);

// "Null", "String", "int", "double", "bool", "List", "Map": the JSON kind of a value, for messages.
QString jsonTypeName(const Json &json);
// Being noreturn, it lets a read end with this call and no return value, as Codec<Timestamp>::read
// does.
[[noreturn]] void throwTypeError(const QString &expected, const Json &got);
QString toQString(const Json &json);          // the text of a JSON string, UTF-8 decoded
Json toJsonString(const QString &text);

// Left undefined, so using a value type without a specialisation stops the build.
template<typename T> struct Codec;

template<> struct Codec<QString>
{
    static QString typeName() { return QStringLiteral("String"); }
    static QString read(const Json &json);
    static Json write(const QString &value) { return toJsonString(value); }
};

template<> struct Codec<qint64>
{
    static QString typeName() { return QStringLiteral("int"); }
    static qint64 read(const Json &json);
    // qint64 and std::int64_t can be distinct types of one width; the cast settles on the one that
    // read asks the JSON value for.
    static Json write(qint64 value) { return Json(std::int64_t(value)); }
};

template<> struct Codec<double>
{
    static QString typeName() { return QStringLiteral("double"); }
    static double read(const Json &json);
    static Json write(double value);             // EncodeError when not finite
};

template<> struct Codec<bool>
{
    static QString typeName() { return QStringLiteral("bool"); }
    static bool read(const Json &json);
    // Written as true or false, though read also takes the integers 0 and 1: a 1 that was read
    // goes out as true.
    static Json write(bool value) { return Json(value); }
};

template<> struct Codec<Uuid>
{
    static QString typeName() { return QStringLiteral("UuidValue"); }
    static Uuid read(const Json &json);
    static Json write(const Uuid &value);
};

// Reads text or a whole number of milliseconds since the epoch but writes text only, so a number
// does not go back out as a number.
template<> struct Codec<Timestamp>
{
    static QString typeName() { return QStringLiteral("DateTime"); }
    static Timestamp read(const Json &json);
    static Json write(const Timestamp &value);
};

// Bytes travel as "decode('<base64>', 'base64')".
template<> struct Codec<QByteArray>
{
    static QString typeName() { return QStringLiteral("ByteData"); }
    static QByteArray read(const Json &json);
    static Json write(const QByteArray &value);
};

template<> struct Codec<StringMap>
{
    static QString typeName() { return QStringLiteral("Map<String, String>"); }
    static StringMap read(const Json &json);
    static Json write(const StringMap &value);
};

// The JSON form is an object with one key: (3, 4) is {"p": [3, 4]}.
template<> struct Codec<IntPair>
{
    static QString typeName() { return QStringLiteral("(int, int)"); }
    static IntPair read(const Json &json);
    static Json write(const IntPair &value);
};

template<typename E> struct Codec<std::vector<E>>
{
    // Names nest: a vector of optional qint64 values is "List<int?>".
    static QString typeName() { return QStringLiteral("List<%1>").arg(Codec<E>::typeName()); }
    static std::vector<E> read(const Json &json)
    {
        if (!json.is_array())
            throwTypeError(typeName(), json);
        std::vector<E> list;
        list.reserve(json.size());
        // Elements go through protocolDeserialize, not Codec<E>::read, so that a class name an
        // element carries is looked at. One bad element throws, and the partly filled list is
        // dropped.
        for (const Json &element : json)
            list.push_back(protocolDeserialize<E>(element));
        return list;
    }
    static Json write(const std::vector<E> &list)
    {
        Json array = Json::array();
        auto &elements = array.get_ref<Json::array_t &>();
        elements.reserve(list.size());
        for (const E &element : list)
            elements.push_back(Codec<E>::write(element));
        return array;
    }
};

// Shares the vector's type name and JSON form, so a field can change between the two holders
// without changing what is sent.
template<typename E> struct Codec<RecordList<E>>
{
    static QString typeName() { return Codec<std::vector<E>>::typeName(); }
    static RecordList<E> read(const Json &json) { return RecordList<E>(Codec<std::vector<E>>::read(json)); }
    static Json write(const RecordList<E> &list) { return Codec<std::vector<E>>::write(list); }
};

template<typename T> struct Codec<std::optional<T>>
{
    static QString typeName() { return Codec<T>::typeName() + u'?'; }
    static std::optional<T> read(const Json &json)
    {
        // Only null means empty. Any other value is for T's codec to judge, so a bad one is
        // reported under T's name, without the question mark.
        if (json.is_null())
            return std::nullopt;
        return Codec<T>::read(json);
    }
    static Json write(const std::optional<T> &value) { return value ? Codec<T>::write(*value) : Json(); }
};

// Same rules as std::optional<T>: empty and null stand for each other.
template<typename T> struct Codec<Indirect<T>>
{
    static QString typeName() { return Codec<T>::typeName() + u'?'; }
    static Indirect<T> read(const Json &json)
    {
        if (json.is_null())
            return {};
        return Indirect<T>(Codec<T>::read(json));
    }
    static Json write(const Indirect<T> &value) { return value ? Codec<T>::write(*value) : Json(); }
};

template<typename T>
    requires ProtocolRecord<T>
struct Codec<T>
{
    static QString typeName() { return QString::fromUtf8(T::kClassName.data(), qsizetype(T::kClassName.size())); }
    static T read(const Json &json)
    {
        // Checked here so that fromJson can count on an object.
        if (!json.is_object())
            throwTypeError(typeName(), json);
        return T::fromJson(json);
    }
    static Json write(const T &record) { return record.toJson(); }
};

template<typename T>
    requires ProtocolEnum<T>
struct Codec<T>
{
    static QString typeName()
    {
        // T{} is there to pick the overload by type.
        const std::string_view name = protocolClassName(T{});
        return QString::fromUtf8(name.data(), qsizetype(name.size()));
    }
    static T read(const Json &json)
    {
        if (!json.is_string())
            throwTypeError(typeName(), json);
        const std::string &text = json.get_ref<const std::string &>();
        const std::span<const std::string_view> names = protocolEnumNames(T{});
        // A name's position is its value, so the enumerators must count up from 0 in the order of
        // the name table. With the names "draft" and "done", the text "done" matches at 1 and
        // gives T(1). The match is exact, case included.
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] == text)
                return T(i);
        }
        throw ArgumentError(QStringLiteral("Value \"%1\" cannot be converted to \"%2\"")
                                .arg(QString::fromStdString(text), typeName()));
    }
    // The value must lie within the name table, which it indexes directly.
    static Json write(T value) { return Json(std::string(protocolEnumNames(value)[size_t(value)])); }
};

// Hashing for records compared by value: every field mixed into one seed.
inline size_t hashValue(const QString &value, size_t seed) { return qHash(value, seed); }
inline size_t hashValue(qint64 value, size_t seed) { return qHash(value, seed); }
inline size_t hashValue(double value, size_t seed) { return qHash(value, seed); }
inline size_t hashValue(bool value, size_t seed) { return qHash(value, seed); }
inline size_t hashValue(const Uuid &value, size_t seed) { return qHash(value, seed); }
inline size_t hashValue(const Timestamp &value, size_t seed) { return qHash(value.microsecondsSinceEpoch(), seed); }
inline size_t hashValue(const QByteArray &value, size_t seed) { return qHash(value, seed); }
template<ProtocolEnum T> size_t hashValue(T value, size_t seed) { return qHash(int(value), seed); }
template<typename T> size_t hashValue(const std::optional<T> &value, size_t seed)
{
    // The seed is changed for a present value, so an optional holding 0 starts from another seed
    // than an empty one.
    return value ? hashValue(*value, seed ^ 0x9e3779b9u) : qHash(0, seed);
}
// Folds from left to right, the result for each field becoming the seed for the next, so the order
// of the fields matters. With no fields the seed comes back as it was.
template<typename... Fields> size_t hashFields(size_t seed, const Fields &...fields)
{
    ((seed = hashValue(fields, seed) * 31 + 7), ...);
    return seed;
}

// The name of an enumeration value as it travels ("fiction").
template<ProtocolEnum T>
QString enumName(T value)
{
    // The same rule as in Codec<T>::write holds: the value indexes the name table.
    const std::string_view name = protocolEnumNames(value)[size_t(value)];
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

// The text form of an enumeration value ("ProjectType.fiction").
template<ProtocolEnum T>
QString enumText(T value)
{
    return Codec<T>::typeName() + u'.' + enumName(value);
}

} // namespace brevadine::protocol
