// richtext/editor/raw_editor/builders/leading_block_builder.h: what one list or code line's leading
// mark is built from, made anew for every line at every build; and the numbering of ordered-list
// and code lines by indent level (1, a, i, then again 1 one level deeper).
#pragma once

#include "richtext/document/style.h"
#include "richtext/editor/widgets/text_style.h"

#include <QColor>

#include <functional>
#include <map>
#include <optional>

namespace brevadine::richtext {

// The colours of a check box, from the theme's colour scheme.
struct CheckboxColors
{
    QColor surface = Qt::white;
    QColor onSurface = Qt::black;
    QColor primary = QColor(0x21, 0x96, 0xF3);
    QColor onPrimary = Qt::white;

    // The application palette's base, text, highlight and highlighted-text colours.
    static CheckboxColors fromApplication();
    friend bool operator==(const CheckboxColors &, const CheckboxColors &) = default;
};

// Per indent level, the last number given at that level; shared by every block of one build.
using LevelCounters = std::map<int, int>;

struct LeadingConfig
{
    Style lineAttributes;
    LevelCounters *levelCounters = nullptr;
    std::optional<int> index;   // 1-based, ordered-list and code lines only
    int count = 0;              // lines in the block
    std::optional<TextStyle> textStyle;
    std::optional<double> width;
    std::optional<double> padding;
    std::optional<double> checkboxSize;
    std::optional<bool> enabled;
    bool checked = false;
    std::function<void(bool)> onCheckedChanged;
    CheckboxColors checkboxColors;

    // The line's number text; numbering changes the counters, so it is asked once per line.
    [[nodiscard]] std::optional<QString> getIndexNumberByIndent() const;
    [[nodiscard]] static QString intToRoman(int n);
    [[nodiscard]] static QString toExcelSheetColumnTitle(int n);
};

} // namespace brevadine::richtext
