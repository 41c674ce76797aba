// app/timeline/timeline_axis.cpp
#include "app/timeline/timeline_axis.h"

#include "common/number_text.h"
#include "export/project/planning_diagrams.h"

#include <QHash>

#include <cmath>

namespace brevadine::app {
namespace {

using Micros = __int128;   // two instants of the wire's range can lie 1.7e19 microseconds apart

const QString kMustBeFinite = QStringLiteral("Must be finite");

// For timestamp coordinates only: a numeric one would yield the default instant without an error,
// so callers settle the mode first.
Micros micros(const TimelineCoordinate &coordinate)
{
    return coordinate.instant().microsecondsSinceEpoch();
}

// An instant never leaves the range the wire can carry.
protocol::Timestamp instantAt(Micros value)
{
    // Widened before the multiplication and clamped while still 128 bits wide, so the narrowing to
    // qint64 comes last.
    constexpr Micros kLimit = Micros(protocol::Timestamp::kMaxMilliseconds) * 1000;
    return protocol::Timestamp::fromMicrosecondsSinceEpoch(qint64(std::clamp(value, -kLimit, kLimit)));
}

// QString::number has no 128-bit form, so the digits are taken from the low end and prepended: 305
// grows as 5, 05, 305. Zero is answered apart because the loop would leave it empty.
QString microsText(Micros value)
{
    if (value == 0)
        return QStringLiteral("0");
    const bool negative = value < 0;
    QString digits;
    for (Micros rest = negative ? -value : value; rest > 0; rest /= 10)
        digits.prepend(QChar(u'0' + int(rest % 10)));
    return negative ? u'-' + digits : digits;
}

// Hours are not wrapped into days, and the fraction has six digits: 3,725,000,042 microseconds
// give 1:02:05.000042.
QString durationText(Micros length)
{
    const bool negative = length < 0;
    // The sign is taken off first because / and % on a negative length would put a minus into each
    // part.
    const Micros total = negative ? -length : length;
    const Micros perSecond = 1'000'000;
    const Micros seconds = total / perSecond;
    const QString text = microsText(seconds / 3600) + u':' + QString::number(int(seconds / 60 % 60)).rightJustified(2, u'0') + u':'
                         + QString::number(int(seconds % 60)).rightJustified(2, u'0') + u'.'
                         + QString::number(qint64(total % perSecond)).rightJustified(6, u'0');
    return negative ? u'-' + text : text;
}

// Keeps NaN and the infinities out of ranges and scales. compareTo() would report a NaN as equal
// to whatever number it meets, so an order check alone does not catch it.
void requireFinite(double value, const char *argument)
{
    if (!std::isfinite(value))
        throw TimelineArgumentError(QString::fromLatin1(argument), kMustBeFinite);
}

} // namespace

// ---- coordinates

double TimelineCoordinate::numericValue() const
{
    // A timestamp coordinate reads as 0 here instead of failing, so isNumeric() has to be asked
    // first; instant() does the same the other way round.
    const auto *numeric = std::get_if<NumericCoordinate>(&m_value);
    return numeric ? numeric->value : 0;
}

protocol::Timestamp TimelineCoordinate::instant() const
{
    const auto *timestamp = std::get_if<TimestampCoordinate>(&m_value);
    return timestamp ? timestamp->value : protocol::Timestamp();
}

// Returns exactly -1, 0 or 1. There is no order between a number and an instant, so mixing them
// throws, unlike operator==, which calls them unequal.
int TimelineCoordinate::compareTo(const TimelineCoordinate &other) const
{
    if (!sameKindAs(other))
        throw TimelineArgumentError(QStringLiteral("other"), QStringLiteral("Timeline coordinates from different modes cannot be compared"));
    if (isNumeric()) {
        const double a = numericValue();
        const double b = other.numericValue();
        return a < b ? -1 : (b < a ? 1 : 0);
    }
    const auto order = instant() <=> other.instant();
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

bool operator==(const TimelineCoordinate &a, const TimelineCoordinate &b)
{
    if (!a.sameKindAs(b))
        return false;
    return a.isNumeric() ? a.numericValue() == b.numericValue() : a.instant() == b.instant();
}

size_t TimelineCoordinate::hash() const
{
    // The seeds differ by kind, so a number and an instant are hashed apart; within a kind the
    // hash uses the same value that operator== compares.
    return isNumeric() ? qHash(numericValue(), 1) : qHash(instant().microsecondsSinceEpoch(), 2);
}

QString TimelineCoordinate::toString() const
{
    // Seventeen significant digits tell any two different doubles apart, at the price of texts
    // such as 0.10000000000000001 for 0.1.
    if (isNumeric())
        return QStringLiteral("NumericCoordinate(") + QString::number(numericValue(), 'g', 17) + u')';
    return QStringLiteral("TimestampCoordinate(") + instant().toIsoString() + u')';
}

// ---- ranges

TimelineRange::TimelineRange(TimelineCoordinate start, TimelineCoordinate end) : m_start(std::move(start)), m_end(std::move(end))
{
    // Equal ends pass: a range may be a single point.
    if (m_start > m_end)
        throw TimelineArgumentError(QStringLiteral("end"), QStringLiteral("A timeline range end cannot precede its start"));
}

TimelineRange TimelineRange::numeric(double start, double end)
{
    requireFinite(start, "start");
    requireFinite(end, "end");
    return TimelineRange(TimelineCoordinate::numeric(start), TimelineCoordinate::numeric(end));
}

TimelineRange TimelineRange::timestamp(protocol::Timestamp start, protocol::Timestamp end)
{
    return TimelineRange(TimelineCoordinate::timestamp(start), TimelineCoordinate::timestamp(end));
}

QString TimelineRange::toString() const
{
    return QStringLiteral("TimelineRange(start: ") + m_start.toString() + QStringLiteral(", end: ") + m_end.toString() + u')';
}

// ---- scales

TimelineScale::TimelineScale(TimelineCoordinate start, TimelineCoordinate end, QString valuePrefix, QString suffix)
    : m_start(std::move(start)), m_end(std::move(end)), m_valuePrefix(std::move(valuePrefix)), m_suffix(std::move(suffix))
{
    // Equal ends pass here too; fractionFor() then has no span to divide by and answers for that
    // case itself.
    if (m_start > m_end)
        throw TimelineArgumentError(QStringLiteral("end"), QStringLiteral("A timeline scale end cannot precede its start"));
}

TimelineScale TimelineScale::numeric(double start, double end, QString valuePrefix, QString suffix)
{
    requireFinite(start, "start");
    requireFinite(end, "end");
    return TimelineScale(TimelineCoordinate::numeric(start), TimelineCoordinate::numeric(end), std::move(valuePrefix), std::move(suffix));
}

TimelineScale TimelineScale::timestamp(protocol::Timestamp start, protocol::Timestamp end, QString suffix)
{
    return TimelineScale(TimelineCoordinate::timestamp(start), TimelineCoordinate::timestamp(end), QString(), std::move(suffix));
}

void TimelineScale::requireSameMode(const TimelineCoordinate &coordinate) const
{
    if (!coordinate.sameKindAs(m_start))
        throw TimelineArgumentError(QStringLiteral("coordinate"), QStringLiteral("Timeline coordinates from different modes cannot be mixed"));
}

// The coordinate's place along the scale, 0 at the start and 1 at the end. It is not clamped: on a
// scale from 10 to 20, 25 gives 1.5 and 5 gives -0.5.
double TimelineScale::fractionFor(const TimelineCoordinate &coordinate) const
{
    requireSameMode(coordinate);
    // A scale without length would divide by zero; its coordinates all land in the middle instead.
    if (m_start == m_end)
        return 0.5;
    if (isNumeric()) {
        // In long double: the difference of two far-apart doubles would overflow a double.
        const long double start = m_start.numericValue();
        return double((coordinate.numericValue() - start) / (m_end.numericValue() - start));
    }
    const Micros start = micros(m_start);
    // The subtractions are exact in 128-bit integers; only the two differences are rounded to
    // floating point.
    return double(static_cast<long double>(micros(coordinate) - start) / static_cast<long double>(micros(m_end) - start));
}

// The inverse of fractionFor(): on a scale from 10 to 20, 0.25 gives 12.5. Fractions outside 0 to
// 1 carry on past the ends, and on a scale without length the start comes back.
TimelineCoordinate TimelineScale::coordinateForFraction(double fraction) const
{
    requireFinite(fraction, "fraction");
    if (isNumeric()) {
        const long double start = m_start.numericValue();
        return TimelineCoordinate::numeric(double(start + (m_end.numericValue() - start) * fraction));
    }
    const Micros start = micros(m_start);
    const long double offset = std::roundl(static_cast<long double>(micros(m_end) - start) * fraction);   // halves away from zero
    constexpr long double kReach = 3e19L;   // beyond the wire's range either way
    // Clamped before the cast, as converting a floating-point value too large for the integer type
    // is undefined. The reach is wider than the whole range of instants, so an offset cut here
    // ends at the limit in instantAt() anyway.
    return TimelineCoordinate::timestamp(instantAt(start + Micros(std::clamp(offset, -kReach, kReach))));
}

// Shifts the range to the new start but holds it inside the scale by moving it, not by shortening
// it. On a scale from 0 to 100, the range 20 to 50 moved to 90 becomes 70 to 100, and moved to -5
// it becomes 0 to 30.
TimelineRange TimelineScale::moveRangePreservingDuration(const TimelineRange &range, const TimelineCoordinate &newStart) const
{
    // All three are checked before any value is read, since a coordinate of the other mode would
    // quietly read as 0 or the default instant.
    requireSameMode(range.start());
    requireSameMode(range.end());
    requireSameMode(newStart);
    if (isNumeric()) {
        const double length = range.end().numericValue() - range.start().numericValue();
        const double span = m_end.numericValue() - m_start.numericValue();
        // A range as long as the scale still fits, with the scale's start as its one possible
        // place.
        if (length > span)
            throw TimelineArgumentError(QStringLiteral("range"), QStringLiteral("Range duration (") + common::realNumberQText(length)
                                                                     + QStringLiteral(") exceeds scale span (")
                                                                     + common::realNumberQText(span) + u')');
        // max after min: rounding may leave the upper bound an ulp below the lower one.
        const double start = std::max(m_start.numericValue(), std::min(newStart.numericValue(), m_end.numericValue() - length));
        return TimelineRange::numeric(start, start + length);
    }
    const Micros length = micros(range.end()) - micros(range.start());
    const Micros span = micros(m_end) - micros(m_start);
    if (length > span)
        throw TimelineArgumentError(QStringLiteral("range"), QStringLiteral("Range duration (") + durationText(length)
                                                                 + QStringLiteral(") exceeds scale span (") + durationText(span) + u')');
    // std::clamp needs its lower bound not above its upper one; the length check above guarantees
    // that, and integers bring no rounding.
    const Micros start = std::clamp(micros(newStart), micros(m_start), micros(m_end) - length);
    return TimelineRange::timestamp(instantAt(start), instantAt(start + length));
}

// Timestamps are written in the system's time zone; the overload below takes the zone from the
// caller.
QString TimelineScale::format(const TimelineCoordinate &coordinate) const
{
    requireSameMode(coordinate);
    return joined(isNumeric() ? timelineNumericLabel(coordinate.numericValue()) : formatTimelineTimestamp(coordinate.instant()));
}

// The zone matters for timestamps only; numeric coordinates read the same in each zone.
QString TimelineScale::format(const TimelineCoordinate &coordinate, const QTimeZone &zone) const
{
    requireSameMode(coordinate);
    return joined(isNumeric() ? timelineNumericLabel(coordinate.numericValue()) : formatTimelineTimestamp(coordinate.instant(), zone));
}

// Blank affixes vanish together with their space: prefix " Day " and an empty suffix turn 12 into
// "Day 12". The 2 in the reserve is for the two spaces.
QString TimelineScale::joined(const QString &value) const
{
    const QString prefix = m_valuePrefix.trimmed();
    const QString suffix = m_suffix.trimmed();
    QString text;
    text.reserve(prefix.size() + value.size() + suffix.size() + 2);
    if (!prefix.isEmpty())
        text += prefix + u' ';
    text += value;
    if (!suffix.isEmpty())
        text += u' ' + suffix;
    return text;
}

// ---- texts

namespace {

// Written by hand: QLocale reads its pattern anew at each call, and an axis writes thousands.
QString timestampText(const QDateTime &local)
{
    // Month names stay English whatever the locale. QDate counts months from 1, hence the - 1 at
    // the lookup.
    static constexpr const char16_t *kMonths[] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                                  u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
    const QDate date = local.date();
    const QTime time = local.time();
    const int year = date.year();
    // The minus is put on after the padding: year -44 becomes -0044, where padding the signed text
    // would give 0-44.
    const QString yearText = year < 0 ? u'-' + QString::number(-year).rightJustified(4, u'0') : QString::number(year).rightJustified(4, u'0');
    // The day is not padded but the clock is, and seconds are dropped: "Mar 5, 2024 09:07".
    return QString::fromUtf16(kMonths[date.month() - 1]) + u' ' + QString::number(date.day()) + QStringLiteral(", ") + yearText + u' '
           + QString::number(time.hour()).rightJustified(2, u'0') + u':' + QString::number(time.minute()).rightJustified(2, u'0');
}

} // namespace

QString formatTimelineTimestamp(protocol::Timestamp instant)
{
    return timestampText(instant.toDateTime().toLocalTime());
}

QString formatTimelineTimestamp(protocol::Timestamp instant, const QTimeZone &zone)
{
    return timestampText(instant.toDateTime().toTimeZone(zone));
}

QString timelineNumericLabel(double value)
{
    return exporter::numericLabel(value);
}

QString timelineDurationText(std::chrono::microseconds length)
{
    // The count widens to 128 bits, so even the most negative length can have its sign turned
    // without overflow.
    return durationText(length.count());
}

} // namespace brevadine::app
