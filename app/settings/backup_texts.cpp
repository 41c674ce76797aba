// app/settings/backup_texts.cpp
#include "app/settings/backup_texts.h"

#include <algorithm>

namespace brevadine::app {

using namespace protocol;

namespace {

// Turns accounts and schedules into the short texts the backup card shows. scheduleSummary joins
// the cadence and the formats with the retention count; scheduleAccountLabel finds the account by
// id and reuses connectionLabel for its text. The functions keep no state, so they can be called
// in any order.
QString twoDigits(qint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString cloudProviderName(CloudStorageProvider provider)
{
    switch (provider) {
    case CloudStorageProvider::googleDrive: return QStringLiteral("Google Drive");
    case CloudStorageProvider::dropbox: return QStringLiteral("Dropbox");
    case CloudStorageProvider::oneDrive: return QStringLiteral("OneDrive");
    }
    // Only a value outside the three enumerators gets here, such as one cast from a number; its
    // name is an empty string.
    return {};
}

QString connectionLabel(const CloudStorageConnectionStatus &connection)
{
    const QString name = cloudProviderName(connection.provider);
    return connection.accountLabel ? name + QStringLiteral(" · ") + *connection.accountLabel : name;
}

QString scheduleAccountLabel(const BackupSchedule &schedule, const std::vector<CloudStorageConnectionStatus> &connections)
{
    for (const CloudStorageConnectionStatus &connection : connections)
        if (connection.id == schedule.connectionId)
            return connectionLabel(connection);
    return QStringLiteral("Storage account");
}

QString weekdayName(int day)
{
    static const char *const kNames[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    // Clamping comes before the subtraction, so the index stays within 0..6: day 0 reads as Monday
    // (index 0), day 9 as Sunday (index 6).
    return QString::fromLatin1(kNames[std::clamp(day, 1, 7) - 1]);
}

QString cadenceText(const BackupSchedule &schedule)
{
    // Hour 2 and minute 5 give "02:05 UTC"; the hour is shown as stored, with no shift to local
    // time.
    const QString time = twoDigits(schedule.hourUtc) + u':' + twoDigits(schedule.minuteUtc) + QStringLiteral(" UTC");
    switch (schedule.frequency) {
    case BackupFrequency::daily: return QStringLiteral("Daily at ") + time;
    case BackupFrequency::weekly:
        // A weekly schedule without a day reads as day 1, Monday.
        return QStringLiteral("Weekly on ") + weekdayName(int(schedule.dayOfWeek.value_or(1))) + QStringLiteral(" at ") + time;
    case BackupFrequency::monthly:
        return QStringLiteral("Monthly on day %1 at ").arg(schedule.dayOfMonth.value_or(1)) + time;
    }
    return time;
}

QString formatsText(const BackupSchedule &schedule)
{
    QStringList formats;
    if (schedule.includeZip)
        formats << QStringLiteral("ZIP");
    if (schedule.includeDocx)
        formats << QStringLiteral("DOCX");
    if (schedule.includePdf)
        formats << QStringLiteral("PDF");
    if (schedule.includeEpub)
        formats << QStringLiteral("EPUB");
    return formats.isEmpty() ? QStringLiteral("No formats selected") : formats.join(QStringLiteral(" · "));
}

QString scheduleSummary(const BackupSchedule &schedule)
{
    return cadenceText(schedule) + QStringLiteral("  ·  ") + formatsText(schedule) + QStringLiteral("  ·  keep %1").arg(schedule.retentionCount);
}

std::vector<std::pair<int, QString>> numberChoices(int maximum, int step, const QString &suffix, int current)
{
    std::vector<int> values;
    // `step` must be above zero, since the loop ends only by passing `maximum`. A maximum between
    // steps is not offered itself: 59 with step 5 ends at 55.
    for (int value = 0; value <= maximum; value += step)
        values.push_back(value);
    // The values are ascending, so inserting at upper_bound keeps them sorted: with step 5, a
    // current 17 lands before 20.
    if (std::ranges::find(values, current) == values.end())
        values.insert(std::ranges::upper_bound(values, current), current);
    std::vector<std::pair<int, QString>> choices;
    for (int value : values)
        choices.emplace_back(value, twoDigits(value) + suffix);
    return choices;
}

} // namespace brevadine::app
