// tests/richtext/color_values_test.cpp: colour texts to ARGB and back, and font sizes.
#include "richtext_test_support.h"

#include "richtext/document/color_values.h"
#include "richtext/document/errors.h"

#include <gtest/gtest.h>

namespace richtext_test {
namespace {


// Checks the conversions between stored text and display values: colours in their several
// notations, font sizes and spacing pairs. Most tests are tables whose rows pass through one
// shared body, with the row's name used to label the test. Two colour readers are held to
// different contracts: the strict one throws an error type that depends on the kind of mistake,
// while the lenient one falls back to opaque black. The tests are independent of one another.
struct ColorCase
{
    const char *name;
    const char *text;
    quint32 argb;
};

class StringToColor : public ::testing::TestWithParam<ColorCase> {};

TEST_P(StringToColor, ReadsTheColour)
{
    // Both sides go through colorToHex, so they are compared at eight bits per channel and a
    // failure prints readable hex digits.
    EXPECT_EQ(colorToHex(stringToColor(QString::fromUtf8(GetParam().text))), colorToHex(Color::fromArgb(GetParam().argb)));
}

// An opacity of 0.5 gives 127.5, which rounds up to 0x80. Colour channels keep their low eight
// bits, so 256 becomes 0x00 and -1 becomes 0xFF, while an opacity of 3 is limited to 1 and gives
// 0xFF.
INSTANTIATE_TEST_SUITE_P(Texts, StringToColor, ::testing::Values(
    ColorCase{"hue_is_shade_500", "red", 0xFFF44336},
    ColorCase{"accent_is_a200", "blueAccent", 0xFF448AFF},
    ColorCase{"black_at_opacity", "black54", 0x8A000000},
    ColorCase{"white_at_opacity", "white70", 0xB3FFFFFF},
    ColorCase{"transparent", "transparent", 0x00000000},
    ColorCase{"six_digits_are_opaque", "#1e88e5", 0xFF1E88E5},
    ColorCase{"eight_digits_carry_alpha", "#80112233", 0x80112233},
    ColorCase{"three_digits_are_short_for_six", "#abc", 0xFFAABBCC},
    ColorCase{"rgba_with_spaces", "rgba(255, 0, 0, 0.5)", 0x80FF0000},
    ColorCase{"rgba_channels_wrap", "rgba(256,0,-1,1)", 0xFF0000FF},
    ColorCase{"rgba_opacity_is_clamped", "rgba(0,0,0,3)", 0xFF000000},
    ColorCase{"inherit_is_black", "inherit;whatever", 0xFF000000}),
    rowName);

struct ColorErrorCase
{
    const char *name;
    const char *text;
    int kind;   // 0 unsupported, 1 format, 2 range
};

class StringToColorError : public ::testing::TestWithParam<ColorErrorCase> {};

TEST_P(StringToColorError, RefusesWithItsError)
{
    const QString text = QString::fromUtf8(GetParam().text);
    // EXPECT_THROW needs the exception type at compile time, so the row carries a number and the
    // switch picks the type.
    switch (GetParam().kind) {
    case 0: EXPECT_THROW((void)stringToColor(text), UnsupportedError); break;
    case 1: EXPECT_THROW((void)stringToColor(text), FormatError); break;
    default: EXPECT_THROW((void)stringToColor(text), RangeError); break;
    }
}

// The error depends on how far reading gets: a text of no known form is unsupported, a known form
// with bad digits is a format error, and three rgba parts where a fourth is needed are a range
// error.
INSTANTIATE_TEST_SUITE_P(Texts, StringToColorError, ::testing::Values(
    ColorErrorCase{"names_are_case_sensitive", "Red", 0},
    ColorErrorCase{"unknown_form", "hsl(0,0,0)", 0},
    ColorErrorCase{"bad_hex", "#zz0000", 1},
    ColorErrorCase{"bare_hash", "#", 1},
    ColorErrorCase{"bad_rgba_number", "rgba(a,0,0,1)", 1},
    ColorErrorCase{"rgba_with_three_parts", "rgba(1,2,3)", 2}),
    rowName);

TEST(StringToColorMessage, NamesTheUnsupportedCode)
{
    try {
        (void)stringToColor(QStringLiteral("Blue"));
        // Reached only when nothing was thrown; without it a call that accepted the name would
        // pass unnoticed.
        FAIL();
    } catch (const UnsupportedError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Color code not supported"));
    }
}

TEST(ColorToHex, WritesEightUpperCaseDigits)
{
    EXPECT_EQ(colorToHex(Color{1, 1, 1, 1}), QStringLiteral("FFFFFFFF"));
    // Only the alpha digits are compared: 0.5 * 255 is 127.5 and rounds to 128, which is 80 in
    // hex.
    EXPECT_EQ(colorToHex(Color{0.5, 0, 0.2, 1}).left(2), QStringLiteral("80"));
    EXPECT_EQ(colorToHex(Color{0, 0, 0, 0}), QStringLiteral("00000000"));
    // What the toolbar stores reads back to the same colour.
    const Color picked = Color::fromArgb(0x7F0A0B0C);
    // The eight digits start with alpha, the order that the # form reads, so the half-transparent
    // 7F survives the round trip.
    EXPECT_EQ(stringToColor(QLatin1Char('#') + colorToHex(picked)), picked);
}

struct HexCase
{
    const char *name;
    std::optional<QString> text;
    quint32 argb;
};

class HexToColor : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexToColor, NeverFails)
{
    EXPECT_EQ(hexToColor(GetParam().text).argb(), GetParam().argb);
}

// Hashes are removed before the digits are counted, so ##ff8800 still has six. A length of six is
// not enough by itself: zzzabc has it but does not parse, and falls back to black.
INSTANTIATE_TEST_SUITE_P(Texts, HexToColor, ::testing::Values(
    HexCase{"none_is_black", std::nullopt, 0xFF000000},
    HexCase{"two_digits_are_black", QStringLiteral("#12"), 0xFF000000},
    HexCase{"three_digits_are_short_for_six", QStringLiteral("abc"), 0xFFAABBCC},
    HexCase{"six_digits", QStringLiteral("#ff8800"), 0xFFFF8800},
    HexCase{"eight_digits", QStringLiteral("80ff8800"), 0x80FF8800},
    HexCase{"every_hash_removed", QStringLiteral("##ff8800"), 0xFFFF8800},
    HexCase{"unparsable_is_black", QStringLiteral("zzzabc"), 0xFF000000}),
    rowName);

struct SizeCase
{
    const char *name;
    Json value;
    FontSize expected;
};

class FontSizeValue : public ::testing::TestWithParam<SizeCase> {};

TEST_P(FontSizeValue, NormalisesTheSize)
{
    EXPECT_EQ(getFontSize(GetParam().value), GetParam().expected);
}

// A keyword stays text, while whole numbers and numeric text both end up as a real, so 12 and "14"
// give 12.0 and 14.0.
INSTANTIATE_TEST_SUITE_P(Values, FontSizeValue, ::testing::Values(
    SizeCase{"keyword_stays", "large", FontSize(QStringLiteral("large"))},
    SizeCase{"integer_becomes_real", 12, FontSize(12.0)},
    SizeCase{"real_stays", 12.5, FontSize(12.5)},
    SizeCase{"numeric_text", "14", FontSize(14.0)}),
    rowName);

TEST(FontSizeError, NamesTheInvalidSize)
{
    // The text nan must be refused like an unknown word, although number parsers commonly accept
    // it as a floating-point value.
    for (const Json &value : {Json("big"), Json(true), Json("nan")}) {
        try {
            (void)getFontSize(value);
            // ADD_FAILURE lets the loop go on to the remaining values, where FAIL would leave the
            // test.
            ADD_FAILURE() << value.dump();
        } catch (const ArgumentError &error) {
            EXPECT_TRUE(error.message().startsWith(QStringLiteral("Invalid size "))) << error.what();
        }
    }
    try {
        (void)getFontSizeAsDouble("big");
        FAIL();
    } catch (const ArgumentError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Invalid size big"));
    }
}

TEST(FontSizeAsDouble, ReadsKeywordsFromTheDefaultStyles)
{
    // The keyword normal is valid but has no number, so it gives an empty result and not an error.
    EXPECT_EQ(getFontSizeAsDouble("normal"), std::nullopt);
    EXPECT_EQ(getFontSizeAsDouble("small"), 10.0);
    EXPECT_EQ(getFontSizeAsDouble("huge"), 22.0);
    // The initializer replaces huge alone and leaves the other defaults. A keyword whose default
    // is empty gives an empty result too.
    EXPECT_EQ(getFontSizeAsDouble("huge", DefaultFontSizes{.huge = std::nullopt}), std::nullopt);
    EXPECT_EQ(getFontSizeAsDouble("16.5"), 16.5);
}

TEST(Spacing, EqualWhenBothSidesAre)
{
    EXPECT_EQ((VerticalSpacing{8, 0}), (VerticalSpacing{8, 0}));
    // The two sides are not interchangeable: 8 and 0 add up to the same as 0 and 8 but must
    // compare unequal.
    EXPECT_NE((VerticalSpacing{8, 0}), (VerticalSpacing{0, 8}));
    EXPECT_EQ(qHash(HorizontalSpacing{4, 2}), qHash(HorizontalSpacing{4, 2}));
    EXPECT_NE((HorizontalSpacing{4, 2}), (HorizontalSpacing{2, 4}));
}

} // namespace
} // namespace richtext_test
