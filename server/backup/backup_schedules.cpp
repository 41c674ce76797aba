// server/backup/backup_schedules.cpp
#include "server/backup/backup_schedules.h"

#include "server/dispatch/call_failure.h"

namespace brevadine::server {

using namespace protocol;

namespace {

// Counted in QString's UTF-16 units; exactly 1024 still passes.
constexpr int kLongestFolderText = 1024;
constexpr int kMostKept = 100;

bool runsOn(const BackupSchedule &schedule, const QDate &day)
{
    // A missing day field counts as 1: Monday for a weekly schedule, the first for a monthly one.
    switch (schedule.frequency) {
    case BackupFrequency::daily: return true;
    case BackupFrequency::weekly: return day.dayOfWeek() == schedule.dayOfWeek.value_or(1);
    case BackupFrequency::monthly: return day.day() == schedule.dayOfMonth.value_or(1);
    }
    // Reached only by a value outside the enum, which then matches no day.
    return false;
}

// Marked noreturn, so the checks that call it can go on to read the optional they have just
// tested.
[[noreturn]] void refuse(const QString &reason)
{
    throw CallFailure::badRequest(reason);
}

} // namespace

Timestamp nextRunAfter(const BackupSchedule &schedule, Timestamp after)
{
    const QDateTime from = after.toDateTime().toUTC();
    // Stored values are clamped, since an hour of 25 would make an invalid QTime; it is taken as
    // 23.
    const QTime at(std::clamp(int(schedule.hourUtc), 0, 23), std::clamp(int(schedule.minuteUtc), 0, 59));
    // Day 0 is today, which counts only if the time is still ahead. A weekly run for Wednesday
    // 02:00, asked for at exactly that moment, fails at offset 0, finds the wrong weekday at 1 to
    // 6 and matches at 7. A monthly one for the 28th, asked after its time on 28 January, matches
    // at 31.
    for (int offset = 0; offset <= 62; ++offset) {   // a month and a day always hold a match
        const QDate day = from.date().addDays(offset);
        const QDateTime candidate(day, at, Qt::UTC);
        if (candidate > from && runsOn(schedule, day))
            return Timestamp::fromDateTime(candidate);
    }
    // For a schedule that names no day in that span, such as a stored day of the month of 40: try
    // again a day later rather than have no next time.
    return Timestamp::fromDateTime(from.addDays(1));
}

BackupSchedule checkedSchedule(BackupSchedule sent, const Uuid &authorId, const std::optional<BackupSchedule> &stored, Timestamp now)
{
    if (sent.destinationFolderId.trimmed().isEmpty())
        refuse(QStringLiteral("Choose a destination folder."));
    if (sent.destinationFolderId.size() > kLongestFolderText
        || (sent.destinationFolderPath && sent.destinationFolderPath->size() > kLongestFolderText))
        refuse(QStringLiteral("The folder's id or path is longer than %1 characters").arg(kLongestFolderText));
    if (!sent.includeZip && !sent.includeDocx && !sent.includePdf && !sent.includeEpub)
        refuse(QStringLiteral("Select at least one format to back up."));
    if (sent.hourUtc < 0 || sent.hourUtc > 23 || sent.minuteUtc < 0 || sent.minuteUtc > 59)
        refuse(QStringLiteral("The time of day must be 00:00 to 23:59 UTC"));
    // At least 1, because with 0 the runner's retention loop would delete the backup it has just
    // written.
    if (sent.retentionCount < 1 || sent.retentionCount > kMostKept)
        refuse(QStringLiteral("Keep 1 to %1 backups").arg(kMostKept));
    if (sent.frequency == BackupFrequency::weekly) {
        if (!sent.dayOfWeek || *sent.dayOfWeek < 1 || *sent.dayOfWeek > 7)
            refuse(QStringLiteral("A weekly backup needs a weekday from 1 (Monday) to 7 (Sunday)"));
    } else {
        sent.dayOfWeek = std::nullopt;
    }
    if (sent.frequency == BackupFrequency::monthly) {
        // Every month has a 28th, so no month is passed over.
        if (!sent.dayOfMonth || *sent.dayOfMonth < 1 || *sent.dayOfMonth > 28)
            refuse(QStringLiteral("A monthly backup needs a day of the month from 1 to 28"));
    } else {
        sent.dayOfMonth = std::nullopt;
    }
    // The author comes from the session, whatever the sent record says.
    sent.authorId = authorId;
    sent.lastRunAt = stored ? stored->lastRunAt : std::nullopt;
    sent.lastRunStatus = stored ? stored->lastRunStatus : std::nullopt;
    sent.lastRunError = stored ? stored->lastRunError : std::nullopt;
    sent.createdAt = stored ? stored->createdAt : std::optional(now);
    sent.updatedAt = now;
    // Last of the steps, since it reads the frequency, day and time that the checks above have
    // settled.
    sent.nextRunAt = nextRunAfter(sent, now);   // the sent value is only the application's clock
    return sent;
}

} // namespace brevadine::server
