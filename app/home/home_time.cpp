// app/home/home_time.cpp
#include "app/home/home_time.h"

#include <QDateTime>
#include <QLocale>
#include <QObject>

#include <algorithm>
#include <limits>

namespace brevadine::app {

namespace {

// Turns stored instants into local days and into age or date texts. The age texts share
// ageWithin7Days(), whose empty result tells the caller to write a date instead. LocalCalendar
// reads a zone's offsets once and then finds each day by binary search and integer arithmetic.
constexpr qint64 kMinute = 60;
constexpr qint64 kHour = 60 * kMinute;
constexpr qint64 kDay = 24 * kHour;

// Whole units rounded down; empty from 7 days on, where the callers show a date.
QString ageWithin7Days(qint64 seconds, bool justNowUnderAMinute)
{
    // A time ahead of now gives a negative age, which also lands here.
    if (seconds < kMinute && justNowUnderAMinute)
        return QObject::tr("Just now");
    if (seconds < kHour)
        return QObject::tr("%1m ago").arg(std::max<qint64>(0, seconds) / kMinute);
    if (seconds < kDay)
        return QObject::tr("%1h ago").arg(seconds / kHour);
    if (seconds < 7 * kDay)
        return QObject::tr("%1d ago").arg(seconds / kDay);
    return {};
}

// Subtracts before dividing, so fractions are dropped once: from 0.9 s to 60.8 s is 59 s, still
// under a minute.
qint64 secondsBetween(const protocol::Timestamp &from, const protocol::Timestamp &to)
{
    return (to.microsecondsSinceEpoch() - from.microsecondsSinceEpoch()) / 1'000'000;
}

} // namespace

const Provider<QTimeZone> localTimeZoneProvider(QStringLiteral("localTimeZoneProvider"), [](Ref &) { return QTimeZone::systemTimeZone(); });

QDate localDate(const protocol::Timestamp &time, const QTimeZone &zone)
{
    return time.toDateTime().toTimeZone(zone).date();
}

LocalCalendar::LocalCalendar(const QTimeZone &zone, qint64 fromMs, qint64 toMs) : m_zone(zone), m_fromMs(fromMs), m_toMs(toMs)
{
    const QDateTime from = QDateTime::fromMSecsSinceEpoch(fromMs, QTimeZone::utc());
    // The first entry starts at the lowest possible instant, so dateOf() finds an entry before any
    // upper bound. Entries must stay in ascending order for that search.
    m_offsets.emplace_back(std::numeric_limits<qint64>::min(), zone.offsetFromUtc(from));
    for (const QTimeZone::OffsetData &change : zone.transitions(from, QDateTime::fromMSecsSinceEpoch(toMs, QTimeZone::utc())))
        m_offsets.emplace_back(change.atUtc.toMSecsSinceEpoch(), change.offsetFromUtc);
}

QDate LocalCalendar::dateOf(const protocol::Timestamp &time) const
{
    const qint64 ms = time.millisecondsSinceEpoch();
    if (ms < m_fromMs || ms > m_toMs)
        return localDate(time, m_zone);   // outside the range read
    // Finds the first change after ms; the entry before it applies, so an instant exactly on a
    // change takes the new offset.
    const auto after = std::ranges::upper_bound(m_offsets, ms, {}, &std::pair<qint64, int>::first);
    const qint64 local = ms + qint64(std::prev(after)->second) * 1000;
    constexpr qint64 kDayMs = 86'400'000;
    // Division truncates towards zero, so negative values are rounded down by hand: local -1 gives
    // day -1, 31 December 1969, not day 0.
    const qint64 days = local >= 0 ? local / kDayMs : -((-local + kDayMs - 1) / kDayMs);
    return QDate::fromJulianDay(QDate(1970, 1, 1).toJulianDay() + days);
}

QString activityAgeText(const std::optional<protocol::Timestamp> &time, const protocol::Timestamp &now)
{
    if (!time)
        return {};
    const QString age = ageWithin7Days(secondsBetween(*time, now), true);
    // The C locale keeps month names English on every system.
    return !age.isEmpty() ? age : QLocale::c().toString(time->toDateTime().date(), QStringLiteral("MMM d"));
}

QString notificationAgeText(const protocol::Timestamp &created, const protocol::Timestamp &now)
{
    const QString age = ageWithin7Days(secondsBetween(created, now), true);
    if (!age.isEmpty())
        return age;
    const QDate day = created.toDateTime().date();
    // Day first: 5 March 2025 reads 5/3/2025.
    return QStringLiteral("%1/%2/%3").arg(day.day()).arg(day.month()).arg(day.year());
}

QString activityLogTimeText(const std::optional<protocol::Timestamp> &time, const QTimeZone &zone)
{
    if (!time)
        return QStringLiteral("\u2014");
    const QDateTime local = time->toDateTime().toTimeZone(zone);
    return QLocale::c().toString(local, QStringLiteral("MMM d, yyyy \u00B7 h:mm AP"));
}

} // namespace brevadine::app
