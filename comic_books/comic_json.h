// comic_books/comic_json.h: the reading rules every decoder of the comic layout texts shares,
// and the immutable ordered map in which the decoded view holds styles and unknown keys.
#pragma once

#include "common/json_text.h"

#include <QString>

#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>

namespace brevadine::comic_books {

using common::Json;

// A JSON object that nobody changes once made, so that copies of decoded elements share it.
// Keys keep their stored order; equality is deep and ignores that order.
class ComicJsonMap
{
public:
    ComicJsonMap();                          // the empty map
    explicit ComicJsonMap(Json object);      // anything but an object gives the empty map

    [[nodiscard]] const Json &json() const { return *m_object; }
    [[nodiscard]] bool isEmpty() const { return m_object->empty(); }
    [[nodiscard]] size_t size() const { return m_object->size(); }
    [[nodiscard]] const Json *find(std::string_view key) const;   // none when absent
    // A new map with the key set; a key already there keeps its place.
    [[nodiscard]] ComicJsonMap with(std::string_view key, Json value) const;
    [[nodiscard]] ComicJsonMap without(std::initializer_list<std::string_view> keys) const;

    friend bool operator==(const ComicJsonMap &a, const ComicJsonMap &b);

private:
    std::shared_ptr<const Json> m_object;
};

size_t qHash(const ComicJsonMap &map, size_t seed = 0);

// Objects by their entries whatever the order, lists position by position, numbers by value
// (1 equals 1.0), everything else as it is.
[[nodiscard]] bool comicJsonDeepEquals(const Json &a, const Json &b);
// The same for any two values that are deep-equal.
[[nodiscard]] size_t comicJsonHash(const Json &value, size_t seed = 0);

// The text decoded as one JSON object: the JSON reader's JsonTextError for text that is not
// JSON, a protocol FormatError "<label> must be a JSON object." for any other value.
// A number too large for a double reads as infinite, and then takes its default.
[[nodiscard]] Json parseComicJsonObject(const QString &text, const char *label);
// Any JSON text; an object, a list or a scalar. JsonTextError when it is none.
[[nodiscard]] Json parseComicJson(const QString &text);

// The value as a double when it is a number and finite, else the fallback.
[[nodiscard]] double comicNumber(const Json *value, double fallback = 0);
[[nodiscard]] double comicFinite(double value, double fallback);
// The entry under the key when the value is an object holding it; none otherwise.
[[nodiscard]] const Json *comicMapValue(const Json *value, std::string_view key);
// A text-valued key: none when absent or null, the text when a string; any other value is a
// protocol TypeError naming what was read.
[[nodiscard]] std::optional<QString> comicString(const Json &object, std::string_view key, const char *what);
// A flag likewise: none when absent or null, TypeError when not a bool.
[[nodiscard]] std::optional<bool> comicBool(const Json &object, std::string_view key, const char *what);

[[nodiscard]] QString comicText(const Json &string);   // a JSON string as text
[[nodiscard]] Json comicJson(const QString &text);     // text as a JSON string

// The compact text of a value, as the layout stores it. Numbers held from a text that overflowed
// a double are written as null, which every reader takes as "no number" just as it took them.
[[nodiscard]] QString comicJsonText(const Json &value);

} // namespace brevadine::comic_books
