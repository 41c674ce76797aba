// export/cover/canonical_json.cpp
#include "export/cover/canonical_json.h"

#include "common/number_text.h"
#include "export/cover/utf8_check.h"
#include "export/errors.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace brevadine::exporter {
namespace {

using common::Json;

// Writes a JSON value as one canonical text and hashes a text into a UUID-shaped id. canonicalJson
// walks the tree with its own stack of frames: frameOf lists the children of a container, sorting
// an object's members, and the loop puts brackets, commas and keys around them. A refusal throws
// out of the walk, so a partial text never reaches the caller. Ids depend on the exact bytes
// hashed, so a change in how texts are written changes the ids made from them.
constexpr char kHexDigits[] = "0123456789abcdef";

// UTF-16 order differs from code-point order only where a supplementary character meets
// U+E000..U+FFFF: its lead surrogate sorts first. Both texts are well-formed here.
std::u16string utf16Of(const std::string &text)
{
    // fromUtf8 replaces bad bytes, so a key must pass the UTF-8 check first; otherwise two
    // different keys could sort as equal.
    const QString decoded = QString::fromUtf8(text.data(), qsizetype(text.size()));
    return decoded.toStdU16String();
}

[[noreturn]] void refuse(const QString &field, const QString &message, const QVariant &value)
{
    throw ArgumentError(message, field, value);
}

// The checks of a canonical text that the one JSON writer would not make: it replaces bad bytes
// and throws without naming the field. What passes is written by that writer as it is.
void checkUtf8(const std::string &text, const QString &field)
{
    switch (utf8Fault(text))
    {
    case Utf8Fault::none: break;
    case Utf8Fault::surrogate:
        refuse(field, QStringLiteral("Unpaired surrogate."), QByteArray::fromStdString(text));
    case Utf8Fault::illFormed:
        refuse(field, QStringLiteral("Invalid UTF-8."), QByteArray::fromStdString(text));
    }
}

void appendKey(std::string &out, const std::string &key, const QString &field)
{
    checkUtf8(key, field);
    out += common::writeJson(Json(key));
}

void appendScalar(std::string &out, const Json &value, const QString &field)
{
    if (value.is_binary() || value.is_discarded())
        refuse(field, QStringLiteral("Expected a JSON value."), QVariant());
    if (value.is_number_float() && !std::isfinite(value.get<double>()))
        refuse(field, QStringLiteral("Expected a finite number."), value.get<double>());
    if (value.is_string())
        checkUtf8(value.get_ref<const Json::string_t &>(), field);
    out += common::writeJson(value);
}

// One open container: an object's members in sorted order, or an array's items.
struct Frame
{
    // The pointers lead into the value being written, which must stay unchanged during the walk.
    // An array's items have a null key.
    std::vector<std::pair<const std::string *, const Json *>> members;
    size_t next = 0;
    bool isObject = false;
};

Frame frameOf(const Json &container, const QString &field)
{
    Frame frame;
    frame.isObject = container.is_object();
    if (frame.isObject)
    {
        std::vector<std::pair<std::u16string, std::pair<const std::string *, const Json *>>> keyed;
        keyed.reserve(container.size());
        for (auto it = container.cbegin(); it != container.cend(); ++it)
        {
            // At the root no top-level key is known yet, so a bad key is named by its own decoded
            // text; deeper down the enclosing top-level key names it.
            if (!isWellFormedUtf8(it.key()))
                checkUtf8(it.key(), field.isEmpty() ? QString::fromUtf8(it.key()) : field);
            keyed.push_back({utf16Of(it.key()), {&it.key(), &*it}});
        }
        // U+10000 is D800 DC00 in UTF-16 and so goes before U+E000, although its UTF-8 bytes would
        // put it after.
        std::sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        frame.members.reserve(keyed.size());
        for (const auto &entry : keyed)
            frame.members.push_back(entry.second);
    }
    else
    {
        frame.members.reserve(container.size());
        for (const Json &item : container)
            frame.members.push_back({nullptr, &item});
    }
    return frame;
}

} // namespace

std::string canonicalJson(const Json &value)
{
    std::string out;
    std::vector<Frame> stack;
    // The top-level key a value sits under names it in a refusal; "json" for the root itself.
    QString field = QStringLiteral("json");
    // The value to write next. It is null after a container was opened or a value finished, and
    // the loop then goes on with the innermost open frame.
    const Json *pending = &value;
    for (;;)
    {
        if (pending != nullptr)
        {
            const Json &current = *pending;
            pending = nullptr;
            if (current.is_structured())
            {
                Frame frame = frameOf(current, stack.empty() ? QString() : field);
                if (frame.members.empty())
                    out += frame.isObject ? "{}" : "[]";
                else
                {
                    out += frame.isObject ? '{' : '[';
                    stack.push_back(std::move(frame));
                }
            }
            else
                appendScalar(out, current, field);
        }
        if (stack.empty())
            break;
        // Fetched anew on each turn, because pushing a frame may move the others in memory.
        Frame &top = stack.back();
        if (top.next == top.members.size())
        {
            out += top.isObject ? '}' : ']';
            stack.pop_back();
            continue;
        }
        if (top.next > 0)
            out += ',';
        // The index moves on before the item is written, so that after a nested container closes,
        // its parent continues with the next sibling.
        const auto [key, item] = top.members[top.next++];
        if (key != nullptr)
        {
            // With one frame open the key belongs to the root object. Deeper keys leave the field
            // alone, so a fault at a.b.c is reported under a.
            if (stack.size() == 1)
                field = QString::fromUtf8(key->data(), qsizetype(key->size()));
            appendKey(out, *key, field);
            out += ':';
        }
        pending = item;
    }
    return out;
}

QString stableUuid(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::string digits;
    for (const std::uint32_t base : {2166136261u, 2654435769u, 2246822507u, 3266489909u})
    {
        std::uint32_t hash = base;
        // The cast matters where char is signed: byte C3 would otherwise widen to FFFFFFC3 and
        // give another hash.
        for (const char byte : bytes)
        {
            hash ^= static_cast<unsigned char>(byte);
            hash *= 16777619u;
        }
        // Highest four bits first and leading zeros kept, so each hash gives eight digits and the
        // cuts below fall at fixed places.
        for (int shift = 28; shift >= 0; shift -= 4)
            digits += kHexDigits[(hash >> shift) & 0xF];
    }
    // Of the 32 digits, those at index 12 and 16 are dropped for the version digit 5 and the
    // variant digit a; the other 30 come from the hashes.
    const std::string id = digits.substr(0, 8) + '-' + digits.substr(8, 4) + "-5" + digits.substr(13, 3) + "-a"
        + digits.substr(17, 3) + '-' + digits.substr(20, 12);
    return QString::fromLatin1(id);
}

} // namespace brevadine::exporter
