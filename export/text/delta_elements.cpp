// export/text/delta_elements.cpp
#include "export/text/delta_elements.h"

#include "export/errors.h"

namespace brevadine::exporter {

using common::Json;

// Reads attributes from a parsed Delta without copying them: the pointers returned lead into the
// JSON and last as long as it does. A null pointer stands for absence throughout, so the result
// for an element can go straight into the other readers unchecked.
const Json *attributesOf(const Json &element)
{
    const auto it = element.find("attributes");
    if (it == element.end() || it->is_null())
        return nullptr;
    if (!it->is_object())
        throw TypeError(QStringLiteral("Delta attributes must be a map."));
    return &*it;
}

const Json *attributeOf(const Json *attributes, const char *key)
{
    if (!attributes)
        return nullptr;
    const auto it = attributes->find(key);
    return it == attributes->end() || it->is_null() ? nullptr : &*it;
}

// Strict about type: the number 1 or the text "true" doesn't count as set.
bool isTrue(const Json *attributes, const char *key)
{
    const Json *value = attributeOf(attributes, key);
    return value && value->is_boolean() && value->get<bool>();
}

QString textAttribute(const Json *attributes, const char *key)
{
    const Json *value = attributeOf(attributes, key);
    return value && value->is_string() ? QString::fromStdString(value->get_ref<const std::string &>()) : QString();
}

} // namespace brevadine::exporter
