// richtext/document/style.h: the attributes of one tree node or one range of text, keyed by attribute key.
// Immutable: every change returns a new style. Insertion order is kept (a stored text's key
// order), equality ignores it.
#pragma once

#include "richtext/document/attribute.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace brevadine::richtext {

class Style
{
public:
    Style() = default;

    // Registered keys take their registered scope, others the ignore scope; values are kept as given.
    static Style fromJson(const AttributeMap &map);
    [[nodiscard]] AttributeMap toJson() const;   // empty for the empty style

    [[nodiscard]] const QList<Attribute> &attributes() const { return m_attributes; }   // in map order
    [[nodiscard]] QList<Attribute> values() const;   // registry order, unregistered keys after in map order
    [[nodiscard]] QStringList keys() const;
    [[nodiscard]] qsizetype size() const { return m_attributes.size(); }
    [[nodiscard]] bool isEmpty() const { return m_attributes.isEmpty(); }
    [[nodiscard]] bool isNotEmpty() const { return !m_attributes.isEmpty(); }
    [[nodiscard]] bool containsKey(QStringView key) const { return attribute(key) != nullptr; }
    [[nodiscard]] const Attribute *attribute(QStringView key) const;

    [[nodiscard]] bool isInline() const;   // not empty, every scope inline
    [[nodiscard]] bool isBlock() const;    // not empty, every scope block

    // The attributes a group of lines shares, in this style's order.
    [[nodiscard]] Style blocksExceptHeader() const;
    // The first shared block attribute in registry order, preferring one with a value to an unset one.
    [[nodiscard]] std::optional<Attribute> blockExceptHeader() const;

    [[nodiscard]] Style merge(const Attribute &attribute) const;   // an unset value removes the key
    [[nodiscard]] Style mergeAll(const Style &other) const;        // other's attributes in registry order
    [[nodiscard]] Style put(const Attribute &attribute) const;     // sets it, unset value included
    [[nodiscard]] Style removeAll(const QList<Attribute> &attributes) const;   // by key, values not compared
    [[nodiscard]] Style removeKeys(const QStringList &keys) const;

    [[nodiscard]] QString toString() const;   // for logs

    friend bool operator==(const Style &a, const Style &b);

private:
    QList<Attribute> m_attributes;
};

size_t qHash(const Style &style, size_t seed = 0);

} // namespace brevadine::richtext
