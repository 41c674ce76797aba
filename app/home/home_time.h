// app/home/home_time.h: the calendar and the age texts of the home screens. Stored times are UTC;
// every calendar day shown (the heat map, "Due Today", the activity log's dates) is a day of one
// local time zone, which tests set by hand as they set the clock.
#pragma once

#include "app/providers/providers.h"
#include "protocol/values/timestamp.h"

#include <QDate>
#include <QTimeZone>

#include <optional>
#include <utility>
#include <vector>

namespace brevadine::app {

extern const Provider<QTimeZone> localTimeZoneProvider;   // the system's zone unless overridden

// The local calendar day of a stored UTC time.
[[nodiscard]] QDate localDate(const protocol::Timestamp &time, const QTimeZone &zone);

// The same for many times at once: the zone's offsets are read once, with their changes between
// two instants, so that a long history costs a lookup per entry instead of a zone conversion.
class LocalCalendar
{
public:
    LocalCalendar(const QTimeZone &zone, qint64 fromMs, qint64 toMs);
    [[nodiscard]] QDate dateOf(const protocol::Timestamp &time) const;
private:
    QTimeZone m_zone;
    qint64 m_fromMs, m_toMs;
    std::vector<std::pair<qint64, int>> m_offsets;   // from this UTC instant on, this many seconds ahead
};

// The dashboard's "Just now", "5m ago", ..., then the UTC date as "MMM d"; empty without a time.
[[nodiscard]] QString activityAgeText(const std::optional<protocol::Timestamp> &time, const protocol::Timestamp &now);
// The notification panel's "Just now", ..., then the UTC date as "5/3/2025".
[[nodiscard]] QString notificationAgeText(const protocol::Timestamp &created, const protocol::Timestamp &now);
// The activity log's "Jan 5, 2025 · 3:07 PM" in the local zone, or "—" without a time.
[[nodiscard]] QString activityLogTimeText(const std::optional<protocol::Timestamp> &time, const QTimeZone &zone);

} // namespace brevadine::app
