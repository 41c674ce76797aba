// app/cover_composer/cover_pagination_status.cpp
#include "app/cover_composer/cover_pagination_status.h"

namespace brevadine::app {

QString coverPaginationLabel(const CoverPaginationStatus &status)
{
    const QString pages = QString::number(status.pageCount) + QStringLiteral(" pages · ");
    // Stays empty without a layout count, so a manual 180 reads "180 pages · manual"; with a count
    // of 180 it gains " (automatic: 180)".
    const QString automatic = status.automaticPageCount
        ? QStringLiteral(" (automatic: ") + QString::number(*status.automaticPageCount) + QLatin1Char(')')
        : QString();
    switch (status.kind) {
    case CoverPaginationStatusKind::calculating:
        // Leaves out the page count, since none is known yet.
        return QStringLiteral("Calculating interior pages…");
    case CoverPaginationStatusKind::cached:
        return pages + QStringLiteral("cached");
    case CoverPaginationStatusKind::automatic:
        return pages + QStringLiteral("automatic");
    case CoverPaginationStatusKind::manual:
        return pages + QStringLiteral("manual") + automatic;
    case CoverPaginationStatusKind::mismatch:
        // The layout's count is what the author compares against: shown even when it is missing.
        return pages + QStringLiteral("manual (automatic: ")
            + (status.automaticPageCount ? QString::number(*status.automaticPageCount) : QStringLiteral("?")) + QLatin1Char(')');
    }
    // Reached only by a value outside the five kinds. The switch has no default, so a compiler can
    // warn when a new kind lacks its case.
    return {};
}

} // namespace brevadine::app
