// common/json_text.cpp: iterative JSON writer, and a reader that checks the depth, then reads
// with simdjson and leaves to nlohmann's parser whatever simdjson does not take.
#include "common/json_text.h"

#include "common/number_text.h"

#include <simdjson.h>

#include <cctype>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <optional>
#include <vector>

namespace brevadine::common {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD"; // U+FFFD

struct Utf8Sequence
{
    size_t length; // bytes taken; for an ill-formed sequence its longest valid-looking prefix
    bool valid;
};

// Ill-formed input is replaced one maximal subpart at a time (the Unicode recommendation), so a
// truncated sequence costs one U+FFFD and the byte that broke it is looked at afresh.
Utf8Sequence utf8SequenceAt(std::string_view text, size_t start)
{
    const auto lead = static_cast<unsigned char>(text[start]);
    size_t continuationCount = 0;
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
        continuationCount = 1;
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        continuationCount = 2;
        if (lead == 0xE0)
            secondLow = 0xA0; // overlong
        else if (lead == 0xED)
            secondHigh = 0x9F; // surrogates
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        continuationCount = 3;
        if (lead == 0xF0)
            secondLow = 0x90; // overlong
        else if (lead == 0xF4)
            secondHigh = 0x8F; // above U+10FFFF
    }
    else
        return {1, false};

    for (size_t k = 1; k <= continuationCount; ++k)
    {
        if (start + k >= text.size())
            return {k, false};
        const auto byte = static_cast<unsigned char>(text[start + k]);
        const unsigned char low = k == 1 ? secondLow : 0x80;
        const unsigned char high = k == 1 ? secondHigh : 0xBF;
        if (byte < low || byte > high)
            return {k, false};
    }
    return {continuationCount + 1, true};
}

void appendString(std::string &out, std::string_view text)
{
    out += '"';
    // Bytes that stand as they are go out in runs, not one by one.
    size_t runStart = 0;
    size_t i = 0;
    const auto endRun = [&] { out.append(text.data() + runStart, i - runStart); };
    while (i < text.size())
    {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\')
        {
            ++i;
            continue;
        }
        if (c >= 0x80)
        {
            const Utf8Sequence sequence = utf8SequenceAt(text, i);
            if (!sequence.valid)
            {
                endRun();
                out += kReplacementCharacter;
                runStart = i + sequence.length;
            }
            i += sequence.length;
            continue;
        }
        endRun();
        switch (c)
        {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            out += "\\u00";
            out += kHexDigits[c >> 4];
            out += kHexDigits[c & 0xF];
        }
        ++i;
        runStart = i;
    }
    endRun();
    out += '"';
}

template<typename Integer>
void appendInteger(std::string &out, Integer value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void appendScalar(std::string &out, const Json &value)
{
    switch (value.type())
    {
    case Json::value_t::null: out += "null"; break;
    case Json::value_t::boolean: out += value.get<bool>() ? "true" : "false"; break;
    case Json::value_t::number_integer: appendInteger(out, value.get<Json::number_integer_t>()); break;
    case Json::value_t::number_unsigned: appendInteger(out, value.get<Json::number_unsigned_t>()); break;
    case Json::value_t::number_float: out += realNumberText(value.get<double>()); break;
    case Json::value_t::string: appendString(out, value.get_ref<const Json::string_t &>()); break;
    case Json::value_t::binary: throw std::domain_error("a binary JSON value has no JSON text");
    case Json::value_t::discarded: throw std::domain_error("a discarded JSON value has no JSON text");
    case Json::value_t::object:
    case Json::value_t::array: break; // containers are walked by writeJson
    }
}

struct Frame
{
    const Json *container;
    Json::const_iterator next;
    bool first;
};

bool isNumberByte(char c)
{
    return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E';
}

// Scans bytes only: brackets inside strings do not count, and a backslash in a string hides
// the byte after it, so an escaped quote does not end the string. Tells whether the text holds
// the integer -0, which nlohmann keeps signed and simdjson cannot tell from 0.
bool checkDepthAndFindNegativeZero(std::string_view text, int maxDepth)
{
    int depth = 0;
    bool inString = false;
    bool negativeZero = false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (inString)
        {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c)
        {
        case '"': inString = true; break;
        case '[':
        case '{':
            if (++depth > maxDepth)
                throw JsonTextError("JSON nested deeper than " + std::to_string(maxDepth) + " levels");
            break;
        case ']':
        case '}':
            // Unbalanced closers are the parser's to report.
            if (depth > 0)
                --depth;
            break;
        case '-':
            if (i + 1 < text.size() && text[i + 1] == '0' && (i + 2 == text.size() || !isNumberByte(text[i + 2])))
                negativeZero = true;
            break;
        default: break;
        }
    }
    return negativeZero;
}

// Integers take nlohmann's kinds: unsigned when not negative, signed otherwise. A repeated key
// keeps its first place and takes the last value, as nlohmann's reader has it. The depth was
// checked before, so the recursion is bounded.
Json valueOf(simdjson::dom::element element)
{
    using Type = simdjson::dom::element_type;
    switch (element.type())
    {
    case Type::ARRAY:
    {
        const simdjson::dom::array items = element.get_array().value_unsafe();
        Json array = Json::array();
        auto &values = array.get_ref<Json::array_t &>();
        values.reserve(items.size());
        for (const simdjson::dom::element item : items)
            values.push_back(valueOf(item));
        return array;
    }
    case Type::OBJECT:
    {
        const simdjson::dom::object fields = element.get_object().value_unsafe();
        Json object = Json::object();
        auto &entries = object.get_ref<Json::object_t &>();
        entries.reserve(fields.size());
        for (const simdjson::dom::key_value_pair field : fields)
            entries.emplace(field.key, nullptr).first->second = valueOf(field.value);
        return object;
    }
    case Type::INT64:
    {
        const std::int64_t value = element.get_int64().value_unsafe();
        return value >= 0 ? Json(std::uint64_t(value)) : Json(value);
    }
    case Type::UINT64: return Json(element.get_uint64().value_unsafe());
    case Type::DOUBLE: return Json(element.get_double().value_unsafe());
    case Type::STRING: return Json(std::string(element.get_string().value_unsafe()));
    case Type::BOOL: return Json(element.get_bool().value_unsafe());
    case Type::NULL_VALUE: break;
    }
    return Json();
}

// simdjson reads several times faster than nlohmann. It refuses integers beyond 64 bits, a
// leading byte-order mark and bytes after a NUL, all of which nlohmann reads; those and every
// error go to nlohmann, so values and error texts stay nlohmann's.
std::optional<Json> readQuickly(std::string_view text)
{
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.parse(text.data(), text.size()).get(root) != simdjson::SUCCESS)
        return std::nullopt;
    return valueOf(root);
}

bool isNumberTokenByte(char c) { return isNumberByte(c) || c == '-' || c == '+'; }

// strtod in the "C" locale: the process's own locale may spell the decimal point otherwise.
double readDouble(const std::string &token)
{
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr));
    return strtod_l(token.c_str(), nullptr, cLocale);
}

// A string no text can hold unless it spells the control character as an escape: JSON strings
// carry control characters only escaped. Empty when the text spells every one of them.
std::string infinityMarkerFor(std::string_view text)
{
    for (int c = 1; c < 0x20; ++c) {
        const std::string lower{'\\', 'u', '0', '0', kHexDigits[c >> 4], kHexDigits[c & 0xF]};
        std::string upper = lower;
        upper[5] = char(std::toupper(static_cast<unsigned char>(upper[5])));
        if (text.find(lower) == std::string_view::npos && text.find(upper) == std::string_view::npos)
            return lower;
    }
    return {};
}

// The text with every number token that overflows a double replaced by the marker string
// followed by its sign; false when there is none.
bool replaceOverflowingNumbers(std::string_view text, const std::string &marker, std::string &out)
{
    bool replaced = false;
    bool inString = false;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (inString) {
            out += c;
            if (c == '\\' && i + 1 < text.size())
                out += text[++i];
            else if (c == '"')
                inString = false;
            ++i;
            continue;
        }
        if (c == '"')
            inString = true;
        if (c != '-' && (c < '0' || c > '9')) {
            out += c;
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && isNumberTokenByte(text[end]))
            ++end;
        const std::string token(text.substr(i, end - i));
        const double value = readDouble(token);
        if (std::isinf(value)) {
            out += '"' + marker + (value > 0 ? "+" : "-") + '"';
            replaced = true;
        } else {
            out += token;
        }
        i = end;
    }
    return replaced;
}

// Depth was bounded by the parse, so the recursion is too.
void restoreInfinities(Json &value, const std::string &plus, const std::string &minus)
{
    if (value.is_structured()) {
        for (Json &item : value)
            restoreInfinities(item, plus, minus);
    } else if (value.is_string()) {
        const std::string &text = value.get_ref<const std::string &>();
        if (text == plus)
            value = std::numeric_limits<double>::infinity();
        else if (text == minus)
            value = -std::numeric_limits<double>::infinity();
    }
}

} // namespace

std::string writeJson(const Json &value)
{
    std::string out;
    std::vector<Frame> stack;
    const Json *pending = &value;
    for (;;)
    {
        if (pending != nullptr)
        {
            const Json &current = *pending;
            pending = nullptr;
            if (current.is_structured())
            {
                const bool isObject = current.is_object();
                if (current.empty())
                    out += isObject ? "{}" : "[]";
                else
                {
                    out += isObject ? '{' : '[';
                    stack.push_back({&current, current.cbegin(), true});
                }
            }
            else
                appendScalar(out, current);
        }
        if (stack.empty())
            break;

        Frame &top = stack.back();
        if (top.next == top.container->cend())
        {
            out += top.container->is_object() ? '}' : ']';
            stack.pop_back();
            continue;
        }
        if (!top.first)
            out += ',';
        top.first = false;
        if (top.container->is_object())
        {
            appendString(out, top.next.key());
            out += ':';
        }
        pending = &*top.next;
        ++top.next;
    }
    return out;
}

Json parseJson(std::string_view text, int maxDepth)
{
    if (!checkDepthAndFindNegativeZero(text, maxDepth))
    {
        if (std::optional<Json> value = readQuickly(text))
            return std::move(*value);
    }
    try
    {
        return Json::parse(text.begin(), text.end());
    }
    catch (const Json::exception &error)
    {
        throw JsonTextError(error.what());
    }
}

Json parseJsonWithInfinities(std::string_view text, int maxDepth)
{
    try
    {
        return parseJson(text, maxDepth);
    }
    catch (const JsonTextError &)
    {
        const std::string marker = infinityMarkerFor(text);
        std::string rewritten;
        if (marker.empty() || !replaceOverflowingNumbers(text, marker, rewritten))
            throw;
        Json value = parseJson(rewritten, maxDepth);
        // The marker is written as an escape; the parsed strings hold the character itself.
        const std::string character(1, char(std::stoi(marker.substr(2), nullptr, 16)));
        restoreInfinities(value, character + "+", character + "-");
        return value;
    }
}

} // namespace brevadine::common
