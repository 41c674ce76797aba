// comic_books/comic_json.cpp
#include "comic_books/comic_json.h"

#include "protocol/errors.h"

#include <QHashFunctions>

#include <algorithm>
#include <cmath>
#include <functional>

namespace brevadine::comic_books {
namespace {

// Parses, compares, hashes and writes the JSON of comic layouts, and implements the immutable map
// that holds such an object. A ComicJsonMap shares its object through a pointer to const, so an
// edit builds a new object and leaves older maps as they were. Equality and hashing follow the
// same rules on numbers and entry order, and must be changed together. Text comes in through
// parseComicJson, is read by the lenient number or the strict string and flag readers, and leaves
// through comicJsonText.
const std::shared_ptr<const Json> &emptyObject()
{
    static const std::shared_ptr<const Json> empty = std::make_shared<const Json>(Json::object());
    return empty;
}

// Looks through nested lists and objects and stops at the first infinity or NaN. Integers cannot
// hold either, so they are not tested.
bool hasNonFiniteNumber(const Json &value)
{
    if (value.is_number_float())
        return !std::isfinite(value.get<double>());
    if (value.is_structured()) {
        for (const Json &item : value) {
            if (hasNonFiniteNumber(item))
                return true;
        }
    }
    return false;
}

// Changes the value in place, at any depth, so the caller passes a copy: [1, infinity] becomes [1,
// null].
void replaceNonFiniteNumbers(Json &value)
{
    if (value.is_number_float() && !std::isfinite(value.get<double>()))
        value = nullptr;
    else if (value.is_structured()) {
        for (Json &item : value)
            replaceNonFiniteNumbers(item);
    }
}

// The result depends on the order in which values are mixed in, which suits lists but not object
// entries.
size_t mix(size_t seed, size_t value) { return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2)); }

} // namespace

ComicJsonMap::ComicJsonMap() : m_object(emptyObject()) {}

// The test for an object matters to find() and without(), whose get_ref would throw on any other
// type. An empty object also takes the shared instance, so no allocation is made for it.
ComicJsonMap::ComicJsonMap(Json object)
    : m_object(object.is_object() && !object.empty() ? std::make_shared<const Json>(std::move(object)) : emptyObject())
{}

const Json *ComicJsonMap::find(std::string_view key) const
{
    const auto &entries = m_object->get_ref<const Json::object_t &>();
    const auto it = entries.find(key);
    return it == entries.end() ? nullptr : &it->second;
}

ComicJsonMap ComicJsonMap::with(std::string_view key, Json value) const
{
    // The whole object is copied, since other maps may share this one.
    Json copy = *m_object;
    copy[std::string(key)] = std::move(value);
    return ComicJsonMap(std::move(copy));
}

ComicJsonMap ComicJsonMap::without(std::initializer_list<std::string_view> keys) const
{
    Json copy = Json::object();
    auto &entries = copy.get_ref<Json::object_t &>();
    for (const auto &[key, value] : m_object->get_ref<const Json::object_t &>()) {
        // The entries that remain are appended in their stored order. Keys that are not in the map
        // are simply never met.
        if (std::find(keys.begin(), keys.end(), std::string_view(key)) == keys.end())
            entries.append(key, value);
    }
    return ComicJsonMap(std::move(copy));
}

bool operator==(const ComicJsonMap &a, const ComicJsonMap &b)
{
    // Copies of one map share the object, so the pointer compare spares them the deep walk.
    return a.m_object == b.m_object || comicJsonDeepEquals(*a.m_object, *b.m_object);
}

size_t qHash(const ComicJsonMap &map, size_t seed) { return comicJsonHash(map.json(), seed); }

bool comicJsonDeepEquals(const Json &a, const Json &b)
{
    // Numbers are handled before the type check because 1 and 1.0 have different JSON types and
    // must still be equal.
    if (a.is_number() && b.is_number()) {
        if (a.is_number_float() || b.is_number_float())
            return a.get<double>() == b.get<double>();
        return a == b;   // nlohmann compares signed and unsigned integers exactly
    }
    if (a.type() != b.type())
        return false;
    if (a.is_object()) {
        // Equal sizes make a one-way search enough: if each key of a is found in b, then b has no
        // key left over.
        if (a.size() != b.size())
            return false;
        const auto &bEntries = b.get_ref<const Json::object_t &>();
        for (const auto &[key, value] : a.get_ref<const Json::object_t &>()) {
            const auto it = bEntries.find(key);
            if (it == bEntries.end() || !comicJsonDeepEquals(value, it->second))
                return false;
        }
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (!comicJsonDeepEquals(a[i], b[i]))
                return false;
        }
        return true;
    }
    return a == b;
}

size_t comicJsonHash(const Json &value, size_t seed)
{
    switch (value.type()) {
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: {
        // Integers are hashed as doubles too, so that 1 and 1.0, which compare equal, hash alike.
        // Large integers that round to one double merely collide.
        const double number = value.get<double>();
        return mix(seed, std::hash<double>{}(number == 0 ? 0.0 : number));   // -0 equals 0
    }
    case Json::value_t::string: return mix(seed, std::hash<std::string>{}(value.get_ref<const std::string &>()));
    case Json::value_t::boolean: return mix(seed, value.get<bool>() ? 3 : 5);
    case Json::value_t::object: {
        size_t sum = 0;   // a sum: the order of the entries must not matter
        // Each entry is hashed by itself from its key and value, which ties the two together
        // before they are added up.
        for (const auto &[key, item] : value.get_ref<const Json::object_t &>())
            sum += mix(std::hash<std::string>{}(key), comicJsonHash(item));
        return mix(mix(seed, 7), sum);
    }
    case Json::value_t::array: {
        // The running hash is the seed for the next item, so the position of an item counts, as it
        // does in the comparison.
        size_t hash = mix(seed, 11);
        for (const Json &item : value)
            hash = comicJsonHash(item, hash);
        return hash;
    }
    default: return mix(seed, 13);
    }
}

Json parseComicJson(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return common::parseJsonWithInfinities(std::string_view(utf8.constData(), size_t(utf8.size())));
}

Json parseComicJsonObject(const QString &text, const char *label)
{
    // Text that is not JSON throws here already, so the error below is only for valid JSON of
    // another kind, such as a list.
    Json value = parseComicJson(text);
    if (!value.is_object())
        throw protocol::FormatError(QString::fromLatin1(label) + QStringLiteral(" must be a JSON object."));
    return value;
}

double comicFinite(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

double comicNumber(const Json *value, double fallback)
{
    return value && value->is_number() ? comicFinite(value->get<double>(), fallback) : fallback;
}

const Json *comicMapValue(const Json *value, std::string_view key)
{
    // A null pointer is accepted, so one lookup can be passed straight into the next to reach a
    // nested key.
    if (!value || !value->is_object())
        return nullptr;
    const auto &entries = value->get_ref<const Json::object_t &>();
    const auto it = entries.find(key);
    return it == entries.end() ? nullptr : &it->second;
}

std::optional<QString> comicString(const Json &object, std::string_view key, const char *what)
{
    const Json *value = comicMapValue(&object, key);
    // An absent key and a stored null are treated alike; only a present value of the wrong type is
    // an error.
    if (!value || value->is_null())
        return std::nullopt;
    if (!value->is_string())
        throw protocol::TypeError(QString::fromLatin1(what) + QStringLiteral(" must be a string or null."));
    return comicText(*value);
}

std::optional<bool> comicBool(const Json &object, std::string_view key, const char *what)
{
    const Json *value = comicMapValue(&object, key);
    if (!value || value->is_null())
        return std::nullopt;
    if (!value->is_boolean())
        throw protocol::TypeError(QString::fromLatin1(what) + QStringLiteral(" must be true, false or null."));
    return value->get<bool>();
}

QString comicText(const Json &string)
{
    // get_ref throws when the value is not a string, so callers check the type first, as
    // comicString does.
    const std::string &utf8 = string.get_ref<const std::string &>();
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

Json comicJson(const QString &text) { return Json(text.toStdString()); }

QString comicJsonText(const Json &value)
{
    // The copy is made only when there is something to replace; the usual value is written
    // directly.
    if (!hasNonFiniteNumber(value))
        return QString::fromStdString(common::writeJson(value));
    Json copy = value;
    replaceNonFiniteNumbers(copy);
    return QString::fromStdString(common::writeJson(copy));
}

} // namespace brevadine::comic_books
