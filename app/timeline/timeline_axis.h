// app/timeline/timeline_axis.h: the values of a timeline's axis, calendar instants or
// plain numbers, so that layout, painting and input never ask which kind they hold: a coordinate,
// a range of two, and the scale from a timeline's first to its last coordinate that turns them
// into fractions of the axis and back and writes them as labels. Instants keep microseconds
// (protocol::Timestamp): QDateTime would round them to milliseconds.
#pragma once

#include "protocol/values/timestamp.h"

#include <QString>
#include <QTimeZone>

#include <chrono>
#include <stdexcept>
#include <variant>

namespace brevadine::app {

// A caller's mistake with an axis value: which argument, and why. what() is the message alone,
// the text a refused timeline shows.
class TimelineArgumentError : public std::invalid_argument
{
public:
    TimelineArgumentError(QString argument, const QString &message)
        : std::invalid_argument(message.toStdString()), m_argument(std::move(argument))
    {
    }
    [[nodiscard]] const QString &argument() const { return m_argument; }

private:
    QString m_argument;
};

// Asked of a value that is not there (a layout before its first build, an unknown event id).
class TimelineStateError : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

struct NumericCoordinate
{
    double value = 0;
};
struct TimestampCoordinate
{
    protocol::Timestamp value;
};

class TimelineCoordinate
{
public:
    TimelineCoordinate(NumericCoordinate numeric) : m_value(numeric) {}
    TimelineCoordinate(TimestampCoordinate timestamp) : m_value(timestamp) {}
    static TimelineCoordinate numeric(double value) { return NumericCoordinate{value}; }
    static TimelineCoordinate timestamp(protocol::Timestamp value) { return TimestampCoordinate{value}; }

    [[nodiscard]] bool isNumeric() const { return std::holds_alternative<NumericCoordinate>(m_value); }
    [[nodiscard]] bool isTimestamp() const { return !isNumeric(); }
    [[nodiscard]] bool sameKindAs(const TimelineCoordinate &other) const { return isNumeric() == other.isNumeric(); }
    // The value of its kind; asking a numeric coordinate for its instant gives the epoch.
    [[nodiscard]] double numericValue() const;
    [[nodiscard]] protocol::Timestamp instant() const;

    // Negative, zero or positive; throws TimelineArgumentError ("other") across kinds.
    [[nodiscard]] int compareTo(const TimelineCoordinate &other) const;
    friend bool operator<(const TimelineCoordinate &a, const TimelineCoordinate &b) { return a.compareTo(b) < 0; }
    friend bool operator>(const TimelineCoordinate &a, const TimelineCoordinate &b) { return a.compareTo(b) > 0; }
    friend bool operator<=(const TimelineCoordinate &a, const TimelineCoordinate &b) { return a.compareTo(b) <= 0; }
    // Never throws: coordinates of two kinds are simply unequal.
    friend bool operator==(const TimelineCoordinate &a, const TimelineCoordinate &b);
    [[nodiscard]] size_t hash() const;
    [[nodiscard]] QString toString() const;   // for diagnostics

private:
    std::variant<NumericCoordinate, TimestampCoordinate> m_value;
};

class TimelineRange
{
public:
    // Throws ("end") when start is after end, ("other") across kinds.
    TimelineRange(TimelineCoordinate start, TimelineCoordinate end);
    static TimelineRange numeric(double start, double end);   // each must be finite
    static TimelineRange timestamp(protocol::Timestamp start, protocol::Timestamp end);

    [[nodiscard]] const TimelineCoordinate &start() const { return m_start; }
    [[nodiscard]] const TimelineCoordinate &end() const { return m_end; }
    [[nodiscard]] bool isPoint() const { return m_start == m_end; }
    friend bool operator==(const TimelineRange &, const TimelineRange &) = default;
    [[nodiscard]] QString toString() const;

private:
    TimelineCoordinate m_start;
    TimelineCoordinate m_end;
};

class TimelineScale
{
public:
    TimelineScale(TimelineCoordinate start, TimelineCoordinate end, QString valuePrefix = {}, QString suffix = {});
    static TimelineScale numeric(double start, double end, QString valuePrefix = {}, QString suffix = {});
    static TimelineScale timestamp(protocol::Timestamp start, protocol::Timestamp end, QString suffix = {});

    [[nodiscard]] const TimelineCoordinate &start() const { return m_start; }
    [[nodiscard]] const TimelineCoordinate &end() const { return m_end; }
    [[nodiscard]] const QString &valuePrefix() const { return m_valuePrefix; }
    [[nodiscard]] const QString &suffix() const { return m_suffix; }
    [[nodiscard]] bool isNumeric() const { return m_start.isNumeric(); }

    // Not clamped: before the start is negative, after the end above 1; a single point is 0.5.
    [[nodiscard]] double fractionFor(const TimelineCoordinate &coordinate) const;
    // Not clamped either; the fraction must be finite. Instants round to the nearest microsecond.
    [[nodiscard]] TimelineCoordinate coordinateForFraction(double fraction) const;
    // The range of the same length starting at newStart, held inside the scale; throws ("range")
    // when the range is longer than the scale.
    [[nodiscard]] TimelineRange moveRangePreservingDuration(const TimelineRange &range, const TimelineCoordinate &newStart) const;
    // "Year 12 AE": the trimmed prefix, the value and the trimmed suffix, the empty ones left out.
    // Instants in the device's time zone, or in the one given.
    [[nodiscard]] QString format(const TimelineCoordinate &coordinate) const;
    [[nodiscard]] QString format(const TimelineCoordinate &coordinate, const QTimeZone &zone) const;

    friend bool operator==(const TimelineScale &, const TimelineScale &) = default;

private:
    void requireSameMode(const TimelineCoordinate &coordinate) const;
    [[nodiscard]] QString joined(const QString &value) const;

    TimelineCoordinate m_start;
    TimelineCoordinate m_end;
    QString m_valuePrefix;
    QString m_suffix;
};

// "Mar 5, 2024 14:30": the instant in the device's time zone (or the one given), English months.
[[nodiscard]] QString formatTimelineTimestamp(protocol::Timestamp instant);
[[nodiscard]] QString formatTimelineTimestamp(protocol::Timestamp instant, const QTimeZone &zone);
// 12 for 12.0, 12.5, 0.1: whole numbers without a point, others in their shortest exact text.
[[nodiscard]] QString timelineNumericLabel(double value);
// The length of a timestamp range as hours:minutes:seconds.microseconds, "26:00:00.000000".
[[nodiscard]] QString timelineDurationText(std::chrono::microseconds length);

} // namespace brevadine::app
