// app/writing_panels/goal_figures.h: the figures the goals panels show, worked out apart from
// their widgets: progress ratios, the reading time, the deadline's days and words per day, the
// sprint's clock, and the reading of a typed target.
#pragma once

#include "protocol/values/timestamp.h"

#include <QDate>
#include <QString>
#include <QTimeZone>

#include <chrono>
#include <optional>

namespace brevadine::app {

// value ÷ total limited to 0…1; 0 when the total is below 1.
[[nodiscard]] double progressOf(qint64 value, qint64 total);

// The chapter's reading time at 250 words a minute: "Less than 1 min" below a minute, else the
// unrounded minutes with a fractional part ("1.0 min", "4.936 min").
[[nodiscard]] QString readingTimeText(qint64 words);

// The day `now` falls on in the zone.
[[nodiscard]] QDate localDay(protocol::Timestamp now, const QTimeZone &zone);
// Calendar days from today to the deadline, negative once it has passed. Counted on the calendar,
// not in hours, so a day of 23 or 25 hours at a daylight-saving change still counts as one.
[[nodiscard]] qint64 daysUntil(QDate today, QDate deadline);
// Words a day to finish `left` words in `days` days (rounded up); the last day counts as one.
[[nodiscard]] qint64 wordsPerDay(qint64 left, qint64 days);

// The deadline preference's text of a day: local midnight without a zone (2026-03-31T00:00:00.000).
[[nodiscard]] QString deadlineDayText(QDate day);
// The day of a stored deadline text; none when it does not read.
[[nodiscard]] std::optional<QDate> parseDeadlineDay(const QString &text);

// The sprint's clock, MM:SS of whole minutes and seconds; a negative time shows as 00:00.
[[nodiscard]] QString sprintClockText(std::chrono::milliseconds remaining);

// A target as typed. Digits may be grouped by thousands with commas, dots of the locale's
// grouping, spaces or apostrophes ("1,000", "80 000"); an empty text asks for no target.
struct TargetReading
{
    std::optional<qint64> value;   // none with an error, or for an empty text
    QString error;                 // what to tell the author; empty when the text reads
};
[[nodiscard]] TargetReading readTarget(const QString &text, qint64 smallest);

} // namespace brevadine::app
