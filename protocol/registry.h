// protocol/registry.h: the registry that turns JSON back into protocol values by expected type
// or by class name, and names the class of a value.
#pragma once

#include "protocol/codec.h"

#include <any>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace brevadine::protocol {

// One row of a generated class-name table.
struct ClassEntry
{
    std::string_view className;
    std::any (*decode)(const Json &data);   // decodes data as the entry's type, through the registry
    const std::type_info *type;
    bool serverException;                   // a record the server sends instead of a result
    QString (*text)(const std::any &value); // a record's text form; none for enumerations
};
using ClassTable = std::span<const ClassEntry>;

// The client side of one of the server's authentication modules: its records travel with the
// module's prefix before their class name ("prefix" includes the final ".").
struct ModuleRegistry
{
    std::string_view name;
    std::string_view prefix;
    ClassTable classes;
};

class Protocol
{
public:
    static constexpr std::string_view kServerPrefix = "brevadine.";
    // Records nest in both directions, so a hostile or broken peer could send an endless chain;
    // decoding refuses it instead of running out of stack.
    static constexpr int kMaxDecodeDepth = 128;

    // The registry of the generated tables; built once and never changed.
    static const Protocol &standard();
    // The registry whose decode runs on this thread, so that nested values decode through the
    // registry the outermost call was made on; the standard one when no decode runs.
    static const Protocol &current();

    // The generated tables, then these modules, asked after the generated ones; a prefix given
    // twice counts once.
    explicit Protocol(const std::vector<ModuleRegistry> &extraModules = {});

    // Decodes a value as the expected type T; T may be a record, an enumeration, a scalar, a list,
    // StringMap, IntPair, or the optional form of any of them (std::optional, Indirect).
    template<typename T> T deserialize(const Json &value) const;

    // Decodes an envelope {"className": name, "data": value}; an empty result for "null".
    // A class name with an authentication module's prefix is rewritten to the bare name.
    std::any deserializeByClassName(Json &envelope) const;
    std::any deserializeByClassName(const Json &envelope) const;
    // Parses a JSON text (FormatError when it is none), which must be an object, and decodes it as an envelope.
    std::any decodeEnvelopeText(std::string_view text) const;

    template<typename T> static std::optional<QString> getClassNameForType();
    // The "__className__" of a JSON object as it stands, prefix included; none for other values.
    static std::optional<QString> getClassNameFromObjectJson(const Json &value);

    template<typename T> std::optional<QString> getClassNameForObject(const T &value) const;
    std::optional<QString> getClassNameForObject(const Json &value) const;
    std::optional<QString> getClassNameForObject(const std::any &value) const;

    // {"className": the value's class name, "data": the value's JSON}; ArgumentError without a name.
    template<typename T> Json wrapInEnvelope(const T &value) const;

    // Whether a decoded value is one of the records the server raises as errors.
    bool isServerException(const std::any &value) const;
    // The text form (toString) of a decoded record; none for other values. Errors that arrive
    // decoded by class name are shown by it.
    std::optional<QString> textOfRecord(const std::any &value) const;

private:
    // Makes this registry the current one until the outermost decode on this thread returns.
    class DecodingScope
    {
    public:
        explicit DecodingScope(const Protocol &protocol) : m_previous(s_decoding) { s_decoding = &protocol; }
        ~DecodingScope() { s_decoding = m_previous; }
        DecodingScope(const DecodingScope &) = delete;
        DecodingScope &operator=(const DecodingScope &) = delete;
    private:
        const Protocol *m_previous;
    };
    static thread_local const Protocol *s_decoding;

    const ClassEntry *findOwnClass(std::string_view name) const;
    const ClassEntry *findClassByType(const std::type_info &type, std::string_view *prefix) const;
    // The decoded value when the registry can place the name, none when it cannot.
    std::optional<std::any> decodeKnownClass(std::string_view name, const Json &data) const;
    template<typename T> static bool carriesOwnName(std::string_view carried);
    template<typename T> static T castDecoded(std::any &&decoded, std::string_view carried);

    ClassTable m_classes;
    std::vector<ModuleRegistry> m_modules;
};

// Counts nesting across every record and list reader on this thread.
class DecodeDepthGuard
{
public:
    DecodeDepthGuard();
    ~DecodeDepthGuard() { --s_depth; }
    DecodeDepthGuard(const DecodeDepthGuard &) = delete;
    DecodeDepthGuard &operator=(const DecodeDepthGuard &) = delete;
private:
    static thread_local int s_depth;
};

// The generated tables: the protocol's own records and enumerations, and the authentication
// modules' records in the order the registry asks the modules.
ClassTable recordsClassTable();
std::vector<ModuleRegistry> recordsModules();

template<typename T>
T protocolDeserialize(const Json &json)
{
    return Protocol::current().deserialize<T>(json);
}

// ---- templates ----

template<typename T>
bool Protocol::carriesOwnName(std::string_view carried)
{
    if constexpr (IsOptional<T>::value) {
        // The optional form has no class name, but a value naming the inner type decodes as it.
        return carriesOwnName<typename IsOptional<T>::Inner>(carried);
    } else if constexpr (ProtocolRecord<T>) {
        return carried.size() == T::kModulePrefix.size() + T::kClassName.size()
            && carried.starts_with(T::kModulePrefix) && carried.ends_with(T::kClassName);
    } else if constexpr (ProtocolEnum<T>) {
        return carried == protocolClassName(T{});
    } else {
        return false;
    }
}

template<typename T>
T Protocol::castDecoded(std::any &&decoded, std::string_view carried)
{
    if constexpr (IsOptional<T>::value) {
        using Inner = typename IsOptional<T>::Inner;
        if (!decoded.has_value())
            return T();
        if (auto *value = std::any_cast<Inner>(&decoded))
            return T(std::move(*value));
    } else {
        if (auto *value = std::any_cast<T>(&decoded))
            return std::move(*value);
    }
    throw TypeError(QStringLiteral("Expected %1, got %2")
                        .arg(Codec<T>::typeName(), QString::fromUtf8(carried.data(), qsizetype(carried.size()))));
}

template<typename T>
T Protocol::deserialize(const Json &value) const
{
    const DecodingScope scope(*this);
    // Only objects and arrays nest; scalars cost no depth.
    const std::optional<DecodeDepthGuard> depth =
        value.is_structured() ? std::make_optional<DecodeDepthGuard>() : std::nullopt;
    if (value.is_object()) {
        const auto carried = value.find("__className__");
        if (carried != value.end() && !carried->is_null()) {
            if (!carried->is_string())
                throwTypeError(QStringLiteral("String"), *carried);
            const std::string &name = carried->get_ref<const std::string &>();
            if (!carriesOwnName<T>(name)) {
                // An unknown name is set aside; a known one decodes as its own class, and its
                // errors, format errors included, belong to the caller.
                if (std::optional<std::any> decoded = decodeKnownClass(name, value))
                    return castDecoded<T>(std::move(*decoded), name);
            }
        }
    }
    return Codec<T>::read(value);
}

template<typename T>
std::optional<QString> Protocol::getClassNameForType()
{
    if constexpr (ProtocolRecord<T>) {
        if (T::kModulePrefix.empty())
            return Codec<T>::typeName();
        return std::nullopt;   // the modules' types have no name here
    } else if constexpr (ProtocolEnum<T>) {
        return Codec<T>::typeName();
    } else {
        return std::nullopt;
    }
}

template<typename T>
std::optional<QString> Protocol::getClassNameForObject(const T &value) const
{
    if constexpr (std::is_same_v<T, std::nullopt_t>) {
        return QStringLiteral("null");
    } else if constexpr (IsOptional<T>::value) {
        if (!value)
            return QStringLiteral("null");
        return getClassNameForObject(*value);
    } else if constexpr (ProtocolRecord<T>) {
        return QString::fromUtf8(T::kModulePrefix.data(), qsizetype(T::kModulePrefix.size())) + Codec<T>::typeName();
    } else if constexpr (ProtocolEnum<T> || std::is_same_v<T, QString> || std::is_same_v<T, qint64>
                         || std::is_same_v<T, double> || std::is_same_v<T, bool> || std::is_same_v<T, Uuid>
                         || std::is_same_v<T, Timestamp> || std::is_same_v<T, QByteArray>) {
        return Codec<T>::typeName();
    } else if constexpr (std::is_integral_v<T>) {
        return QStringLiteral("int");
    } else {
        return std::nullopt;   // lists, maps and anything else have no class name
    }
}

template<typename T>
Json Protocol::wrapInEnvelope(const T &value) const
{
    const std::optional<QString> className = getClassNameForObject(value);
    if (!className) {
        QString typeName;
        if constexpr (requires { Codec<T>::typeName(); })
            typeName = Codec<T>::typeName();
        else
            typeName = QString::fromLatin1(typeid(T).name());
        throw ArgumentError(QStringLiteral("Could not find class name for %1 in serialization.").arg(typeName));
    }
    Json envelope = Json::object();
    envelope["className"] = className->toStdString();
    if constexpr (std::is_same_v<T, Json>)
        envelope["data"] = value;
    else if constexpr (std::is_same_v<T, std::nullopt_t>)
        envelope["data"] = nullptr;
    else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, qint64>)
        envelope["data"] = Codec<qint64>::write(qint64(value));
    else
        envelope["data"] = Codec<T>::write(value);
    return envelope;
}

} // namespace brevadine::protocol
