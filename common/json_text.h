// common/json_text.h: the one JSON text writer and reader of the project.
// Our own writer rather than nlohmann's dump: doubles must read "2.0" and "1e-7" exactly as
// realNumberText makes them, and invalid UTF-8 must never reach a file.
#pragma once

#include "common/json_object.h"

#include <nlohmann/json.hpp>

#include <QByteArray>

#include <stdexcept>
#include <string>
#include <string_view>

namespace brevadine::common {

// Ordered: documents keep the key order they were written in; it also tells integers from doubles.
// A key written twice keeps its first place and takes its last value.
using Json = nlohmann::basic_json<JsonObject>;

// Deep enough for any document we write, shallow enough that a hostile text is refused early.
constexpr int kMaxJsonDepth = 512;

class JsonTextError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Compact text: no spaces or line breaks, keys in stored order, doubles by realNumberText.
// Throws std::domain_error for a double that is not finite or a value JSON has no text for
// (binary, discarded). Iterative, so any depth that fits in memory is written.
[[nodiscard]] std::string writeJson(const Json &value);

// Refuses texts nested deeper than maxDepth before any parser sees them; throws JsonTextError
// for that and for every syntax error. Reads what nlohmann's parser reads, to the same values.
[[nodiscard]] Json parseJson(std::string_view text, int maxDepth = kMaxJsonDepth);

[[nodiscard]] inline Json parseJson(const QByteArray &text, int maxDepth = kMaxJsonDepth)
{
    return parseJson(std::string_view(text.constData(), static_cast<size_t>(text.size())), maxDepth);
}

// A literal would otherwise convert equally well to std::string_view and QByteArray.
[[nodiscard]] inline Json parseJson(const char *text, int maxDepth = kMaxJsonDepth)
{
    return parseJson(std::string_view(text), maxDepth);
}

// As parseJson, but a number too large for a double (1e999) reads as an infinity of its sign
// instead of failing the whole text: the stored fixed-layout formats give such a number its
// default, like any other number that is not finite. writeJson still refuses infinities.
[[nodiscard]] Json parseJsonWithInfinities(std::string_view text, int maxDepth = kMaxJsonDepth);

} // namespace brevadine::common
