// richtext/document/attribute_map.cpp
#include "richtext/document/attribute_map.h"

#include "richtext/document/errors.h"

namespace brevadine::richtext {

// Keeps one operation's attributes as a short list of key and value entries that is searched from
// the front. The list constructor and fromJson both fill it through set, so a key occurs at most
// once, and find, remove and the comparison rely on that. jsonKindName words the error for input
// that is neither null nor an object.
QString jsonKindName(const Json &json)
{
    switch (json.type()) {
    case Json::value_t::null: return QStringLiteral("null");
    case Json::value_t::string: return QStringLiteral("a string");
    case Json::value_t::boolean: return QStringLiteral("a boolean");
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return QStringLiteral("an integer");
    case Json::value_t::number_float: return QStringLiteral("a real number");
    case Json::value_t::array: return QStringLiteral("an array");
    case Json::value_t::object: return QStringLiteral("an object");
    default: return QStringLiteral("an unknown value");
    }
}

AttributeMap::AttributeMap(std::initializer_list<Entry> entries)
{
    for (const Entry &entry : entries)
        set(entry.key, entry.value);
}

AttributeMap AttributeMap::fromJson(const Json &json)
{
    if (json.is_null())
        return {};
    if (!json.is_object())
        throw TypeError(QStringLiteral("Attributes must be a JSON object, got %1").arg(jsonKindName(json)));
    AttributeMap map;
    for (auto it = json.begin(); it != json.end(); ++it)
        map.set(QString::fromStdString(it.key()), it.value());
    return map;
}

Json AttributeMap::toJson() const
{
    Json object = Json::object();
    for (const Entry &entry : m_entries)
        object[entry.key.toStdString()] = entry.value;
    return object;
}

const Json *AttributeMap::find(QStringView key) const
{
    // The pointer returned leads into the list itself, so a later set or remove can leave it
    // dangling.
    for (const Entry &entry : m_entries) {
        if (entry.key == key)
            return &entry.value;
    }
    return nullptr;
}

void AttributeMap::set(const QString &key, Json value)
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).key == key) {
            // Overwriting in place holds the position: setting a again in a, b leaves a, b, where
            // removing and appending would give b, a.
            m_entries[i].value = std::move(value);
            return;
        }
    }
    m_entries.append(Entry{key, std::move(value)});
}

bool AttributeMap::remove(QStringView key)
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).key == key) {
            m_entries.removeAt(i);
            return true;
        }
    }
    return false;
}

bool operator==(const AttributeMap &a, const AttributeMap &b)
{
    // With equal sizes and no key twice in either map, finding each entry of a in b is enough,
    // since b then has no room for an extra key.
    if (a.size() != b.size())
        return false;
    for (const AttributeMap::Entry &entry : a) {
        const Json *other = b.find(entry.key);
        if (other == nullptr || *other != entry.value)
            return false;
    }
    return true;
}

} // namespace brevadine::richtext
