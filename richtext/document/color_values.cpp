// richtext/document/color_values.cpp
#include "richtext/document/color_values.h"

#include "richtext/document/errors.h"

#include <QHashFunctions>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>

namespace brevadine::richtext {

namespace {

// Translates colours and font sizes between their text or JSON forms and numbers. stringToColor
// tries the named colours, then the rgba, inherit and # forms, and throws for anything else, while
// hexToColor answers missing or unreadable text with opaque black. A Color holds components from 0
// to 1, which argb and colorToHex turn back into bytes and hex digits. A font size is a keyword or
// a number, and getFontSizeAsDouble resolves keywords through the caller's defaults.
struct NamedColor
{
    QStringView name;
    quint32 argb;
};

// Material Design: a hue is its 500 shade, "Accent" its A200; black and white at their opacity steps.
constexpr std::array<NamedColor, 50> kNamedColors{{
    {u"transparent", 0x00000000}, {u"black", 0xFF000000}, {u"black12", 0x1F000000},
    {u"black26", 0x42000000}, {u"black38", 0x61000000}, {u"black45", 0x73000000},
    {u"black54", 0x8A000000}, {u"black87", 0xDD000000}, {u"white", 0xFFFFFFFF},
    {u"white10", 0x1AFFFFFF}, {u"white12", 0x1FFFFFFF}, {u"white24", 0x3DFFFFFF},
    {u"white30", 0x4DFFFFFF}, {u"white38", 0x62FFFFFF}, {u"white54", 0x8AFFFFFF},
    {u"white60", 0x99FFFFFF}, {u"white70", 0xB3FFFFFF}, {u"red", 0xFFF44336},
    {u"redAccent", 0xFFFF5252}, {u"amber", 0xFFFFC107}, {u"amberAccent", 0xFFFFD740},
    {u"yellow", 0xFFFFEB3B}, {u"yellowAccent", 0xFFFFFF00}, {u"teal", 0xFF009688},
    {u"tealAccent", 0xFF64FFDA}, {u"purple", 0xFF9C27B0}, {u"purpleAccent", 0xFFE040FB},
    {u"pink", 0xFFE91E63}, {u"pinkAccent", 0xFFFF4081}, {u"orange", 0xFFFF9800},
    {u"orangeAccent", 0xFFFFAB40}, {u"deepOrange", 0xFFFF5722}, {u"deepOrangeAccent", 0xFFFF6E40},
    {u"indigo", 0xFF3F51B5}, {u"indigoAccent", 0xFF536DFE}, {u"lime", 0xFFCDDC39},
    {u"limeAccent", 0xFFEEFF41}, {u"grey", 0xFF9E9E9E}, {u"blueGrey", 0xFF607D8B},
    {u"green", 0xFF4CAF50}, {u"greenAccent", 0xFF69F0AE}, {u"lightGreen", 0xFF8BC34A},
    {u"lightGreenAccent", 0xFFB2FF59}, {u"blue", 0xFF2196F3}, {u"blueAccent", 0xFF448AFF},
    {u"lightBlue", 0xFF03A9F4}, {u"lightBlueAccent", 0xFF40C4FF}, {u"cyan", 0xFF00BCD4},
    {u"cyanAccent", 0xFF18FFFF}, {u"brown", 0xFF795548},
}};

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool allHexDigits(QStringView text)
{
    // The empty case needs its own test, because all_of is true for an empty range.
    return !text.isEmpty() && std::ranges::all_of(text, isHexDigit);
}

// "#rgb" is short for "#rrggbb", as in CSS. Read as the number 0x0rgb it would be transparent.
QString expandedShortHex(const QString &digits)
{
    // Three hex digits are doubled one by one, so f80 becomes ff8800. Other text comes back
    // unchanged for the parser to judge.
    if (digits.size() != 3 || !allHexDigits(digits))
        return digits;
    QString expanded;
    for (QChar c : digits)
        expanded += QString(2, c);
    return expanded;
}

// The low 32 bits of a hexadecimal number of up to 64 bits; FormatError otherwise.
quint32 parseHexArgb(const QString &digits)
{
    bool ok = false;
    // Testing the digits first keeps out forms toULongLong would accept, such as a leading 0x or
    // surrounding blanks. Sixteen digits are the most that 64 bits hold. When the test fails, ok
    // stays false and the throw follows.
    const qulonglong value = digits.size() <= 16 && allHexDigits(digits) ? digits.toULongLong(&ok, 16) : 0;
    if (!ok)
        throw FormatError(QStringLiteral("Invalid radix-16 number: \"%1\"").arg(digits));
    // Of a longer number the last eight digits count: 1234567890 gives 34567890.
    return quint32(value & 0xFFFFFFFFu);
}

qint64 parseInteger(const QString &text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    if (!ok)
        throw FormatError(QStringLiteral("Invalid integer: \"%1\"").arg(text));
    return value;
}

double parseReal(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        throw FormatError(QStringLiteral("Invalid number: \"%1\"").arg(text));
    return value;
}

double channel(qint64 value)
{
    // A C++ remainder takes the sign of the dividend, so 256 is added and the sum reduced again:
    // 300 becomes 44 and -1 becomes 255.
    return double(((value % 256) + 256) % 256) / 255.0;
}

std::optional<double> parsedSize(const Json &value)
{
    if (value.is_number())
        return value.get<double>();
    if (!value.is_string())
        return std::nullopt;
    bool ok = false;
    const double size = toQString(value).toDouble(&ok);
    // Text that is no finite number gives none here, and getFontSize turns that into an
    // ArgumentError.
    return ok && std::isfinite(size) ? std::optional<double>(size) : std::nullopt;
}

[[noreturn]] void throwInvalidSize(const Json &value)
{
    throw ArgumentError(QStringLiteral("Invalid size ") + (value.is_string() ? toQString(value) : jsonText(value)), value);
}

bool isSizeKeyword(const QString &text)
{
    return text == u"small" || text == u"normal" || text == u"large" || text == u"huge";
}

} // namespace

Color Color::fromArgb(quint32 argb)
{
    return Color{double((argb >> 24) & 0xFF) / 255.0, double((argb >> 16) & 0xFF) / 255.0,
                 double((argb >> 8) & 0xFF) / 255.0, double(argb & 0xFF) / 255.0};
}

quint32 Color::argb() const
{
    // Clamping keeps a component from spilling into the neighbouring bytes. Rounding, unlike
    // truncation, returns each byte that fromArgb divided by 255 unchanged.
    const auto byte = [](double component) { return quint32(std::lround(std::clamp(component, 0.0, 1.0) * 255.0)); };
    return byte(alpha) << 24 | byte(red) << 16 | byte(green) << 8 | byte(blue);
}

Color stringToColor(const QString &text)
{
    for (const NamedColor &named : kNamedColors) {
        if (text == named.name)
            return Color::fromArgb(named.argb);
    }
    if (text.startsWith(u"rgba")) {
        if (text.size() < 6)
            throw RangeError(QStringLiteral("Colour text \"%1\" is too short").arg(text));
        // Drops the five characters of "rgba(" and the closing one: "rgba(1,2,3,0.5)" has 15
        // characters, and the 9 from position 5 are "1,2,3,0.5".
        const QStringList fields = text.mid(5, text.size() - 6).split(QLatin1Char(','));
        // Fields after the fourth are ignored. Opacity is last in the text but first in Color.
        if (fields.size() < 4)
            throw RangeError(QStringLiteral("Index out of range: \"%1\" has %2 of 4 fields").arg(text).arg(fields.size()));
        // An opacity outside 0 to 1 would give a colour no hex text can hold.
        return Color{std::clamp(parseReal(fields[3].trimmed()), 0.0, 1.0), channel(parseInteger(fields[0].trimmed())),
                     channel(parseInteger(fields[1].trimmed())), channel(parseInteger(fields[2].trimmed()))};
    }
    if (text.startsWith(u"inherit"))
        return Color::fromArgb(0xFF000000);
    if (text.startsWith(QLatin1Char('#'))) {
        QString digits = expandedShortHex(text.mid(1));
        // Six digits carry no opacity and would read as fully transparent, so ff goes in front:
        // #f80 becomes ff8800, then ffff8800. Eight digits are taken with opacity first.
        if (digits.size() == 6)
            digits.prepend(u"ff");
        return Color::fromArgb(parseHexArgb(digits));
    }
    throw UnsupportedError(QStringLiteral("Color code not supported"));
}

Color hexToColor(const std::optional<QString> &text)
{
    constexpr quint32 kOpaqueBlack = 0xFF000000;
    if (!text)
        return Color::fromArgb(kOpaqueBlack);
    QString digits = *text;
    digits.remove(QLatin1Char('#'));
    // The pattern is anchored only at the end, so it merely asks that the text finish in three hex
    // digits. xyz123 passes here, fails in parseHexArgb and becomes black through the catch below.
    static const QRegularExpression kEndsInHex(QStringLiteral("([0-9A-Fa-f]{3}|[0-9A-Fa-f]{6})$"));
    if (!kEndsInHex.match(digits).hasMatch())
        return Color::fromArgb(kOpaqueBlack);
    digits = expandedShortHex(digits);
    // Seven digits become nine, of which the parser keeps the last eight: 1234567 turns into
    // ff1234567 and then f1234567.
    if (digits.size() == 6 || digits.size() == 7)
        digits.prepend(u"ff");
    try {
        return Color::fromArgb(parseHexArgb(digits));
    } catch (const FormatError &) {
        return Color::fromArgb(kOpaqueBlack);
    }
}

QString colorToHex(const Color &color)
{
    // Zero padding holds the result at eight digits, opacity first and without a #, so transparent
    // gives 00000000.
    return QStringLiteral("%1").arg(color.argb(), 8, 16, QLatin1Char('0')).toUpper();
}

FontSize getFontSize(const Json &value)
{
    // Keywords are tested first because parsedSize would find no number in them. Numeric text such
    // as "18" comes back as the number 18.
    if (value.is_string() && isSizeKeyword(toQString(value)))
        return toQString(value);
    const std::optional<double> size = parsedSize(value);
    if (!size)
        throwInvalidSize(value);
    return *size;
}

std::optional<double> getFontSizeAsDouble(const Json &value, const DefaultFontSizes &defaults)
{
    // A value that is neither keyword nor number throws here, so an empty result from this method
    // stands for "normal" alone.
    const FontSize size = getFontSize(value);
    if (const double *points = std::get_if<double>(&size))
        return *points;
    const QString &keyword = std::get<QString>(size);
    if (keyword == u"small")
        return defaults.small;
    if (keyword == u"large")
        return defaults.large;
    if (keyword == u"huge")
        return defaults.huge;
    return std::nullopt;   // "normal"
}

size_t qHash(const HorizontalSpacing &spacing, size_t seed)
{
    return qHashMulti(seed, spacing.left, spacing.right);
}

size_t qHash(const VerticalSpacing &spacing, size_t seed)
{
    return qHashMulti(seed, spacing.top, spacing.bottom);
}

} // namespace brevadine::richtext
