// protocol/record_support.cpp
#include "protocol/record_support.h"

#include "common/number_text.h"

namespace brevadine::protocol {
namespace {

// Runs in the FieldReader initializer list, so m_object binds only after the kind is checked. The
// reference points into json, which must outlive the reader.
const Json::object_t &objectOf(const Json &json, std::string_view className)
{
    if (!json.is_object())
        throwTypeError(QString::fromUtf8(className.data(), qsizetype(className.size())), json);
    return json.get_ref<const Json::object_t &>();
}

} // namespace

FieldReader::FieldReader(const Json &json, std::string_view className)
    : m_object(objectOf(json, className)), m_className(className)
{}

const Json *FieldReader::find(std::string_view key)
{
    // The cursor is the position after the last key found. With keys a, b, c and reads of a then
    // c, the cursor is 1, b does not match, the lookup finds position 2 and the cursor becomes 3.
    auto entry = m_object.begin() + std::ptrdiff_t(m_cursor);
    if (m_cursor >= m_object.size() || entry->first != key) {
        entry = m_object.find(key);   // hashed in a large object, so a hostile one costs no more
        if (entry == m_object.end())
            return nullptr;
    }
    // A missing key returned above and left the cursor alone, so the next field still finds its
    // place. A null entry moves it on, yet reads as absent.
    m_cursor = size_t(entry - m_object.begin()) + 1;
    return entry->second.is_null() ? nullptr : &entry->second;
}

void FieldReader::throwMissing(std::string_view key) const
{
    throw TypeError(QStringLiteral("Missing required field \"%1\" of %2")
                        .arg(QString::fromUtf8(key.data(), qsizetype(key.size())),
                             QString::fromUtf8(m_className.data(), qsizetype(m_className.size()))));
}

FieldWriter::FieldWriter(std::string_view modulePrefix, std::string_view className, size_t fieldCount)
    : m_json(Json::object()), m_object(m_json.get_ptr<Json::object_t *>())
{
    m_object->reserve(fieldCount + 1);   // entries hold const keys: a reallocation would copy them all
    std::string name(modulePrefix);
    name += className;
    m_object->append("__className__", std::move(name));
}

QString recordText(const Json &json)
{
    return QString::fromStdString(common::writeJson(json));
}

QString valueText(double value)
{
    return QString::fromStdString(common::realNumberText(value));
}

} // namespace brevadine::protocol
