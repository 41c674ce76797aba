// richtext/editor/raw_editor/builders/leading_block_builder.cpp
#include "richtext/editor/raw_editor/builders/leading_block_builder.h"

#include <QGuiApplication>
#include <QPalette>

#include <array>

namespace brevadine::richtext {

namespace {

// A level kept as something else than a whole number reads as level 0.
int indentLevel(const Style &attributes)
{
    const Attribute *indent = attributes.attribute(keys::indent);
    if (!indent || !indent->value().is_number())
        return 0;
    // A fractional level is cut toward zero, so 1.9 reads as 1.
    return indent->value().is_number_integer() ? int(indent->value().get<qint64>()) : int(indent->value().get<double>());
}

} // namespace

CheckboxColors CheckboxColors::fromApplication()
{
    const QPalette palette = QGuiApplication::palette();
    return {palette.color(QPalette::Base), palette.color(QPalette::Text), palette.color(QPalette::Highlight),
            palette.color(QPalette::HighlightedText)};
}

// Counts the line in the shared counters and formats the result by level. Lines at levels 0, 1, 1,
// 0, 1 read 1, a, b, 2, a: the second level 0 line erases the count of level 1, which then starts
// again.
std::optional<QString> LeadingConfig::getIndexNumberByIndent() const
{
    if (!index || !levelCounters)
        return std::nullopt;
    LevelCounters &counters = *levelCounters;
    // The first unindented line of a build takes its number from index and starts level 0 at 1.
    if (!lineAttributes.containsKey(keys::indent) && counters.empty()) {
        counters = {{0, 1}};
        return QString::number(*index);
    }
    const int level = indentLevel(lineAttributes);
    if (!lineAttributes.containsKey(keys::indent) && !counters.contains(0))
        counters[0] = 1;
    counters.erase(level + 1);   // the next deeper level starts again
    const int n = (counters.contains(level) ? counters[level] : 0) + 1;
    counters[level] = n;
    // Adding 3 before the second remainder keeps the case within 0 to 2 for a negative level too:
    // -1 gives 2.
    switch (((level % 3) + 3) % 3) {
    case 1:
        return toExcelSheetColumnTitle(n);
    case 2:
        return intToRoman(n);
    default:
        return QString::number(n);
    }
}

// Takes each numeral as often as it fits, largest first; 14 is X, then IV, giving "xiv". Zero or
// less gives an empty text.
QString LeadingConfig::intToRoman(int n)
{
    struct Numeral { int value; const char *symbol; };
    static constexpr std::array kNumerals{Numeral{1000, "M"}, Numeral{900, "CM"}, Numeral{500, "D"}, Numeral{400, "CD"},
                                          Numeral{100, "C"},  Numeral{90, "XC"},  Numeral{50, "L"},  Numeral{40, "XL"},
                                          Numeral{10, "X"},   Numeral{9, "IX"},   Numeral{5, "V"},   Numeral{4, "IV"},
                                          Numeral{1, "I"}};
    QString text;
    for (const Numeral &numeral : kNumerals) {
        for (int i = 0; i < n / numeral.value; ++i)
            text += QLatin1String(numeral.symbol);
        n %= numeral.value;
    }
    return text.toLower();
}

// Letters count from 1 with no zero digit, hence the n - 1 in both steps. For 28, r is 1 (b) and n
// becomes 1, which gives a: "ab". Below 1 the text is empty.
QString LeadingConfig::toExcelSheetColumnTitle(int n)
{
    QString text;
    while (n >= 1) {
        const int r = (n - 1) % 26;
        text.prepend(QChar(u'a' + r));
        n = (n - 1) / 26;
    }
    return text;
}

} // namespace brevadine::richtext
