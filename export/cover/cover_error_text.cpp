// export/cover/cover_error_text.cpp
#include "export/cover/cover_error_text.h"

#include "common/number_text.h"

#include <QStringList>
#include <QVariantList>

#include <cmath>

namespace brevadine::exporter {
namespace {

// Turns an argument error into one line of text, naming the argument and showing the rejected
// value in a form that depends on its type, with strings in quotes and lists in brackets.
QString valueText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("null");
    switch (value.typeId())
    {
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double:
    {
        const double number = value.toDouble();
        // Handled before the number formatter, so NaN and the infinities have fixed spellings
        // here.
        if (std::isnan(number))
            return QStringLiteral("nan");
        if (std::isinf(number))
            return number > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
        return common::realNumberQText(number);
    }
    case QMetaType::QString: return QLatin1Char('"') + value.toString() + QLatin1Char('"');
    case QMetaType::QByteArray: return QLatin1Char('"') + QString::fromUtf8(value.toByteArray()) + QLatin1Char('"');
    case QMetaType::QVariantList:
    {
        QStringList items;
        // Calls itself for the items, so nested lists work and strings inside keep their quotes: a
        // list of true and "a" becomes [true, "a"].
        for (const QVariant &item : value.toList())
            items.push_back(valueText(item));
        return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    default: return value.toString();
    }
}

} // namespace

QString coverErrorText(const ArgumentError &error)
{
    // The message is the screen's to show in place of this text, never part of it.
    return QStringLiteral("Invalid argument(%1): ").arg(error.name()) + valueText(error.invalidValue());
}

} // namespace brevadine::exporter
