// richtext/editor/widgets/default_styles.cpp
#include "richtext/editor/widgets/default_styles.h"

#include <QGuiApplication>
#include <QPalette>

namespace brevadine::richtext {

namespace {

// Shades of the standard material palette the table names.
constexpr QRgb kGrey = 0xFF9E9E9E;
constexpr QRgb kGrey50 = 0xFFFAFAFA;
constexpr QRgb kGrey100 = 0xFFF5F5F5;
constexpr QRgb kGrey300 = 0xFFE0E0E0;
constexpr QRgb kBlue900 = 0xFF0D47A1;

// Replaces the alpha instead of scaling it, so a half-transparent colour passed with 0.8 comes out
// at 0.8.
QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

struct HeaderRow { double size; double letterSpacing; double height; double top; };
// Row order is header level: getInstance() pairs row 0 with header1 and so on. Its array of slots
// has six entries, so a row added here needs a slot there too, or the loop runs past the end.
constexpr std::array kHeaders{
    HeaderRow{34, -0.5, 1.083, 16}, HeaderRow{30, -0.8, 1.067, 8}, HeaderRow{24, -0.5, 1.083, 8},
    HeaderRow{20, -0.4, 1.1, 6}, HeaderRow{18, -0.2, 1.11, 6}, HeaderRow{16, -0.1, 1.125, 4}};

// Wraps a text style as a block style. The horizontal spacing keeps its default, and the
// decoration stays unset unless given.
DefaultTextBlockStyle block(TextStyle style, VerticalSpacing vertical = {}, VerticalSpacing line = {},
                            std::optional<BoxDecoration> decoration = std::nullopt)
{
    DefaultTextBlockStyle result;
    result.style = std::move(style);
    result.verticalSpacing = vertical;
    result.lineSpacing = line;
    result.decoration = std::move(decoration);
    return result;
}

TextStyle sized(double size)
{
    TextStyle style;
    style.size = size;
    return style;
}

} // namespace

// Levels 1 to 3 use their own style if it is set. Everything else gets the plain style: no header,
// a level of 4 or more, or a level whose slot is empty.
TextStyle InlineCodeStyle::styleFor(const Style &lineStyle) const
{
    const Attribute *header = lineStyle.attribute(keys::header);
    // The type is checked first because get<int>() on a null or text value would throw.
    if (header && header->value().is_number_integer()) {
        const auto level = header->value().get<int>();
        if (level == 1 && header1) return *header1;
        if (level == 2 && header2) return *header2;
        if (level == 3 && header3) return *header3;
    }
    return style;
}

// Hashes only part of each text style, its font key and colour. Equal styles must hash alike;
// styles that differ in a field left out here may share a hash, and operator== then tells them
// apart.
size_t qHash(const InlineCodeStyle &style, size_t seed)
{
    const auto styleHash = [](const std::optional<TextStyle> &text) {
        // The leading :: reaches Qt's overloads, which this namespace's own qHash would hide from
        // ordinary lookup.
        return text ? ::qHash(text->font().key()) ^ ::qHash(text->color ? text->color->rgba() : 0u) : 0u;
    };
    return qHashMulti(seed, styleHash(style.style), styleHash(style.header1), styleHash(style.header2),
                      styleHash(style.header3), style.backgroundColor.rgba(), style.radius);
}

// Takes a snapshot: a later change of the application's palette or font does not reach a theme
// already made. Only the font's family is taken, not its size.
StyleTheme StyleTheme::fromApplication()
{
    StyleTheme theme;
    const QPalette palette = QGuiApplication::palette();
    theme.ambient.family = QGuiApplication::font().family();
    theme.ambient.color = palette.color(QPalette::Text);
    theme.primary = palette.color(QPalette::Highlight);
    theme.secondary = palette.color(QPalette::Link);
#if defined(Q_OS_MACOS) || defined(Q_OS_IOS)
    theme.applePlatform = true;
#endif
    return theme;
}

// Builds a new table on each call and returns it by value, with every slot filled. Colours and
// family come from the ambient style where a slot doesn't set its own.
DefaultStyles DefaultStyles::getInstance(const StyleTheme &theme)
{
    const TextStyle &ambient = theme.ambient;
    TextStyle base = ambient;
    base.size = 16;
    base.height = 1.15;
    base.decoration = TextDecoration::none();
    const QString monospace = theme.applePlatform ? QStringLiteral("Menlo") : QStringLiteral("Roboto Mono");

    TextStyle code;
    code.color = withAlpha(theme.primary, 0.8);
    code.size = 14;
    code.family = monospace;

    DefaultStyles styles;
    // Pointers to the slots in level order, so that one loop can fill six separately named
    // members.
    std::optional<DefaultTextBlockStyle> *headers[] = {&styles.header1, &styles.header2, &styles.header3,
                                                       &styles.header4, &styles.header5, &styles.header6};
    for (size_t level = 0; level < kHeaders.size(); ++level) {
        TextStyle style = ambient;
        style.size = kHeaders[level].size;
        style.letterSpacing = kHeaders[level].letterSpacing;
        style.height = kHeaders[level].height;
        style.weight = 700;
        style.decoration = TextDecoration::none();
        *headers[level] = block(style, {kHeaders[level].top, 0});
    }
    const auto withHeight = [&](double height) {
        TextStyle style = base;
        style.height = height;
        return block(style);
    };
    styles.paragraph = block(base);
    // The slot names are not the values: 1_0 holds 1.15, 1_15 holds 1.3 and 1_5 holds 1.55. Only
    // 2_0 holds the number it names.
    styles.lineHeight1_0 = withHeight(1.15);
    styles.lineHeight1_15 = withHeight(1.3);
    styles.lineHeight1_5 = withHeight(1.55);
    styles.lineHeight2_0 = withHeight(2.0);

    TextStyle placeholder = ambient;
    placeholder.size = 20;
    placeholder.height = 1.5;
    placeholder.color = withAlpha(QColor::fromRgba(kGrey), 0.6);
    styles.placeholderLine = block(placeholder);

    DefaultListBlockStyle list;
    // block() returns the base type, so only the base part of the list style is assigned. The two
    // width builders stay empty here.
    static_cast<DefaultTextBlockStyle &>(list) = block(base, {6, 0}, {0, 6});
    styles.list = list;

    // Starts from an empty style, not from base, so only the colour is set; size, height and
    // family are left open.
    TextStyle quote;
    quote.color = withAlpha(base.color.value_or(Qt::black), 0.6);
    BoxDecoration quoteBorder;
    quoteBorder.leftBorderWidth = 4;
    quoteBorder.leftBorderColor = QColor::fromRgba(kGrey300);
    // The first pair is spacing around the whole quote, the second around each line in it.
    styles.blockquote = block(quote, {6, 0}, {6, 2}, quoteBorder);

    TextStyle codeBlock;
    codeBlock.color = withAlpha(QColor::fromRgba(kBlue900), 0.9);
    codeBlock.size = 13;
    codeBlock.height = 1.15;
    codeBlock.family = monospace;
    BoxDecoration codeBackground;
    codeBackground.color = QColor::fromRgba(kGrey50);
    codeBackground.radius = 2;
    styles.codeBlock = block(codeBlock, {6, 0}, {0, 0}, codeBackground);
    styles.indent = block(base, {6, 0}, {0, 6});
    styles.align = block(base);
    styles.leading = block(base);

    // The inline styles name only the fields their attribute changes and leave the rest at their
    // defaults.
    styles.bold = TextStyle{.weight = 700};
    styles.subscript = TextStyle{.fontFeatures = QStringList{QStringLiteral("lnum"), QStringLiteral("subs")}};
    styles.superscript = TextStyle{.fontFeatures = QStringList{QStringLiteral("lnum"), QStringLiteral("sups")}};
    styles.italic = TextStyle{.italic = true};
    styles.small = sized(12);
    styles.underline = TextStyle{.decoration = TextDecoration{true, false}};
    styles.strike = TextStyle{.decoration = TextDecoration{false, true}};
    styles.sizeSmall = sized(10);
    styles.sizeLarge = sized(18);
    styles.sizeHuge = sized(22);
    styles.link = TextStyle{.color = theme.secondary, .decoration = TextDecoration{true, false}};

    InlineCodeStyle inlineCode;
    inlineCode.style = code;
    const auto headerCode = [&](double size) {
        TextStyle style = code;
        style.size = size;
        style.weight = 500;
        return style;
    };
    // Slightly smaller than the header text around them, which is 34, 30 and 24. Levels 4 to 6
    // have no entry, so styleFor() gives them the plain code size of 14.
    inlineCode.header1 = headerCode(32);
    inlineCode.header2 = headerCode(22);
    inlineCode.header3 = headerCode(18);
    inlineCode.backgroundColor = QColor::fromRgba(kGrey100);
    inlineCode.radius = 3;
    styles.inlineCode = inlineCode;
    return styles;
}

// Since slots are taken whole, a custom paragraph that sets only a size loses the default height
// of 1.15. A slot added to the struct needs a line here as well, or its override is ignored.
DefaultStyles DefaultStyles::merge(const DefaultStyles &other) const
{
    DefaultStyles result = *this;
    takeIfSet(result.header1, other.header1);
    takeIfSet(result.header2, other.header2);
    takeIfSet(result.header3, other.header3);
    takeIfSet(result.header4, other.header4);
    takeIfSet(result.header5, other.header5);
    takeIfSet(result.header6, other.header6);
    takeIfSet(result.paragraph, other.paragraph);
    takeIfSet(result.lineHeight1_0, other.lineHeight1_0);
    takeIfSet(result.lineHeight1_15, other.lineHeight1_15);
    takeIfSet(result.lineHeight1_5, other.lineHeight1_5);
    takeIfSet(result.lineHeight2_0, other.lineHeight2_0);
    takeIfSet(result.bold, other.bold);
    takeIfSet(result.subscript, other.subscript);
    takeIfSet(result.superscript, other.superscript);
    takeIfSet(result.italic, other.italic);
    takeIfSet(result.small, other.small);
    takeIfSet(result.underline, other.underline);
    takeIfSet(result.strike, other.strike);
    takeIfSet(result.inlineCode, other.inlineCode);
    takeIfSet(result.sizeSmall, other.sizeSmall);
    takeIfSet(result.sizeLarge, other.sizeLarge);
    takeIfSet(result.sizeHuge, other.sizeHuge);
    takeIfSet(result.link, other.link);
    takeIfSet(result.placeholderLine, other.placeholderLine);
    takeIfSet(result.list, other.list);
    takeIfSet(result.blockquote, other.blockquote);
    takeIfSet(result.codeBlock, other.codeBlock);
    takeIfSet(result.indent, other.indent);
    takeIfSet(result.align, other.align);
    takeIfSet(result.leading, other.leading);
    return result;
}

DefaultFontSizes DefaultStyles::fontSizes() const
{
    // Gives none both when the slot is empty and when its style has no size. The default table
    // yields 10, 18 and 22.
    const auto sizeOf = [](const std::optional<TextStyle> &style) { return style ? style->size : std::nullopt; };
    return DefaultFontSizes{sizeOf(sizeSmall), sizeOf(sizeLarge), sizeOf(sizeHuge)};
}

} // namespace brevadine::richtext
