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

void appendDigits(QString &out, qint64 value, int width)
{
    char digits[20];
    int count = 0;
    do {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int i = count; i < width; ++i)
        out += QLatin1Char('0');
    while (count > 0)
        out += QLatin1Char(digits[--count]);
}

// The pattern has already checked the text: ASCII digits, perhaps after a sign.
int digitsValue(QStringView digits)
{
    int value = 0;
    for (QChar c : digits) {
        if (c >= u'0' && c <= u'9')
            value = value * 10 + (c.unicode() - u'0');
    }
    return value;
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
    // Groups: 1 year, 2 month, 3 day, 4 hour, 5 minute, 6 second, 7 fraction,
    // 8 zone, 9 zone sign, 10 zone hours, 11 zone minutes.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral(
        "([+-]?[0-9]{4,6})-?([0-9]{2})-?([0-9]{2})"
        "(?:[T ]([0-9]{2})(?::?([0-9]{2})(?::?([0-9]{2})(?:[.,]([0-9]+))?)?)?"
        "( ?[zZ]| ?([+-])([0-9]{2})(?::?([0-9]{2}))?)?)?")));

    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        throwInvalid(text);

    const QStringView yearText = match.capturedView(1);
    const qint64 year = yearText.startsWith(u'-') ? -digitsValue(yearText) : digitsValue(yearText);
    const int month = digitsValue(match.capturedView(2));
    const int day = digitsValue(match.capturedView(3));
    int hour = digitsValue(match.capturedView(4));
    const int minute = digitsValue(match.capturedView(5));
    const int second = digitsValue(match.capturedView(6));

    // Microseconds are the finest the wire holds: further digits are dropped, fewer padded.
    const QStringView fractionText = match.capturedView(7).left(6);
    int fraction = digitsValue(fractionText);
    for (qsizetype i = fractionText.size(); i < 6; ++i)
        fraction *= 10;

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

    if (match.hasCaptured(8)) {
        if (match.hasCaptured(9)) {
            const int zoneHours = digitsValue(match.capturedView(10));
            const int zoneMinutes = digitsValue(match.capturedView(11));
            if (zoneHours > 23 || zoneMinutes > 59)
                throwInvalid(text);
            const qint64 offset = (zoneHours * 60 + zoneMinutes) * 60'000;
            ms += match.capturedView(9) == u"-" ? offset : -offset;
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
    // Split by remainder: days * kMicrosecondsPerDay overflows for the earliest qint64 values.
    qint64 days = m_microseconds / kMicrosecondsPerDay;
    qint64 microsecondOfDay = m_microseconds % kMicrosecondsPerDay;
    if (microsecondOfDay < 0) {
        microsecondOfDay += kMicrosecondsPerDay;
        --days;
    }
    const CivilDate date = civilFromDays(days);

    QString out;
    out.reserve(30);
    const bool shortYear = date.year >= -9999 && date.year <= 9999;
    if (date.year < 0)
        out += QLatin1Char('-');
    else if (!shortYear)
        out += QLatin1Char('+');
    appendDigits(out, date.year < 0 ? -date.year : date.year, shortYear ? 4 : 6);
    out += QLatin1Char('-');
    appendDigits(out, date.month, 2);
    out += QLatin1Char('-');
    appendDigits(out, date.day, 2);
    out += QLatin1Char('T');
    appendDigits(out, microsecondOfDay / 3'600'000'000, 2);
    out += QLatin1Char(':');
    appendDigits(out, microsecondOfDay / 60'000'000 % 60, 2);
    out += QLatin1Char(':');
    appendDigits(out, microsecondOfDay / 1'000'000 % 60, 2);
    out += QLatin1Char('.');
    appendDigits(out, microsecondOfDay / 1000 % 1000, 3);
    if (const qint64 submillisecond = microsecondOfDay % 1000; submillisecond != 0)
        appendDigits(out, submillisecond, 3);
    out += QLatin1Char('Z');
    return out;
}

} // namespace brevadine::protocol
