// richtext/document/style.cpp
#include "richtext/document/style.h"

#include <algorithm>

namespace brevadine::richtext {

// Builds, changes and compares styles, each a list of attributes with unique keys. Every change
// copies the list, edits the copy and returns it, so the style it was called on stays as it was.
// Entries come in through put, which replaces or appends, and merge and mergeAll build on it while
// treating an unset value as a removal. Equality and hashing count on the unique keys and leave
// the order of the entries out.
Style Style::fromJson(const AttributeMap &map)
{
    Style style;
    for (const AttributeMap::Entry &entry : map) {
        std::optional<Attribute> registered = Attribute::fromKeyValue(entry.key, entry.value);
        // put and not merge: an entry with an unset value must stay in the style, and merge would
        // drop it.
        style = style.put(registered ? *registered : Attribute(entry.key, AttributeScope::Ignore, entry.value));
    }
    return style;
}

AttributeMap Style::toJson() const
{
    AttributeMap map;
    for (const Attribute &attribute : m_attributes)
        map.set(attribute.key(), attribute.value());
    return map;
}

QList<Attribute> Style::values() const
{
    QList<Attribute> sorted = m_attributes;
    // The sort must be stable: attributes with the same registryOrder keep the order they have in
    // the map.
    std::ranges::stable_sort(sorted, std::less<>(), [](const Attribute &a) { return Attribute::registryOrder(a); });
    return sorted;
}

QStringList Style::keys() const
{
    QStringList keys;
    keys.reserve(m_attributes.size());
    for (const Attribute &attribute : m_attributes)
        keys.append(attribute.key());
    return keys;
}

// The pointer aims into this style's own list, so it holds only while this style exists and is not
// assigned to.
const Attribute *Style::attribute(QStringView key) const
{
    for (const Attribute &attribute : m_attributes) {
        if (attribute.key() == key)
            return &attribute;
    }
    return nullptr;
}

bool Style::isInline() const
{
    // all_of is true for an empty list, hence the first test. A style mixing inline and block
    // attributes is neither isInline nor isBlock.
    return isNotEmpty() && std::ranges::all_of(m_attributes, [](const Attribute &a) { return a.scope() == AttributeScope::Inline; });
}

bool Style::isBlock() const
{
    return isNotEmpty() && std::ranges::all_of(m_attributes, [](const Attribute &a) { return a.scope() == AttributeScope::Block; });
}

Style Style::blocksExceptHeader() const
{
    Style shared;
    for (const Attribute &attribute : m_attributes) {
        if (Attribute::isBlockKeyExceptHeader(attribute.key()))
            shared.m_attributes.append(attribute);
    }
    return shared;
}

std::optional<Attribute> Style::blockExceptHeader() const
{
    std::optional<Attribute> firstUnset;
    for (const Attribute &attribute : values()) {
        if (!Attribute::isBlockKeyExceptHeader(attribute.key()))
            continue;
        // A set value wins at once. With an unset candidate first and a set one second, the second
        // is returned; when all are unset, the first is.
        if (!attribute.isUnset())
            return attribute;
        if (!firstUnset)
            firstUnset = attribute;
    }
    return firstUnset;
}

Style Style::merge(const Attribute &attribute) const
{
    if (attribute.isUnset()) {
        Style result = *this;
        result.m_attributes.removeIf([&](const Attribute &a) { return a.key() == attribute.key(); });
        return result;
    }
    return put(attribute);
}

Style Style::mergeAll(const Style &other) const
{
    if (other.m_attributes.isEmpty())
        return *this;   // most leaves and lines of a long paste carry no attributes
    Style result = *this;
    // Keys already present keep their place, and new ones are appended in registry order.
    for (const Attribute &attribute : other.values())
        result = result.merge(attribute);
    return result;
}

Style Style::put(const Attribute &attribute) const
{
    Style result = *this;
    for (Attribute &existing : result.m_attributes) {
        if (existing.key() == attribute.key()) {
            // Replaced in place, so the key keeps its position in the stored order.
            existing = attribute;
            return result;
        }
    }
    result.m_attributes.append(attribute);
    return result;
}

Style Style::removeAll(const QList<Attribute> &attributes) const
{
    Style result = *this;
    result.m_attributes.removeIf([&](const Attribute &a) {
        return std::ranges::any_of(attributes, [&](const Attribute &gone) { return gone.key() == a.key(); });
    });
    return result;
}

Style Style::removeKeys(const QStringList &keys) const
{
    Style result = *this;
    result.m_attributes.removeIf([&](const Attribute &a) { return keys.contains(a.key()); });
    return result;
}

QString Style::toString() const
{
    QStringList texts;
    for (const Attribute &attribute : m_attributes)
        texts.append(attribute.toString());
    return QLatin1Char('{') + texts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

bool operator==(const Style &a, const Style &b)
{
    if (a.size() != b.size())
        return false;
    // One direction is enough: sizes match and keys are unique, so {a, b} against {a, c} already
    // fails at b.
    return std::ranges::all_of(a.m_attributes, [&](const Attribute &attribute) {
        const Attribute *other = b.attribute(attribute.key());
        return other != nullptr && *other == attribute;
    });
}

size_t qHash(const Style &style, size_t seed)
{
    // Summed so that the order of the entries does not matter, as for equality.
    size_t sum = 0;
    for (const Attribute &attribute : style.attributes())
        sum += qHash(attribute);
    return ::qHash(sum, seed);
}

} // namespace brevadine::richtext
