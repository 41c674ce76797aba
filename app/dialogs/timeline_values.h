// app/dialogs/timeline_values.h: what the timeline dialogs share about the values of an axis:
// reading and writing numbers, their checks, the widest dates, and the rule that applies a picked
// start or end. Local times are QDateTimes in the zone given, so that the rules do not depend on
// the machine's zone.
#pragma once

#include "protocol/values/timestamp.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace brevadine::app {

// The trimmed text as a decimal number (optional sign, digits with an optional point, optional
// exponent); none when it does not read or is not finite ("Infinity", "NaN", "1e400"). A value
// below the smallest double reads as zero.
[[nodiscard]] std::optional<double> parseTimelineNumber(const QString &text);

// A whole number with all its integer digits and no point (3 for 3.0, 1e21 as 22 digits); any
// other number in the shortest text that reads back as the same double, in exponent form below
// one millionth ("1e-7"); none as an empty text. The parser reads every such text back.
[[nodiscard]] QString formatTimelineNumber(std::optional<double> value);

// The checks of the bound fields of a timeline: "Enter a number", "Enter a finite number", and
// for the end "End value must be greater than or equal to start value" (only when the start reads).
[[nodiscard]] QString checkTimelineNumber(const QString &text);
[[nodiscard]] QString checkTimelineEndValue(const QString &endText, const QString &startText);

// The checks of an event's place on a numeric axis from `first` to `last`.
struct TimelineValueRange
{
    double first = 0;
    double last = 0;
};
[[nodiscard]] QString checkEventStartValue(const QString &text, const TimelineValueRange &range);
// No error while the event has no end.
[[nodiscard]] QString checkEventEndValue(const QString &endText, const QString &startText, bool hasEnd,
                                         const TimelineValueRange &range);

// An event's place on a calendar axis, checked on save; the first rule that applies answers.
struct EventTimestamps
{
    QDateTime start;
    std::optional<QDateTime> end;
    bool hasEnd = false;
    QDateTime timelineStart;
    QDateTime timelineEnd;
};
[[nodiscard]] QString checkEventTimestamps(const EventTimestamps &event);

// 1 January -9999 and 31 December 9999, at midnight in the zone.
[[nodiscard]] QDateTime timelineFirstDate(const QTimeZone &zone);
[[nodiscard]] QDateTime timelineLastDate(const QTimeZone &zone);

// The value with the picked day (its hour and minute kept) or the picked hour and minute (its day
// kept); seconds and smaller parts become zero.
[[nodiscard]] QDateTime withPickedDate(const QDateTime &value, QDate picked);
[[nodiscard]] QDateTime withPickedTime(const QDateTime &value, QTime picked);

// The two bounds of a timeline while they are picked.
struct TimelineSpan
{
    QDateTime start;
    QDateTime end;
    friend bool operator==(const TimelineSpan &, const TimelineSpan &) = default;
};
// A new start always replaces the start and pulls an earlier end up to it; a new end earlier than
// the start is dropped without a word.
[[nodiscard]] TimelineSpan withPickedStart(const TimelineSpan &span, const QDateTime &start);
[[nodiscard]] TimelineSpan withPickedEnd(const TimelineSpan &span, const QDateTime &end);

// A new timeline's bounds: now to thirty days later, in the zone.
[[nodiscard]] TimelineSpan defaultTimelineSpan(protocol::Timestamp now, const QTimeZone &zone);

// A stored instant in the zone, and back (milliseconds, as the pickers hold them).
[[nodiscard]] QDateTime localTime(protocol::Timestamp instant, const QTimeZone &zone);
[[nodiscard]] protocol::Timestamp instantOf(const QDateTime &local);

} // namespace brevadine::app
