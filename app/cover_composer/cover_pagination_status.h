// app/cover_composer/cover_pagination_status.h: where a prose cover's interior page count stands,
// as the prose cover service works it out and the composer's banner shows it.
#pragma once

#include "export/cover/cover_enums.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace brevadine::app {

// automatic: from the layout; cached: from the stored calculation, the interior unchanged;
// calculating: no count yet; manual: the author's count, equal to the layout's; mismatch: the
// author's count differs from the layout's.
enum class CoverPaginationStatusKind { automatic, cached, calculating, manual, mismatch };

struct CoverPaginationStatus
{
    CoverPaginationStatusKind kind = CoverPaginationStatusKind::automatic;
    std::int64_t pageCount = 0;                       // the count the cover uses
    std::optional<std::int64_t> automaticPageCount;   // only for manual and mismatch

    friend bool operator==(const CoverPaginationStatus &, const CoverPaginationStatus &) = default;
};

// "180 pages · manual (automatic: 176)", "Calculating interior pages…", ...
[[nodiscard]] QString coverPaginationLabel(const CoverPaginationStatus &status);

} // namespace brevadine::app

template<> struct brevadine::exporter::CoverEnumNames<brevadine::app::CoverPaginationStatusKind>
{
    static constexpr std::string_view type = "CoverPaginationStatusKind";
    static constexpr std::array<std::string_view, 5> names{"automatic", "cached", "calculating", "manual", "mismatch"};
};
