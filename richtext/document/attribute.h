// richtext/document/attribute.h: one formatting attribute (key, scope, value) and the registry of known keys.
// The registry's order belongs to the format: styles list their attributes in it, and the tree
// merges styles in it.
#pragma once

#include "richtext/document/attribute_map.h"

#include <QString>

#include <optional>
#include <span>

namespace brevadine::richtext {

// Where an attribute lives: on characters and embeds, on a whole line (written on its newline),
// as an embed type, or nowhere the model acts on (kept and written back unchanged).
enum class AttributeScope { Inline, Block, Embeds, Ignore };

[[nodiscard]] QString scopeName(AttributeScope scope);   // "inline", "block", "embeds", "ignore"

namespace keys {
inline constexpr QStringView bold = u"bold";
inline constexpr QStringView script = u"script";
inline constexpr QStringView italic = u"italic";
inline constexpr QStringView small = u"small";
inline constexpr QStringView underline = u"underline";
inline constexpr QStringView strike = u"strike";
inline constexpr QStringView inlineCode = u"code";
inline constexpr QStringView font = u"font";
inline constexpr QStringView size = u"size";
inline constexpr QStringView link = u"link";
inline constexpr QStringView color = u"color";
inline constexpr QStringView background = u"background";
inline constexpr QStringView highlight = u"highlight";
inline constexpr QStringView placeholder = u"placeholder";
inline constexpr QStringView header = u"header";
inline constexpr QStringView lineHeight = u"line-height";
inline constexpr QStringView align = u"align";
inline constexpr QStringView direction = u"direction";
inline constexpr QStringView list = u"list";
inline constexpr QStringView codeBlock = u"code-block";
inline constexpr QStringView blockQuote = u"blockquote";
inline constexpr QStringView indent = u"indent";
inline constexpr QStringView width = u"width";
inline constexpr QStringView height = u"height";
inline constexpr QStringView style = u"style";
inline constexpr QStringView token = u"token";
inline constexpr QStringView image = u"image";
inline constexpr QStringView video = u"video";
} // namespace keys

class Attribute
{
public:
    Attribute(QString key, AttributeScope scope, Json value = nullptr)
        : m_key(std::move(key)), m_scope(scope), m_value(std::move(value)) {}

    [[nodiscard]] const QString &key() const { return m_key; }
    [[nodiscard]] AttributeScope scope() const { return m_scope; }
    [[nodiscard]] const Json &value() const { return m_value; }
    [[nodiscard]] bool isUnset() const { return m_value.is_null(); }   // merging it removes the key

    [[nodiscard]] Json toJson() const;      // {key: value}
    [[nodiscard]] QString toString() const; // for logs

    // The registered attribute for key with value, or none for a key that is not registered.
    static std::optional<Attribute> fromKeyValue(QStringView key, Json value);
    static Attribute clone(const Attribute &origin, Json value) { return Attribute(origin.m_key, origin.m_scope, std::move(value)); }
    // Position in the registry from 0; the registry's size (28) for a key it does not hold.
    static int registryOrder(const Attribute &attribute) { return registryOrder(attribute.key()); }
    static int registryOrder(QStringView key);
    static std::span<const Attribute> registry();

    static std::span<const QStringView> inlineKeys();
    static std::span<const QStringView> exclusiveBlockKeys();   // a line holds at most one of these
    static std::span<const QStringView> blockKeysExceptHeader(); // what a group of lines shares
    static bool isInlineKey(QStringView key);
    static bool isExclusiveBlockKey(QStringView key);
    static bool isBlockKeyExceptHeader(QStringView key);

    // Predefined attributes of the toolbar, the shortcuts and the rules.
    static Attribute bold() { return predefined(keys::bold, true); }
    static Attribute italic() { return predefined(keys::italic, true); }
    static Attribute small() { return predefined(keys::small, true); }
    static Attribute underline() { return predefined(keys::underline, true); }
    static Attribute strikeThrough() { return predefined(keys::strike, true); }
    static Attribute inlineCode() { return predefined(keys::inlineCode, true); }
    static Attribute placeholder() { return predefined(keys::placeholder, true); }
    static Attribute codeBlock() { return predefined(keys::codeBlock, true); }
    static Attribute blockQuote() { return predefined(keys::blockQuote, true); }
    static Attribute header(int level) { return predefined(keys::header, level); }   // 1 to 6
    static Attribute bulletList() { return predefined(keys::list, "bullet"); }
    static Attribute orderedList() { return predefined(keys::list, "ordered"); }
    static Attribute checkedList() { return predefined(keys::list, "checked"); }
    static Attribute uncheckedList() { return predefined(keys::list, "unchecked"); }
    static Attribute leftAlignment() { return predefined(keys::align, "left"); }
    static Attribute centerAlignment() { return predefined(keys::align, "center"); }
    static Attribute rightAlignment() { return predefined(keys::align, "right"); }
    static Attribute justifyAlignment() { return predefined(keys::align, "justify"); }
    static Attribute rtl() { return predefined(keys::direction, "rtl"); }
    static Attribute lineHeight(double factor) { return predefined(keys::lineHeight, factor); }   // 1.0, 1.15, 1.5, 2.0
    static Attribute subscript() { return predefined(keys::script, "sub"); }
    static Attribute superscript() { return predefined(keys::script, "super"); }
    static Attribute token() { return predefined(keys::token, ""); }
    // A registered key with a null value: merging it removes the key ("script" unset, "link" removed...).
    static Attribute unset(QStringView key) { return predefined(key, nullptr); }
    // The "indent" attribute of a level; levels 1 to 3 are the toolbar's.
    static Attribute indentLevel(int level) { return predefined(keys::indent, level); }

    friend bool operator==(const Attribute &, const Attribute &) = default;

private:
    static Attribute predefined(QStringView key, Json value);

    QString m_key;
    AttributeScope m_scope;
    Json m_value;
};

// Integers and reals that compare equal hash alike, as equality demands.
size_t qHash(const Json &value, size_t seed = 0);
size_t qHash(const Attribute &attribute, size_t seed = 0);

} // namespace brevadine::richtext
