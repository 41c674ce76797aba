// export/cover/cover_time.cpp
#include "export/cover/cover_time.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

namespace brevadine::exporter {
namespace {

// Converts between ISO-8601 text and a count of microseconds from 1970 in UTC. Reading matches the
// text against one pattern, checks the ranges, turns the date into a day number, subtracts the
// zone offset and refuses results outside the supported years. Writing goes the other way,
// splitting the count into a day number and a time within the day. Both directions meet in the two
// calendar functions, which must stay exact inverses for a written time to read back to the same
// instant.
constexpr std::int64_t kMicrosPerSecond = 1'000'000;
constexpr std::int64_t kMicrosPerDay = 86'400 * kMicrosPerSecond;

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
constexpr std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day)
{
    // January and February count as the end of the previous year, so a leap day is the last day of
    // its year and shifts no later month.
    year -= month <= 2;
    // Division truncates toward zero, so negative years are lowered first to round down: year -1
    // gives era -1 and year 399 within it.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    // Months count from March here, which makes their lengths follow one linear formula: 1 March
    // gives 0 and 1 April gives 155 / 5 = 31.
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // The last term moves day zero to 1970-01-01: that date has era 4 and day 135080 of the era,
    // and 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

struct CivilDate
{
    std::int64_t year;
    unsigned month;
    unsigned day;
};

constexpr CivilDate civilFromDays(std::int64_t days)
{
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    // Leap days are taken out before dividing by 365. The era's last day, 146096, becomes 145999
    // and gives year 399; undivided by this correction it would give 400.
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * mp + 2) / 5 + 1;
    // mp runs from 0 for March to 11 for February, and the year returned below gains one for
    // January and February.
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2), month, day};
}

constexpr bool isLeapYear(std::int64_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

constexpr unsigned daysInMonth(std::int64_t year, unsigned month)
{
    constexpr unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must already be 1 to 12, since it indexes the table.
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// The accepted range is half open: the first value is included, the end value is not.
constexpr std::int64_t kFirstMicro = daysFromCivil(0, 1, 1) * kMicrosPerDay;
constexpr std::int64_t kEndMicro = daysFromCivil(10000, 1, 1) * kMicrosPerDay;

} // namespace

QString CoverTime::isoText() const
{
    std::int64_t days = m_micros / kMicrosPerDay;
    std::int64_t inDay = m_micros % kMicrosPerDay;
    // Before 1970 the remainder is negative, so a day is borrowed: -1 becomes day -1 with
    // 86399999999 microseconds, written as 1969-12-31T23:59:59.999999Z.
    if (inDay < 0)
    {
        inDay += kMicrosPerDay;
        --days;
    }
    const CivilDate date = civilFromDays(days);
    const std::int64_t seconds = inDay / kMicrosPerSecond;
    const std::int64_t micros = inDay % kMicrosPerSecond;
    QString text = QStringLiteral("%1-%2-%3T%4:%5:%6.")
                       .arg(date.year, 4, 10, QLatin1Char('0'))
                       .arg(date.month, 2, 10, QLatin1Char('0'))
                       .arg(date.day, 2, 10, QLatin1Char('0'))
                       .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                       .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                       .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    // 250000 is written as 250 and 250001 as 250001; a whole second still gets 000.
    if (micros % 1000 == 0)
        text += QStringLiteral("%1").arg(micros / 1000, 3, 10, QLatin1Char('0'));
    else
        text += QStringLiteral("%1").arg(micros, 6, 10, QLatin1Char('0'));
    return text + QLatin1Char('Z');
}

std::optional<CoverTime> CoverTime::fromIsoText(std::string_view text)
{
    // Groups 1 to 3 are the date, 4 to 7 the time and fraction, 8 the Z, 9 to 11 the signed
    // offset. The zone is nested in the time part, so a bare date cannot carry one.
    const QRegularExpression pattern(QStringLiteral(
        "^(\\d{4})-?(\\d\\d)-?(\\d\\d)"
        "(?:[T ](\\d\\d)(?::?(\\d\\d)(?::?(\\d\\d)(?:[.,](\\d{1,9}))?)?)?"
        "\\s?(?:(Z|z)|([+-])(\\d\\d)(?::?(\\d\\d))?)?)?$"));
    const QString input = QString::fromUtf8(text.data(), qsizetype(text.size()));
    const QRegularExpressionMatch match = pattern.match(input);
    if (!match.hasMatch())
        return std::nullopt;
    // A group that took no part in the match is empty and converts to 0, so a missing hour, minute
    // or second means zero.
    const auto number = [&](int group) { return match.captured(group).toLongLong(); };
    const std::int64_t year = number(1);
    const auto month = static_cast<unsigned>(number(2));
    const auto day = static_cast<unsigned>(number(3));
    // The month is tested before daysInMonth runs, which keeps its table index in range.
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        return std::nullopt;
    const std::int64_t hour = number(4);
    const std::int64_t minute = number(5);
    const std::int64_t second = number(6);
    if (hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    // Digits beyond the sixth are below what we keep.
    const QString fraction = (match.captured(7) + QStringLiteral("000000")).left(6);
    // Padding before cutting gives the digits their place value: 25 becomes 250000, and a missing
    // fraction becomes 0.
    const std::int64_t micros = fraction.toLongLong();

    std::int64_t offsetSeconds = 0;
    if (!match.captured(9).isEmpty())
    {
        const std::int64_t offsetHours = number(10);
        const std::int64_t offsetMinutes = number(11);
        if (offsetHours > 23 || offsetMinutes > 59)
            return std::nullopt;
        // The sign covers the minutes too, so -02:30 gives -9000 seconds.
        offsetSeconds = (offsetHours * 3600 + offsetMinutes * 60) * (match.captured(9) == QLatin1String("-") ? -1 : 1);
    }
    else if (match.captured(8).isEmpty())
    {
        // Local wall time: the zone's offset at that moment decides the instant.
        const QDateTime local(QDate(int(year), int(month), int(day)), QTime(int(hour), int(minute), int(second)),
                              Qt::LocalTime);
        if (!local.isValid())
            return std::nullopt;
        offsetSeconds = local.offsetFromUtc();
    }

    const std::int64_t wallSeconds = daysFromCivil(year, month, day) * 86'400 + hour * 3600 + minute * 60 + second;
    // A zone ahead of UTC has a positive offset, so 14:05+02:00 becomes 12:05 UTC. Offsets are
    // whole seconds, so the fraction is added unchanged.
    const std::int64_t instant = (wallSeconds - offsetSeconds) * kMicrosPerSecond + micros;
    // The offset can push a valid date out of range: 0000-01-01T00:00+02:00 falls two hours before
    // the first instant and is refused.
    if (instant < kFirstMicro || instant >= kEndMicro)
        return std::nullopt;
    return CoverTime(instant);
}

} // namespace brevadine::exporter
