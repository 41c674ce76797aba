// export/cover/cover_time.h: an instant in UTC to the microsecond, as a pagination cache keeps it.
// QDateTime stops at milliseconds, and a stored time must read back to the same instant.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>

namespace brevadine::exporter {

class CoverTime
{
public:
    constexpr CoverTime() = default;
    [[nodiscard]] static constexpr CoverTime fromMicroseconds(std::int64_t sinceEpoch) { return CoverTime(sinceEpoch); }
    [[nodiscard]] constexpr std::int64_t microsecondsSinceEpoch() const { return m_micros; }

    // "2024-03-09T14:05:00.250Z"; six fractional digits when the time carries microseconds.
    [[nodiscard]] QString isoText() const;

    // ISO-8601 date or date-time, with or without separators, fraction and zone ("Z", "+02",
    // "+0200", "+02:00"); a time without a zone is local time. Years 0 to 9999 only, before and
    // after the conversion to UTC, so every accepted time has a text that reads back to it.
    [[nodiscard]] static std::optional<CoverTime> fromIsoText(std::string_view text);

    friend constexpr bool operator==(CoverTime, CoverTime) = default;

private:
    constexpr explicit CoverTime(std::int64_t micros) : m_micros(micros) {}
    std::int64_t m_micros = 0;
};

} // namespace brevadine::exporter
