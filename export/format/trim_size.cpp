// export/format/trim_size.cpp
#include "export/format/trim_size.h"

#include <algorithm>

namespace brevadine::exporter {
namespace {

// The labels keep the straight double quote as the inch mark and U+00D7 between the numbers;
// A4 is 595.28 x 841.89 points as printers quote it, not the exact millimetre conversion.
constexpr std::array kTrimSizes{
    TrimSizeRow{TrimSize::s5x8, "s5x8", "5x8", 360.0, 576.0, u"5\" \u00d7 8\""},
    TrimSizeRow{TrimSize::s55x85, "s55x85", "5.5x8.5", 396.0, 612.0, u"5.5\" \u00d7 8.5\""},
    TrimSizeRow{TrimSize::s6x9, "s6x9", "6x9", 432.0, 648.0, u"6\" \u00d7 9\""},
    TrimSizeRow{TrimSize::letter, "letter", "letter", 612.0, 792.0, u"US Letter"},
    TrimSizeRow{TrimSize::a4, "a4", "a4", 595.28, 841.89, u"A4"}};

} // namespace

std::span<const TrimSizeRow> trimSizeRows()
{
    return kTrimSizes;
}

const TrimSizeRow &trimSizeRow(TrimSize size)
{
    return kTrimSizes[size_t(size)];
}

QString label(TrimSize size)
{
    const std::u16string_view text = trimSizeRow(size).label;
    return QString(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size()));
}

QString enumName(TrimSize size)
{
    const std::string_view name = trimSizeRow(size).name;
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

TrimSize trimSizeFromStoredText(QStringView text)
{
    const auto it = std::ranges::find_if(kTrimSizes, [text](const TrimSizeRow &row) {
        return text == QLatin1String(row.storedText.data(), qsizetype(row.storedText.size()));
    });
    return it == kTrimSizes.end() ? TrimSize::letter : it->size;
}

PageFormat pageFormat(TrimSize size)
{
    const TrimSizeRow &row = trimSizeRow(size);
    return {row.widthPt, row.heightPt, QMarginsF(0, 0, 0, 0)};
}

} // namespace brevadine::exporter
