// app/writing_panels/goal_figures.cpp
#include "app/writing_panels/goal_figures.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <charconv>

namespace brevadine::app {
namespace {

// Turns the goals panel's counts, dates and typed numbers into figures and text, and reads text
// back. The functions work from their arguments and do not build on one another; out-of-range
// input is clamped or refused. deadlineDayText() and parseDeadlineDay() are a pair, one writing
// the day that the other reads.
constexpr double kWordsPerMinute = 250;

QString tr(const char *text) { return QCoreApplication::translate("GoalFigures", text); }

} // namespace

double progressOf(qint64 value, qint64 total)
{
    if (total < 1)
        return 0;
    return std::clamp(double(value) / double(total), 0.0, 1.0);
}

QString readingTimeText(qint64 words)
{
    const double minutes = double(words) / kWordsPerMinute;
    if (minutes < 1)
        return tr("Less than 1 min");
    // The shortest text that reads back as the same number, always with a fractional part.
    std::array<char, 64> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), minutes);
    // to_chars writes no terminator, so the length comes from its end pointer.
    QString text = QString::fromLatin1(buffer.data(), written.ptr - buffer.data());
    // 500 words give "2", which becomes "2.0"; an exponent form is left alone, as ".0" after it
    // would spoil the number.
    if (!text.contains(u'.') && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text + QStringLiteral(" min");
}

QDate localDay(protocol::Timestamp now, const QTimeZone &zone)
{
    return now.toDateTime().toTimeZone(zone).date();
}

qint64 daysUntil(QDate today, QDate deadline)
{
    return today.daysTo(deadline);
}

qint64 wordsPerDay(qint64 left, qint64 days)
{
    // Rounds up: 1000 words over 3 days is (1000 + 2) / 3 = 334. A deadline today or past counts
    // as one day, and a target already passed gives 0.
    const qint64 divisor = std::max<qint64>(days, 1);
    return (std::max<qint64>(left, 0) + divisor - 1) / divisor;
}

QString deadlineDayText(QDate day)
{
    return QDateTime(day, QTime(0, 0)).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

std::optional<QDate> parseDeadlineDay(const QString &text)
{
    const QDateTime read = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!read.isValid())
        return std::nullopt;
    return read.date();
}

QString sprintClockText(std::chrono::milliseconds remaining)
{
    // Cut to whole seconds, not rounded: 59,999 ms shows 00:59, and an overrun stays at 00:00.
    const qint64 seconds = std::max<qint64>(std::chrono::duration_cast<std::chrono::seconds>(remaining).count(), 0);
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

TargetReading readTarget(const QString &text, qint64 smallest)
{
    const QString trimmed = text.trimmed();
    // Blank text gives neither a value nor an error, so a caller can tell it from a wrong entry.
    if (trimmed.isEmpty())
        return {};
    // One grouping mark throughout, every group after the first of exactly three digits.
    static const QRegularExpression grouped(QStringLiteral(R"(^([+-]?)(\d{1,3}(?:([,.' \x{00A0}\x{202F}])\d{3})?(?:\3\d{3})*|\d+)$)"));
    const QRegularExpressionMatch match = grouped.match(trimmed);
    const QString mark = match.captured(3);
    // Where the locale does not group by dots, 1.500 is refused, since it may mean one and a half;
    // 1,500 is taken in every locale.
    const bool localeMark = mark.isEmpty() || mark != u'.' || QLocale().groupSeparator() == u'.';
    if (!match.hasMatch() || !localeMark)
        return {.value = std::nullopt, .error = tr("Enter a whole number, such as 1000")};
    QString digits = match.captured(2);
    if (!mark.isEmpty())
        digits.remove(mark);
    bool ok = false;
    const qint64 magnitude = digits.toLongLong(&ok);
    if (!ok)
        return {.value = std::nullopt, .error = tr("Enter a smaller number")};
    const qint64 value = match.captured(1) == u'-' ? -magnitude : magnitude;
    if (value < smallest)
        return {.value = std::nullopt,
                .error = smallest > 0 ? tr("Enter a number greater than 0") : tr("Enter a number of 0 or more")};
    return {.value = value, .error = {}};
}

} // namespace brevadine::app
