// tests/protocol/color_scheme_records_test.cpp: authors' saved colour schemes.
#include "tests/protocol/record_test_support.h"

#include <string>

namespace brevadine::protocol::testing {
namespace {

// Checks the JSON form of CustomColorScheme in both directions, comparing whole texts so that key
// order and filled-in defaults count too. The macros are string literals that the compiler joins
// with their neighbours. This one holds the seventeen colours without braces or outer commas, so
// each test adds its own. The failure cases at the end start from a valid object and spoil one key
// at a time.
#define COLOURS_JSON R"("inkBlack":4278190080,"deepInk":4279308561,"surface1":4294967295,"surface2":4294046193,"surface3":4293125091,"editorBackground":4294638330,"editorAlt":4293980400,"midnight":4279837036,"interfaceBlue":4284704497,"interfaceSecondary":4287137928,"storm":4285887861,"deepSlate":4281348144,"mist":4292927712,"ink":4280361249,"softInk":4284900966,"info":4282557941,"gunmetal":4283256141)"
// Lists its keys in the order in which they are written back, because the full round trip compares
// the nested author as text too.
#define PEN_NAMED_AUTHOR_JSON R"({"__className__":"AuthorProfile","id":"33333333-3333-4333-a333-333333333333","authUserId":"13131313-1313-4313-9313-131313131313","penName":"M. Reed","isPublic":false,"isModerator":false,"isSupportStaff":false,"mustChangePassword":false,"questsEnabled":true,"questLevel":1,"questPoints":0,"autoSaveDelaySeconds":2,"aiEnabled":true,"setupStep":4,"marketingOptOut":false})"

TEST(CustomColorScheme, MinimalSchemeIsPrivateAndUnused)
{
    // The input has its colours first, its id last and no class name. The output has the fixed
    // order, gains the class name, isPublic false and usageCount 0, and leaves out the author and
    // both dates, which were not given.
    EXPECT_EQ(roundTrip<CustomColorScheme>(
                  R"({)" COLOURS_JSON R"(,"name":"Dusk","authorId":"33333333-3333-4333-a333-333333333333","id":"15151515-1515-4515-8515-151515151515"})"),
              R"({"__className__":"CustomColorScheme","id":"15151515-1515-4515-8515-151515151515","authorId":"33333333-3333-4333-a333-333333333333","name":"Dusk","isPublic":false,)" COLOURS_JSON
              R"(,"usageCount":0})");
}

TEST(CustomColorScheme, FullSchemeRoundTrips)
{
    // Already in output order with author and dates present, so the same text serves as input and
    // expectation.
    constexpr const char *full =
        R"({"__className__":"CustomColorScheme","id":"15151515-1515-4515-8515-151515151515","author":)" PEN_NAMED_AUTHOR_JSON
        R"(,"authorId":"33333333-3333-4333-a333-333333333333","name":"Dusk","isPublic":true,)" COLOURS_JSON
        R"(,"usageCount":42,"createdAt":"2024-01-02T03:04:05.000Z","updatedAt":"2024-02-03T04:05:06.123Z"})";
    EXPECT_EQ(roundTrip<CustomColorScheme>(full), full);
}

// An opaque ARGB colour lies above 2^31: it must stay a positive number both ways.
TEST(CustomColorScheme, OpaqueColourStaysNonNegative)
{
    const CustomColorScheme scheme = decode<CustomColorScheme>(
        R"({"authorId":"33333333-3333-4333-a333-333333333333","name":"Dusk",)" COLOURS_JSON R"(})");
    // 0xFF6366F1 is 4284704497. Held in a signed 32-bit integer it would turn into -10262799,
    // hence the 64-bit type.
    EXPECT_EQ(scheme.interfaceBlue, qint64(0xFF6366F1));
    EXPECT_EQ(text(scheme.toJson().at("interfaceBlue")), "4284704497");
    // From the top byte down the channels are alpha 255, red 99, green 102 and blue 241.
    EXPECT_EQ((scheme.interfaceBlue >> 24) & 0xFF, 0xFF);
    EXPECT_EQ((scheme.interfaceBlue >> 16) & 0xFF, 0x63);
    EXPECT_EQ((scheme.interfaceBlue >> 8) & 0xFF, 0x66);
    EXPECT_EQ(scheme.interfaceBlue & 0xFF, 0xF1);
}

TEST(CustomColorScheme, CopyHoldsItsOwnAuthor)
{
    const CustomColorScheme scheme = decode<CustomColorScheme>(
        R"({"author":)" PEN_NAMED_AUTHOR_JSON R"(,"authorId":"33333333-3333-4333-a333-333333333333","name":"Dusk",)" COLOURS_JSON R"(})");
    // No arguments means that nothing is replaced. If the copy shared its author with the
    // original, the new pen name would show up in both.
    CustomColorScheme copy = scheme.copyWith();
    copy.author->penName = QStringLiteral("Other");
    EXPECT_EQ(scheme.author->penName, QStringLiteral("M. Reed"));
}

struct FailureCase
{
    const char *name;
    // Names any key of the scheme: the last two cases use it for "name" and "authorId", which are
    // required as well.
    const char *colour;      // the colour key left out, set null or set wrong
    const char *value;       // null: the key is left out
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FailureCase. Failures then show the case name instead of raw bytes.
void PrintTo(const FailureCase &c, std::ostream *out) { *out << c.name; }

class ColourFailureTest : public ::testing::TestWithParam<FailureCase> {};

// The colours have no default: a missing, null or fractional one fails the whole scheme.
TEST_P(ColourFailureTest, RefusesWithTypeError)
{
    const FailureCase &c = GetParam();
    // The same JSON decodes without error in OpaqueColourStaysNonNegative, so a throw here comes
    // from the one key changed below.
    Json object = parse(R"({"authorId":"33333333-3333-4333-a333-333333333333","name":"Dusk",)" COLOURS_JSON R"(})");
    // The value is itself JSON text: "null" stores a JSON null under the key, while a null pointer
    // removes the key.
    if (c.value)
        object[c.colour] = parse(c.value);
    else
        object.erase(c.colour);
    EXPECT_THROW(decode<CustomColorScheme>(text(object)), TypeError);
}

// The names become part of the test names, so each must be unique and use only letters and digits.
// MistFractional is the valid mist value plus a half, so the fraction alone is what gets refused.
INSTANTIATE_TEST_SUITE_P(CustomColorScheme, ColourFailureTest, ::testing::Values(
    FailureCase{"WithoutDeepSlate", "deepSlate", nullptr},
    FailureCase{"WithoutGunmetal", "gunmetal", nullptr},
    FailureCase{"InkBlackNull", "inkBlack", "null"},
    FailureCase{"MistFractional", "mist", "4292927712.5"},
    FailureCase{"InfoAsText", "info", R"("#FF4488")"},
    FailureCase{"WithoutName", "name", nullptr},
    FailureCase{"WithoutAuthorId", "authorId", nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::protocol::testing
