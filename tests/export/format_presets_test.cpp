// tests/export/format_presets_test.cpp: the built-in themes, the genre rule, and the theme keys
// the export dialogs offer and resolve.
#include "export/format/format_presets.h"
#include "export/format/theme_choices.h"

#include "tests/support/case_row_printer.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace brevadine::exporter {
namespace {

using testing_support::PrintTo;

// Keeps the order in which all() yields the presets, so comparing the result checks order as well
// as membership.
QStringList presetKeys()
{
    QStringList keys;
    for (const FormatPreset &preset : FormatPresets::all())
        keys << preset.key;
    return keys;
}

TEST(FormatPresetsTest, EightPresetsInPickerOrder)
{
    // One list comparison covers count, spelling and order: adding, renaming or moving a preset
    // fails here.
    EXPECT_EQ(presetKeys(), (QStringList{QStringLiteral("classicFiction"), QStringLiteral("modern"), QStringLiteral("elegant"), QStringLiteral("fantasy"), QStringLiteral("romance"),
                                         QStringLiteral("thriller"), QStringLiteral("nonfiction"), QStringLiteral("manuscript")}));
    // Other tests use a default-constructed FormatSpec as the expected classic result, for
    // instance for an unknown theme key, so the first preset and the struct's defaults have to
    // change together.
    EXPECT_EQ(FormatPresets::all().front().spec, FormatSpec()) << "the first preset is the classic spec";
    EXPECT_EQ(FormatPresets::byKey(u"manuscript").description,
              QStringLiteral("Courier-like, double-spaced \u2014 standard submission format."));
}

TEST(FormatPresetsTest, ByKeyIsExactAndFallsBackToClassic)
{
    // The capital F alone makes the lookup miss. A miss gives the classic preset instead of an
    // error, so a result with the key classicFiction can mean either a match or a fallback.
    EXPECT_EQ(FormatPresets::byKey(u"Fantasy").key, QStringLiteral("classicFiction"));
    EXPECT_EQ(FormatPresets::byKey(u"fantasy").key, QStringLiteral("fantasy"));
    EXPECT_EQ(FormatPresets::byKey(u"").key, QStringLiteral("classicFiction"));
}

// What each preset changes is seen where the writers read it.
TEST(FormatPresetsTest, PresetsDifferFromTheClassicSpecOnlyWhereTheirRowsSay)
{
    const FormatSpec &modern = FormatPresets::byKey(u"modern").spec;
    EXPECT_EQ(modern.bodyFont.key, QStringLiteral("liberationSans"));
    EXPECT_EQ(modern.sceneBreakStyle, SceneBreakStyle::glyph);
    // sceneBreakText() chooses its source by the style, so this line depends on the glyph style
    // checked just above as well as on the glyph itself.
    EXPECT_EQ(modern.sceneBreakText(), QStringLiteral("• • •"));

    const FormatSpec &fantasy = FormatPresets::byKey(u"fantasy").spec;
    EXPECT_TRUE(fantasy.dropCapEnabled);
    EXPECT_EQ(fantasy.firstLineSmallCapsWords, 3);
    EXPECT_EQ(fantasy.chapterNumberFormat, ChapterNumberFormat::word);
    EXPECT_EQ(fantasy.sceneBreakText(), QStringLiteral("— · —"));
    // Ties two presets together: fantasy without its drop cap and its three small-caps words must
    // equal elegant. A change to another field of one preset therefore has to be made in the other
    // too, and elegant needs no checks of its own here.
    EXPECT_EQ(fantasy.copyWith({.dropCapEnabled = false, .firstLineSmallCapsWords = 0}), FormatPresets::byKey(u"elegant").spec);

    const FormatSpec &romance = FormatPresets::byKey(u"romance").spec;
    EXPECT_EQ(romance.dropCapLines, 2);
    EXPECT_EQ(romance.sceneBreakText(), QStringLiteral("• • •"));

    const FormatSpec &thriller = FormatPresets::byKey(u"thriller").spec;
    // Body and heading use different families in this preset, so both keys are checked; a mix-up
    // of the two would otherwise go unnoticed.
    EXPECT_EQ(thriller.bodyFont.key, QStringLiteral("liberationSerif"));
    EXPECT_EQ(thriller.headingFont.key, QStringLiteral("liberationSans"));
    EXPECT_EQ(thriller.sceneBreakGlyph, QStringLiteral("\u2014"));

    const FormatSpec &nonfiction = FormatPresets::byKey(u"nonfiction").spec;
    // Compares the whole spec rather than single fields: nonfiction is the classic spec with these
    // four changes, and a fifth difference would fail.
    EXPECT_EQ(nonfiction, FormatSpec().copyWith({.textAlign = FormatTextAlign::left, .firstLineIndent = false,
                                                 .blockParagraphs = true, .chapterHeadingAlign = HeadingAlign::left}));

    const FormatSpec &manuscript = FormatPresets::byKey(u"manuscript").spec;
    EXPECT_EQ(manuscript.headingFont.key, QStringLiteral("liberationMono"));
    EXPECT_EQ(manuscript.lineHeight, 2.0);
    EXPECT_EQ(manuscript.sceneBreakGlyph, QStringLiteral("#"));
}

// The name becomes the test's suffix, so it must be unique and hold only letters, digits and
// underscores. The genre is optional to keep "no genre" (nullopt) apart from a genre that is
// present but blank; both are expected to give the classic preset.
struct GenreCase { const char *name; std::optional<QString> genre; const char *preset; };
class ForGenre : public ::testing::TestWithParam<GenreCase> {};

TEST_P(ForGenre, FirstMatchingRuleDecides)
{
    EXPECT_EQ(FormatPresets::forGenre(GetParam().genre).key, QString::fromLatin1(GetParam().preset));
}

// Several rows share words, which pins how the rules rank: "Crime Fiction" gives thriller and
// "Science Fiction" fantasy, while "Literary fiction" stays classic; "Historical Romance" gives
// romance but "History of Rome" nonfiction. The last row shows that a genre is not looked up as a
// preset key, since "manuscript" is one and still gives classic.
INSTANTIATE_TEST_SUITE_P(Genres, ForGenre, ::testing::Values(
    GenreCase{"absent", std::nullopt, "classicFiction"},
    GenreCase{"blank", QStringLiteral("  \t "), "classicFiction"},
    GenreCase{"science_fiction_matches_sci_first", QStringLiteral("Science Fiction"), "fantasy"},
    GenreCase{"epic_trimmed_and_lowered", QStringLiteral("  EPIC  "), "fantasy"},
    GenreCase{"historical_romance", QStringLiteral("Historical Romance"), "romance"},
    GenreCase{"crime_fiction", QStringLiteral("Crime Fiction"), "thriller"},
    GenreCase{"horror", QStringLiteral("Horror"), "thriller"},
    GenreCase{"non_fiction_hyphenated", QStringLiteral("Non-Fiction"), "nonfiction"},
    GenreCase{"nonfiction", QStringLiteral("nonfiction"), "nonfiction"},
    GenreCase{"self_help", QStringLiteral("Self-help"), "nonfiction"},
    GenreCase{"history_of_rome", QStringLiteral("History of Rome"), "nonfiction"},
    GenreCase{"literary_fiction", QStringLiteral("Literary fiction"), "classicFiction"},
    GenreCase{"manuscript_never_chosen", QStringLiteral("manuscript"), "classicFiction"}),
    [](const auto &info) { return std::string(info.param.name); });

// Builds a saved format that differs from a new record only in its name and, if given, its body
// font. The id is left as the record sets it, so tests read it back from the saved list instead of
// expecting a fixed value.
protocol::BookFormat savedFormat(const char *name, QString bodyFont = {})
{
    protocol::BookFormat format;
    format.name = QString::fromLatin1(name);
    // An empty argument means "not given": assigning it would replace the record's default font
    // key with an empty one.
    if (!bodyFont.isEmpty())
        format.bodyFontKey = bodyFont;
    return format;
}

TEST(ThemeChoicesTest, PresetsThenSavedFormatsInTheGivenOrder)
{
    EXPECT_EQ(themeChoices({}).size(), 8u);
    // The names are out of alphabetical order, so a list that sorted saved formats would swap
    // entries 8 and 9 and fail below.
    const std::vector<protocol::BookFormat> saved{savedFormat("Zebra"), savedFormat("Alpha")};
    const std::vector<ThemeChoice> choices = themeChoices(saved);
    // Eight presets plus two saved formats. This has to be an ASSERT, because the lines below
    // index entries 8 and 9 and would read past the end of a shorter list.
    ASSERT_EQ(choices.size(), 10u);
    EXPECT_EQ(choices[0], (ThemeChoice{QStringLiteral("classicFiction"), QStringLiteral("Classic (serif)"), false}));
    // A saved format is keyed by its id's text, not by its name, and the last member tells it from
    // a preset.
    EXPECT_EQ(choices[8], (ThemeChoice{saved[0].id.toString(), QStringLiteral("Zebra"), true}));
    EXPECT_EQ(choices[9], (ThemeChoice{saved[1].id.toString(), QStringLiteral("Alpha"), true}));
}

TEST(ThemeChoicesTest, DefaultKeyIsTheAssignedSavedFormatElseTheGenrePreset)
{
    const std::vector<protocol::BookFormat> saved{savedFormat("House style")};
    protocol::Book book;
    book.genre = QStringLiteral("Thriller");
    // No format is assigned yet, so the genre decides: "Thriller" leads to the preset key in lower
    // case.
    EXPECT_EQ(defaultThemeKey(book, saved), QStringLiteral("thriller"));
    book.formatId = saved[0].id;
    // The genre is still "Thriller" here, so this shows that an assigned format wins over it.
    EXPECT_EQ(defaultThemeKey(book, saved), saved[0].id.toString());
    book.formatId = protocol::Uuid::random();   // assigned, but not among the author's formats
    EXPECT_EQ(defaultThemeKey(book, saved), QStringLiteral("thriller"));
    EXPECT_EQ(defaultThemeKey(book, {}), QStringLiteral("thriller"));
}

TEST(ThemeChoicesTest, ResolvesSavedIdsPresetKeysAndUnknownKeys)
{
    // The body font is set so that this format can be told from the classic spec; with a default
    // font, a failed lookup would look like a successful one.
    const std::vector<protocol::BookFormat> saved{savedFormat("Mine", QStringLiteral("spectral"))};
    EXPECT_EQ(resolveThemeSpec(saved[0].id.toString(), saved).bodyFont.key, QStringLiteral("spectral"));
    // The upper-case id matches neither a saved format nor a preset, so the result is the classic
    // spec and not the one with the spectral font.
    EXPECT_EQ(resolveThemeSpec(saved[0].id.toString().toUpper(), saved), FormatSpec()) << "ids compare as their text";
    const FormatSpec manuscript = resolveThemeSpec(QStringLiteral("manuscript"), saved);
    EXPECT_EQ(manuscript.lineHeight, 2.0);
    EXPECT_EQ(manuscript.sceneBreakGlyph, QStringLiteral("#"));
    EXPECT_EQ(resolveThemeSpec(QStringLiteral("no such theme"), saved), FormatSpec());
}

} // namespace
} // namespace brevadine::exporter
