// protocol/record_support.h: the readers and writers that generated records are built from.
// Every record's fromJson, toJson, copyWith and toString is a list of calls to these, one per
// field, so the rules for presences and value types live here once.
#pragma once

#include "protocol/registry.h"
#include "protocol/values/patch.h"

#include <QString>

#include <optional>
#include <string_view>
#include <utility>

namespace brevadine::protocol {

// Reads the fields of one JSON object in field order. Keys are found by name wherever they
// stand; the cursor makes the usual case (keys in our own order) a single pass.
class FieldReader
{
public:
    FieldReader(const Json &json, std::string_view className);

    // Absent or null fails: a type error, or for a bool the registry's type-not-found error.
    template<typename T> T required(std::string_view key)
    {
        const Json *value = find(key);
        if (!value) {
            if constexpr (std::is_same_v<T, bool>)
                return Codec<bool>::read(Json());
            else
                throwMissing(key);
        }
        return Protocol::current().deserialize<T>(*value);
    }

    template<typename T> std::optional<T> optional(std::string_view key)
    {
        const Json *value = find(key);
        if (!value)
            return std::nullopt;
        return Protocol::current().deserialize<T>(*value);
    }

    // An enumeration whose value names no member of this build reads as unset, as an absent one
    // does: a newer server's value then costs that field, not the record or the list it is in.
    template<ProtocolEnum T> std::optional<T> tolerant(std::string_view key)
    {
        const Json *value = find(key);
        if (!value || !value->is_string())
            return std::nullopt;
        const std::span<const std::string_view> names = protocolEnumNames(T{});
        const std::string &text = value->get_ref<const std::string &>();
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == text)
                return T(i);
        return std::nullopt;
    }

    template<typename T> Indirect<T> optionalRecord(std::string_view key)
    {
        const Json *value = find(key);
        if (!value)
            return {};
        return Indirect<T>(Protocol::current().deserialize<T>(*value));
    }

    template<typename T> Indirect<T> requiredRecord(std::string_view key) { return Indirect<T>(required<T>(key)); }

    template<typename T, typename MakeDefault> T defaulted(std::string_view key, MakeDefault &&makeDefault)
    {
        const Json *value = find(key);
        if (!value)
            return makeDefault();
        return Protocol::current().deserialize<T>(*value);
    }

private:
    const Json *find(std::string_view key);   // null when absent or JSON null
    [[noreturn]] void throwMissing(std::string_view key) const;

    const Json::object_t &m_object;
    std::string_view m_className;
    size_t m_cursor = 0;
};

// Writes one JSON object: the class name first, then the fields in field order. An
// authentication module's record names its class with the module's prefix.
class FieldWriter
{
public:
    FieldWriter(std::string_view modulePrefix, std::string_view className, size_t fieldCount);
    // A bare record: the fields only, for JSON that never travels to the server.
    explicit FieldWriter(size_t fieldCount);

    template<typename T> void write(std::string_view key, const T &value)
    {
        m_object->append(std::string(key), Codec<T>::write(value));
    }
    template<typename T> void writeOptional(std::string_view key, const std::optional<T> &value)
    {
        if (value)
            write(key, *value);
    }
    template<typename T> void writeOptional(std::string_view key, const Indirect<T> &value)
    {
        if (value)
            write(key, *value);
    }
    // Written as null when unset, for formats that hold the key either way.
    template<typename T> void writeNullable(std::string_view key, const std::optional<T> &value)
    {
        m_object->append(std::string(key), value ? Codec<T>::write(*value) : Json());
    }
    template<typename T> void writeNullable(std::string_view key, const Indirect<T> &value)
    {
        m_object->append(std::string(key), value ? Codec<T>::write(*value) : Json());
    }
    template<typename T> void writeRecord(std::string_view key, const Indirect<T> &value)
    {
        // A required nested record that was never set is written as null rather than crash.
        m_object->append(std::string(key), value ? Codec<T>::write(*value) : Json());
    }

    [[nodiscard]] Json take() { return std::move(m_json); }

private:
    Json m_json;
    Json::object_t *m_object;
};

// The compact JSON text of a record.
QString recordText(const Json &json);

// Plain texts of field values, for records whose text form is not their JSON.
inline QString valueText(const QString &value) { return value; }
inline QString valueText(qint64 value) { return QString::number(value); }
QString valueText(double value);
inline QString valueText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
inline QString valueText(const Uuid &value) { return value.toString(); }
inline QString valueText(const Timestamp &value) { return value.toIsoString(); }
template<ProtocolEnum T> QString valueText(T value) { return enumText(value); }
template<typename T> QString valueText(const std::optional<T> &value)
{
    return value ? valueText(*value) : QStringLiteral("null");
}

} // namespace brevadine::protocol
