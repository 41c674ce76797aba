// export/text/date_text.cpp
#include "export/text/date_text.h"

#include <QDate>
#include <QDateTime>

namespace brevadine::exporter {

// Moves the instant to UTC before taking its date, so 23:30 on 8 March at five hours behind UTC
// prints as 2024-03-09.
QString calendarDateText(const protocol::Timestamp &instant)
{
    const QDate date = instant.toDateTime().toUTC().date();
    return QString::number(date.year()).rightJustified(4, u'0') + u'-' + QString::number(date.month()).rightJustified(2, u'0')
           + u'-' + QString::number(date.day()).rightJustified(2, u'0');
}

} // namespace brevadine::exporter
