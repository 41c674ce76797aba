// app/cover_composer/cover_number_text.cpp
#include "app/cover_composer/cover_number_text.h"

#include <QRegularExpression>

#include <cmath>

namespace brevadine::app {

namespace {

QString fixedText(double value, int decimals)
{
    // The bound keeps the cast within qint64 and shuts out infinity, which equals its own trunc.
    // Negative zero leaves here as "0".
    if (value == std::trunc(value) && std::abs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    QString text = QString::number(value, 'f', decimals);
    if (text.contains(QLatin1Char('.'))) {
        // With three decimals 0.5 starts as "0.500" and ends as "0.5"; 2.0004 starts as "2.000",
        // loses its zeros and then the point, and ends as "2".
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // A small negative such as -0.0004 rounds to "-0.000" and is trimmed to "-0".
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

} // namespace

std::optional<double> readCoverNumber(const QString &text)
{
    // QString::toDouble alone takes "nan", "inf" and digit groupings of the locale.
    static const QRegularExpression kDecimal(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$)"));
    if (!kDecimal.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // The pattern checks form, not size: "1e999" matches it and is turned away here.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString coverInspectorNumber(double value)
{
    return fixedText(value, 3);
}

QString coverDocumentNumber(double value)
{
    return fixedText(value, 4);
}

bool isCoverColorText(const QString &text)
{
    static const QRegularExpression kColor(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    return kColor.match(text).hasMatch();
}

QString coverInspectorColorValidator(const QString &text)
{
    return isCoverColorText(text) ? QString() : QStringLiteral("Use #RRGGBB.");
}

} // namespace brevadine::app
