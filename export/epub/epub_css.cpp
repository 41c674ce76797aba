// export/epub/epub_css.cpp
#include "export/epub/epub_css.h"

#include <QLocale>

namespace brevadine::exporter {
namespace {

// Turns a book's format settings into the style sheet of its EPUB. formatCss joins fixed rules
// with those that depend on the settings, and the helpers before it each return finished CSS text
// or an empty string. Nearly all rules pass through rule, which sets the punctuation, so the
// callers hand over bare declarations. The class names used as selectors form a contract with the
// book's markup and must be spelled the same there.
QString cssNumber(double value)
{
    // The shortest digits that read back as the same double, with a point as separator whatever
    // the system's language. 1.5 stays "1.5", while 11 comes out as "11" and gets ".0" below; a
    // number with an exponent is left alone, as ".0" after it would not be valid.
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(u'.') && !text.contains(u'e'))
        text += QLatin1String(".0");
    return text;
}

// The named font first, in quotes because family names may hold spaces, then the stack of
// fallbacks for readers that lack it.
QString family(const BookFont &font)
{
    return u'"' + font.familyName + QLatin1String("\", ") + font.cssStack;
}

// Declarations come without semicolons: "margin: 0" and "text-indent: 0" for p give "p { margin:
// 0; text-indent: 0; }" and a newline.
QString rule(const QString &selector, const QStringList &declarations)
{
    return selector + QLatin1String(" { ") + declarations.join(QLatin1String("; ")) + QLatin1String("; }\n");
}

// center leaves the switch and shares the final return with any value outside the enum, so a
// result is always given.
QString headingAlignText(HeadingAlign align)
{
    switch (align) {
    case HeadingAlign::left: return QStringLiteral("left");
    case HeadingAlign::right: return QStringLiteral("right");
    case HeadingAlign::center: break;
    }
    return QStringLiteral("center");
}

// Paragraphs are told apart either by space between them or by an indent. With blockParagraphs
// set, firstLineIndent has no effect. In the other mode opening paragraphs and those after a title
// stay flush; their selectors are more specific than plain p, so they win over its indent.
QString paragraphRules(const FormatSpec &format)
{
    if (format.blockParagraphs)
        return QStringLiteral("p { margin: 0 0 0.8em; text-indent: 0; }\n");
    return rule(QStringLiteral("p"), {QStringLiteral("margin: 0"),
                                      QLatin1String("text-indent: ") + (format.firstLineIndent ? QLatin1String("1.5em") : QLatin1String("0"))})
        + QStringLiteral("p:first-of-type, h1 + p, .chapter-title + p { text-indent: 0; }\n");
}

// The heading style is applied by CSS, so the title in the markup keeps its own letters. Only
// upper case gets extra letter spacing, and a plain heading gets neither a transform nor a
// variant.
QString chapterTitleRule(const FormatSpec &format)
{
    QStringList declarations{QLatin1String("font-family: ") + family(format.headingFont), QStringLiteral("font-size: 1.6em"),
                             QStringLiteral("font-weight: bold"), QLatin1String("text-align: ") + headingAlignText(format.chapterHeadingAlign)};
    if (format.chapterHeadingStyle == ChapterHeadingStyle::uppercase)
        declarations << QStringLiteral("text-transform: uppercase");
    else if (format.chapterHeadingStyle == ChapterHeadingStyle::smallCaps)
        declarations << QStringLiteral("font-variant: small-caps");
    declarations << (format.chapterHeadingStyle == ChapterHeadingStyle::uppercase ? QStringLiteral("letter-spacing: 0.08em")
                                                                                  : QStringLiteral("letter-spacing: 0"))
                 << QStringLiteral("margin: 0 0 2em");
    return rule(QStringLiteral(".chapter-title"), declarations);
}

// initial-letter where the reading system has it, a floated large letter where it has not.
QString dropCapCss(const FormatSpec &format)
{
    // An empty string simply adds nothing when formatCss joins the pieces.
    if (!format.dropCapEnabled)
        return {};
    const QString lines = QString::number(format.dropCapLines);
    // Without a font of its own the drop cap takes the heading font.
    const BookFont &font = format.dropCapFont ? *format.dropCapFont : format.headingFont;
    // The first rule applies everywhere; a reader that does not know initial-letter ignores those
    // two declarations but keeps the font and weight. The @supports block then adds the float for
    // such readers only, so the letter is not enlarged twice. Its size is lines times line height:
    // 3 lines at 1.5 give 4.50em, relative to the paragraph's own size.
    return rule(QStringLiteral("p.first-para:first-letter"),
                {QLatin1String("font-family: ") + family(font), QStringLiteral("font-weight: bold"),
                 QLatin1String("-webkit-initial-letter: ") + lines, QLatin1String("initial-letter: ") + lines,
                 QStringLiteral("padding-right: 0.06em")})
        + QStringLiteral("@supports not ((initial-letter: 1) or (-webkit-initial-letter: 1)) {\n  ")
        + rule(QStringLiteral("p.first-para:first-letter"),
               {QStringLiteral("float: left"),
                QLatin1String("font-size: ") + QString::number(format.dropCapLines * format.lineHeight, 'f', 2) + QLatin1String("em"),
                QStringLiteral("line-height: 0.7"), QStringLiteral("margin: 0.02em 0.08em 0 0")})
        + QStringLiteral("}\n");
}

} // namespace

// The result depends on format alone. Of the pieces joined here, the paragraph, chapter title and
// drop cap rules change shape with the settings; the others at most take a font, a size or an
// alignment from them.
QString formatCss(const FormatSpec &format)
{
    const QString heading = family(format.headingFont);
    // Font, size and line height set on body are inherited, so rules further down state only what
    // differs: h3, for example, names no font and keeps the body font. Sizes in em scale with the
    // base size. p.scene-break sets its own indent and margin because the general p rule would
    // otherwise indent the centred break. The zero line height of sup.fn keeps note marks from
    // pushing lines apart.
    return rule(QStringLiteral("body"),
                {QLatin1String("font-family: ") + family(format.bodyFont),
                 QLatin1String("font-size: ") + cssNumber(format.baseFontSizePt) + QLatin1String("pt"),
                 QLatin1String("line-height: ") + cssNumber(format.lineHeight),
                 QLatin1String("text-align: ") + (format.textAlign == FormatTextAlign::justify ? QLatin1String("justify") : QLatin1String("left")),
                 QStringLiteral("margin: 1.5em 2em"), QStringLiteral("color: #1a1a1a")})
        + rule(QStringLiteral("h1"), {QLatin1String("font-family: ") + heading, QStringLiteral("font-size: 1.8em"),
                                      QStringLiteral("text-align: center"), QStringLiteral("margin: 1.5em 0 1em")})
        + rule(QStringLiteral("h2"), {QLatin1String("font-family: ") + heading, QStringLiteral("font-size: 1.4em"),
                                      QStringLiteral("margin: 1.2em 0 0.8em")})
        + rule(QStringLiteral("h3"), {QStringLiteral("font-size: 1.15em"), QStringLiteral("margin: 1em 0 0.6em")})
        + paragraphRules(format)
        + chapterTitleRule(format)
        + rule(QStringLiteral("p.scene-break"), {QStringLiteral("text-align: center"), QStringLiteral("margin: 1.5em 0"),
                                                 QStringLiteral("color: #888"), QStringLiteral("text-indent: 0")})
        + rule(QStringLiteral("p.scene-break img"), {QStringLiteral("height: 1.2em"), QStringLiteral("width: auto"),
                                                     QStringLiteral("vertical-align: middle")})
        + dropCapCss(format)
        + rule(QStringLiteral(".run-in"), {QStringLiteral("font-variant: small-caps"), QStringLiteral("letter-spacing: 0.02em")})
        + rule(QStringLiteral("sup.fn"), {QStringLiteral("font-size: 0.7em"), QStringLiteral("line-height: 0")})
        + rule(QStringLiteral("sup.fn a"), {QStringLiteral("text-decoration: none")})
        + rule(QStringLiteral(".footnotes"), {QStringLiteral("margin-top: 2em"), QStringLiteral("font-size: 0.85em"), QStringLiteral("color: #444")})
        + rule(QStringLiteral(".footnotes hr"), {QStringLiteral("border: none"), QStringLiteral("border-top: 1px solid #bbb"),
                                                 QStringLiteral("width: 30%"), QStringLiteral("margin: 0 0 0.6em")})
        + rule(QStringLiteral(".fn-item"), {QStringLiteral("margin: 0 0 0.3em"), QStringLiteral("text-indent: 0")})
        + rule(QStringLiteral(".cover-page"), {QStringLiteral("margin: 0"), QStringLiteral("padding: 0")})
        + rule(QStringLiteral(".cover-page img"), {QStringLiteral("width: 100%"), QStringLiteral("height: auto"), QStringLiteral("display: block")})
        + rule(QStringLiteral(".front-title"), {QStringLiteral("font-size: 1.3em"), QStringLiteral("text-align: center"),
                                                QStringLiteral("margin-bottom: 1.5em")});
}

} // namespace brevadine::exporter
