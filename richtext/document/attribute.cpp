// richtext/document/attribute.cpp
#include "richtext/document/attribute.h"

#include <QHashFunctions>

#include <algorithm>
#include <array>

namespace brevadine::richtext {

namespace {

using enum AttributeScope;

// The registry, in its fixed order; "script" is registered with a null value.
const std::array<Attribute, 28> &registryEntries()
{
    // Built on the first call and kept until the program ends, so the span from registry() stays
    // valid. An entry's position is what registryOrder returns, so moving one changes that order.
    static const std::array<Attribute, 28> entries{
        Attribute(keys::bold.toString(), Inline, true),
        Attribute(keys::script.toString(), Inline),
        Attribute(keys::italic.toString(), Inline, true),
        Attribute(keys::small.toString(), Inline, true),
        Attribute(keys::underline.toString(), Inline, true),
        Attribute(keys::strike.toString(), Inline, true),
        Attribute(keys::inlineCode.toString(), Inline, true),
        Attribute(keys::font.toString(), Inline),
        Attribute(keys::size.toString(), Inline),
        Attribute(keys::link.toString(), Inline),
        Attribute(keys::color.toString(), Inline),
        Attribute(keys::background.toString(), Inline),
        Attribute(keys::highlight.toString(), Block),
        Attribute(keys::placeholder.toString(), Inline, true),
        Attribute(keys::header.toString(), Block),
        Attribute(keys::lineHeight.toString(), Block),
        Attribute(keys::align.toString(), Block),
        Attribute(keys::direction.toString(), Block),
        Attribute(keys::list.toString(), Block),
        Attribute(keys::codeBlock.toString(), Block, true),
        Attribute(keys::blockQuote.toString(), Block, true),
        Attribute(keys::indent.toString(), Block),
        Attribute(keys::width.toString(), Ignore),
        Attribute(keys::height.toString(), Ignore),
        Attribute(keys::style.toString(), Ignore),
        Attribute(keys::token.toString(), Ignore, ""),
        Attribute(keys::image.toString(), Embeds),
        Attribute(keys::video.toString(), Embeds)};
    return entries;
}

// These lists are kept by hand beside the registry: the is...Key tests go by them and not by a
// registered scope, so a new key has to be added in both places.
constexpr std::array kInlineKeys{keys::bold, keys::script, keys::italic, keys::small, keys::underline,
                                 keys::strike, keys::link, keys::color, keys::background, keys::placeholder,
                                 keys::font, keys::size, keys::inlineCode};
constexpr std::array kExclusiveBlockKeys{keys::header, keys::list, keys::codeBlock, keys::blockQuote};
constexpr std::array kBlockKeysExceptHeader{keys::list, keys::align, keys::codeBlock, keys::blockQuote,
                                            keys::lineHeight, keys::indent, keys::direction};

template<size_t N>
bool holds(const std::array<QStringView, N> &set, QStringView key)
{
    return std::ranges::find(set, key) != set.end();
}

} // namespace

QString scopeName(AttributeScope scope)
{
    switch (scope) {
    case Inline: return QStringLiteral("inline");
    case Block: return QStringLiteral("block");
    case Embeds: return QStringLiteral("embeds");
    case Ignore: return QStringLiteral("ignore");
    }
    return {};
}

Json Attribute::toJson() const
{
    // The scope is not written; for a registered key, fromKeyValue finds it again from the key
    // alone. A null value stays in the object as null.
    Json object = Json::object();
    object[m_key.toStdString()] = m_value;
    return object;
}

QString Attribute::toString() const
{
    // A string is shown bare, without the quotes its JSON text would have.
    const QString value = m_value.is_string() ? toQString(m_value) : jsonText(m_value);
    return QStringLiteral("Attribute{key: %1, scope: AttributeScope.%2, value: %3}").arg(m_key, scopeName(m_scope), value);
}

std::optional<Attribute> Attribute::fromKeyValue(QStringView key, Json value)
{
    // The caller's value takes the place of the registered one, even when it is null. The move
    // inside the loop happens at most once, because the match returns straight away.
    for (const Attribute &entry : registryEntries()) {
        if (entry.key() == key)
            return clone(entry, std::move(value));
    }
    return std::nullopt;
}

int Attribute::registryOrder(QStringView key)
{
    const auto &entries = registryEntries();
    // An unregistered key is not found and gives the registry's size: the last entry has order 27,
    // an unknown key 28. Sorted by this number, unknown keys come after the registered ones and
    // tie with each other.
    const auto it = std::ranges::find(entries, key, &Attribute::key);
    return int(it - entries.begin());
}

std::span<const Attribute> Attribute::registry()
{
    return registryEntries();
}

// The spans view arrays with static storage, so callers may keep them.
std::span<const QStringView> Attribute::inlineKeys() { return kInlineKeys; }
std::span<const QStringView> Attribute::exclusiveBlockKeys() { return kExclusiveBlockKeys; }
std::span<const QStringView> Attribute::blockKeysExceptHeader() { return kBlockKeysExceptHeader; }
bool Attribute::isInlineKey(QStringView key) { return holds(kInlineKeys, key); }
bool Attribute::isExclusiveBlockKey(QStringView key) { return holds(kExclusiveBlockKeys, key); }
bool Attribute::isBlockKeyExceptHeader(QStringView key) { return holds(kBlockKeysExceptHeader, key); }

Attribute Attribute::predefined(QStringView key, Json value)
{
    // The key must be a registered one: fromKeyValue has no result for others, and this takes the
    // result as present.
    return *fromKeyValue(key, std::move(value));
}

size_t qHash(const Json &value, size_t seed)
{
    // Json compares 1 and 1.0 as equal, though std::hash tells integer and floating types apart.
    // Going through double gives both the same hash, as a hash container needs. Large integers
    // that round to the same double merely collide.
    if (value.is_number())
        return ::qHash(value.get<double>(), seed);
    return ::qHash(std::hash<Json>{}(value), seed);
}

size_t qHash(const Attribute &attribute, size_t seed)
{
    // The value goes through the Json overload above, so attributes with the same key and scope
    // hash alike when one holds 1 and the other 1.0.
    return qHashMulti(seed, attribute.key(), int(attribute.scope()), qHash(attribute.value()));
}

} // namespace brevadine::richtext
