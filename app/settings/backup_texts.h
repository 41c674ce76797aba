// app/settings/backup_texts.h: what the backup card says of accounts and schedules: provider
// names, account labels, the cadence in UTC, the formats, and the numbers the editor offers.
#pragma once

#include "protocol/records.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace brevadine::app {

// The account's root folder as the server names it; the picker's "Use root folder" returns it.
inline const QString kRootFolderId = QStringLiteral("root");

[[nodiscard]] QString cloudProviderName(protocol::CloudStorageProvider provider);
// "Dropbox · writer@example.com", or the provider's name alone.
[[nodiscard]] QString connectionLabel(const protocol::CloudStorageConnectionStatus &connection);
// The label of the schedule's account, or "Storage account" when it is no longer connected.
[[nodiscard]] QString scheduleAccountLabel(const protocol::BackupSchedule &schedule,
                                           const std::vector<protocol::CloudStorageConnectionStatus> &connections);
// "Monday" .. "Sunday" for 1..7; below 1 Monday, above 7 Sunday.
[[nodiscard]] QString weekdayName(int day);
[[nodiscard]] QString cadenceText(const protocol::BackupSchedule &schedule);   // "Weekly on Sunday at 02:00 UTC"
[[nodiscard]] QString formatsText(const protocol::BackupSchedule &schedule);   // "ZIP · PDF", or "No formats selected"
[[nodiscard]] QString scheduleSummary(const protocol::BackupSchedule &schedule);   // cadence · formats · keep n

// 0, step, 2 × step .. up to `maximum`, with `current` added in its place when it is not among
// them; each with its two-digit text and the suffix ("17m").
[[nodiscard]] std::vector<std::pair<int, QString>> numberChoices(int maximum, int step, const QString &suffix, int current);

} // namespace brevadine::app
