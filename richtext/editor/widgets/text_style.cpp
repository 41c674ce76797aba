// richtext/editor/widgets/text_style.cpp
#include "richtext/editor/widgets/text_style.h"

#include <QGuiApplication>
#include <QScreen>

namespace brevadine::richtext {

// Merges styles whose fields are optional and turns a style into the Qt font and character format
// that lay text out. Merging goes field by field on a copy, so both inputs stay as they are and a
// field set in neither stays unset. charFormat builds on font, which passes the size through
// pointsForPixels, so logical pixels become points on the way to Qt.
TextStyle TextStyle::merge(const TextStyle &other) const
{
    TextStyle result = *this;
    takeIfSet(result.family, other.family);
    takeIfSet(result.size, other.size);
    takeIfSet(result.weight, other.weight);
    takeIfSet(result.italic, other.italic);
    takeIfSet(result.letterSpacing, other.letterSpacing);
    takeIfSet(result.height, other.height);
    takeIfSet(result.color, other.color);
    takeIfSet(result.backgroundColor, other.backgroundColor);
    takeIfSet(result.decoration, other.decoration);
    takeIfSet(result.decorationColor, other.decorationColor);
    takeIfSet(result.decorationStyle, other.decorationStyle);
    takeIfSet(result.decorationThickness, other.decorationThickness);
    takeIfSet(result.fontFeatures, other.fontFeatures);
    return result;
}

double pointsForPixels(double size)
{
    // Without a screen (a headless tool) Qt lays text out at 96 dots per inch.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    // A point is 1/72 inch: 16 pixels at 96 dots per inch give 16 * 72 / 96 = 12 points.
    return size * 72.0 / dpi;
}

QFont TextStyle::font() const
{
    QFont font;
    if (family)
        font.setFamilies({*family});
    // Qt takes only sizes above zero here; a zero or negative size leaves the default font's size.
    if (size && *size > 0)
        font.setPointSizeF(pointsForPixels(*size));
    // QFont accepts weights from 1 to 1000, so 0 becomes 1 and 1200 becomes 1000.
    if (weight)
        font.setWeight(QFont::Weight(std::clamp(*weight, 1, 1000)));
    if (italic)
        font.setItalic(*italic);
    if (letterSpacing)
        font.setLetterSpacing(QFont::AbsoluteSpacing, *letterSpacing);
    // Qt 6.4 has no per-font OpenType feature switch; the script runs that name features draw
    // their glyphs scaled and shifted instead (text_line.cpp).
    return font;
}

QTextCharFormat TextStyle::charFormat() const
{
    QTextCharFormat format;
    // Comes before the decoration: it writes the font's own underline and strike-out flags too,
    // and would undo lines set earlier.
    format.setFont(font(), QTextCharFormat::FontPropertiesAll);
    if (color)
        format.setForeground(*color);
    if (backgroundColor)
        format.setBackground(*backgroundColor);
    if (decoration) {
        format.setFontUnderline(decoration->underline);
        format.setFontStrikeOut(decoration->lineThrough);
        // An unset decorationStyle equals neither value, which leaves the single line
        // setFontUnderline chose.
        if (decoration->underline && decorationStyle == TextDecorationStyle::Wavy)
            format.setUnderlineStyle(QTextCharFormat::WaveUnderline);   // the paragraph draws its own (proxy.cpp)
        else if (decoration->underline && decorationStyle == TextDecorationStyle::Dotted)
            format.setUnderlineStyle(QTextCharFormat::DotLine);
    }
    if (decorationColor)
        format.setUnderlineColor(*decorationColor);
    return format;
}

} // namespace brevadine::richtext
