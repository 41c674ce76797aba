// tests/common/json_text_test.cpp: exact JSON texts from the writer, and the reader's depth limit.
#include "common/json_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

using brevadine::common::Json;
using brevadine::common::JsonTextError;
using brevadine::common::kMaxJsonDepth;
using brevadine::common::parseJson;
using brevadine::common::parseJsonWithInfinities;
using brevadine::common::writeJson;

using namespace std::string_view_literals;

namespace {

// "[[[...]]]" with `depth` arrays.
std::string nestedArrays(int depth)
{
    // Only brackets, no spaces, so the text is 2 * depth bytes long. Depth 0 gives an empty text,
    // which is not valid JSON; a negative depth would turn into a huge size_t and make the string
    // constructor throw.
    return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
}

// --- writer: single values ---

struct ValueCase
{
    // Becomes part of the test's name, so it must be unique in its table and hold only characters
    // GoogleTest accepts there.
    const char *name;
    Json value;
    std::string text;
};

// Carries no state; it only ties the rows to the test below.
class WriteValueTest : public ::testing::TestWithParam<ValueCase>
{
};

TEST_P(WriteValueTest, WritesExactText)
{
    EXPECT_EQ(writeJson(GetParam().value), GetParam().text);
}

// The rows sit where number formatting easily slips: a whole double keeps its ".0" so that it
// reads back as a double, both ends of the 64-bit integers are written in full, minus zero keeps
// its sign, and 0.1 + 0.2 needs all 17 digits to read back as the same double.
INSTANTIATE_TEST_SUITE_P(
    Values, WriteValueTest,
    ::testing::Values(
        ValueCase{"WholeDouble", Json(2.0), "2.0"},
        ValueCase{"Integer", Json(2), "2"},
        ValueCase{"NegativeInteger", Json(-7), "-7"},
        ValueCase{"SmallestInteger", Json(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
        ValueCase{"LargestUnsigned", Json(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
        ValueCase{"NegativeZeroDouble", Json(-0.0), "-0.0"},
        ValueCase{"TinyDouble", Json(1e-7), "1e-7"},
        ValueCase{"HugeDouble", Json(1e21), "1e+21"},
        ValueCase{"InexactSum", Json(0.1 + 0.2), "0.30000000000000004"},
        ValueCase{"True", Json(true), "true"},
        ValueCase{"False", Json(false), "false"},
        ValueCase{"Null", Json(nullptr), "null"},
        ValueCase{"EmptyString", Json(""), "\"\""},
        ValueCase{"EmptyArray", Json::array(), "[]"},
        ValueCase{"EmptyObject", Json::object(), "{}"}),
    [](const ::testing::TestParamInfo<ValueCase> &info) { return std::string(info.param.name); });

// --- writer: string escaping and UTF-8 repair ---

struct StringCase
{
    const char *name;
    // A view with its own length, so a row can hold zero bytes; such a row needs the sv suffix,
    // since a plain literal would end at the first zero.
    std::string_view input;
    std::string_view text; // without the surrounding quotes
};

class WriteStringTest : public ::testing::TestWithParam<StringCase>
{
};

TEST_P(WriteStringTest, EscapesAndRepairs)
{
    const StringCase &row = GetParam();
    // The rows leave out the outer quotes, which are added here. The input goes in as std::string,
    // so its length counts and not a terminator.
    EXPECT_EQ(writeJson(Json(std::string(row.input))), "\"" + std::string(row.text) + "\"");
}

constexpr std::string_view kFffd = "\xEF\xBF\xBD";

// Broken UTF-8 becomes U+FFFD, bytes EF BF BD. A sequence cut short after a valid start gives one:
// F0 9F 98 before "z" is a good beginning, so one mark and then "z". Bytes that cannot start or
// continue a sequence give one each: after E0 the byte 80 is not allowed, so E0 80 AF gives three.
// The byte that ends a cut sequence is looked at afresh, which is why C3 C3 A9 keeps its valid C3
// A9 and a quote after C3 is still escaped.
INSTANTIATE_TEST_SUITE_P(
    Strings, WriteStringTest,
    ::testing::Values(
        StringCase{"Quote", "say \"hi\"", "say \\\"hi\\\""},
        StringCase{"Backslash", "C:\\drafts", "C:\\\\drafts"},
        StringCase{"NamedControls", "\b\f\n\r\t", "\\b\\f\\n\\r\\t"},
        StringCase{"OtherControls", "\x00\x01\x1f"sv, "\\u0000\\u0001\\u001f"},
        StringCase{"DeleteAndSlashAsIs", "\x7f/", "\x7f/"},
        StringCase{"NonAsciiAsIs", "caf\xC3\xA9 \xE6\x97\xA5 \xE2\x80\xA8 \xF0\x9F\x98\x80",
                   "caf\xC3\xA9 \xE6\x97\xA5 \xE2\x80\xA8 \xF0\x9F\x98\x80"},
        StringCase{"LoneContinuation", "a\x80z", "a\xEF\xBF\xBDz"},
        StringCase{"BytesThatNeverLead", "\xFF\xFE\xC1", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        StringCase{"OverlongTwoBytes", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        StringCase{"OverlongThreeBytes", "\xE0\x80\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        StringCase{"Surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        StringCase{"AboveLastCodePoint", "\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        StringCase{"TruncatedAtEnd", "a\xE2\x82", "a\xEF\xBF\xBD"},
        StringCase{"TruncatedBeforeAscii", "\xF0\x9F\x98z", "\xEF\xBF\xBDz"},
        StringCase{"TruncatedBeforeLead", "\xC3\xC3\xA9", "\xEF\xBF\xBD\xC3\xA9"},
        StringCase{"QuoteAfterBadLeadStillEscaped", "\xC3\"", "\xEF\xBF\xBD\\\""}),
    [](const ::testing::TestParamInfo<StringCase> &info) { return std::string(info.param.name); });

// Encodes by hand, independently of the writer under test. It does not check its argument: the
// caller must keep out surrogates and values above 0x10FFFF.
void appendUtf8(std::string &out, char32_t codePoint)
{
    if (codePoint < 0x80)
        out += static_cast<char>(codePoint);
    else if (codePoint < 0x800)
    {
        // For U+00E9 the top bits are 3, giving C3, and the low six bits are 0x29, giving A9.
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    else if (codePoint < 0x10000)
    {
        // For U+20AC the three groups are 2, 2 and 0x2C, giving E2 82 AC.
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    else
    {
        // For U+1F600 the four groups are 0, 0x1F, 0x18 and 0, giving F0 9F 98 80.
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

TEST(WriteStringRoundTrip, ValidUtf8ReadsBackUnchanged)
{
    // A fixed seed, so a failure comes back on the next run. The standard fixes the generator's
    // numbers but not how distributions use them, so another standard library may build other
    // texts.
    std::mt19937 generator(11);
    // Weighted towards controls and the encoding-length edges, where escaping goes wrong.
    std::uniform_int_distribution<int> kind(0, 4);
    // Covers the whole ASCII range, printable characters, quote and backslash included, not just
    // the controls.
    std::uniform_int_distribution<char32_t> control(0, 0x7F);
    std::uniform_int_distribution<char32_t> any(0x80, 0x10FFFF);
    // The last code point of one encoded length and the first of the next, both sides of the
    // surrogate gap, the replacement character itself, and the last code point of all.
    const char32_t edges[] = {0x7F, 0x80, 0x7FF, 0x800, 0xD7FF, 0xE000, 0xFFFD, 0xFFFF, 0x10000, 0x10FFFF};
    for (int i = 0; i < 500; ++i)
    {
        std::string text;
        // Lengths run from 0 to 23, so the empty string is covered as well.
        for (int length = i % 24; length > 0; --length)
        {
            char32_t codePoint = 0;
            // Five equal draws: two for ASCII, one for the edges and two for everything above
            // ASCII.
            switch (kind(generator))
            {
            case 0:
            case 1: codePoint = control(generator); break;
            case 2: codePoint = edges[generator() % std::size(edges)]; break;
            default:
                // Draws again on a surrogate: it has no valid UTF-8 form, so the writer would
                // replace it and the text could not come back unchanged.
                do
                    codePoint = any(generator);
                while (codePoint >= 0xD800 && codePoint <= 0xDFFF);
            }
            appendUtf8(text, codePoint);
        }
        const std::string written = writeJson(Json(text));
        ASSERT_EQ(parseJson(written).get<std::string>(), text) << written;
    }
}

TEST(WriteStringRoundTrip, ArbitraryBytesAlwaysGiveValidJson)
{
    std::mt19937 generator(12);
    for (int i = 0; i < 2000; ++i)
    {
        std::string bytes;
        // About a third of the bytes are ASCII and the rest lie from 0x80 up, so leads, stray
        // continuations and cut sequences meet in many combinations. Lengths run from 0 to 15.
        for (int length = i % 16; length > 0; --length)
            bytes += static_cast<char>(generator() % 3 == 0 ? generator() % 0x80 : 0x80 + generator() % 0x80);
        const std::string written = writeJson(Json(bytes));
        // nlohmann refuses invalid UTF-8, so this parse checks the repair; writing again must not change it.
        Json readBack;
        // The random bytes may not be printable, so a failure shows them escaped.
        ASSERT_NO_THROW(readBack = parseJson(written)) << ::testing::PrintToString(bytes);
        // The repaired text is already valid, so writing it again must give the same bytes; a
        // second round of repair or escaping would show here.
        ASSERT_EQ(writeJson(readBack), written);
    }
}

// --- writer: documents ---

TEST(WriteDocument, KeepsInsertionOrder)
{
    Json object = Json::object();
    object["zebra"] = 1;
    object["apple"] = 2;
    object["mango"] = 3;
    object["apple"] = 4; // reassigning keeps the original place
    EXPECT_EQ(writeJson(object), R"({"zebra":1,"apple":4,"mango":3})");
}

TEST(WriteDocument, NestedDocumentIsByteExact)
{
    Json document = Json::object();
    document["title"] = "Chapter \"One\"";
    // Line break and tab are real characters here and must come out as the two-character escapes
    // \n and \t.
    document["lines"] = Json::array({"first\nsecond", "tab\there"});
    document["unicode"] = "caf\xC3\xA9 \xF0\x9F\x98\x80";
    document["nested"] = Json::object(
        {{"a", Json::array({1, Json::array({2.0, Json::array()}), Json::object()})},
         {"b", Json::object({{"c", nullptr}, {"d", true}, {"e", false}})}});
    // Mixes integers and doubles on purpose: 0 must stay "0" while 2.0 must stay "2.0".
    document["numbers"] = Json::array({0, -7, 2.0, 0.5, 1e-7, std::numeric_limits<std::uint64_t>::max()});
    // Keys go through the same escaping as values, which the tab and the backslash in this one
    // check.
    document["strange key\t\\"] = "";

    // Raw literals keep the JSON readable, but they do not interpret \x escapes, so the piece with
    // UTF-8 bytes is an ordinary literal. The compiler joins the pieces into one text without any
    // spaces between tokens.
    const std::string expected =
        R"({"title":"Chapter \"One\"","lines":["first\nsecond","tab\there"],)"
        "\"unicode\":\"caf\xC3\xA9 \xF0\x9F\x98\x80\","
        R"("nested":{"a":[1,[2.0,[]],{}],"b":{"c":null,"d":true,"e":false}},)"
        R"("numbers":[0,-7,2.0,0.5,1e-7,18446744073709551615],"strange key\t\\":""})";
    EXPECT_EQ(writeJson(document), expected);
    // Reading the text and writing it again must lose nothing: neither key order, nor number
    // kinds, nor escapes.
    EXPECT_EQ(writeJson(parseJson(expected)), expected);
}

// JSON has no notation for NaN, infinities or binary data, so the writer throws instead of putting
// something else in their place. The second case hides the value two levels down, so the error has
// to come out of nested containers too.
TEST(WriteDocument, RefusesValuesWithoutText)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    EXPECT_THROW((void)writeJson(Json(nan)), std::domain_error);
    EXPECT_THROW((void)writeJson(Json::array({1, Json::object({{"a", -infinity}})})), std::domain_error);
    EXPECT_THROW((void)writeJson(Json::object({{"x", infinity}})), std::domain_error);
    EXPECT_THROW((void)writeJson(Json::array({Json::binary({1, 2, 3})})), std::domain_error);
}

TEST(WriteDocument, VeryDeepNestingIsWrittenAndReadWithoutRecursion)
{
    // Deep enough that one call frame per level would be likely to exhaust the stack.
    constexpr int kDepth = 100000;
    // Even levels are arrays, odd levels objects holding their child under "k".
    Json root = Json::array();
    // Points at the innermost container so far. It stays valid because, once a child has been
    // added, nothing more is added to its parent.
    Json *current = &root;
    std::string opening = "[";
    // The root is level 0, so the loop adds the remaining kDepth - 1 levels, while the opening
    // text grows in step with the tree.
    for (int level = 1; level < kDepth; ++level)
    {
        // An odd level is an object and goes into an array, its parent being even; an even level
        // is an array and goes into an object under "k".
        if (level % 2 == 1)
        {
            current->push_back(Json::object());
            current = &current->back();
            opening += "{\"k\":";
        }
        else
        {
            (*current)["k"] = Json::array();
            current = &(*current)["k"];
            opening += '[';
        }
    }
    (*current)["k"] = 1; // kDepth is even, so the innermost level is an object
    std::string expected = opening + "1";
    // Closes from the innermost level outwards; level 99999 is odd, so the first closer is a
    // brace.
    for (int level = kDepth - 1; level >= 0; --level)
        expected += level % 2 == 1 ? '}' : ']';

    // Compared as booleans: a failure message holding two 600 KB texts helps nobody.
    const std::string written = writeJson(root);
    ASSERT_TRUE(written == expected);
    // The limit passed is exactly the depth, so the deepest level is still allowed; the next line
    // shows the default limit refusing the same text.
    EXPECT_TRUE(writeJson(parseJson(written, kDepth)) == expected);
    EXPECT_THROW((void)parseJson(written), JsonTextError);
}

// --- reader ---

TEST(ParseJson, KeepsKeyOrderAndNumberKinds)
{
    const std::string text = R"({"z":1,"a":2.0,"m":-3,"u":18446744073709551615,"f":1e-7,"s":"\u00e9\n"})";
    const Json value = parseJson(text);
    ASSERT_EQ(value.size(), 6u);
    EXPECT_EQ(value.begin().key(), "z");
    // Also true for unsigned values, which is how nlohmann stores an integer without a minus sign.
    EXPECT_TRUE(value["z"].is_number_integer());
    EXPECT_TRUE(value["a"].is_number_float());
    // This is the largest 64-bit unsigned value; stored as a signed integer or a double it would
    // not be written back exactly.
    EXPECT_TRUE(value["u"].is_number_unsigned());
    EXPECT_EQ(writeJson(value), R"({"z":1,"a":2.0,"m":-3,"u":18446744073709551615,"f":1e-7,"s":")"
                                "\xC3\xA9\\n\"}");
}

// Checks both sides of the limit: a text at kMaxJsonDepth is read and one level more is refused.
// The message is compared whole, so changing the constant means changing this test.
TEST(ParseJson, DefaultLimitIsExactly512Levels)
{
    EXPECT_NO_THROW((void)parseJson(nestedArrays(kMaxJsonDepth)));
    try
    {
        (void)parseJson(nestedArrays(kMaxJsonDepth + 1));
        FAIL() << "513 levels were accepted";
    }
    catch (const JsonTextError &error)
    {
        EXPECT_STREQ(error.what(), "JSON nested deeper than 512 levels");
    }
}

TEST(ParseJson, QByteArrayOverloadParsesAndLimits)
{
    // nlohmann compares numbers by value across integer kinds, so the signed 1 built here equals
    // the unsigned 1 that was read.
    EXPECT_EQ(parseJson(QByteArray(R"({"a":[1,2]})")), Json::object({{"a", Json::array({1, 2})}}));
    // The second argument is the depth limit; two arrays against a limit of 1 must throw in this
    // overload too.
    EXPECT_THROW((void)parseJson(QByteArray("[[1]]"), 1), JsonTextError);
}

// --- reader with infinities ---

TEST(ParseJsonWithInfinities, OverflowingNumbersReadAsInfinitiesOfTheirSign)
{
    const double infinity = std::numeric_limits<double>::infinity();
    // Only the overflowing tokens change: neighbours, underflow to zero and strings that spell a
    // number stay what the plain reader makes of them.
    const Json value = parseJsonWithInfinities(R"({"a":1e999,"b":[-1E+400,2.5,1e-999],"c":"1e999","d":)"
                                               + std::string(400, '9') + "}");
    // 1e999 is far above the largest double, about 1.8e308, and so is the number of 400 nines
    // under "d", which has no exponent at all.
    EXPECT_EQ(value["a"].get<double>(), infinity);
    EXPECT_EQ(value["b"][0].get<double>(), -infinity);
    EXPECT_EQ(value["b"][1].get<double>(), 2.5);
    // Too small for a double, not too large: it rounds to zero and must not be taken for an
    // overflow.
    EXPECT_EQ(value["b"][2].get<double>(), 0.0);
    // The same characters inside quotes are text and must stay a string.
    EXPECT_EQ(value["c"], "1e999");
    EXPECT_EQ(value["d"].get<double>(), infinity);
    // Swapping in the infinities must not disturb the order of the keys.
    EXPECT_EQ(value.begin().key(), "a");
    EXPECT_THROW((void)parseJson(R"({"a":1e999})"), JsonTextError);   // the plain reader still refuses
}

TEST(ParseJsonWithInfinities, StringsThatLookLikeTheMarkerStayStrings)
{
    // Every control character but U+001F is spelt in the text, so the marker must be U+001F and
    // the strings that hold the others come back unchanged.
    std::string text = "[1e999";
    // The leading 1e999 makes sure there is an overflow to replace, so the strings that follow are
    // read on the path where the marker is in use.
    Json expected = Json::array({std::numeric_limits<double>::infinity()});
    for (int c = 1; c < 0x1F; ++c) {
        // The longest piece is a comma, two quotes, a six-character escape and a plus sign, 10
        // characters and the terminator, so 16 bytes are enough.
        char escape[16];
        std::snprintf(escape, sizeof escape, ",\"\\u%04x+\"", c);
        text += escape;
        expected.push_back(std::string(1, char(c)) + "+");
    }
    text += "]";
    EXPECT_EQ(parseJsonWithInfinities(text), expected);
}

TEST(ParseJsonWithInfinities, OtherErrorsStayErrors)
{
    // An overflowing number must not hide a fault elsewhere in the same text; here it is the
    // trailing comma.
    EXPECT_THROW((void)parseJsonWithInfinities(R"({"a":1e999,})"), JsonTextError);
    // Accepting infinities loosens nothing else: a lone surrogate, too deep a nesting and an empty
    // text are refused just as by the plain reader.
    EXPECT_THROW((void)parseJsonWithInfinities(R"({"a":"\ud800"})"), JsonTextError);
    EXPECT_THROW((void)parseJsonWithInfinities(nestedArrays(kMaxJsonDepth + 1)), JsonTextError);
    EXPECT_THROW((void)parseJsonWithInfinities(""), JsonTextError);
}

struct DepthCase
{
    const char *name;
    std::string text;
    // The number of levels allowed; a text that reaches it exactly is still accepted.
    int maxDepth;
    bool accepted;
};

class ParseDepthTest : public ::testing::TestWithParam<DepthCase>
{
};

TEST_P(ParseDepthTest, CountsBracketsOutsideStrings)
{
    const DepthCase &row = GetParam();
    // An accepted row only has to parse without an exception; a refused one must also name the
    // limit it was given.
    if (row.accepted)
    {
        EXPECT_NO_THROW((void)parseJson(row.text, row.maxDepth));
        return;
    }
    try
    {
        (void)parseJson(row.text, row.maxDepth);
        FAIL() << "accepted " << row.text;
    }
    catch (const JsonTextError &error)
    {
        EXPECT_EQ(std::string(error.what()), "JSON nested deeper than " + std::to_string(row.maxDepth) + " levels");
    }
}

// Depth is the largest number of containers open at once. {"a":[{"b":[]}]} opens four, so it
// passes at 4 and fails at 3, while siblings close before the next one opens and never go beyond
// 2. Brackets in strings do not count, in either direction: in ["]]", [[1]]] the quoted closers
// must not lower the count, or its third level would slip under the limit of 2. The escape rows
// check that the end of a string is found correctly, after \" and after \\.
INSTANTIATE_TEST_SUITE_P(
    Depths, ParseDepthTest,
    ::testing::Values(
        DepthCase{"ScalarAtZero", "42", 0, true},
        DepthCase{"ArrayAtZero", "[]", 0, false},
        DepthCase{"OneAtOne", "[1]", 1, true},
        DepthCase{"TwoAtOne", "[[1]]", 1, false},
        DepthCase{"MixedAtLimit", R"({"a":[{"b":[]}]})", 4, true},
        DepthCase{"MixedOverLimit", R"({"a":[{"b":[]}]})", 3, false},
        DepthCase{"SiblingsDoNotAddUp", "[[1],[2],{},[3]]", 2, true},
        DepthCase{"ThousandAtThousand", nestedArrays(1000), 1000, true},
        DepthCase{"ThousandAndOneAtThousand", nestedArrays(1001), 1000, false},
        DepthCase{"OpenersInStrings", R"(["[[[[", "{{{{"])", 1, true},
        DepthCase{"EscapedQuoteKeepsStringOpen", R"(["\"[[[["])", 1, true},
        DepthCase{"EscapedBackslashEndsString", R"(["\\", "[["])", 1, true},
        DepthCase{"ClosersInStringsDoNotUnwind", R"(["]]", [[1]]])", 2, false},
        DepthCase{"KeysWithBrackets", R"({"[{": {"}]": 1}})", 2, true}),
    [](const ::testing::TestParamInfo<DepthCase> &info) { return std::string(info.param.name); });

struct SyntaxCase
{
    const char *name;
    std::string_view text;
};

// Stateless, like the other parameterised fixtures here.
class ParseSyntaxErrorTest : public ::testing::TestWithParam<SyntaxCase>
{
};

TEST_P(ParseSyntaxErrorTest, ThrowsJsonTextError)
{
    try
    {
        (void)parseJson(GetParam().text);
        FAIL() << "accepted " << GetParam().text;
    }
    catch (const JsonTextError &error)
    {
        // The depth error has the same type, so the text is searched to tell that this one came
        // from the syntax.
        EXPECT_NE(std::string_view(error.what()).find("parse error"), std::string_view::npos) << error.what();
    }
}

// Covers what a lenient reader might let through: a second value after the first, an extra closer,
// comments, single quotes, a raw line break and bytes that are not UTF-8. The reader must refuse
// them, not repair them as the writer does.
INSTANTIATE_TEST_SUITE_P(
    Errors, ParseSyntaxErrorTest,
    ::testing::Values(
        SyntaxCase{"Empty", ""},
        SyntaxCase{"TrailingComma", "[1,]"},
        SyntaxCase{"MissingColon", R"({"a" 1})"},
        SyntaxCase{"TrailingValue", "[1] 2"},
        SyntaxCase{"BadLiteral", "nul"},
        SyntaxCase{"UnterminatedString", R"("abc)"},
        SyntaxCase{"UnclosedArray", "[[1]"},
        SyntaxCase{"ExtraCloser", "[1]]"},
        SyntaxCase{"SingleQuotes", "['a']"},
        SyntaxCase{"Comment", "[1] // note"},
        SyntaxCase{"RawLineBreakInString", "\"a\nb\""},
        SyntaxCase{"InvalidUtf8InString", "\"\xFF\""}),
    [](const ::testing::TestParamInfo<SyntaxCase> &info) { return std::string(info.param.name); });

// --- reader: what nlohmann's parser reads, to the same values, and its errors ---

// Every value with its kind, so that 0 and 0u, or 1 and 1.0, are told apart.
std::string described(const Json &value)
{
    // Puts the number of nlohmann's value type in front, since equality alone would call 1 and 1.0
    // the same. Read from text, 1 becomes "6:1;" and 1.0 becomes "7:1.0;", and the array [1]
    // becomes "2:6:1;,;".
    std::string out = std::to_string(int(value.type())) + ':';
    if (value.is_object())
    {
        // Goes through the members in stored order, so two objects with the same keys in another
        // order give different descriptions.
        for (const auto &[key, member] : value.items())
            out += '"' + key + "\"=" + described(member) + ',';
    }
    else if (value.is_array())
    {
        for (const Json &member : value)
            out += described(member) + ',';
    }
    else
        out += value.dump();
    return out + ';';
}

// The value as described, or the error's text.
std::string outcome(const std::function<Json()> &read)
{
    // Turns both results into strings, so one comparison covers values and errors; the prefix
    // keeps a value from ever matching an error.
    try
    {
        return "value " + described(read());
    }
    catch (const std::exception &error)
    {
        // The whole message counts, so our reader has to agree with nlohmann on the wording and
        // the reported position, not just on refusing the text.
        return std::string("error ") + error.what();
    }
}

// The depth limit belongs to our reader alone, so texts compared with nlohmann's result must stay
// within maxDepth.
std::string ours(std::string_view text, int maxDepth = kMaxJsonDepth)
{
    return outcome([&] { return parseJson(text, maxDepth); });
}

std::string nlohmanns(std::string_view text)
{
    // The yardstick: the library's own parser with its default settings.
    return outcome([&] { return Json::parse(text.begin(), text.end()); });
}

struct ReadCase
{
    const char *name;
    // Owns its bytes and knows its length, so a row can carry a zero byte in the middle.
    std::string text;
};

class ParseLikeNlohmannTest : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(ParseLikeNlohmannTest, GivesTheSameValueOrError)
{
    // The input may hold control bytes or broken UTF-8, so it is printed escaped when the two
    // differ.
    EXPECT_EQ(ours(GetParam().text), nlohmanns(GetParam().text)) << ::testing::PrintToString(GetParam().text);
}

std::string manyKeysWithRepeats()
{
    // Writes 40 entries over 30 keys, so k0 to k9 come twice: k0 first with 0 and later with 30.
    // Each entry ends in a comma, which the closing "last" entry makes valid.
    std::string text = "{";
    for (int i = 0; i < 40; ++i)
        text += "\"k" + std::to_string(i % 30) + "\":" + std::to_string(i) + ',';
    return text + "\"last\":true}";
}

// No row states its result: what Json::parse does with the text is the expectation, for valid and
// broken rows alike. Many rows sit where the kind of a number changes. 18446744073709551615 still
// fits an unsigned integer, for example, while 18446744073709551616 no longer does and becomes a
// double. To add a case, a name and a text are enough.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseLikeNlohmannTest,
    ::testing::Values(
        ReadCase{"IntegerKinds", "[0,1,-1,9223372036854775807,9223372036854775808,-9223372036854775808,"
                                 "18446744073709551615]"},
        ReadCase{"NegativeZeroInteger", "[-0,0,-0.0,0.0,-0e1]"},
        ReadCase{"NegativeZeroAlone", "-0"},
        ReadCase{"NegativeZeroInString", R"(["-0","2024-01-02"])"},
        ReadCase{"BeyondSixtyFourBits", "[18446744073709551616,-9223372036854775809,123456789012345678901234567890]"},
        ReadCase{"Doubles", "[1e308,1e-400,-1e-400,2.2250738585072014e-308,4.9e-324,0.1,1E2,1e+2,1.5e-7]"},
        ReadCase{"DoubleOverflow", "[1e400]"},
        ReadCase{"ByteOrderMark", "\xEF\xBB\xBF{\"a\":1}"},
        ReadCase{"BytesAfterNul", std::string("[1]\0tail", 9)},
        ReadCase{"RepeatedKeys", R"({"a":1,"b":2,"a":{"c":3}})"},
        ReadCase{"RepeatedKeysInALargeObject", manyKeysWithRepeats()},
        ReadCase{"Escapes", R"(["\"\\\/\b\f\n\r\t\u0041\u00e9\u20ac\ud83d\ude00\u0000"])"},
        ReadCase{"LoneHighSurrogate", R"(["\ud800"])"},
        ReadCase{"LoneLowSurrogate", R"(["\udc00"])"},
        ReadCase{"HighSurrogateThenLetter", R"(["\ud800\u0041"])"},
        ReadCase{"BadEscape", R"(["\x41"])"},
        ReadCase{"OverlongUtf8", "[\"\xC0\xAF\"]"},
        ReadCase{"SurrogateInUtf8", "\"\xED\xA0\x80\""},
        ReadCase{"ValidUtf8", "{\"caf\xC3\xA9\":\"\xF0\x9F\x98\x80\"}"},
        ReadCase{"ControlInString", "\"a\x01\""},
        ReadCase{"Whitespace", " \t\r\n[ 1 , { \"a\" : null } ]\r\n"},
        ReadCase{"FormFeed", "\f[1]"},
        ReadCase{"Literals", "[true,false,null]"},
        ReadCase{"ShortLiteral", "tru"},
        ReadCase{"LongLiteral", "nulll"},
        ReadCase{"LeadingZero", "01"},
        ReadCase{"BareDot", "[1.]"},
        ReadCase{"PlusSign", "+1"},
        ReadCase{"OpenExponent", "[1e+]"},
        ReadCase{"Hex", "0x10"},
        ReadCase{"NotANumber", "NaN"},
        ReadCase{"TopLevelString", "\"text\""},
        ReadCase{"OnlySpaces", "   "},
        ReadCase{"TrailingComma", R"({"a":1,})"},
        ReadCase{"NumberKey", "{1:2}"},
        ReadCase{"EmptyContainers", R"({"a":{},"b":[],"c":[{}]})"}),
    [](const ::testing::TestParamInfo<ReadCase> &info) { return std::string(info.param.name); });

TEST(ParseLikeNlohmann, DeeperThanTheQuickReaderGoes)
{
    // Well above the default limit of 512, so a higher one is passed; nlohmann's parser has none,
    // and the two could not agree otherwise.
    const std::string text = nestedArrays(3000);
    EXPECT_EQ(ours(text, 5000), nlohmanns(text));
}

// Texts from JSON pieces and stray bytes: mostly broken, some valid, each read both ways.
TEST(ParseLikeNlohmann, RandomTextsGiveTheSameValueOrError)
{
    // Besides whole tokens there are halves: the two bytes of one UTF-8 character, a lone quote
    // and a lone backslash. Put side by side they may join into something valid or break what
    // follows.
    const char *pieces[] = {"{", "}", "[", "]", ",", ":", "\"a\"", "\"b\"", "\"\\u00e9\"", "\"\\ud800\"", "0",
                            "-0", "-", "1.5", "e", "E+", "7", "18446744073709551616", "true", "null", " ", "\n",
                            "\xC3", "\xA9", "\"", "\\", "\x01"};
    std::mt19937 generator(13);
    for (int i = 0; i < 20000; ++i)
    {
        std::string text;
        // One to 16 pieces, each with at most one opening bracket, so the depth limit of our
        // reader never comes into play.
        for (int length = 1 + int(generator() % 16); length > 0; --length)
            text += pieces[generator() % std::size(pieces)];
        ASSERT_EQ(ours(text), nlohmanns(text)) << ::testing::PrintToString(text);
    }
}

TEST(ParseLikeNlohmann, RandomDocumentsReadBackAsWritten)
{
    std::mt19937 generator(14);
    // A std::function, because the lambda calls itself by this name; it is captured by reference
    // and so must live as long as the calls do.
    std::function<Json(int)> randomValue = [&](int depth) -> Json {
        // Beyond depth 4 only the six scalar cases can be drawn, so containers end at depth 4 and
        // the recursion always stops.
        switch (generator() % (depth > 4 ? 6 : 8))
        {
        // Both draws are below 2^32, so the result stays within about 2^44 either way and cannot
        // overflow; it is often negative.
        case 0: return Json(std::int64_t(generator()) - std::int64_t(generator()) * 4096);
        // Fills all 64 bits, so about half of the values are above the largest signed integer.
        case 1: return Json(std::uint64_t(generator()) << 32 | generator());
        // Dividing by 64 is exact in binary, and the result is always finite; the writer would
        // throw on anything else.
        case 2: return Json(double(std::int32_t(generator())) / 64.0);
        case 3: return Json(std::string(1 + generator() % 20, char('a' + generator() % 26)));
        case 4: return Json(generator() % 2 == 0);
        case 5: return Json();
        case 6:
        {
            Json array = Json::array();
            for (int n = int(generator() % 5); n > 0; --n)
                array.push_back(randomValue(depth + 1));
            return array;
        }
        default:
        {
            Json object = Json::object();
            // Up to 23 assignments over 30 possible keys; a repeated key overwrites its earlier
            // value, so the object may end up with fewer members.
            for (int n = int(generator() % 24); n > 0; --n)
                object["key" + std::to_string(generator() % 30)] = randomValue(depth + 1);
            return object;
        }
        }
    };
    for (int i = 0; i < 300; ++i)
    {
        const std::string text = writeJson(randomValue(0));
        // The two readings are compared with each other, not with the generated value: a positive
        // number from case 0 is stored as signed but read back as unsigned, and described() would
        // tell them apart.
        ASSERT_EQ(ours(text), nlohmanns(text)) << text;
    }
}

} // namespace
