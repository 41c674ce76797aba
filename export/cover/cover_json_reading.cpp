// export/cover/cover_json_reading.cpp
#include "export/cover/cover_json_reading.h"

#include "common/number_text.h"
#include "export/cover/utf8_check.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace brevadine::exporter::cover_json {
namespace {

// Passes the length along, so a NUL inside the text does not cut it short. Ill-formed UTF-8 comes
// out with replacement characters instead of failing, which is why readString checks the bytes
// first.
QString qText(const Json::string_t &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Searches the whole text for the pattern, so a pattern without anchors would also accept a colour
// or UUID buried in longer text.
bool matches(const QString &text, QLatin1StringView pattern)
{
    return QRegularExpression(QString(pattern)).match(text).hasMatch();
}

} // namespace

// The result points into the caller's JSON and lasts only as long as that object lives unchanged.
// Null is accepted as the object, so member(member(root, "a"), "b") needs no check in between. A
// key stored with a JSON null gives a non-null pointer; isAbsent treats both cases alike.
const Json *member(const Json *object, std::string_view key)
{
    if (object == nullptr || !object->is_object())
        return nullptr;
    const auto found = object->find(key);
    return found == object->end() ? nullptr : &*found;
}

QVariant errorValue(const Json *value)
{
    if (isAbsent(value))
        return {};
    switch (value->type())
    {
    case Json::value_t::boolean: return value->get<bool>();
    // QVariant has constructors for qint64 and quint64 but not for every integer type of that
    // width, so the casts here and below settle which one is used.
    case Json::value_t::number_integer: return qint64(value->get<Json::number_integer_t>());
    case Json::value_t::number_unsigned: return quint64(value->get<Json::number_unsigned_t>());
    case Json::value_t::number_float: return value->get<double>();
    case Json::value_t::string: return qText(value->get_ref<const Json::string_t &>());
    default: break;
    }
    // Runs while a refusal is being put together. An exception from the writer would reach the
    // caller in place of the ArgumentError, so a fixed text stands in.
    try
    {
        return QString::fromStdString(common::writeJson(*value));
    }
    catch (const std::exception &)
    {
        return QStringLiteral("(JSON value)");
    }
}

// Takes the name first, whereas ArgumentError takes the message first; both are QString, so a swap
// would compile. Since it never returns, readers may use the value straight after a failed check
// and may end without a return.
void fail(const QString &name, const QString &message, const QVariant &value)
{
    throw ArgumentError(message, name, value);
}

QString readString(const Json *value, const QString &name)
{
    // Ill-formed UTF-8 (a lone surrogate among it) would come back changed, so it is no string.
    if (value == nullptr || !value->is_string() || !isWellFormedUtf8(value->get_ref<const Json::string_t &>()))
        fail(name, QStringLiteral("Expected a string."), errorValue(value));
    return qText(value->get_ref<const Json::string_t &>());
}

// A float counts when it equals the wanted number, so 1 and 1.0 both match 1. For unsigned values
// the test wanted >= 0 must come first: -1 cast to unsigned would otherwise equal
// 18446744073709551615.
bool isWholeNumber(const Json &value, std::int64_t wanted)
{
    if (value.is_number_integer())
        return value.is_number_unsigned() ? wanted >= 0 && value.get<std::uint64_t>() == std::uint64_t(wanted)
                                          : value.get<std::int64_t>() == wanted;
    return value.is_number_float() && value.get<double>() == double(wanted);
}

// Accepts floats without a fraction: 12.0 reads as 12, while 12.5 is refused. The unsigned case is
// tested first because is_number_integer is true for unsigned values too.
std::int64_t readInteger(const Json *value, const QString &name)
{
    if (value != nullptr)
    {
        if (value->is_number_unsigned())
        {
            const auto number = value->get<std::uint64_t>();
            // 9223372036854775807 passes; one more would not fit the signed result and falls
            // through to the refusal.
            if (number <= std::uint64_t(std::numeric_limits<std::int64_t>::max()))
                return std::int64_t(number);
        }
        else if (value->is_number_integer())
            return value->get<std::int64_t>();
        else if (value->is_number_float())
        {
            // -2^63 to just below 2^63: the doubles that convert exactly.
            const double number = value->get<double>();
            // The upper bound is exclusive because 2^63 is itself a double, one above the largest
            // int64. Casting a value out of range, or a NaN, would be undefined behaviour.
            if (std::isfinite(number) && std::trunc(number) == number && number >= -9223372036854775808.0
                && number < 9223372036854775808.0)
                return std::int64_t(number);
        }
    }
    fail(name, QStringLiteral("Expected an integer."), errorValue(value));
}

// The fallback replaces only a missing or null value. A value of the wrong type, such as "12" in
// quotes, is refused even when there is a fallback.
double readNumber(const Json *value, const QString &name, std::optional<double> fallback)
{
    if (isAbsent(value) && fallback)
        return *fallback;
    if (value == nullptr || !value->is_number())
        fail(name, QStringLiteral("Expected a number."), errorValue(value));
    return value->get<double>();
}

bool readBoolean(const Json *value, const QString &name, bool fallback)
{
    if (isAbsent(value))
        return fallback;
    // Null was dealt with above, so the pointer can be used here. The numbers 0 and 1 are not
    // taken as booleans.
    if (!value->is_boolean())
        fail(name, QStringLiteral("Expected a boolean."), errorValue(value));
    return value->get<bool>();
}

// Optional excuses only absence: a list or a text in place of the object is still refused.
const Json *readMap(const Json *value, const QString &name, bool optional)
{
    if (isAbsent(value) && optional)
        return nullptr;
    if (value == nullptr || !value->is_object())
        fail(name, QStringLiteral("Expected an object."), errorValue(value));
    return value;
}

// One case for all stored colours lets them be compared as text: "#1a2b3c" becomes "#1A2B3C".
QString checkedColor(const QString &text)
{
    if (!matches(text, QLatin1StringView("^#[0-9A-Fa-f]{6}$")))
        fail(QStringLiteral("color"), QStringLiteral("Expected #RRGGBB."), text);
    return text.toUpper();
}

QString readColor(const Json *value, std::optional<QString> fallback)
{
    // The fallback takes the same check, so a malformed default is refused too and a good one
    // comes back in upper case.
    if (isAbsent(value) && fallback)
        return checkedColor(*fallback);
    if (value == nullptr || !value->is_string())
        fail(QStringLiteral("color"), QStringLiteral("Expected #RRGGBB."), errorValue(value));
    return checkedColor(qText(value->get_ref<const Json::string_t &>()));
}

// Checks the 8-4-4-4-12 grouping of hex digits only, not the version or variant digits. Lower case
// makes ids that differ only in case compare equal.
QString checkedUuid(const QString &text, const QString &name)
{
    if (!matches(text, QLatin1StringView(
            "^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$")))
        fail(name, QStringLiteral("Expected a UUID."), text);
    return text.toLower();
}

// An empty text is not absent: it reaches the pattern and is refused.
std::optional<QString> readOptionalUuid(const Json *value, const QString &name)
{
    if (isAbsent(value))
        return std::nullopt;
    if (!value->is_string())
        fail(name, QStringLiteral("Expected a UUID string."), errorValue(value));
    return checkedUuid(qText(value->get_ref<const Json::string_t &>()), name);
}

std::optional<std::int64_t> readOptionalInteger(const Json *value)
{
    if (isAbsent(value))
        return std::nullopt;
    // The name is fixed, so a refusal reports manualPageCount whichever key the value came from.
    return readInteger(value, QStringLiteral("manualPageCount"));
}

std::optional<double> readOptionalNumber(const Json *value)
{
    if (isAbsent(value))
        return std::nullopt;
    return readNumber(value, QStringLiteral("customCaliperPtPerPage"), std::nullopt);
}

std::optional<QString> readOptionalTrimmedString(const Json *value)
{
    if (isAbsent(value))
        return std::nullopt;
    const QString text = readString(value, QStringLiteral("text")).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

std::optional<QString> textOfAnyValue(const Json *value)
{
    if (isAbsent(value))
        return std::nullopt;
    QString text;
    switch (value->type())
    {
    case Json::value_t::string: text = qText(value->get_ref<const Json::string_t &>()); break;
    case Json::value_t::boolean: text = value->get<bool>() ? QStringLiteral("true") : QStringLiteral("false"); break;
    case Json::value_t::number_integer: text = QString::number(value->get<std::int64_t>()); break;
    case Json::value_t::number_unsigned: text = QString::number(value->get<std::uint64_t>()); break;
    case Json::value_t::number_float:
    {
        const double number = value->get<double>();
        if (std::isnan(number))
            text = QStringLiteral("nan");
        else if (std::isinf(number))
            text = number > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
        else
            text = common::realNumberQText(number);
        break;
    }
    // Objects and arrays end up here. errorValue gives their JSON text, or its placeholder when
    // writing fails, so this reader does not throw for them.
    default: text = errorValue(value).toString(); break;
    }
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

// A value that is no string and a string that does not parse end in the same refusal.
CoverTime readDateTime(const Json *value)
{
    if (value != nullptr && value->is_string())
        if (const std::optional<CoverTime> time = CoverTime::fromIsoText(value->get_ref<const Json::string_t &>()))
            return *time;
    fail(QStringLiteral("calculatedAt"), QStringLiteral("Expected an ISO-8601 timestamp."), errorValue(value));
}

} // namespace brevadine::exporter::cover_json
