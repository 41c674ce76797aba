// export/text/date_text.h: the calendar-date text of an instant that the book and project
// writers print: year (at least four digits), month and day, in UTC.
#pragma once

#include "protocol/values/timestamp.h"

#include <QString>

namespace brevadine::exporter {

[[nodiscard]] QString calendarDateText(const protocol::Timestamp &instant);   // "2024-03-09"

} // namespace brevadine::exporter
