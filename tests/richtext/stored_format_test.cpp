// tests/richtext/stored_format_test.cpp: stored JSON -> operations -> tree -> operations -> JSON,
// the read errors, the video rule and the app's "worldNode" values.
#include "richtext_test_support.h"

#include "richtext/document/app_attributes.h"
#include "richtext/document/errors.h"

#include <gtest/gtest.h>

#include <vector>

namespace richtext_test {
namespace {


// Reads and writes without building a tree, so the result shows what the operation list does by
// itself: joining runs of equal style and putting line breaks around videos.
std::string throughOperations(const std::string &stored)
{
    return writeStoredDelta(readStoredDelta(std::string_view(stored)));
}

// Goes the same way but builds the node tree in between and takes the operations back from it. The
// tree puts attributes in its own order and closes an open last line, which can make its output
// differ from throughOperations.
std::string throughTree(const std::string &stored)
{
    return writeStoredDelta(Root::fromDelta(readStoredDelta(std::string_view(stored)))->toDelta());
}

// --- round trips ---

struct RoundTripCase
{
    std::string name;
    std::string stored;
    std::string expected;   // empty: the stored text itself
};

class StoredRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// Both paths must give the same text, so a document that the tree alone would reorder or complete
// does not belong in this table.
TEST_P(StoredRoundTrip, IsStableThroughOperationsAndTree)
{
    // An empty expectation falls back to the stored text, which is how most rows say that nothing
    // may change.
    const std::string expected = GetParam().expected.empty() ? GetParam().stored : GetParam().expected;
    EXPECT_EQ(throughOperations(GetParam().stored), expected);
    const std::string written = throughTree(GetParam().stored);
    EXPECT_EQ(written, expected);
    EXPECT_EQ(throughTree(written), written);   // a second load and save changes nothing
}

// The attributes sit on "b" between a plain "a" and a plain newline, so a style that spread to a
// neighbour would show in the output.
std::string textWith(const std::string &attributes)
{
    return R"([{"insert":"a"},{"insert":"b","attributes":)" + attributes + R"(},{"insert":"\n"}])";
}

// Line attributes are stored on the newline that ends the line, so the text before it stays a
// separate plain insert.
std::string lineWith(const std::string &attributes)
{
    return R"([{"insert":"a"},{"insert":"\n","attributes":)" + attributes + "}]";
}

// Joins hand-written documents with one generated row for each attribute value. Neighbouring
// inserts with equal attributes are expected back as one: a bold "ab" and a bold "c" return as
// "abc".
std::vector<RoundTripCase> roundTripCases()
{
    std::vector<RoundTripCase> cases{
        {"plain_text", R"([{"insert":"Hello world\nSecond line\n"}])", ""},
        {"empty_document", R"([{"insert":"\n"}])", ""},
        {"separate_newline_joins", R"([{"insert":"abc"},{"insert":"\n"}])", R"([{"insert":"abc\n"}])"},
        {"split_text_joins", R"([{"insert":"ab","attributes":{"bold":true}},{"insert":"c","attributes":{"bold":true}},{"insert":"\n"}])",
         R"([{"insert":"abc","attributes":{"bold":true}},{"insert":"\n"}])"},
        {"several_inline_attributes", textWith(R"({"bold":true,"italic":true,"size":"large","color":"#FF112233"})"), ""},
        {"heading_keeps_two_inserts", R"([{"insert":"Title"},{"insert":"\n","attributes":{"header":1}},{"insert":"Body\n"}])", ""},
        {"list_block_then_plain_line", R"([{"insert":"one"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"two"},)"
                                       R"({"insert":"\n","attributes":{"list":"bullet"}},{"insert":"after\n"}])", ""},
        {"neighbouring_lists_differ", R"([{"insert":"one"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"two"},)"
                                      R"({"insert":"\n","attributes":{"list":"ordered"}}])", ""},
        {"block_attributes_together", lineWith(R"({"header":2,"line-height":1.5,"align":"center","list":"checked","indent":1})"), ""},
        {"image_inside_text", R"([{"insert":"a"},{"insert":{"image":"p.png"},"attributes":{"width":"120","height":"80"}},{"insert":"b\n"}])", ""},
        {"video_line_at_the_end", R"([{"insert":"a\n"},{"insert":{"video":"v.mp4"}},{"insert":"\n"}])", ""},
        {"divider_and_custom", R"([{"insert":{"divider":"hr"}},{"insert":"\n"},{"insert":{"custom":"{\"notes\":\"x\"}"}},{"insert":"\n"}])", ""},
        {"unknown_embed_type", R"([{"insert":{"formula":{"tex":"x^2"}}},{"insert":"\n"}])", ""},
        {"surrogate_pairs", R"([{"insert":"😀 a"},{"insert":"😀","attributes":{"bold":true}},{"insert":"\n"}])", ""},
        {"escapes_read_as_text", R"([{"insert":"\u00e9 \"q\" \\ \t\u0001\n"}])", "[{\"insert\":\"\xC3\xA9 \\\"q\\\" \\\\ \\t\\u0001\\n\"}]"},
        {"world_node_mark", textWith(R"({"worldNode":"0e6f2c5e-5b2a-4d8e-9a51-2f1c3b4d5e6f"})"), ""},
        {"footnote_mark", textWith(R"({"footnote":"See the appendix."})"), ""},
        {"tracked_changes", R"([{"insert":"new","attributes":{"tracked-insert":"Ann"}},{"insert":"old","attributes":{"tracked-delete":"Author"}},)"
                            R"({"insert":"\n","attributes":{"tracked-insert":"Ann"}}])", ""},
        {"speaker_beat", R"([{"insert":"Hello there.","attributes":{"speaker":"Mara"}},{"insert":"\n"}])", ""},
        {"code_fence_language", R"([{"insert":"let x"},{"insert":"\n","attributes":{"code-block":true,"x-md-codeblock-lang":"rust"}}])", ""},
        {"unknown_key_with_object_value", textWith(R"({"bold":true,"x-review":{"by":"Ann","ids":[1,2]}})"), ""},
    };
    // The values are JSON text pasted in as they stand, so the number 14 and the string "14.5" are
    // different cases and each must come back in its own type.
    const std::vector<std::pair<const char *, const char *>> inlineAttributes{
        {"bold", "true"}, {"italic", "true"}, {"small", "true"}, {"underline", "true"}, {"strike", "true"},
        {"code", "true"}, {"script", R"("sub")"}, {"script", R"("super")"}, {"font", R"("Inter")"},
        {"size", R"("huge")"}, {"size", "14"}, {"size", R"("14.5")"}, {"link", R"("https://example.org")"},
        {"color", R"("#FF0000FF")"}, {"background", R"("yellow")"}, {"placeholder", "true"},
        {"width", R"("10")"}, {"height", "20"}, {"style", R"("x: 1")"}, {"token", R"("")"}};
    // Keys such as script and size occur more than once, so the number of rows so far is added to
    // keep names unique. With 21 rows already in the list, the first name is inline_bold_21.
    for (const auto &[key, value] : inlineAttributes)
        cases.push_back({std::string("inline_") + key + "_" + std::to_string(cases.size()), textWith(std::string("{\"") + key + "\":" + value + "}"), ""});
    // The number 2.0 has to be written back with its decimal part; a plain 2 would fail the
    // comparison.
    const std::vector<std::pair<const char *, const char *>> lineAttributes{
        {"header", "1"}, {"header", "6"}, {"line-height", "1.15"}, {"line-height", "2.0"}, {"align", R"("justify")"},
        {"direction", R"("rtl")"}, {"list", R"("bullet")"}, {"list", R"("ordered")"}, {"list", R"("unchecked")"},
        {"code-block", "true"}, {"blockquote", "true"}, {"indent", "3"}, {"highlight", R"("#80FFEB3B")"}};
    for (const auto &[key, value] : lineAttributes)
        cases.push_back({std::string("line_") + key + "_" + std::to_string(cases.size()), lineWith(std::string("{\"") + key + "\":" + value + "}"), ""});
    // GoogleTest accepts just letters, digits and underscores in a parameter name, and keys such
    // as line-height bring hyphens with them: line_line-height_43 becomes line_line_height_43. The
    // loops take references, so the rows themselves change.
    for (RoundTripCase &row : cases) {
        for (char &c : row.name) {
            if (c == '-')
                c = '_';
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Documents, StoredRoundTrip, ::testing::ValuesIn(roundTripCases()), rowName);

TEST(StoredFormat, LengthsCountUtf16UnitsEmbedsAndNewlines)
{
    // 😀 is a surrogate pair: 2; the image 1; each newline 1.
    EXPECT_EQ(readStoredDelta(std::string_view(R"([{"insert":"😀a"},{"insert":{"image":"p"}},{"insert":"\n"}])")).length(), 5);
    // The tree must count as the operations do, because offsets into the one are used in the
    // other.
    EXPECT_EQ(tree(R"([{"insert":"😀a"},{"insert":{"image":"p"}},{"insert":"\n"}])")->length(), 5);
}

TEST(StoredFormat, OperationsKeepAnUnregisteredKeysPlaceTheTreeWritesRegistryOrder)
{
    // The keys are deliberately out of registry order: the operations must return them as they
    // came, while the tree puts bold first and worldNode last.
    const std::string stored = textWith(R"({"worldNode":"0e6f2c5e-5b2a-4d8e-9a51-2f1c3b4d5e6f","italic":true,"bold":true})");
    EXPECT_EQ(throughOperations(stored), stored);
    // Member order has no meaning in JSON; the tree's own order is the registry's.
    EXPECT_EQ(throughTree(stored), textWith(R"({"bold":true,"italic":true,"worldNode":"0e6f2c5e-5b2a-4d8e-9a51-2f1c3b4d5e6f"})"));
}

// Reading alone does not complete the text; building the tree adds the missing newline. The two
// paths therefore differ here, and a row for this document in StoredRoundTrip would fail.
TEST(StoredFormat, TextWithoutFinalNewlineIsReadAndTheTreeClosesTheLine)
{
    EXPECT_EQ(throughOperations(R"([{"insert":"abc"}])"), R"([{"insert":"abc"}])");
    EXPECT_EQ(throughTree(R"([{"insert":"abc"}])"), R"([{"insert":"abc\n"}])");
}

// --- read errors ---

enum class ReadError { Format, Type, Argument };

// One stored text that must be refused and the kind of error it must raise.
struct ReadErrorCase
{
    const char *name;
    // A std::string and not a pointer, because one row builds its text at run time.
    std::string stored;
    ReadError kind;
    const char *message;   // the whole message of an argument error
};

class StoredReadError : public ::testing::TestWithParam<ReadErrorCase> {};

// Each handler checks that its own error type is the one the row expects, so a wrong kind fails
// with the error's text. An exception of another type leaves the body and GoogleTest reports it.
TEST_P(StoredReadError, RefusesWithTheReadError)
{
    const ReadErrorCase &row = GetParam();
    try {
        (void)readStoredDelta(std::string_view(row.stored));
        // Reached when nothing was thrown. FAIL records the failure and returns; it does not
        // throw, so no handler below takes it for a read error.
        FAIL() << "read without error";
    } catch (const ArgumentError &error) {
        EXPECT_EQ(row.kind, ReadError::Argument) << error.what();
        // For argument errors name() holds the whole message, and it is compared in full. The
        // other kinds leave the message field empty, and it is not looked at.
        EXPECT_EQ(error.name().toStdString(), row.message);
    } catch (const TypeError &error) {
        EXPECT_EQ(row.kind, ReadError::Type) << error.what();
    } catch (const FormatError &error) {
        EXPECT_EQ(row.kind, ReadError::Format) << error.what();
    }
}

// Format errors are texts the JSON reader refuses: cut short, holding the byte FF, which UTF-8
// does not use, or nested 600 deep. Type errors are valid JSON of the wrong shape, including a
// retain beyond the 64-bit range. Argument errors are readable lists that do not make a document,
// because they are empty, have an unknown operation, or retain or delete.
INSTANTIATE_TEST_SUITE_P(Texts, StoredReadError, ::testing::Values(
    ReadErrorCase{"not_json", R"([{"insert":)", ReadError::Format, ""},
    ReadErrorCase{"not_utf8", "[{\"insert\":\"\xFF\\n\"}]", ReadError::Format, ""},
    ReadErrorCase{"nested_too_deep", std::string(600, '[') + std::string(600, ']'), ReadError::Format, ""},
    ReadErrorCase{"not_a_list", R"({"insert":"a\n"})", ReadError::Type, ""},
    ReadErrorCase{"member_not_an_object", R"(["a\n"])", ReadError::Type, ""},
    ReadErrorCase{"insert_of_a_number", R"([{"insert":5}])", ReadError::Type, ""},
    ReadErrorCase{"embed_without_member", R"([{"insert":{}}])", ReadError::Type, ""},
    ReadErrorCase{"attributes_not_an_object", R"([{"insert":"a\n","attributes":[1]}])", ReadError::Type, ""},
    ReadErrorCase{"negative_retain", R"([{"retain":-1}])", ReadError::Type, ""},
    ReadErrorCase{"real_retain", R"([{"retain":1.5}])", ReadError::Type, ""},
    ReadErrorCase{"retain_too_large", R"([{"retain":99999999999999999999}])", ReadError::Type, ""},
    ReadErrorCase{"empty_list", "[]", ReadError::Argument, "Document Delta cannot be empty."},
    ReadErrorCase{"only_empty_text", R"([{"insert":""}])", ReadError::Argument, "Document Delta cannot be empty."},
    ReadErrorCase{"op_without_insert", R"([{"text":"a\n"}])", ReadError::Argument, "Invalid data for Delta operation."},
    ReadErrorCase{"retain_first", R"([{"retain":1},{"insert":"\n"}])", ReadError::Argument, "Document can only contain insert operations but retain found."},
    ReadErrorCase{"delete_later", R"([{"insert":"a\n"},{"delete":1}])", ReadError::Argument, "Document can only contain insert operations but delete found."}),
    rowName);

TEST(StoredReadErrorValue, NamesWhatWasRefused)
{
    try {
        (void)readStoredDelta(std::string_view(R"([{"insert":"a\n"},{"text":"b"}])"));
        FAIL();
    } catch (const ArgumentError &error) {
        // An unknown operation is reported by itself, without the valid one before it.
        EXPECT_EQ(brevadine::common::writeJson(error.value()), R"({"text":"b"})");
    }
    try {
        (void)readStoredDelta(std::string_view(R"([{"retain":2},{"insert":"\n"}])"));
        FAIL();
    } catch (const ArgumentError &error) {
        // A retain is a sound operation that has no place in a document, so here the error carries
        // the whole list.
        EXPECT_EQ(brevadine::common::writeJson(error.value()), R"([{"retain":2},{"insert":"\n"}])");
    }
}

// --- the video rule ---

struct VideoCase
{
    const char *name;
    const char *stored;
    const char *expected;
};

class VideoRule : public ::testing::TestWithParam<VideoCase> {};

// The first pass works on the operations alone, so the line breaks must already be there before a
// tree is built.
TEST_P(VideoRule, PutsAVideoOnALineOfItsOwnAndStaysPut)
{
    std::string text = throughOperations(GetParam().stored);
    EXPECT_EQ(text, GetParam().expected);
    // Each save feeds the next load, so a newline added on each round would pile up and show in
    // the final comparison.
    for (int save = 0; save < 3; ++save)
        text = throughTree(text);
    EXPECT_EQ(text, GetParam().expected);   // later loads and saves add nothing
}

// In the first row "a" gets a newline before the video and "b" gets one in front of it. A break is
// added just where one is missing: a video at the start needs none before it, and an existing
// newline after it is enough, attributes included. Of two videos in a row, the first gets its own
// newline.
INSTANTIATE_TEST_SUITE_P(Documents, VideoRule, ::testing::Values(
    VideoCase{"breaks_before_and_after", R"([{"insert":"a"},{"insert":{"video":"v"}},{"insert":"b\n"}])",
              R"([{"insert":"a\n"},{"insert":{"video":"v"}},{"insert":"\nb\n"}])"},
    VideoCase{"break_after_a_closing_video", R"([{"insert":"a\n"},{"insert":{"video":"v"}}])",
              R"([{"insert":"a\n"},{"insert":{"video":"v"}},{"insert":"\n"}])"},
    VideoCase{"final_newline_is_enough", R"([{"insert":"a\n"},{"insert":{"video":"v"}},{"insert":"\n"}])",
              R"([{"insert":"a\n"},{"insert":{"video":"v"}},{"insert":"\n"}])"},
    VideoCase{"video_line_keeps_its_attributes", R"([{"insert":{"video":"v"}},{"insert":"\n","attributes":{"align":"center"}}])",
              R"([{"insert":{"video":"v"}},{"insert":"\n","attributes":{"align":"center"}}])"},
    VideoCase{"two_videos", R"([{"insert":{"video":"1"}},{"insert":{"video":"2"}},{"insert":"\n"}])",
              R"([{"insert":{"video":"1"}},{"insert":"\n"},{"insert":{"video":"2"}},{"insert":"\n"}])"},
    VideoCase{"images_get_no_break", R"([{"insert":"a"},{"insert":{"image":"p"}},{"insert":"b\n"}])",
              R"([{"insert":"a"},{"insert":{"image":"p"}},{"insert":"b\n"}])"}),
    rowName);

// --- world node marks ---

struct WorldNodeCase
{
    const char *name;
    const char *value;
    std::vector<const char *> ids;
};

class WorldNodeValue : public ::testing::TestWithParam<WorldNodeCase> {};

// The ids are compared as QUuid values, so upper or lower case in the text makes no difference,
// but their order and number do.
TEST_P(WorldNodeValue, ReadsTheIds)
{
    QList<QUuid> expected;
    for (const char *id : GetParam().ids)
        expected.append(QUuid::fromString(QLatin1String(id)));
    EXPECT_EQ(worldNodeIds(QString::fromUtf8(GetParam().value)), expected);
}

// Outer spaces are dropped. QUuid itself would parse the form in braces, but worldNodeIds refuses
// it. An array counts as a whole: one bad member gives an empty list, not the ids that could be
// read.
INSTANTIATE_TEST_SUITE_P(Values, WorldNodeValue, ::testing::Values(
    WorldNodeCase{"one_id", "0e6f2c5e-5b2a-4d8e-9a51-2f1c3b4d5e6f", {"0e6f2c5e-5b2a-4d8e-9a51-2f1c3b4d5e6f"}},
    WorldNodeCase{"upper_case_and_spaces", "  0E6F2C5E-5B2A-4D8E-9A51-2F1C3B4D5E6F ", {"0e6f2c5e-5b2a-4d8e-9a51-2f1c3b4d5e6f"}},
    WorldNodeCase{"array_of_two", R"(["0e6f2c5e-5b2a-4d8e-9a51-2f1c3b4d5e6f","11111111-2222-4333-8444-555555555555"])",
                  {"0e6f2c5e-5b2a-4d8e-9a51-2f1c3b4d5e6f", "11111111-2222-4333-8444-555555555555"}},
    WorldNodeCase{"empty", "  ", {}},
    WorldNodeCase{"not_an_id", "Mara", {}},
    WorldNodeCase{"braces_are_not_ours", "{0e6f2c5e-5b2a-4d8e-9a51-2f1c3b4d5e6f}", {}},
    WorldNodeCase{"broken_array", R"(["0e6f2c5e-5b2a-4d8e-9a51-2f1c3b4d5e6f",)", {}},
    WorldNodeCase{"array_with_a_bad_member", R"(["0e6f2c5e-5b2a-4d8e-9a51-2f1c3b4d5e6f","x"])", {}}),
    rowName);

TEST(WorldNodeValueText, WritesOneIdPlainAndSeveralAsAnArray)
{
    const QUuid a = QUuid::fromString(QLatin1String("0e6f2c5e-5b2a-4d8e-9a51-2f1c3b4d5e6f"));
    const QUuid b = QUuid::fromString(QLatin1String("11111111-2222-4333-8444-555555555555"));
    // A single id is written without the braces that QUuid's own toString adds by default, because
    // worldNodeIds would not read them back.
    EXPECT_EQ(worldNodeValue({a}), QStringLiteral("0e6f2c5e-5b2a-4d8e-9a51-2f1c3b4d5e6f"));
    // Several ids are checked by reading them back, which proves the order without fixing the
    // exact spelling of the array.
    EXPECT_EQ(worldNodeIds(worldNodeValue({a, b})), (QList<QUuid>{a, b}));
    EXPECT_TRUE(worldNodeValue({}).isEmpty());
}

TEST(CustomEmbed, ReadsItsOneMemberJsonText)
{
    // The name of the one member becomes the type of the embed.
    const CustomBlockEmbed custom = CustomBlockEmbed::fromJsonString(QStringLiteral(R"({"notes":{"id":3}})"));
    EXPECT_EQ(custom.type(), QStringLiteral("notes"));
    // Inside a Delta the custom embed holds the JSON as text, not as a nested object, the same
    // form as in the divider_and_custom row.
    EXPECT_EQ(custom.toEmbeddable(), Embeddable(QStringLiteral("custom"), Json(R"({"notes":{"id":3}})")));
    // The errors split as they do for stored documents: broken JSON is a format error, while valid
    // JSON that is not an object is a type error.
    EXPECT_THROW((void)CustomBlockEmbed::fromJsonString(QStringLiteral("{")), FormatError);
    EXPECT_THROW((void)CustomBlockEmbed::fromJsonString(QStringLiteral("[1]")), TypeError);
}

} // namespace
} // namespace richtext_test
