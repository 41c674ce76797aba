// app/support/support_texts.cpp
#include "app/support/support_texts.h"

#include <QLocale>

#include <array>

namespace brevadine::app {

namespace {

// Turns the status and type strings of records into labels, colours and icons, and timestamps into
// text. The functions keep no state, and each string lookup has a fallback, so a value unknown
// here still gets a look instead of failing.
struct StatusRow
{
    const char *status;
    const char *label;
    QRgb color;
};
constexpr std::array kReportStatuses{StatusRow{"open", "Open", 0xFF8A4A4A}, StatusRow{"in_progress", "In Progress", 0xFFB88A3B},
                                     StatusRow{"resolved", "Resolved", 0xFF5C8A64}};

QColor faded(QColor color, double opacity)
{
    // Scales the alpha the colour already has: an ink at 50 % faded by 0.4 ends at 20 %.
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

QString formatted(const protocol::Timestamp &time, const QString &format)
{
    // The C locale keeps month names and AM/PM English whatever the system language. Conversion to
    // local time can change the day: 23:30 UTC on Mar 5 reads "Mar 6" at UTC+2.
    return QLocale::c().toString(time.toDateTime().toLocalTime(), format);
}

} // namespace

QColor ticketStatusColor(const QString &status, const QColor &softInk)
{
    if (status == u"open")
        return QColor::fromRgba(0xFF22C55E);
    if (status == u"in_progress")
        return QColor::fromRgba(0xFFF59E0B);
    return softInk;
}

QString ticketStatusLabel(const QString &status)
{
    // replace works in place, so it is given a copy of the const argument.
    return QString(status).replace(u'_', u' ').toUpper();
}

ReportTypeLook reportTypeLook(const QString &type, const QColor &primary)
{
    if (type == u"bug")
        return {QObject::tr("Bug Report"), QObject::tr("Bug"), "bug_report", QColor::fromRgba(0xFF8A4A4A)};
    return {QObject::tr("Feature Request"), QObject::tr("Feature Request"), "lightbulb", primary};
}

const char *reportListIcon(const QString &type)
{
    // An unknown type gets the bug icon here, whereas reportTypeLook treats it as a feature
    // request.
    return type == u"feature_request" ? "lightbulb" : "bug_report";
}

ReportStatusLook reportStatusLook(const QString &status, const QColor &ink)
{
    for (const StatusRow &row : kReportStatuses)
        if (status == QLatin1String(row.status))
            return {QObject::tr(row.label), QColor::fromRgba(row.color), QColor::fromRgba(row.color)};
    // The raw status serves as the label, untranslated.
    return {status, faded(ink, 0.4), faded(ink, 0.3)};
}

ReportFormTexts reportFormTexts(const QString &type)
{
    if (type == u"bug")
        return {QObject::tr("Brief summary of the issue"), QObject::tr("Steps to reproduce, what you expected, what happened…"),
                QObject::tr("Submit Report")};
    return {QObject::tr("Brief summary of your idea"), QObject::tr("Describe the feature and how it would help your writing…"),
            QObject::tr("Submit Request")};
}

QString shortDate(const protocol::Timestamp &time)
{
    return formatted(time, QStringLiteral("MMM d"));
}

QString longDate(const protocol::Timestamp &time)
{
    return formatted(time, QStringLiteral("MMM d, yyyy"));
}

QString dateAndTime(const protocol::Timestamp &time)
{
    return formatted(time, QStringLiteral("MMM d, h:mm AP"));
}

} // namespace brevadine::app
