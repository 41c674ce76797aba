// export/fixed_layout/comic_epub_text.cpp
#include "export/fixed_layout/comic_epub_text.h"

#include "export/text/date_text.h"
#include "export/text/xml_text.h"

#include <QRegularExpression>

#include <array>
#include <charconv>
#include <cmath>

namespace brevadine::exporter::comic_epub {

// Turns document values into text that can stand inside the EPUB's XML and CSS: escaped strings,
// numbers, ids, colours and dates. The functions share no state; the two patterns are
// function-local statics, compiled on first use. An id goes through _safeId and then _xml, while a
// colour is matched against a pattern and replaced, not escaped. Numbers that are not finite and
// colours that do not match get a fixed substitute, so a caller is not told of bad input.
QString _xml(QStringView text)
{
    return escapeXml(text, XmlQuotes::escape).replace(u'\'', QLatin1String("&apos;"));
}

QString _number(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    if (value == std::round(value))
        return QString::number(value, 'f', 0);
    QString text = QString::number(value, 'f', 3);
    // The text has three decimals here, so the loop stops at the point at the latest and leaves
    // the whole part's zeros alone: 99.9999 gives "100.000", then "100.", then "100".
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text == u"-0" ? QStringLiteral("0") : text;
}

QString roundTripNumber(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0.0");
    std::array<char, 512> buffer{};   // room for the fixed form of the largest double
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    QString text = QString::fromLatin1(buffer.data(), error == std::errc() ? end - buffer.data() : 0);
    // to_chars may pick the exponent form for very large or small values; the fixed form reads the same.
    if (text.contains(u'e')) {
        // 100000 comes back as "1e+05", one character shorter than its fixed form, and becomes
        // "100000" here and "100000.0" below.
        const auto [fixedEnd, fixedError] =
            std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
        if (fixedError == std::errc())
            text = QString::fromLatin1(buffer.data(), fixedEnd - buffer.data());
        else
            text = QString::number(value, 'f', 0);
    }
    if (!text.contains(u'.'))
        text += QLatin1String(".0");
    return text;
}

QString _safeId(const QString &value, const QString &fallback)
{
    // A hyphen already in the value is no part of a run, so "a - b" becomes "a---b". Different
    // values can give one id: "Page 1" and "page-1" both end as "page-1".
    static const QRegularExpression unsafeRun(QStringLiteral("[^A-Za-z0-9_-]+"));
    QString id = value.trimmed().replace(unsafeRun, QStringLiteral("-"));
    qsizetype start = 0;
    while (start < id.size() && id[start] == u'-')
        ++start;
    qsizetype end = id.size();
    while (end > start && id[end - 1] == u'-')
        --end;
    id = id.mid(start, end - start).toLower();
    return id.isEmpty() ? fallback : id;
}

QString _attribute(const QString &value) { return _xml(_safeId(value, QStringLiteral("item"))); }

QString _cssColor(const QString &value)
{
    // Anchored as a whole: "$" alone would let a trailing line feed through into a style attribute.
    static const QRegularExpression colour(QRegularExpression::anchoredPattern(QStringLiteral("#[0-9A-Fa-f]{6}(?:[0-9A-Fa-f]{2})?")));
    return colour.match(value).hasMatch() ? value : QStringLiteral("#000000");
}

QString _date(const QDateTime &dateTime) { return calendarDateText(protocol::Timestamp::fromDateTime(dateTime)); }

} // namespace brevadine::exporter::comic_epub
