// tests/export/format_spec_test.cpp: saved book formats become themes; fonts, trim sizes and
// ornaments are the closed sets the themes name.
#include "export/format/format_presets.h"
#include "export/format/format_spec.h"
#include "export/format/scene_break_ornaments.h"

#include "tests/support/case_row_printer.h"
#include "tests/support/qt_printers.h"

#include <QFile>
#include <QMarginsF>

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace brevadine::exporter {
namespace {

using testing_support::PrintTo;
using protocol::BookFormat;

// A misspelt key does not fail here: byKey answers liberationSerif for a key it doesn't know, so a
// typo in a test row would quietly compare against the default font.
const BookFont &font(const char *key)
{
    return FontLibrary::byKey(QString::fromLatin1(key));
}

// One row per stored value: stored edits a fresh record, expected lists what should then differ
// from the classic spec. An empty patch says that the stored value has no effect, either because
// it is the default already or because it isn't recognised.
struct FromBookFormatCase
{
    const char *name;
    std::function<void(BookFormat &)> stored;   // what the saved format holds beyond its defaults
    FormatSpecPatch expected;                    // the classic spec with these fields set
};

class FromBookFormat : public ::testing::TestWithParam<FromBookFormatCase> {};

TEST_P(FromBookFormat, MapsEachStoredKeyOntoItsField)
{
    BookFormat format;
    GetParam().stored(format);
    // Both sides are whole specs, so a stored value that lands in the wrong field, or changes a
    // second one, fails as well as one that is ignored.
    EXPECT_EQ(FormatSpec::fromBookFormat(format), FormatSpec().copyWith(GetParam().expected));
}

// Three behaviours meet in these rows. Text keys match exactly, case included, and an unknown one
// falls back: "a4" is read, "A4" is not. Drop-cap lines are limited to 2 to 4, so 1 becomes 2, 7
// becomes 4 and 3 stays. The other numbers pass unchanged, even a margin of -5. An unknown
// ornament key such as "nope" is also kept as stored; the fallback for it comes only when the
// ornament is looked up.
INSTANTIATE_TEST_SUITE_P(StoredKeys, FromBookFormat, ::testing::Values(
    FromBookFormatCase{"new_format_is_the_classic_spec", [](BookFormat &) {}, {}},
    FromBookFormatCase{"drop_cap_lines_below_two", [](BookFormat &f) { f.dropCapLines = 1; }, {.dropCapLines = 2}},
    FromBookFormatCase{"drop_cap_lines_above_four", [](BookFormat &f) { f.dropCapLines = 7; }, {.dropCapLines = 4}},
    FromBookFormatCase{"drop_cap_lines_in_range", [](BookFormat &f) { f.dropCapLines = 3; }, {.dropCapLines = 3}},
    FromBookFormatCase{"empty_glyph", [](BookFormat &f) { f.sceneBreakGlyph = QString(); }, {}},
    FromBookFormatCase{"blank_glyph_kept", [](BookFormat &f) { f.sceneBreakGlyph = QStringLiteral(" "); },
                       {.sceneBreakGlyph = QStringLiteral(" ")}},
    FromBookFormatCase{"glyph_not_trimmed", [](BookFormat &f) { f.sceneBreakGlyph = QStringLiteral(" ~ "); },
                       {.sceneBreakGlyph = QStringLiteral(" ~ ")}},
    FromBookFormatCase{"heading_style_case_matters", [](BookFormat &f) { f.chapterHeadingStyle = QStringLiteral("Uppercase"); }, {}},
    FromBookFormatCase{"heading_style_small_caps", [](BookFormat &f) { f.chapterHeadingStyle = QStringLiteral("smallCaps"); },
                       {.chapterHeadingStyle = ChapterHeadingStyle::smallCaps}},
    FromBookFormatCase{"trim_size_case_matters", [](BookFormat &f) { f.trimSize = QStringLiteral("A4"); }, {}},
    FromBookFormatCase{"trim_size_a4", [](BookFormat &f) { f.trimSize = QStringLiteral("a4"); }, {.trimSize = TrimSize::a4}},
    FromBookFormatCase{"trim_size_stored_text", [](BookFormat &f) { f.trimSize = QStringLiteral("5.5x8.5"); },
                       {.trimSize = TrimSize::s55x85}},
    FromBookFormatCase{"trim_size_value_name_is_not_stored_text", [](BookFormat &f) { f.trimSize = QStringLiteral("s6x9"); }, {}},
    FromBookFormatCase{"align_center_is_justify", [](BookFormat &f) { f.textAlign = QStringLiteral("center"); }, {}},
    FromBookFormatCase{"align_left", [](BookFormat &f) { f.textAlign = QStringLiteral("left"); }, {.textAlign = FormatTextAlign::left}},
    FromBookFormatCase{"heading_align_right", [](BookFormat &f) { f.chapterHeadingAlign = QStringLiteral("right"); },
                       {.chapterHeadingAlign = HeadingAlign::right}},
    FromBookFormatCase{"number_format_roman", [](BookFormat &f) { f.chapterNumberFormat = QStringLiteral("roman"); },
                       {.chapterNumberFormat = ChapterNumberFormat::roman}},
    FromBookFormatCase{"body_font_key_case_matters", [](BookFormat &f) { f.bodyFontKey = QStringLiteral("EBGaramond"); }, {}},
    FromBookFormatCase{"fonts_by_key", [](BookFormat &f) { f.bodyFontKey = QStringLiteral("ebGaramond"); f.headingFontKey = QStringLiteral("ptSans"); },
                       {.bodyFont = font("ebGaramond"), .headingFont = font("ptSans")}},
    FromBookFormatCase{"drop_cap_font_unknown_is_default", [](BookFormat &f) { f.dropCapFontKey = QStringLiteral("comicNeue"); },
                       {.dropCapFont = font("liberationSerif")}},
    FromBookFormatCase{"drop_cap_font_by_key", [](BookFormat &f) { f.dropCapFontKey = QStringLiteral("lora"); },
                       {.dropCapFont = font("lora")}},
    FromBookFormatCase{"ornament_style_and_key", [](BookFormat &f) { f.sceneBreakStyle = QStringLiteral("ornament"); f.sceneBreakOrnamentKey = QStringLiteral("nope"); },
                       {.sceneBreakStyle = SceneBreakStyle::ornament, .sceneBreakOrnamentKey = QStringLiteral("nope")}},
    FromBookFormatCase{"custom_style_and_image", [](BookFormat &f) { f.sceneBreakStyle = QStringLiteral("custom"); f.sceneBreakCustomImagePath = QStringLiteral("https://img/x.png"); },
                       {.sceneBreakStyle = SceneBreakStyle::custom, .sceneBreakCustomImagePath = QStringLiteral("https://img/x.png")}},
    FromBookFormatCase{"numbers_not_clamped", [](BookFormat &f) { f.marginTopPt = -5; f.marginOutsidePt = 500; f.firstLineSmallCapsWords = 99; f.baseFontSizePt = 0.5; },
                       {.baseFontSizePt = 0.5, .firstLineSmallCapsWords = 99, .marginTopPt = -5, .marginOutsidePt = 500}},
    FromBookFormatCase{"flags_copied", [](BookFormat &f) { f.firstLineIndent = false; f.blockParagraphs = true; f.chapterStartsRecto = true; f.dropCapEnabled = true; f.mirrorMargins = true; f.runningHeaderEnabled = true; f.pageNumbersEnabled = false; f.frontMatterRomanNumerals = true; },
                       {.firstLineIndent = false, .blockParagraphs = true, .chapterStartsRecto = true, .dropCapEnabled = true, .mirrorMargins = true, .runningHeaderEnabled = true, .pageNumbersEnabled = false, .frontMatterRomanNumerals = true}},
    FromBookFormatCase{"header_and_page_numbers", [](BookFormat &f) { f.runningHeaderContent = QStringLiteral("chapter"); f.pageNumberPosition = QStringLiteral("footerOuter"); },
                       {.runningHeaderContent = RunningHeaderContent::chapter, .pageNumberPosition = PageNumberPosition::footerOuter}},
    FromBookFormatCase{"background_image", [](BookFormat &f) { f.backgroundImagePath = QStringLiteral("paper.png"); },
                       {.backgroundImagePath = QStringLiteral("paper.png")}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FormatSpecFromBookFormat, AbsentDropCapFontStaysAbsent)
{
    // Absent and unknown are different cases: no stored key leaves the optional empty, while an
    // unknown key such as "comicNeue" in the rows above gives liberationSerif.
    EXPECT_FALSE(FormatSpec::fromBookFormat(BookFormat()).dropCapFont.has_value());
}

// A builder starts a theme from a preset by writing it into the record: every preset reads back as
// itself, and the record's name and owner are left alone.
TEST(FormatSpecWriteTo, EveryPresetReadsBackAsItself)
{
    for (const FormatPreset &preset : FormatPresets::all()) {
        // The name and the public flag are set explicitly so that a writeTo that reset the record
        // would show.
        BookFormat format{.name = QStringLiteral("Mine"), .isPublic = true};
        // Copied before the call because writeTo changes the record in place; comparing afterwards
        // with format.id itself would prove nothing.
        const protocol::Uuid id = format.id;
        preset.spec.writeTo(format);
        // The round trip needs writeTo and fromBookFormat to agree on each field a preset changes.
        // A field added to only one of them fails here once a preset gives it a value other than
        // the classic one.
        EXPECT_EQ(FormatSpec::fromBookFormat(format), preset.spec) << preset.key.toStdString();
        EXPECT_EQ(format.name, u"Mine");
        EXPECT_TRUE(format.isPublic);
        EXPECT_EQ(format.id, id);
    }
    // Looks at the stored text directly, which a round trip can't do: writer and reader could
    // agree on a wrong spelling and still pass the loop above.
    BookFormat bare;
    FormatSpec().copyWith({.dropCapFont = font("ebGaramond"), .trimSize = TrimSize::s55x85}).writeTo(bare);
    EXPECT_EQ(bare.dropCapFontKey, QStringLiteral("ebGaramond"));
    // Writing the value's name would lose the size on reading, as the "s6x9" row above shows: such
    // a name is not recognised and the classic trim size is used.
    EXPECT_EQ(bare.trimSize, u"5.5x8.5");   // the stored text, not the value's name
}

// In a patch, an absent field means "leave as it is". That leaves no way to express "make this
// absent", so an optional field, once set, can be replaced through copyWith but not emptied.
TEST(FormatSpecCopyWith, ReplacesOnlyTheGivenFieldsAndCannotClearAnOptionalOne)
{
    const FormatSpec spec = FormatSpec().copyWith({.lineHeight = 2.0, .sceneBreakOrnamentKey = QStringLiteral("leaf")});
    EXPECT_EQ(spec.lineHeight, 2.0);
    EXPECT_EQ(spec.sceneBreakOrnamentKey, QStringLiteral("leaf"));
    // The patch doesn't name the font size, so the classic 12 points must come through.
    EXPECT_EQ(spec.baseFontSizePt, 12.0);
    // Starts from the spec that already holds "leaf": the empty patch keeps it instead of
    // resetting it to absent.
    EXPECT_EQ(spec.copyWith({}).sceneBreakOrnamentKey, QStringLiteral("leaf"));
}

// The patch is applied to the classic spec, so a row that names no style is tested with the
// classic one.
struct SceneBreakTextCase { const char *name; FormatSpecPatch spec; QString expected; };
class SceneBreakText : public ::testing::TestWithParam<SceneBreakTextCase> {};

TEST_P(SceneBreakText, FollowsTheStyle)
{
    EXPECT_EQ(FormatSpec().copyWith(GetParam().spec).sceneBreakText(), GetParam().expected);
}

// The style decides which field is read. An ornament style without a key gives "* * *", the same
// text the ornament table returns for an absent key. A custom style stands for an image, which
// text can't show, so the glyph is used instead. In the third row an ornament key is present, but
// the style doesn't ask for it and "~" wins.
INSTANTIATE_TEST_SUITE_P(Styles, SceneBreakText, ::testing::Values(
    SceneBreakTextCase{"ornament_by_key", {.sceneBreakStyle = SceneBreakStyle::ornament, .sceneBreakOrnamentKey = QStringLiteral("lozenge")},
                       QStringLiteral("\u2b25 \u2b25 \u2b25")},
    SceneBreakTextCase{"ornament_without_key", {.sceneBreakStyle = SceneBreakStyle::ornament}, QStringLiteral("* * *")},
    SceneBreakTextCase{"glyph_ignores_ornament_key", {.sceneBreakGlyph = QStringLiteral("~"), .sceneBreakOrnamentKey = QStringLiteral("lozenge")},
                       QStringLiteral("~")},
    SceneBreakTextCase{"custom_uses_glyph", {.sceneBreakStyle = SceneBreakStyle::custom, .sceneBreakGlyph = QStringLiteral("#")},
                       QStringLiteral("#")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TrimSizes, CarryTheirPointSizesAndLabels)
{
    const std::span<const TrimSizeRow> rows = trimSizeRows();
    // Pins the size of the closed set, so a new trim size has to be added here on purpose.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(label(TrimSize::s5x8), QStringLiteral("5\" \u00d7 8\""));
    EXPECT_EQ(label(TrimSize::s55x85), QStringLiteral("5.5\" \u00d7 8.5\""));
    EXPECT_EQ(label(TrimSize::letter), QStringLiteral("US Letter"));
    // Points are inches times 72: 6 × 72 = 432 wide and 9 × 72 = 648 high. The results are whole
    // numbers, so exact comparison of doubles is fine.
    EXPECT_EQ(widthPt(TrimSize::s6x9), 432.0);
    EXPECT_EQ(heightPt(TrimSize::s6x9), 648.0);
    // A trim size has three texts that must not be mixed: the name "s55x85", the stored text
    // "5.5x8.5" and the label with inch marks.
    EXPECT_EQ(enumName(TrimSize::s55x85), QStringLiteral("s55x85"));
}

TEST(TrimSizes, A4PageIsExactlyThePrintersSizeWithoutMargins)
{
    const PageFormat page = pageFormat(TrimSize::a4);
    // A4 is 210 × 297 mm, and 210 / 25.4 × 72 is about 595.2756. The comparison is exact, so the
    // size has to be the value rounded to two decimals; one computed from millimetres would fail.
    EXPECT_EQ(page.widthPt, 595.28);
    EXPECT_EQ(page.heightPt, 841.89);
    EXPECT_EQ(page.marginsPt, QMarginsF(0, 0, 0, 0));
}

TEST(FontLibraryTest, SeventeenFontsWithTheDefaultFirst)
{
    const std::span<const BookFont> fonts = FontLibrary::all();
    // Stops the test before front() and back() are called, which are undefined on an empty span.
    ASSERT_EQ(fonts.size(), 17u);
    EXPECT_EQ(fonts.front().key, QStringLiteral("liberationSerif"));
    EXPECT_EQ(fonts.back().key, QStringLiteral("openDyslexic"));
    EXPECT_EQ(FontLibrary::byKey(std::nullopt).key, QStringLiteral("liberationSerif"));
    // Font keys are case-sensitive: "Lora" misses the key "lora" and gets the same default as an
    // absent key.
    EXPECT_EQ(FontLibrary::byKey(QStringLiteral("Lora")).key, QStringLiteral("liberationSerif"));
    EXPECT_EQ(font("libreCaslon").familyName, QStringLiteral("Libre Caslon Text"));
    EXPECT_EQ(font("liberationMono").cssStack, QStringLiteral("\"Courier New\", monospace"));
    EXPECT_EQ(font("cardo").boldItalicFile, QStringLiteral("Cardo-Italic.ttf")) << "Cardo has no bold italic face";
    const BookFont &benne = font("benne");
    // Collects the four file names in a set, which shrinks to one entry only if all four faces
    // name the same file. The font has a single face, and the others fall back to it.
    EXPECT_EQ(std::set<QString>({benne.regularFile, benne.boldFile, benne.italicFile, benne.boldItalicFile}),
              std::set<QString>{QStringLiteral("Benne-Regular.ttf")});
}

// The writers read these files from the asset bundle by name: a missing or misnamed file fails
// an export, and an outline format other than TrueType would not embed as the writers expect.
TEST(FontLibraryTest, EveryNamedFileShipsAsTrueType)
{
    // Seeded by hand because the ornaments' font is not taken from the library's list. Being a
    // set, it also opens a file only once when several faces share it.
    std::set<QString> files{QStringLiteral("NotoSansSymbols2-Regular.ttf")};   // the ornaments' fallback
    for (const BookFont &book : FontLibrary::all())
        files.insert({book.regularFile, book.boldFile, book.italicFile, book.boldItalicFile});
    for (const QString &name : files) {
        // The macro is joined to the path by the preprocessor, so the build has to define it as a
        // quoted string literal.
        QFile file(QStringLiteral(BREVADINE_SOURCE_DIR "/assets/fonts/") + name);
        // A file that can't be opened ends the test at once, so only the first missing name is
        // reported per run; a wrong signature, checked with EXPECT, lets the loop go on.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        // The length is given because the signature holds zero bytes: without it QByteArray would
        // stop at the first one and be empty. Fonts with CFF outlines begin with "OTTO" instead
        // and fail here, whatever their file extension says.
        EXPECT_EQ(file.read(4), QByteArray("\x00\x01\x00\x00", 4)) << name.toStdString() << " has TrueType outlines";
    }
}

TEST(SceneBreakOrnamentsTest, SixteenWithAsterisksAsTheFallback)
{
    const std::span<const SceneBreakOrnament> ornaments = SceneBreakOrnaments::all();
    ASSERT_EQ(ornaments.size(), 16u);
    // Unlike in the font library, the first entry is not the fallback: the list starts with
    // "asterism", while an unknown or absent key gives "asterisks". Code that took front() as the
    // default would pick the wrong ornament.
    EXPECT_EQ(ornaments.front().key, QStringLiteral("asterism"));
    EXPECT_EQ(ornaments.back().key, QStringLiteral("lozenge"));
    // Three full-width asterisks (U+FF0A) with no spaces between them, distinct from the
    // fallback's plain "* * *".
    EXPECT_EQ(SceneBreakOrnaments::byKey(QStringLiteral("dinkus")).glyph, QString(3, QChar(0xff0a)));
    EXPECT_EQ(SceneBreakOrnaments::byKey(QStringLiteral("bullseye")).label, QStringLiteral("Reference mark"));
    EXPECT_EQ(SceneBreakOrnaments::byKey(QStringLiteral("Leaf")).key, QStringLiteral("asterisks"));
    EXPECT_EQ(SceneBreakOrnaments::byKey(std::nullopt).glyph, QStringLiteral("* * *"));
}

// These names are matched as text, so renaming an enumerator changes what enumFromName accepts.
TEST(FormatEnums, NamesAreTheValuesIdentities)
{
    EXPECT_EQ(enumName(ChapterHeadingStyle::smallCaps), QStringLiteral("smallCaps"));
    EXPECT_EQ(enumName(PageNumberPosition::footerOuter), QStringLiteral("footerOuter"));
    // The second argument is the answer for an unknown name. It is numeric here, so getting none
    // proves that the name was matched; on the next line the capital N misses and the fallback
    // comes back.
    EXPECT_EQ(enumFromName(u"none", ChapterNumberFormat::numeric), ChapterNumberFormat::none);
    EXPECT_EQ(enumFromName(u"None", ChapterNumberFormat::numeric), ChapterNumberFormat::numeric);
}

} // namespace
} // namespace brevadine::exporter
