// richtext/editor/widgets/default_styles.h: the table of block and inline styles the editor draws a
// document with: one block style per header level, line height and block kind, one text style per
// inline attribute. The editor builds the default table from its theme and lets custom tables
// override it slot by slot.
#pragma once

#include "richtext/document/color_values.h"
#include "richtext/document/style.h"
#include "richtext/editor/widgets/text_style.h"

#include <functional>
#include <optional>

namespace brevadine::richtext {

// A left (or right) border and a background with rounded corners, painted behind a block.
struct BoxDecoration
{
    std::optional<QColor> color;
    double leftBorderWidth = 0.0;
    QColor leftBorderColor;
    double radius = 0.0;
    double rightBorderWidth = 0.0;   // a right-to-left quote's bar
    QColor rightBorderColor;
    friend bool operator==(const BoxDecoration &, const BoxDecoration &) = default;
};

struct DefaultTextBlockStyle
{
    TextStyle style;
    HorizontalSpacing horizontalSpacing;
    VerticalSpacing verticalSpacing;   // around the block as a whole
    VerticalSpacing lineSpacing;       // around each line inside it
    std::optional<BoxDecoration> decoration;
};

// The indent of a list line and the width of its number, computed by the blocks that draw lists.
struct DefaultListBlockStyle : DefaultTextBlockStyle
{
    std::function<HorizontalSpacing(const Style &blockStyle, double fontSize, int count, int indentLevel)> indentWidthBuilder;
    std::function<double(double fontSize, int count)> numberPointWidthBuilder;
};

// Inline code, whose size follows the header level of its line.
struct InlineCodeStyle
{
    TextStyle style;
    std::optional<TextStyle> header1;
    std::optional<TextStyle> header2;
    std::optional<TextStyle> header3;
    QColor backgroundColor;
    double radius = 0.0;

    [[nodiscard]] TextStyle styleFor(const Style &lineStyle) const;
    friend bool operator==(const InlineCodeStyle &, const InlineCodeStyle &) = default;
};

size_t qHash(const InlineCodeStyle &style, size_t seed = 0);

// What the default table is made of: the ambient text style, the theme's two accent colours and
// whether the platform takes Apple looks.
struct StyleTheme
{
    TextStyle ambient;
    QColor primary;
    QColor secondary;
    bool applePlatform = false;

    // The application's font, text colour, highlight and link colours.
    static StyleTheme fromApplication();
};

struct DefaultStyles
{
    std::optional<DefaultTextBlockStyle> header1, header2, header3, header4, header5, header6;
    std::optional<DefaultTextBlockStyle> paragraph;
    std::optional<DefaultTextBlockStyle> lineHeight1_0, lineHeight1_15, lineHeight1_5, lineHeight2_0;
    std::optional<TextStyle> bold, subscript, superscript, italic, small, underline, strike;
    std::optional<InlineCodeStyle> inlineCode;
    std::optional<TextStyle> sizeSmall, sizeLarge, sizeHuge;
    std::optional<TextStyle> link;
    std::optional<DefaultTextBlockStyle> placeholderLine;
    std::optional<DefaultListBlockStyle> list;
    std::optional<DefaultTextBlockStyle> blockquote, codeBlock, indent, align, leading;

    static DefaultStyles getInstance(const StyleTheme &theme);
    // other's slot wherever other has one: slots are replaced whole, never field by field.
    [[nodiscard]] DefaultStyles merge(const DefaultStyles &other) const;
    // The point sizes of the "size" attribute's named values.
    [[nodiscard]] DefaultFontSizes fontSizes() const;
};

} // namespace brevadine::richtext
