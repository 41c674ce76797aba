// richtext/document/attribute_map.h: the attributes of one Delta operation, in the order they were set.
// Order is kept because stored texts are written back member for member; equality ignores it,
// because two operations that format alike must merge whatever order their keys arrived in.
#pragma once

#include "richtext/document/json_values.h"

#include <QList>
#include <QString>

#include <initializer_list>

namespace brevadine::richtext {

class AttributeMap
{
public:
    struct Entry
    {
        QString key;
        Json value;
    };

    AttributeMap() = default;
    AttributeMap(std::initializer_list<Entry> entries);

    // A JSON object (or null for none); TypeError for any other JSON kind.
    static AttributeMap fromJson(const Json &json);
    [[nodiscard]] Json toJson() const;   // an object in stored order

    [[nodiscard]] bool isEmpty() const { return m_entries.isEmpty(); }
    [[nodiscard]] qsizetype size() const { return m_entries.size(); }
    [[nodiscard]] bool contains(QStringView key) const { return find(key) != nullptr; }
    [[nodiscard]] const Json *find(QStringView key) const;   // null when absent; a JSON null is a value

    void set(const QString &key, Json value);   // an existing key keeps its place, a new one goes last
    bool remove(QStringView key);

    [[nodiscard]] auto begin() const { return m_entries.cbegin(); }
    [[nodiscard]] auto end() const { return m_entries.cend(); }

    friend bool operator==(const AttributeMap &a, const AttributeMap &b);

private:
    QList<Entry> m_entries;   // shared on copy: Deltas copy operations far more often than they change them
};

} // namespace brevadine::richtext
