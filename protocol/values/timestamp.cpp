// protocol/values/timestamp.cpp
#include "protocol/values/timestamp.h"

#include "protocol/errors.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

#include <chrono>

namespace brevadine::protocol {
namespace {

constexpr qint64 kMicrosecondsPerMillisecond = 1000;
constexpr qint64 kMillisecondsPerDay = 86'400'000;
constexpr qint64 kMicrosecondsPerDay = kMillisecondsPerDay * kMicrosecondsPerMillisecond;
constexpr qint64 kJulianDayOfEpoch = 2'440'588;
// No zone is more than a day from UTC; beyond this margin a local time cannot come back in range.
constexpr qint64 kLocalMarginMilliseconds = 2 * kMillisecondsPerDay;

struct CivilDate
{
    qint64 year;
    int month;
    int day;
};

constexpr qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - (a % b < 0 ? 1 : 0);
}

constexpr bool isLeapYear(qint64 year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

constexpr int daysInMonth(qint64 year, int month)
{
    constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kLengths[month - 1];
}

// Proleptic Gregorian, counted in 400-year eras starting on March 1st so the leap day comes last.
constexpr qint64 daysFromCivil(qint64 year, int month, int day)
{
    year -= month <= 2 ? 1 : 0;
    const qint64 era = floorDiv(year, 400);
    const qint64 yearOfEra = year - era * 400;
    const qint64 dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146'097 + dayOfEra - 719'468;
}

constexpr CivilDate civilFromDays(qint64 days)
{
    days += 719'468;
    const qint64 era = floorDiv(days, 146'097);
    const qint64 dayOfEra = days - era * 146'097;
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 shiftedMonth = (5 * dayOfYear + 2) / 153;
    const int day = int(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const int month = int(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

static_assert(daysFromCivil(1970, 1, 1) == 0);
static_assert(daysFromCivil(2000, 3, 1) == 11'017);
static_assert(civilFromDays(-1).year == 1969 && civilFromDays(-1).day == 31);

// Right-aligned in width digits, zeros before.
char *writeDigits(char *out, qint64 value, int width)
{
    char digits[20];
    int count = 0;
    do {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int i = count; i < width; ++i)
        *out++ = '0';
    while (count > 0)
        *out++ = digits[--count];
    return out;
}

// The longest text: a sign, six digits of year and "-MM-DDThh:mm:ss.ssssssZ".
constexpr size_t kIsoTextCapacity = 32;

// Writes the ISO text of an instant into out; returns where it ends.
char *writeIsoText(qint64 microseconds, char *out)
{
    // Split by remainder: days * kMicrosecondsPerDay overflows for the earliest qint64 values.
    qint64 days = microseconds / kMicrosecondsPerDay;
    qint64 microsecondOfDay = microseconds % kMicrosecondsPerDay;
    if (microsecondOfDay < 0) {
        microsecondOfDay += kMicrosecondsPerDay;
        --days;
    }
    const CivilDate date = civilFromDays(days);

    const bool shortYear = date.year >= -9999 && date.year <= 9999;
    if (date.year < 0)
        *out++ = '-';
    else if (!shortYear)
        *out++ = '+';
    out = writeDigits(out, date.year < 0 ? -date.year : date.year, shortYear ? 4 : 6);
    *out++ = '-';
    out = writeDigits(out, date.month, 2);
    *out++ = '-';
    out = writeDigits(out, date.day, 2);
    *out++ = 'T';
    out = writeDigits(out, microsecondOfDay / 3'600'000'000, 2);
    *out++ = ':';
    out = writeDigits(out, microsecondOfDay / 60'000'000 % 60, 2);
    *out++ = ':';
    out = writeDigits(out, microsecondOfDay / 1'000'000 % 60, 2);
    *out++ = '.';
    out = writeDigits(out, microsecondOfDay / 1000 % 1000, 3);
    if (const qint64 submillisecond = microsecondOfDay % 1000; submillisecond != 0)
        out = writeDigits(out, submillisecond, 3);
    *out++ = 'Z';
    return out;
}

// The fields of an accepted text, not yet checked for range.
struct IsoFields
{
    qint64 year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int fraction = 0;          // microseconds
    bool hasZone = false;      // without one the text is local time
    int zoneSign = 0;          // +1 or -1 for an offset, 0 for Z
    int zoneHours = 0;
    int zoneMinutes = 0;
};

// The text was checked before: ASCII digits, perhaps after a sign.
int digitsValue(QStringView digits)
{
    int value = 0;
    for (QChar c : digits) {
        if (c >= u'0' && c <= u'9')
            value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// Microseconds are the finest the wire holds: further digits are dropped, fewer padded.
int fractionValue(QStringView digits)
{
    const QStringView kept = digits.left(6);
    int fraction = digitsValue(kept);
    for (qsizetype i = kept.size(); i < 6; ++i)
        fraction *= 10;
    return fraction;
}

// The text toIsoString writes for years 0 to 9999 ("2024-01-02T03:04:05.123Z", or six digits
// of fraction), read without the pattern: nearly every timestamp on the wire has this form, and
// the pattern reads it to the same fields.
bool readWrittenForm(QStringView text, IsoFields &fields)
{
    if (text.size() != 24 && text.size() != 27)
        return false;
    const qsizetype zoneAt = text.size() - 1;
    for (qsizetype i = 0; i < zoneAt; ++i) {
        const char16_t c = text[i].unicode();
        switch (i) {
        case 4:
        case 7: if (c != u'-') return false; break;
        case 10: if (c != u'T') return false; break;
        case 13:
        case 16: if (c != u':') return false; break;
        case 19: if (c != u'.') return false; break;
        default: if (c < u'0' || c > u'9') return false;
        }
    }
    if (text[zoneAt] != u'Z')
        return false;
    fields.year = digitsValue(text.mid(0, 4));
    fields.month = digitsValue(text.mid(5, 2));
    fields.day = digitsValue(text.mid(8, 2));
    fields.hour = digitsValue(text.mid(11, 2));
    fields.minute = digitsValue(text.mid(14, 2));
    fields.second = digitsValue(text.mid(17, 2));
    fields.fraction = fractionValue(text.mid(20, zoneAt - 20));
    fields.hasZone = true;
    return true;
}

// Every accepted form: basic or extended, any fraction, Z, an offset or local time.
bool readAnyForm(QStringView text, IsoFields &fields)
{
    // Groups: 1 year, 2 month, 3 day, 4 hour, 5 minute, 6 second, 7 fraction,
    // 8 zone, 9 zone sign, 10 zone hours, 11 zone minutes.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral(
        "([+-]?[0-9]{4,6})-?([0-9]{2})-?([0-9]{2})"
        "(?:[T ]([0-9]{2})(?::?([0-9]{2})(?::?([0-9]{2})(?:[.,]([0-9]+))?)?)?"
        "( ?[zZ]| ?([+-])([0-9]{2})(?::?([0-9]{2}))?)?)?")));

    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    const QStringView yearText = match.capturedView(1);
    fields.year = yearText.startsWith(u'-') ? -digitsValue(yearText) : digitsValue(yearText);
    fields.month = digitsValue(match.capturedView(2));
    fields.day = digitsValue(match.capturedView(3));
    fields.hour = digitsValue(match.capturedView(4));
    fields.minute = digitsValue(match.capturedView(5));
    fields.second = digitsValue(match.capturedView(6));
    fields.fraction = fractionValue(match.capturedView(7));
    fields.hasZone = match.hasCaptured(8);
    if (match.hasCaptured(9)) {
        fields.zoneSign = match.capturedView(9) == u"-" ? -1 : 1;
        fields.zoneHours = digitsValue(match.capturedView(10));
        fields.zoneMinutes = digitsValue(match.capturedView(11));
    }
    return true;
}

[[noreturn]] void throwInvalid(QStringView text)
{
    throw FormatError(QStringLiteral("Invalid date format: %1").arg(text));
}

// QDateTime knows the zone's history. A wall time skipped by a clock change reads with the offset
// from before the change, as the clock still showed it; should that fail too, today's offset.
qint64 localToUtcMilliseconds(qint64 days, int millisecondOfDay)
{
    const QDateTime local(QDate::fromJulianDay(days + kJulianDayOfEpoch),
                          QTime::fromMSecsSinceStartOfDay(millisecondOfDay), Qt::LocalTime);
    if (local.isValid())
        return local.toMSecsSinceEpoch();
    const qint64 wallMilliseconds = days * kMillisecondsPerDay + millisecondOfDay;
    const QDateTime dayBefore =
        QDateTime::fromMSecsSinceEpoch(wallMilliseconds - kMillisecondsPerDay, Qt::LocalTime);
    const qint64 offsetSeconds = dayBefore.isValid() ? dayBefore.offsetFromUtc()
                                                     : QDateTime::currentDateTime().offsetFromUtc();
    return wallMilliseconds - offsetSeconds * 1000;
}

} // namespace

Timestamp Timestamp::fromMillisecondsSinceEpoch(qint64 ms)
{
    if (ms < -kMaxMilliseconds || ms > kMaxMilliseconds)
        throw RangeError(QStringLiteral("Milliseconds out of range: %1").arg(ms));
    return Timestamp(ms * kMicrosecondsPerMillisecond);
}

Timestamp Timestamp::fromDateTime(const QDateTime &dateTime)
{
    // An invalid QDateTime reports 0 ms, which would silently become the epoch.
    if (!dateTime.isValid())
        throw ArgumentError(QStringLiteral("Invalid date and time"));
    return fromMillisecondsSinceEpoch(dateTime.toMSecsSinceEpoch());
}

Timestamp Timestamp::now()
{
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return Timestamp(std::chrono::floor<std::chrono::microseconds>(sinceEpoch).count());
}

Timestamp Timestamp::parse(QStringView text)
{
    IsoFields fields;
    if (!readWrittenForm(text, fields) && !readAnyForm(text, fields))
        throwInvalid(text);

    const auto &[year, month, day, hourField, minute, second, fraction, hasZone, zoneSign, zoneHours, zoneMinutes] = fields;
    int hour = hourField;
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || minute > 59
        || second > 59)
        throwInvalid(text);
    qint64 days = daysFromCivil(year, month, day);
    if (hour == 24 && minute == 0 && second == 0 && fraction == 0) {
        hour = 0;
        ++days;
    } else if (hour > 23) {
        throwInvalid(text);
    }

    const int millisecondOfDay = ((hour * 60 + minute) * 60 + second) * 1000 + fraction / 1000;
    const qint64 submillisecond = fraction % 1000;
    qint64 ms = days * kMillisecondsPerDay + millisecondOfDay;

    if (hasZone) {
        if (zoneSign != 0) {
            if (zoneHours > 23 || zoneMinutes > 59)
                throwInvalid(text);
            const qint64 offset = (zoneHours * 60 + zoneMinutes) * 60'000;
            ms += zoneSign < 0 ? offset : -offset;
        }
    } else if (ms >= -kMaxMilliseconds - kLocalMarginMilliseconds
               && ms <= kMaxMilliseconds + kLocalMarginMilliseconds) {
        ms = localToUtcMilliseconds(days, millisecondOfDay);
    }

    if (ms < -kMaxMilliseconds || ms > kMaxMilliseconds
        || (ms == kMaxMilliseconds && submillisecond > 0))
        throw FormatError(QStringLiteral("Time out of range: %1").arg(text));
    return Timestamp(ms * kMicrosecondsPerMillisecond + submillisecond);
}

qint64 Timestamp::millisecondsSinceEpoch() const
{
    return floorDiv(m_microseconds, kMicrosecondsPerMillisecond);
}

QDateTime Timestamp::toDateTime() const
{
    return QDateTime::fromMSecsSinceEpoch(millisecondsSinceEpoch(), Qt::UTC);
}

QString Timestamp::toIsoString() const
{
    char text[kIsoTextCapacity];
    const char *end = writeIsoText(m_microseconds, text);
    return QString::fromLatin1(text, qsizetype(end - text));
}

std::string Timestamp::toIsoUtf8() const
{
    char text[kIsoTextCapacity];
    const char *end = writeIsoText(m_microseconds, text);
    return std::string(text, size_t(end - text));
}

} // namespace brevadine::protocol
