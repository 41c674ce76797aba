// protocol/values/timestamp.h: an instant in microseconds since the epoch, written as ISO-8601 in UTC.
// Not QDateTime: that holds only milliseconds, and the wire carries microseconds and years
// from -271821 to 275760.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <compare>
#include <string>

namespace brevadine::protocol {

class Timestamp
{
public:
    constexpr Timestamp() = default;                       // the epoch

    // The widest instant the wire allows, either side of the epoch: 100,000,000 days.
    static constexpr qint64 kMaxMilliseconds = 8'640'000'000'000'000;

    // Unchecked: every qint64 still formats (the years stay within six digits).
    static constexpr Timestamp fromMicrosecondsSinceEpoch(qint64 us) { return Timestamp(us); }
    static Timestamp fromMillisecondsSinceEpoch(qint64 ms); // RangeError beyond +-kMaxMilliseconds
    static Timestamp fromDateTime(const QDateTime &dateTime); // ArgumentError when invalid
    static Timestamp now();
    static Timestamp parse(QStringView text);               // FormatError unless an accepted ISO-8601 form

    [[nodiscard]] constexpr qint64 microsecondsSinceEpoch() const { return m_microseconds; }
    [[nodiscard]] qint64 millisecondsSinceEpoch() const;    // rounds towards the past
    [[nodiscard]] QDateTime toDateTime() const;             // UTC, millisecond precision
    [[nodiscard]] QString toIsoString() const;              // YYYY-MM-DDThh:mm:ss.sss[sss]Z
    [[nodiscard]] std::string toIsoUtf8() const;            // the same text, as JSON holds it

    friend constexpr auto operator<=>(const Timestamp &, const Timestamp &) = default;

private:
    constexpr explicit Timestamp(qint64 us) : m_microseconds(us) {}

    qint64 m_microseconds = 0;                              // since 1970-01-01T00:00:00Z
};

} // namespace brevadine::protocol
