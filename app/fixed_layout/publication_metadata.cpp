// app/fixed_layout/publication_metadata.cpp
#include "app/fixed_layout/publication_metadata.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

namespace brevadine::app {

namespace {

// Written out as [0-9]: \d would also take the digits of other scripts.
const QRegularExpression kDatePattern(QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})$"));
// Other dashes are not removed, so an ISBN typed with them fails the digit patterns.
const QRegularExpression kIsbnSeparators(QStringLiteral("[\\s-]"));
// X is accepted in the last place only, where it counts as 10.
const QRegularExpression kIsbn10Pattern(QStringLiteral("^[0-9]{9}[0-9X]$"));
const QRegularExpression kIsbn13Pattern(QStringLiteral("^[0-9]{13}$"));
// Checks the shape alone: "en-US" passes, "en_US" and "en-" fail, and a well-formed tag that no
// language uses passes too.
const QRegularExpression kLanguagePattern(QStringLiteral("^[A-Za-z]{2,8}(?:-[A-Za-z0-9]{1,8})*$"));

// Expects a character that one of the ISBN patterns has let through; others give meaningless
// values.
int digitValue(QChar character) { return character == QLatin1Char('X') ? 10 : character.unicode() - '0'; }

} // namespace

std::optional<protocol::Timestamp> parseFixedLayoutPublicationDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QRegularExpressionMatch match = kDatePattern.match(trimmed);
    if (!match.hasMatch())
        throw FixedLayoutFormatError("Use YYYY-MM-DD.");
    // QDate refuses what calendar arithmetic would roll over (day 0, 31 April, 29 February of
    // a common year), which is exactly the set of texts that name no real day.
    const QDate day(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    if (!day.isValid())
        throw FixedLayoutFormatError("Enter a real calendar date.");
    return protocol::Timestamp::fromDateTime(QDateTime(day, QTime(0, 0), QTimeZone::utc()));
}

QString fixedLayoutDateText(const protocol::Timestamp &date)
{
    // The change to UTC comes before date(), since in another zone the same instant can fall on
    // the neighbouring day.
    const QDate day = date.toDateTime().toUTC().date();
    return QStringLiteral("%1-%2-%3")
        .arg(day.year(), 4, 10, QLatin1Char('0'))
        .arg(day.month(), 2, 10, QLatin1Char('0'))
        .arg(day.day(), 2, 10, QLatin1Char('0'));
}

bool isValidIsbn10(const QString &compact)
{
    if (!kIsbn10Pattern.match(compact).hasMatch())
        return false;
    int sum = 0;
    // 080442957X gives 72 + 28 + 24 + 10 + 36 + 15 + 14 + 10 = 209 = 19 × 11, so it is valid.
    for (int i = 0; i < 10; ++i)
        sum += digitValue(compact.at(i)) * (10 - i);
    return sum % 11 == 0;
}

bool isValidIsbn13(const QString &compact)
{
    if (!kIsbn13Pattern.match(compact).hasMatch())
        return false;
    int sum = 0;
    // 9780306406157 gives 9 + 21 + 8 + 0 + 3 + 0 + 6 + 12 + 0 + 18 + 1 + 15 + 7 = 100, so it is
    // valid.
    for (int i = 0; i < 13; ++i)
        sum += digitValue(compact.at(i)) * (i % 2 == 0 ? 1 : 3);
    return sum % 10 == 0;
}

std::optional<QString> normalizeFixedLayoutIsbn(const std::optional<QString> &text)
{
    const std::optional<QString> present = normalizeFixedLayoutOptionalText(text);
    if (!present)
        return std::nullopt;
    // The ISBN-10 pattern knows only the capital X, so the text is raised to upper case before the
    // check and a typed "x" passes.
    const QString compact = QString(*present).remove(kIsbnSeparators).toUpper();
    // Each form is returned as typed; an ISBN-10 is not turned into an ISBN-13.
    if ((compact.size() == 10 && isValidIsbn10(compact)) || (compact.size() == 13 && isValidIsbn13(compact)))
        return compact;
    throw FixedLayoutFormatError("Enter a valid ISBN-10 or ISBN-13.");
}

bool isValidFixedLayoutLanguage(const QString &text) { return kLanguagePattern.match(text.trimmed()).hasMatch(); }

// Makes a blank field and an absent value the same, so that neither is stored as an empty string.
std::optional<QString> normalizeFixedLayoutOptionalText(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const QString trimmed = text->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

} // namespace brevadine::app
