// protocol/registry.cpp
#include "protocol/registry.h"

#include <algorithm>

namespace brevadine::protocol {
namespace {

QString fromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// A name that is not a string appears in the error as its JSON text, so a missing one, passed as
// Json(), reads as null.
[[noreturn]] void throwUnknownClassName(const Json &className)
{
    const QString name = className.is_string() ? toQString(className) : QString::fromStdString(className.dump());
    throw FormatError(QStringLiteral("No deserialization found for type named %1").arg(name));
}

// The scalar class names of envelopes; "null" is handled before.
std::optional<std::any> decodeScalar(std::string_view name, const Json &data)
{
    // Both callers run inside a DecodingScope, so current() is the registry they were called on.
    const Protocol &protocol = Protocol::current();
    if (name == "int")
        return std::any(protocol.deserialize<qint64>(data));
    if (name == "double")
        return std::any(protocol.deserialize<double>(data));
    if (name == "String")
        return std::any(protocol.deserialize<QString>(data));
    if (name == "bool")
        return std::any(protocol.deserialize<bool>(data));
    if (name == "DateTime")
        return std::any(protocol.deserialize<Timestamp>(data));
    if (name == "ByteData")
        return std::any(protocol.deserialize<QByteArray>(data));
    if (name == "UuidValue")
        return std::any(protocol.deserialize<Uuid>(data));
    // Duration, Uri and BigInt have class names but travel in no record, call or stream.
    if (name == "Duration")
        return std::any(protocol.deserialize<qint64>(data));
    // The results are plain QString values, as a Duration is a plain qint64, so asking
    // getClassNameForObject for the name of a decoded Uri gives "String", not "Uri".
    if (name == "Uri" || name == "BigInt")
        return std::any(protocol.deserialize<QString>(data));
    return std::nullopt;
}

const ClassEntry *findIn(ClassTable table, std::string_view name)
{
    // The table must be sorted by class name. The search stops at the first name not less than the
    // wanted one, which may be a different name or the end, hence both tests.
    const auto it = std::ranges::lower_bound(table, name, {}, &ClassEntry::className);
    return it != table.end() && it->className == name ? &*it : nullptr;
}

} // namespace

thread_local int DecodeDepthGuard::s_depth = 0;
thread_local const Protocol *Protocol::s_decoding = nullptr;

DecodeDepthGuard::DecodeDepthGuard()
{
    if (++s_depth > Protocol::kMaxDecodeDepth) {
        // A constructor that throws gets no destructor call, so the count is taken back here.
        // Level 128 still passes; level 129 throws.
        --s_depth;
        throw RangeError(QStringLiteral("Protocol value nested deeper than %1 levels").arg(Protocol::kMaxDecodeDepth));
    }
}

Protocol::Protocol(const std::vector<ModuleRegistry> &extraModules) : m_classes(recordsClassTable()), m_modules(recordsModules())
{
    for (const ModuleRegistry &module : extraModules) {
        // Tests against m_modules as it grows, so a prefix repeated within extraModules is dropped
        // too and the first module with it wins.
        const bool known = std::ranges::any_of(m_modules, [&](const ModuleRegistry &m) { return m.prefix == module.prefix; });
        if (!known)
            m_modules.push_back(module);
    }
}

const Protocol &Protocol::standard()
{
    static const Protocol protocol;
    return protocol;
}

const Protocol &Protocol::current()
{
    return s_decoding ? *s_decoding : standard();
}

const ClassEntry *Protocol::findOwnClass(std::string_view name) const
{
    return findIn(m_classes, name);
}

std::optional<std::any> Protocol::decodeKnownClass(std::string_view name, const Json &data) const
{
    // Own classes come first, then modules, then "null" and the scalars, so a generated class
    // hides a scalar of the same name.
    if (const ClassEntry *entry = findOwnClass(name))
        return entry->decode(data);
    for (const ModuleRegistry &module : m_modules) {
        if (name.starts_with(module.prefix)) {
            if (const ClassEntry *entry = findIn(module.classes, name.substr(module.prefix.size())))
                return entry->decode(data);
            // A matching prefix settles the search: later modules and the scalars are not tried.
            // deserialize then ignores the name and reads the value as the expected type.
            return std::nullopt;
        }
    }
    // This is a filled optional around an empty any, unlike the nullopt of an unknown name.
    // castDecoded turns it into an unset value for an optional T and throws for other types.
    if (name == "null")
        return std::any();
    return decodeScalar(name, data);
}

std::any Protocol::deserializeByClassName(Json &envelope) const
{
    const DecodingScope scope(*this);
    if (!envelope.is_object())
        throwTypeError(QStringLiteral("Map"), envelope);
    const auto className = envelope.find("className");
    if (className == envelope.end() || !className->is_string())
        throwUnknownClassName(className == envelope.end() ? Json() : *className);
    const std::string name = className->get_ref<const std::string &>();
    const auto dataIt = envelope.find("data");
    // The conditional yields a new Json on either branch, so data is a copy kept alive by the
    // reference. Without a "data" key it is null, and the decoder for the class decides whether
    // that will do.
    const Json &data = dataIt == envelope.end() ? Json() : *dataIt;

    if (const ClassEntry *entry = findOwnClass(name))
        return entry->decode(data);
    for (const ModuleRegistry &module : m_modules) {
        if (std::string_view(name).starts_with(module.prefix)) {
            // With prefix "m.", the name "m.User" is looked up as "User". No match ends in the
            // error below, which then shows the bare name.
            const std::string bare = name.substr(module.prefix.size());
            *className = bare;   // the module sees its own names without the prefix
            if (const ClassEntry *entry = findIn(module.classes, bare))
                return entry->decode(data);
            throwUnknownClassName(*className);
        }
    }
    if (name == "null")
        return {};
    if (std::optional<std::any> scalar = decodeScalar(name, data))
        return std::move(*scalar);
    throwUnknownClassName(*className);
}

std::any Protocol::deserializeByClassName(const Json &envelope) const
{
    // The other overload rewrites className, so it gets a copy and the caller's envelope stays as
    // it was. Passing the non-const copy also selects that overload instead of calling this one
    // again.
    Json copy = envelope;
    return deserializeByClassName(copy);
}

std::any Protocol::decodeEnvelopeText(std::string_view text) const
{
    Json envelope;
    try {
        envelope = common::parseJson(text);
    } catch (const common::JsonTextError &error) {
        throw FormatError(QString::fromUtf8(error.what()));
    }
    if (!envelope.is_object())
        throwTypeError(QStringLiteral("Map"), envelope);
    return deserializeByClassName(envelope);
}

std::optional<QString> Protocol::getClassNameFromObjectJson(const Json &value)
{
    if (!value.is_object())
        return std::nullopt;
    const auto carried = value.find("__className__");
    if (carried == value.end() || carried->is_null())
        return std::nullopt;
    // Here a name of the wrong kind throws, while getClassNameForObject on the same JSON returns
    // none.
    if (!carried->is_string())
        throwTypeError(QStringLiteral("String"), *carried);
    return toQString(*carried);
}

std::optional<QString> Protocol::getClassNameForObject(const Json &value) const
{
    switch (value.type()) {
    case Json::value_t::null: return QStringLiteral("null");
    case Json::value_t::string: return QStringLiteral("String");
    case Json::value_t::boolean: return QStringLiteral("bool");
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return QStringLiteral("int");
    case Json::value_t::number_float: return QStringLiteral("double");
    case Json::value_t::object: {
        const auto carried = value.find("__className__");
        if (carried == value.end() || !carried->is_string())
            return std::nullopt;
        // "brevadine.User" becomes "User"; a module prefix stays. The server prefix is ASCII, so
        // its byte count equals the number of QString characters to remove.
        QString name = toQString(*carried);
        // Only a leading server prefix is the server's: a name merely containing it stays whole.
        if (name.startsWith(fromView(kServerPrefix)))
            name.remove(0, qsizetype(kServerPrefix.size()));
        return name;
    }
    default: return std::nullopt;
    }
}

const ClassEntry *Protocol::findClassByType(const std::type_info &type, std::string_view *prefix) const
{
    // A walk over the rows, as the tables are ordered by name and not by type. For an own class
    // *prefix is not written, so callers pass in an empty view.
    for (const ClassEntry &entry : m_classes) {
        if (*entry.type == type)
            return &entry;
    }
    for (const ModuleRegistry &module : m_modules) {
        for (const ClassEntry &entry : module.classes) {
            if (*entry.type == type) {
                *prefix = module.prefix;
                return &entry;
            }
        }
    }
    return nullptr;
}

bool Protocol::isServerException(const std::any &value) const
{
    if (!value.has_value())
        return false;
    std::string_view prefix;
    const ClassEntry *entry = findClassByType(value.type(), &prefix);
    return entry && entry->serverException;
}

std::optional<QString> Protocol::textOfRecord(const std::any &value) const
{
    if (!value.has_value())
        return std::nullopt;
    std::string_view prefix;
    const ClassEntry *entry = findClassByType(value.type(), &prefix);
    if (!entry || !entry->text)
        return std::nullopt;
    return entry->text(value);
}

std::optional<QString> Protocol::getClassNameForObject(const std::any &value) const
{
    if (!value.has_value())
        return QStringLiteral("null");
    const std::type_info &type = value.type();
    if (type == typeid(QString)) return QStringLiteral("String");
    if (type == typeid(qint64) || type == typeid(int)) return QStringLiteral("int");
    if (type == typeid(double)) return QStringLiteral("double");
    if (type == typeid(bool)) return QStringLiteral("bool");
    if (type == typeid(Timestamp)) return QStringLiteral("DateTime");
    if (type == typeid(QByteArray)) return QStringLiteral("ByteData");
    if (type == typeid(Uuid)) return QStringLiteral("UuidValue");
    // A Json held in the any is named by its content, so one holding true gives "bool".
    if (type == typeid(Json))
        return getClassNameForObject(std::any_cast<const Json &>(value));
    std::string_view prefix;
    // The prefix is empty for own classes; a module's "User" with prefix "m." gives "m.User", the
    // form deserializeByClassName takes apart again.
    if (const ClassEntry *entry = findClassByType(type, &prefix))
        return fromView(prefix) + fromView(entry->className);
    return std::nullopt;
}

} // namespace brevadine::protocol
