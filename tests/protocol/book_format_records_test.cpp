// tests/protocol/book_format_records_test.cpp: the saved typesetting format and its JSON form.
#include "tests/protocol/record_test_support.h"

#include <any>
#include <string>

namespace brevadine::protocol::testing {
namespace {

const char *kMinimalInput = R"({"__className__":"BookFormat","authorId":"00000000-0000-4000-8000-0000000000f1","name":"Classic"})";

// Every default, in table order, after the two required fields.
const std::string kDefaultsTail =
    R"("isPublic":false,"bodyFontKey":"liberationSerif","headingFontKey":"liberationSerif","baseFontSizePt":12.0,)"
    R"("lineHeight":1.5,"textAlign":"justify","firstLineIndent":true,"blockParagraphs":false,"chapterHeadingStyle":"plain",)"
    R"("chapterHeadingAlign":"center","chapterNumberFormat":"numeric","chapterStartsRecto":false,"dropCapEnabled":false,)"
    R"("dropCapLines":3,"firstLineSmallCapsWords":0,"sceneBreakStyle":"glyph","trimSize":"letter","marginTopPt":72.0,)"
    R"("marginBottomPt":72.0,"marginInsidePt":72.0,"marginOutsidePt":72.0,"mirrorMargins":false,)"
    R"("runningHeaderEnabled":false,"runningHeaderContent":"authorTitle","pageNumbersEnabled":true,)"
    R"("pageNumberPosition":"footerCenter","frontMatterRomanNumerals":false,"usageCount":0})";

// Built from the profile record itself, so the test holds whatever fields a profile has.
std::string authorText()
{
    return text(AuthorProfile{.id = Uuid::parse(u"00000000-0000-4000-8000-0000000000f1")}.toJson());
}

std::string fullFormat()
{
    return R"({"__className__":"BookFormat","id":"00000000-0000-4000-8000-000000000021","author":)" + authorText() +
           R"(,"authorId":"00000000-0000-4000-8000-0000000000f1","name":"Thriller Tight","isPublic":true,)"
           R"("genrePreset":"thriller","bodyFontKey":"ebGaramond","headingFontKey":"oswald","baseFontSizePt":11.5,)"
           R"("lineHeight":1.35,"textAlign":"left","firstLineIndent":false,"blockParagraphs":true,)"
           R"("chapterHeadingStyle":"smallCaps","chapterHeadingAlign":"right","chapterNumberFormat":"roman",)"
           R"("chapterStartsRecto":true,"dropCapEnabled":true,"dropCapLines":2,"dropCapFontKey":"cinzel",)"
           R"("firstLineSmallCapsWords":4,"sceneBreakStyle":"custom","sceneBreakGlyph":"~ ~ ~",)"
           R"("sceneBreakOrnamentKey":"fleuron","sceneBreakCustomImagePath":"formats/21/break.png","trimSize":"6x9",)"
           R"("marginTopPt":54.0,"marginBottomPt":60.5,"marginInsidePt":63.0,"marginOutsidePt":45.0,"mirrorMargins":true,)"
           R"("runningHeaderEnabled":true,"runningHeaderContent":"chapter","pageNumbersEnabled":false,)"
           R"("pageNumberPosition":"footerOuter","frontMatterRomanNumerals":true,"backgroundImagePath":"formats/21/paper.jpg",)"
           R"("usageCount":128,"createdAt":"2024-03-01T10:00:00.000Z","updatedAt":"2024-03-02T11:30:00.000Z"})";
}

TEST(BookFormat, MinimalObjectTakesEveryDefault)
{
    const auto format = decode<BookFormat>(kMinimalInput);
    EXPECT_FALSE(format.id.isNil());
    const std::string written = text(format.toJson());
    EXPECT_EQ(written, R"({"__className__":"BookFormat","id":")" + format.id.toString().toStdString() +
                           R"(","authorId":"00000000-0000-4000-8000-0000000000f1","name":"Classic",)" + kDefaultsTail);
    EXPECT_EQ(format.toJson().size(), 32u);   // the class name and 31 fields
}

TEST(BookFormat, NullFieldsReadAsDefaultsOrAbsent)
{
    const char *input = R"({"id":"00000000-0000-4000-8000-000000000021","author":null,)"
                        R"("authorId":"00000000-0000-4000-8000-0000000000f1","name":"Classic","isPublic":null,)"
                        R"("baseFontSizePt":null,"dropCapLines":null,"dropCapFontKey":null,"trimSize":null,"createdAt":null})";
    EXPECT_EQ(roundTrip<BookFormat>(input),
              R"({"__className__":"BookFormat","id":"00000000-0000-4000-8000-000000000021",)"
              R"("authorId":"00000000-0000-4000-8000-0000000000f1","name":"Classic",)" + kDefaultsTail);
}

TEST(BookFormat, FullObjectWritesBackByteForByte)
{
    EXPECT_EQ(roundTrip<BookFormat>(fullFormat()), fullFormat());
}

// Values the record must carry as they are: the exporter, not the record, interprets them.
struct AcceptedCase
{
    const char *name;
    const char *key;
    const char *given;
    const char *written;
};

void PrintTo(const AcceptedCase &row, std::ostream *out) { *out << row.name; }

class BookFormatAccepts : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(BookFormatAccepts, AndWritesTheValueBack)
{
    const std::string input = R"({"authorId":"00000000-0000-4000-8000-0000000000f1","name":"N",")" +
                              std::string(GetParam().key) + "\":" + GetParam().given + "}";
    const Json written = decode<BookFormat>(input).toJson();
    ASSERT_TRUE(written.contains(GetParam().key));
    EXPECT_EQ(text(written[GetParam().key]), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(Fields, BookFormatAccepts, ::testing::Values(
    AcceptedCase{"PublicAsOne", "isPublic", "1", "true"},
    AcceptedCase{"PublicAsZero", "isPublic", "0", "false"},
    AcceptedCase{"IndentAsZero", "firstLineIndent", "0", "false"},
    AcceptedCase{"DropCapLinesOutOfRange", "dropCapLines", "7", "7"},
    AcceptedCase{"FontSizeAsInteger", "baseFontSizePt", "14", "14.0"},
    AcceptedCase{"MarginAsInteger", "marginInsidePt", "90", "90.0"},
    AcceptedCase{"EmptyGlyph", "sceneBreakGlyph", R"("")", R"("")"},
    AcceptedCase{"UpperCaseTrimSize", "trimSize", R"("A4")", R"("A4")"},
    AcceptedCase{"UnknownAlignment", "textAlign", R"("centre")", R"("centre")"}),
    [](const auto &info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(BookFormatRejects, RecordRefuses, ::testing::Values(
    RefusalCase{"NoAuthorId", &decodeOnly<BookFormat>, R"({"name":"N"})", Fails::Type},
    RefusalCase{"NoName", &decodeOnly<BookFormat>, R"({"authorId":"00000000-0000-4000-8000-0000000000f1"})", Fails::Type},
    RefusalCase{"DropCapLinesWithDecimalPoint", &decodeOnly<BookFormat>,
                R"({"authorId":"00000000-0000-4000-8000-0000000000f1","name":"N","dropCapLines":3.0})", Fails::Type},
    RefusalCase{"UsageCountAsText", &decodeOnly<BookFormat>,
                R"({"authorId":"00000000-0000-4000-8000-0000000000f1","name":"N","usageCount":"5"})", Fails::Type},
    RefusalCase{"FontSizeAsText", &decodeOnly<BookFormat>,
                R"({"authorId":"00000000-0000-4000-8000-0000000000f1","name":"N","baseFontSizePt":"12"})", Fails::Type},
    // Booleans fail as the protocol's boolean reading does, for any value but true, false, 0 and 1.
    RefusalCase{"PublicAsTwo", &decodeOnly<BookFormat>,
                R"({"authorId":"00000000-0000-4000-8000-0000000000f1","name":"N","isPublic":2})", Fails::TypeNotFound},
    RefusalCase{"PublicAsText", &decodeOnly<BookFormat>,
                R"({"authorId":"00000000-0000-4000-8000-0000000000f1","name":"N","isPublic":"true"})", Fails::TypeNotFound}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(BookFormatCopy, ExplicitNullClearsAnOptionalFieldOnly)
{
    const auto format = decode<BookFormat>(fullFormat());
    const auto copy = format.copyWith({.name = std::nullopt, .dropCapFontKey = std::nullopt});
    EXPECT_EQ(copy.name, u"Thriller Tight");
    EXPECT_FALSE(copy.dropCapFontKey.has_value());
    EXPECT_EQ(copy.sceneBreakGlyph, format.sceneBreakGlyph);
}

TEST(BookFormatCopy, CopyWithoutArgumentsCopiesTheAuthor)
{
    const auto format = decode<BookFormat>(fullFormat());
    const auto copy = format.copyWith();
    ASSERT_TRUE(copy.author);
    EXPECT_NE(&*copy.author, &*format.author);
    EXPECT_EQ(text(copy.toJson()), fullFormat());
}

TEST(BookFormatRegistry, ResolvesTheClassNameBothWays)
{
    expectRegistryResolvesBothWays<BookFormat>("BookFormat", kMinimalInput);
}

} // namespace
} // namespace brevadine::protocol::testing
