// tests/protocol/cover_art_records_test.cpp: the cover-art generator's history entries.
#include "tests/protocol/record_test_support.h"

#include <any>
#include <string>

namespace brevadine::protocol::testing {
namespace {

// A run of fields without braces or outer commas, so the text before it must end in a comma and
// the text after it must start with one.
const std::string kRequired = R"("authorId":"00000000-0000-4000-8000-0000000000f1","genre":"Fantasy","mood":"Epic",)"
                              R"("artStyle":"Illustrated","colorPalette":"Dark & Moody","imageSize":"Portrait")";
// Expected output for the shortest input, with isBackCover written as false and no createdAt.
// historyWithout also starts from this text, so each required field has to be present in it.
const std::string kMinimal = R"({"__className__":"CoverArtGeneratorHistory","id":"00000000-0000-4000-8000-000000000041",)" +
                             kRequired + R"(,"isBackCover":false,"prompt":"a tower at dusk","imageBase64":"iVBORw0KGgo="})";
// Every optional field is set and isBackCover differs from its default.
const std::string kFull = R"({"__className__":"CoverArtGeneratorHistory","id":"00000000-0000-4000-8000-000000000041",)" +
                          kRequired + R"(,"mainSubject":"a lone tower","bookTitle":"The Ember Keep","penName":"R. Vale",)"
                          R"("isBackCover":true,"prompt":"a tower at dusk","imageBase64":"iVBORw0KGgo=",)"
                          R"("createdAt":"2024-03-01T10:00:00.000Z"})";

// The extra text is pasted before the closing brace, so it must be empty or begin with a comma, as
// in ,"isBackCover":2. The result has no "__className__".
std::string historyWith(const std::string &extra)
{
    return R"({"id":"00000000-0000-4000-8000-000000000041",)" + kRequired +
           R"(,"prompt":"a tower at dusk","imageBase64":"iVBORw0KGgo=")" + extra + "}";
}

TEST(CoverArtGeneratorHistory, MinimalObjectIsAFrontCoverWithoutCreationTime)
{
    EXPECT_EQ(roundTrip<CoverArtGeneratorHistory>(historyWith("")), kMinimal);
    // Null acts like absence for both fields, but with different results: isBackCover falls back
    // to false and is written, createdAt stays out.
    EXPECT_EQ(roundTrip<CoverArtGeneratorHistory>(historyWith(R"(,"isBackCover":null,"createdAt":null)")), kMinimal);
}

TEST(CoverArtGeneratorHistory, FullObjectWritesBackByteForByte)
{
    EXPECT_EQ(roundTrip<CoverArtGeneratorHistory>(kFull), kFull);
}

// The percent signs and spaces are not valid base64, so a reader that decoded or checked the image
// would fail here.
TEST(CoverArtGeneratorHistory, ImageTextIsNotDecodedOnReading)
{
    const auto entry = decode<CoverArtGeneratorHistory>(R"({"authorId":"00000000-0000-4000-8000-0000000000f1",)"
                                                        R"("genre":"g","mood":"m","artStyle":"a","colorPalette":"c",)"
                                                        R"("imageSize":"Square","prompt":"p","imageBase64":"%%% not base64"})");
    EXPECT_EQ(entry.imageBase64, u"%%% not base64");
}

struct BackCoverCase
{
    const char *name;
    // A bare JSON token, pasted in unquoted: 1 arrives as a number and true as a boolean.
    const char *given;
    bool expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BackCoverCase. Without it a failure would print the row's raw bytes.
void PrintTo(const BackCoverCase &row, std::ostream *out) { *out << row.name; }

class CoverArtBackCover : public ::testing::TestWithParam<BackCoverCase> {};

TEST_P(CoverArtBackCover, ReadsTheProtocolsBooleanForms)
{
    // The std::string wrapper is needed because two character pointers cannot be added.
    const auto entry = decode<CoverArtGeneratorHistory>(historyWith(std::string(R"(,"isBackCover":)") + GetParam().given));
    EXPECT_EQ(entry.isBackCover, GetParam().expected);
}

// Numbers 1 and 0 count as booleans. Other values are not rounded to one: 2 and "yes" are refused
// in the suite below.
INSTANTIATE_TEST_SUITE_P(Fields, CoverArtBackCover, ::testing::Values(
    BackCoverCase{"True", "true", true},
    BackCoverCase{"One", "1", true},
    BackCoverCase{"Zero", "0", false},
    BackCoverCase{"False", "false", false}),
    [](const auto &info) { return std::string(info.param.name); });

// Removing the key from a parsed object avoids leaving a stray comma, which would make the text
// fail for the wrong reason.
std::string historyWithout(const char *key)
{
    Json object = parse(kMinimal);
    object.erase(key);
    return text(object);
}

// Missing or wrongly typed fields fail as Type, but a bad isBackCover fails as TypeNotFound. In
// GenreAsNumber the 9 is the length of "Fantasy" with its quotes, 7 + 2, so the text becomes
// "genre":3. The position found in one historyWith("") fits the other because both calls build the
// same text.
INSTANTIATE_TEST_SUITE_P(CoverArtRejects, RecordRefuses, ::testing::Values(
    RefusalCase{"NoAuthorId", &decodeOnly<CoverArtGeneratorHistory>, historyWithout("authorId"), Fails::Type},
    RefusalCase{"NoGenre", &decodeOnly<CoverArtGeneratorHistory>, historyWithout("genre"), Fails::Type},
    RefusalCase{"NoMood", &decodeOnly<CoverArtGeneratorHistory>, historyWithout("mood"), Fails::Type},
    RefusalCase{"NoArtStyle", &decodeOnly<CoverArtGeneratorHistory>, historyWithout("artStyle"), Fails::Type},
    RefusalCase{"NoColorPalette", &decodeOnly<CoverArtGeneratorHistory>, historyWithout("colorPalette"), Fails::Type},
    RefusalCase{"NoImageSize", &decodeOnly<CoverArtGeneratorHistory>, historyWithout("imageSize"), Fails::Type},
    RefusalCase{"NoPrompt", &decodeOnly<CoverArtGeneratorHistory>, historyWithout("prompt"), Fails::Type},
    RefusalCase{"NoImage", &decodeOnly<CoverArtGeneratorHistory>, historyWithout("imageBase64"), Fails::Type},
    RefusalCase{"GenreAsNumber", &decodeOnly<CoverArtGeneratorHistory>, historyWith("").replace(historyWith("").find(R"("Fantasy")"), 9, "3"), Fails::Type},
    RefusalCase{"BackCoverAsTwo", &decodeOnly<CoverArtGeneratorHistory>, historyWith(R"(,"isBackCover":2)"), Fails::TypeNotFound},
    RefusalCase{"BackCoverAsText", &decodeOnly<CoverArtGeneratorHistory>, historyWith(R"(,"isBackCover":"yes")"), Fails::TypeNotFound}),
    [](const auto &info) { return std::string(info.param.name); });

// Uses the shared check directly, as there is a single record type and no table of rows.
TEST(CoverArtGeneratorHistoryRegistry, ResolvesTheClassNameBothWays)
{
    expectRegistryResolvesBothWays<CoverArtGeneratorHistory>("CoverArtGeneratorHistory", kMinimal);
}

} // namespace
} // namespace brevadine::protocol::testing
