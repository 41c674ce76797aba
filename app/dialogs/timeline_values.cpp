// app/dialogs/timeline_values.cpp
#include "app/dialogs/timeline_values.h"

#include <QRegularExpression>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace brevadine::app {
namespace {

constexpr qint64 kThirtyDaysInSeconds = 2'592'000;

// The decimal exponent of the first significant digit, so that an out-of-range text can be told
// to be too large (an infinity) or too small (zero). Digits are ASCII: the pattern let only those in.
qint64 leadingExponent(const QString &mantissa, qint64 exponent)
{
    const qsizetype point = mantissa.indexOf(u'.');
    const qsizetype integerDigits = point < 0 ? mantissa.size() : point;
    qsizetype position = 0;   // digits before the first significant one, the point not counted
    for (const QChar c : mantissa) {
        if (c == u'.')
            continue;
        if (c != u'0')
            break;
        ++position;
    }
    return exponent + integerDigits - position - 1;
}

QString numberText(double value, std::chars_format format)
{
    std::array<char, 400> buffer{};   // a whole double has at most 309 digits
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format);
    if (error != std::errc())
        return {};
    return QString::fromLatin1(buffer.data(), end - buffer.data());
}

} // namespace

std::optional<double> parseTimelineNumber(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^([+-]?)((?:\d+\.?\d*|\.\d+))(?:[eE]([+-]?\d+))?$)"));
    const QString trimmed = text.trimmed();
    const QRegularExpressionMatch match = pattern.match(trimmed);
    if (!match.hasMatch())
        return std::nullopt;   // also "Infinity" and "NaN": they would not be finite anyway
    const bool negative = match.captured(1) == QStringLiteral("-");
    const QByteArray digits = (match.captured(2) + (match.hasCaptured(3) ? QStringLiteral("e") + match.captured(3) : QString())).toLatin1();
    double value = 0;
    const auto [end, error] = std::from_chars(digits.constData(), digits.constData() + digits.size(), value);
    if (error == std::errc::result_out_of_range) {
        // from_chars leaves the value alone; an exponent too long for 64 bits is far out either way.
        bool fits = false;
        const qint64 exponent = match.hasCaptured(3) ? match.captured(3).toLongLong(&fits) : 0;
        const qint64 written = fits || !match.hasCaptured(3) ? exponent
                               : (match.captured(3).startsWith(u'-') ? std::numeric_limits<qint32>::min()
                                                                      : std::numeric_limits<qint32>::max());
        if (leadingExponent(match.captured(2), written) > 0)
            return std::nullopt;
        value = 0;
    } else if (error != std::errc() || end != digits.constData() + digits.size()) {
        return std::nullopt;
    }
    value = negative ? -value : value;
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

QString formatTimelineNumber(std::optional<double> value)
{
    if (!value || !std::isfinite(*value))
        return {};
    if (*value == 0)
        return QStringLiteral("0");   // also for -0
    if (std::trunc(*value) == *value)
        return numberText(*value, std::chars_format::fixed);
    if (std::abs(*value) >= 1e-6)
        return numberText(*value, std::chars_format::fixed);
    // to_chars writes at least two exponent digits and a sign ("1e-07"); the axis writes "1e-7".
    QString text = numberText(*value, std::chars_format::scientific);
    static const QRegularExpression exponent(QStringLiteral("e([+-])0*(\\d)"));
    text.replace(exponent, QStringLiteral("e\\1\\2"));
    return text.replace(QStringLiteral("e+"), QStringLiteral("e"));
}

QString checkTimelineNumber(const QString &text)
{
    if (text.trimmed().isEmpty())
        return QStringLiteral("Enter a number");
    return parseTimelineNumber(text) ? QString() : QStringLiteral("Enter a finite number");
}

QString checkTimelineEndValue(const QString &endText, const QString &startText)
{
    if (const QString error = checkTimelineNumber(endText); !error.isEmpty())
        return error;
    const std::optional<double> start = parseTimelineNumber(startText);
    if (start && *parseTimelineNumber(endText) < *start)
        return QStringLiteral("End value must be greater than or equal to start value");
    return {};
}

QString checkEventStartValue(const QString &text, const TimelineValueRange &range)
{
    const std::optional<double> value = parseTimelineNumber(text);
    if (!value)
        return QStringLiteral("Enter a finite start value");
    if (*value < range.first || *value > range.last)
        return QStringLiteral("Start must be between %1 and %2").arg(formatTimelineNumber(range.first), formatTimelineNumber(range.last));
    return {};
}

QString checkEventEndValue(const QString &endText, const QString &startText, bool hasEnd, const TimelineValueRange &range)
{
    if (!hasEnd)
        return {};
    const std::optional<double> value = parseTimelineNumber(endText);
    if (!value)
        return QStringLiteral("Enter a finite end value");
    if (*value < range.first || *value > range.last)
        return QStringLiteral("End must be between %1 and %2").arg(formatTimelineNumber(range.first), formatTimelineNumber(range.last));
    const std::optional<double> start = parseTimelineNumber(startText);
    if (start && *value < *start)
        return QStringLiteral("End must be greater than or equal to start");
    return {};
}

QString checkEventTimestamps(const EventTimestamps &event)
{
    if (event.start < event.timelineStart || event.start > event.timelineEnd)
        return QStringLiteral("Start must be within the timeline bounds");
    if (!event.hasEnd)
        return {};
    if (!event.end)
        return QStringLiteral("Choose an end date and time");
    if (*event.end < event.start)
        return QStringLiteral("End must be greater than or equal to start");
    if (*event.end < event.timelineStart || *event.end > event.timelineEnd)
        return QStringLiteral("End must be within the timeline bounds");
    return {};
}

QDateTime timelineFirstDate(const QTimeZone &zone)
{
    return QDateTime(QDate(-9999, 1, 1), QTime(0, 0), zone);
}

QDateTime timelineLastDate(const QTimeZone &zone)
{
    return QDateTime(QDate(9999, 12, 31), QTime(0, 0), zone);
}

QDateTime withPickedDate(const QDateTime &value, QDate picked)
{
    return QDateTime(picked, QTime(value.time().hour(), value.time().minute()), value.timeZone());
}

QDateTime withPickedTime(const QDateTime &value, QTime picked)
{
    return QDateTime(value.date(), QTime(picked.hour(), picked.minute()), value.timeZone());
}

TimelineSpan withPickedStart(const TimelineSpan &span, const QDateTime &start)
{
    return TimelineSpan{start, span.end < start ? start : span.end};
}

TimelineSpan withPickedEnd(const TimelineSpan &span, const QDateTime &end)
{
    return end < span.start ? span : TimelineSpan{span.start, end};
}

TimelineSpan defaultTimelineSpan(protocol::Timestamp now, const QTimeZone &zone)
{
    const QDateTime start = localTime(now, zone);
    return TimelineSpan{start, start.addSecs(kThirtyDaysInSeconds)};
}

QDateTime localTime(protocol::Timestamp instant, const QTimeZone &zone)
{
    return instant.toDateTime().toTimeZone(zone);
}

protocol::Timestamp instantOf(const QDateTime &local)
{
    return protocol::Timestamp::fromDateTime(local.toUTC());
}

} // namespace brevadine::app
