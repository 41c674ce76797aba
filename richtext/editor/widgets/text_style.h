// richtext/editor/widgets/text_style.h: the text style of the editor's lines and runs: every field
// optional, so a style states only what it changes and a merge lets the later style's fields win.
// Sizes, spacings and heights are logical pixels; height is a multiple of the font size.
#pragma once

#include <QColor>
#include <QFont>
#include <QStringList>
#include <QTextCharFormat>

#include <optional>

namespace brevadine::richtext {

// The later style's field wins where it is set: the one step of every style merge.
template <typename T>
void takeIfSet(std::optional<T> &into, const std::optional<T> &from)
{
    if (from)
        into = from;
}

// Lines drawn with the glyphs. An empty set that is present is an explicit "no decoration": it
// hides a decoration the surrounding style would give.
struct TextDecoration
{
    bool underline = false;
    bool lineThrough = false;
    [[nodiscard]] bool isNone() const { return !underline && !lineThrough; }
    [[nodiscard]] static TextDecoration none() { return {}; }
    [[nodiscard]] static TextDecoration combine(const TextDecoration &a, const TextDecoration &b)
    {
        return {a.underline || b.underline, a.lineThrough || b.lineThrough};
    }
    friend bool operator==(const TextDecoration &, const TextDecoration &) = default;
};

// How the decoration lines are drawn; a wavy underline marks a misspelled word, a dotted one a
// mark of the program's own (a footnote, a mention).
enum class TextDecorationStyle { Solid, Wavy, Dotted };

struct TextStyle
{
    std::optional<QString> family;
    std::optional<double> size;
    std::optional<int> weight;   // 100 to 900, as QFont::Weight counts
    std::optional<bool> italic;
    std::optional<double> letterSpacing;
    std::optional<double> height;
    std::optional<QColor> color;
    std::optional<QColor> backgroundColor;
    std::optional<TextDecoration> decoration;
    std::optional<QColor> decorationColor;
    std::optional<TextDecorationStyle> decorationStyle;
    std::optional<double> decorationThickness;   // of a wavy underline; 1 when unset
    std::optional<QStringList> fontFeatures;   // OpenType tags switched on ("lnum", "sups")

    // other's fields where it has them, this style's elsewhere.
    [[nodiscard]] TextStyle merge(const TextStyle &other) const;
    [[nodiscard]] bool isEmpty() const { return *this == TextStyle(); }

    // The font and character format that lay the style out; unset fields take Qt's defaults.
    [[nodiscard]] QFont font() const;
    [[nodiscard]] QTextCharFormat charFormat() const;

    friend bool operator==(const TextStyle &, const TextStyle &) = default;
};

// The font size in points that shows size logical pixels on the primary screen.
[[nodiscard]] double pointsForPixels(double size);

} // namespace brevadine::richtext
