// app/support/support_texts.h: what the support and feedback dialogs show of a record's status
// and type: labels, colours and icons, and the dates in the dialogs' English formats.
#pragma once

#include "protocol/values/timestamp.h"

#include <QColor>
#include <QString>

namespace brevadine::app {

// Tickets: "open" green, "in_progress" amber, anything else the palette's soft ink; the label is
// the status with "_" as spaces, in capitals.
[[nodiscard]] QColor ticketStatusColor(const QString &status, const QColor &softInk);
[[nodiscard]] QString ticketStatusLabel(const QString &status);

// Report types: "bug" and everything else, which the badge shows as a feature request.
struct ReportTypeLook
{
    QString chip;    // the form's chip: "Bug Report", "Feature Request"
    QString badge;   // "Bug", "Feature Request"
    const char *icon;
    QColor color;
};
[[nodiscard]] ReportTypeLook reportTypeLook(const QString &type, const QColor &primary);
// The list tile's icon: the light bulb only for "feature_request".
[[nodiscard]] const char *reportListIcon(const QString &type);

// Report statuses: the badge's label and colour; a status the dialog does not know shows as it
// is, in the ink at 40 % (the list icon at 30 %).
struct ReportStatusLook
{
    QString label;
    QColor color;
    QColor listIconColor;
};
[[nodiscard]] ReportStatusLook reportStatusLook(const QString &status, const QColor &ink);

// The new-report form's texts for a type: title hint, description placeholder, submit label.
struct ReportFormTexts
{
    QString titleHint;
    QString placeholder;
    QString submit;
};
[[nodiscard]] ReportFormTexts reportFormTexts(const QString &type);

// In local time: "Mar 5", "Mar 5, 2025", "Mar 5, 3:07 PM".
[[nodiscard]] QString shortDate(const protocol::Timestamp &time);
[[nodiscard]] QString longDate(const protocol::Timestamp &time);
[[nodiscard]] QString dateAndTime(const protocol::Timestamp &time);

} // namespace brevadine::app
