// export/format/format_presets.cpp
#include "export/format/format_presets.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace brevadine::exporter {
namespace {

// Every preset is the classic spec with the few fields its row sets.
std::vector<FormatPreset> makePresets()
{
    // Default construction fills each field from the classic column of the field table, so this is
    // both the first preset and the base the other rows patch.
    const FormatSpec classic;
    const BookFont &sans = FontLibrary::byKey(QStringLiteral("liberationSans"));
    const BookFont &mono = FontLibrary::byKey(QStringLiteral("liberationMono"));
    const QString flourishDash = QStringLiteral("flourishDash");

    // A patch holds an optional per field. Only assigned ones replace the classic value, so modern
    // changes four fields and keeps, for instance, line height 1.5.
    FormatSpecPatch modern;
    modern.bodyFont = sans;
    modern.headingFont = sans;
    modern.chapterHeadingStyle = ChapterHeadingStyle::uppercase;
    modern.sceneBreakGlyph = QStringLiteral("• • •");

    FormatSpecPatch elegant;
    elegant.chapterHeadingStyle = ChapterHeadingStyle::smallCaps;
    elegant.chapterNumberFormat = ChapterNumberFormat::word;
    elegant.sceneBreakStyle = SceneBreakStyle::ornament;
    elegant.sceneBreakOrnamentKey = flourishDash;

    // Copied from elegant, so it must come after elegant is filled, and a later change to elegant
    // reaches fantasy too: small caps, word numbers and the flourishDash ornament carry over.
    FormatSpecPatch fantasy = elegant;
    fantasy.dropCapEnabled = true;
    fantasy.dropCapLines = 3;
    fantasy.firstLineSmallCapsWords = 3;

    FormatSpecPatch romance;
    romance.dropCapEnabled = true;
    // 2 is the lowest count fromBookFormat lets through, so the value survives being saved and
    // read back.
    romance.dropCapLines = 2;
    romance.sceneBreakStyle = SceneBreakStyle::ornament;
    romance.sceneBreakOrnamentKey = QStringLiteral("dots");

    FormatSpecPatch thriller;
    thriller.headingFont = sans;
    thriller.chapterHeadingStyle = ChapterHeadingStyle::uppercase;
    // The break style stays glyph from the classic spec, which is why sceneBreakText returns this
    // text.
    thriller.sceneBreakGlyph = QStringLiteral("—");

    FormatSpecPatch nonfiction;
    nonfiction.textAlign = FormatTextAlign::left;
    // Indents and paragraph spacing are separate fields; the classic spec indents without spacing,
    // so both must be set to swap one for the other.
    nonfiction.firstLineIndent = false;
    nonfiction.blockParagraphs = true;
    nonfiction.chapterHeadingAlign = HeadingAlign::left;
    nonfiction.sceneBreakGlyph = QStringLiteral("* * *");

    FormatSpecPatch manuscript;
    manuscript.bodyFont = mono;
    manuscript.headingFont = mono;
    // A factor, not points: with the classic 12 point size, lines are 24 points apart.
    manuscript.lineHeight = 2.0;
    manuscript.textAlign = FormatTextAlign::left;
    manuscript.sceneBreakGlyph = QStringLiteral("#");

    // classicFiction must stay first, because byKey falls back to the front row. themeChoices
    // lists the presets in this order, and genrePresetKey refers to these keys by text.
    return {
        {QStringLiteral("classicFiction"), QStringLiteral("Classic (serif)"),
         QStringLiteral("Times-like serif, centered chapter titles — timeless."), classic},
        {QStringLiteral("modern"), QStringLiteral("Modern (sans-serif)"),
         QStringLiteral("Helvetica-like, uppercase chapter titles — clean."), classic.copyWith(modern)},
        {QStringLiteral("elegant"), QStringLiteral("Elegant"),
         QStringLiteral("Serif with airy, small-caps chapter headings."), classic.copyWith(elegant)},
        {QStringLiteral("fantasy"), QStringLiteral("Fantasy"),
         QStringLiteral("Serif with a drop cap and ornate scene breaks."), classic.copyWith(fantasy)},
        {QStringLiteral("romance"), QStringLiteral("Romance"),
         QStringLiteral("Serif with a drop cap and a soft flourish break."), classic.copyWith(romance)},
        {QStringLiteral("thriller"), QStringLiteral("Thriller"),
         QStringLiteral("Sans headings, tight uppercase titles, minimal breaks."), classic.copyWith(thriller)},
        {QStringLiteral("nonfiction"), QStringLiteral("Nonfiction"),
         QStringLiteral("Left-aligned, block paragraphs, numbered headings."), classic.copyWith(nonfiction)},
        {QStringLiteral("manuscript"), QStringLiteral("Manuscript (double-spaced)"),
         QStringLiteral("Courier-like, double-spaced — standard submission format."), classic.copyWith(manuscript)},
    };
}

// Letter case counts here, so the needles are lower case and the caller lowers the text first.
bool containsAny(const QString &text, std::initializer_list<const char *> needles)
{
    return std::ranges::any_of(needles, [&text](const char *needle) { return text.contains(QLatin1String(needle)); });
}

// The first rule that matches decides; plain substring tests, so "Science Fiction" is fantasy
// ("sci") before the nonfiction rule is asked.
QStringView genrePresetKey(const QString &genre)
{
    const QString text = genre.toLower().trimmed();
    if (text.isEmpty())
        return u"classicFiction";
    // Being asked first, this rule wins over the later ones: "Fantasy Romance" gives fantasy.
    if (containsAny(text, {"fantasy", "sci", "epic"}))
        return u"fantasy";
    if (text.contains(QLatin1String("romance")))
        return u"romance";
    // Comes before the nonfiction words, so "True crime memoir" is a thriller.
    if (containsAny(text, {"thriller", "mystery", "crime", "horror", "suspense"}))
        return u"thriller";
    // The two parts are tested separately so that "nonfiction", "non-fiction" and "non fiction"
    // all match.
    if ((text.contains(QLatin1String("non")) && text.contains(QLatin1String("fiction")))
        || containsAny(text, {"memoir", "self", "business", "academic", "history"}))
        return u"nonfiction";
    // "Historical fiction" ends here: it holds neither "history" nor "non".
    return u"classicFiction";
}

} // namespace

// The span views a static vector that is not changed after it is built, so references handed out
// by byKey and forGenre stay valid while the program runs.
std::span<const FormatPreset> FormatPresets::all()
{
    static const std::vector<FormatPreset> presets = makePresets();   // constant: built on first use, shared
    return presets;
}

const FormatPreset &FormatPresets::byKey(QStringView key)
{
    const std::span<const FormatPreset> presets = all();
    const auto it = std::ranges::find_if(presets, [key](const FormatPreset &preset) { return preset.key == key; });
    return it == presets.end() ? presets.front() : *it;
}

// An absent genre is treated as an empty one and gives classicFiction. The key returned views a
// literal, not the temporary string, so it is still valid when byKey reads it.
const FormatPreset &FormatPresets::forGenre(const std::optional<QString> &genre)
{
    return byKey(genrePresetKey(genre.value_or(QString())));
}

} // namespace brevadine::exporter
