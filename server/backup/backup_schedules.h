// server/backup/backup_schedules.h: when a schedule runs next, and a schedule as the author sends
// it made fit to store: its cadence checked, the day field of another frequency dropped, the
// run fields kept from the stored copy, never taken from the call.
#pragma once

#include "protocol/records.h"

#include <optional>

namespace brevadine::server {

// The first time after `after` (UTC) at the schedule's hour and minute on a day its frequency
// names: every day, its weekday (1 Monday .. 7 Sunday), or its day of the month (1 .. 28).
[[nodiscard]] protocol::Timestamp nextRunAfter(const protocol::BackupSchedule &schedule, protocol::Timestamp after);

// CallFailure (400) naming what is wrong. The author, run fields and stamps come from the
// arguments, not from `sent`.
[[nodiscard]] protocol::BackupSchedule checkedSchedule(protocol::BackupSchedule sent, const protocol::Uuid &authorId,
                                                       const std::optional<protocol::BackupSchedule> &stored,
                                                       protocol::Timestamp now);

} // namespace brevadine::server
