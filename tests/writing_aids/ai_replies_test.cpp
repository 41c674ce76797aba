// tests/writing_aids/ai_replies_test.cpp: the readers of model replies as tables: name lists in
// chatty, fenced and broken replies, the JSON object cut out of prose, the AI Editor's review
// with its defaults and its refusals, and the one failure every bad reply gives.
#include "app/writing_aids/editor_review.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

// Runs model replies through the parsers and checks either the value they return or the text of
// the failure they throw. Each call that may fail goes through outcome, which folds both endings
// into one variant, so success and failure sit in the same case tables. The name and object
// readers are driven by parameterised suites, while the review, its suggestions and their labels
// are checked by plain tests that loop over local rows. The text below is the expected value
// wherever a reply must be refused, so a changed message breaks all those cases at once.
const std::string kFormatFailure = "Unexpected response format";

// The reader's answer, or the failure's text.
template<typename Read>
auto outcome(Read read) -> std::variant<decltype(read()), std::string>
{
    // The value lands in the first alternative and a failure in the second. Read must therefore
    // not return std::string itself, or the two could not be told apart; a QString that held the
    // failure's words would still compare unequal to the failure.
    try {
        return read();
    } catch (const AiReplyFormatError &failure) {
        return std::string(failure.what());
    } catch (const std::exception &other) {
        // The prefix keeps an exception of another type from matching kFormatFailure, even when
        // its message is the same, and shows its text in the test output.
        return std::string("wrong failure: ") + other.what();
    }
}

struct NamesCase
{
    // Becomes the last part of the test's name, so it must be unique within the suite and hold
    // only letters, digits and underscores.
    const char *name;
    QString reply;
    // The alternative held decides the kind of case: a QStringList means the reply is read, a
    // std::string means it is refused.
    std::variant<QStringList, std::string> expected;
};

class ParseNames : public testing::TestWithParam<NamesCase> {};

TEST_P(ParseNames, ReadsTheBracketedListOrFails)
{
    EXPECT_EQ(outcome([&] { return AiPrompts::parseNames(GetParam().reply); }), GetParam().expected);
}

const QStringList kTwo{QStringLiteral("Erevan Dusk (brooding elven wanderer)"), QStringLiteral("Mira Ashfen (warm but secretive herbalist)")};

// Without brackets the whole trimmed reply is one name, comma included, and a lone "[" counts as
// that too; "] then [" is refused. With two lists, the span from the first "[" to the last "]" is
// no valid JSON. One entry that is not a string refuses the whole list. The huge case is
// well-formed, with 2,097,153 names in 8,388,613 characters, so its refusal rests on size and not
// on syntax.
INSTANTIATE_TEST_SUITE_P(Replies, ParseNames, testing::Values(
    NamesCase{"chatty", QStringLiteral("Here you go:\n[\"Erevan Dusk (brooding elven wanderer)\", \"Mira Ashfen (warm but secretive herbalist)\"]\nEnjoy"), kTwo},
    NamesCase{"fenced", QStringLiteral("```json\n[\"Erevan Dusk (brooding elven wanderer)\",\n \"Mira Ashfen (warm but secretive herbalist)\"]\n```"), kTwo},
    NamesCase{"no_brackets", QStringLiteral("  Erevan Dusk, Mira Ashfen \n"), QStringList{QStringLiteral("Erevan Dusk, Mira Ashfen")}},
    NamesCase{"only_an_opening_bracket", QStringLiteral("[Erevan"), QStringList{QStringLiteral("[Erevan")}},
    NamesCase{"empty_array", QStringLiteral("[]"), QStringList{}},
    NamesCase{"unicode_names", QStringLiteral("[\"Zoë \\u00C5rt\", \"\U0001F30A Tide\"]"), QStringList{QStringLiteral("Zoë Årt"), QStringLiteral("\U0001F30A Tide")}},
    NamesCase{"empty_reply", QString(), kFormatFailure},
    NamesCase{"blank_reply", QStringLiteral(" \n\u3000"), kFormatFailure},
    NamesCase{"reversed_brackets", QStringLiteral("] then [ "), kFormatFailure},
    NamesCase{"not_json", QStringLiteral("[Erevan, Mira]"), kFormatFailure},
    NamesCase{"a_number_among_them", QStringLiteral("[\"Erevan\", 7]"), kFormatFailure},
    NamesCase{"null_among_them", QStringLiteral("[\"Erevan\", null]"), kFormatFailure},
    NamesCase{"nested_list", QStringLiteral("[[\"Erevan\"], [\"Mira\"]]"), kFormatFailure},
    NamesCase{"objects", QStringLiteral("[{\"name\": \"Erevan\"}]"), kFormatFailure},
    NamesCase{"two_lists", QStringLiteral("[\"a\"] and [\"b\"]"), kFormatFailure},
    NamesCase{"deeply_nested", QString(100000, u'[') + QString(100000, u']'), kFormatFailure},
    NamesCase{"huge", u'[' + QStringLiteral("\"n\",").repeated(2 * 1024 * 1024) + QStringLiteral("\"n\"]"), kFormatFailure}),
    [](const auto &info) { return std::string(info.param.name); });

struct ObjectCase
{
    const char *name;
    QString reply;
    std::variant<QString, std::string> expected;
};

class ExtractJsonObject : public testing::TestWithParam<ObjectCase> {};

TEST_P(ExtractJsonObject, CutsFromTheFirstBraceToTheLast)
{
    EXPECT_EQ(outcome([&] { return AiPrompts::extractJsonObject(GetParam().reply); }), GetParam().expected);
}

// The cut looks at braces alone: "{ not json }" passes through unchanged, and finding bad JSON is
// left to whoever parses the result.
INSTANTIATE_TEST_SUITE_P(Replies, ExtractJsonObject, testing::Values(
    ObjectCase{"fenced_with_a_preamble", QStringLiteral("Sure! Here is the review:\n```json\n{\"summary\": \"Tight.\", \"suggestions\": []}\n```\n"),
               QStringLiteral("{\"summary\": \"Tight.\", \"suggestions\": []}")},
    ObjectCase{"nested_objects_kept_whole", QStringLiteral("x {\"a\": {\"b\": {}}} y"), QStringLiteral("{\"a\": {\"b\": {}}}")},
    ObjectCase{"not_decoded_here", QStringLiteral("{ not json }"), QStringLiteral("{ not json }")},
    ObjectCase{"no_brace", QStringLiteral("I could not review this."), kFormatFailure},
    ObjectCase{"empty", QString(), kFormatFailure},
    ObjectCase{"only_an_opening_brace", QStringLiteral("{\"summary\": "), kFormatFailure},
    ObjectCase{"reversed_braces", QStringLiteral("} oops {"), kFormatFailure}),
    [](const auto &info) { return std::string(info.param.name); });

// A suggestion's fields as text, for comparing.
QStringList fields(const Suggestion &suggestion)
{
    // The order must match the expected lists in the test below. No row there sets the applied
    // flag, so each one ends in "open".
    return {suggestion.type, suggestion.original, suggestion.suggested, suggestion.explanation, suggestion.severity,
            suggestion.applied ? QStringLiteral("applied") : QStringLiteral("open")};
}

TEST(EditorReview, SuggestionsTakeDefaultsForMissingAndNullFields)
{
    // A missing field and a null one give the same defaults: "style", "minor" and an empty
    // explanation. An empty string is a value, so severity "" stays "" and does not turn into
    // "minor". Unknown keys such as "extra" are ignored.
    const struct
    {
        const char *json;
        QStringList fields;
    } rows[] = {
        {R"({"type":"pacing","original":"a","suggested":"b","explanation":"why","severity":"significant"})",
         {"pacing", "a", "b", "why", "significant", "open"}},
        {R"({"original":"a","suggested":"b"})", {"style", "a", "b", "", "minor", "open"}},
        {R"({"type":null,"original":"a","suggested":"b","explanation":null,"severity":null,"extra":5})",
         {"style", "a", "b", "", "minor", "open"}},
        {R"({"type":"tone","original":"a","suggested":"b","severity":""})", {"tone", "a", "b", "", "", "open"}},
    };
    for (const auto &row : rows)
        EXPECT_EQ(fields(Suggestion::fromJson(common::parseJson(row.json))), row.fields) << row.json;
}

TEST(EditorReview, ReadsTheSummaryAndKeepsOnlyReplacements)
{
    // Nine entries go in and two come out. Entries that are not objects are skipped, as are
    // objects whose original or suggested text is empty or missing; the kept ones stay in their
    // order.
    const EditorReview review = EditorReview::fromJsonText(QStringLiteral(
        R"({"summary":"Vivid but slow.","suggestions":[)"
        R"({"type":"clarity","original":"very big","suggested":"vast"},)"
        R"("not an object", 3, null, [],)"
        R"({"original":"","suggested":"x"},{"original":"x","suggested":""},{"original":"x"},)"
        R"({"type":"grammar","original":"its","suggested":"it's"}]})"));
    EXPECT_EQ(review.summary, QStringLiteral("Vivid but slow."));
    // ASSERT, not EXPECT: the test must stop here on a wrong size, before the indexing below reads
    // past the end.
    ASSERT_EQ(review.suggestions.size(), 2u);
    EXPECT_EQ(review.suggestions[0].original, u"very big");
    EXPECT_EQ(review.suggestions[1].type, u"grammar");

    // An empty object is a valid review: both keys are optional, and null counts as absent.
    const EditorReview bare = EditorReview::fromJsonText(QStringLiteral("{}"));
    EXPECT_EQ(bare.summary, std::nullopt);
    EXPECT_TRUE(bare.suggestions.empty());
    EXPECT_EQ(EditorReview::fromJsonText(QStringLiteral(R"({"summary":null,"suggestions":null})")).summary, std::nullopt);
}

TEST(EditorReview, AnythingElseIsTheOneFormatFailure)
{
    // A wrong type is treated more harshly than a missing value: a suggestion whose original is 5
    // refuses the whole review, while an entry that is no object is merely skipped. The last row
    // shows that text after the object is refused, so prose has to be cut away before this reader
    // is called.
    const char *replies[] = {
        "",
        "not json",
        "[1, 2]",
        "\"a text\"",
        R"({"summary": 5})",
        R"({"summary": {"text": "nested"}})",
        R"({"suggestions": {"original": "a"}})",
        R"({"suggestions": "none"})",
        R"({"suggestions": [{"original": 5, "suggested": "b"}]})",
        R"({"suggestions": [{"original": "a", "suggested": ["b"]}]})",
        R"({"suggestions": [{"original": "a", "suggested": "b", "severity": true}]})",
        R"({"summary": "ok"} trailing)",
    };
    // The size is returned only to give outcome a simple type to compare. The extra parentheses
    // around the expected variant keep the macro from splitting at the comma in its template
    // arguments.
    for (const char *reply : replies)
        EXPECT_EQ(outcome([&] { return EditorReview::fromJsonText(QString::fromUtf8(reply)).suggestions.size(); }),
                  (std::variant<size_t, std::string>(kFormatFailure)))
            << reply;
    // Valid JSON nested 5,000 objects deep. Its only key is an unknown one, which would be ignored
    // at a normal depth, so the depth alone brings the refusal.
    const QString deep = QStringLiteral("{\"a\":").repeated(5000) + QStringLiteral("1") + QString(5000, u'}');
    EXPECT_EQ(outcome([&] { return EditorReview::fromJsonText(deep).suggestions.size(); }), (std::variant<size_t, std::string>(kFormatFailure)));
    // Called directly, fromJson throws on an array, whereas the same array inside a suggestions
    // list is passed over.
    EXPECT_EQ(outcome([] { return Suggestion::fromJson(common::Json::array()).type; }), (std::variant<QString, std::string>(kFormatFailure)));
}

TEST(EditorReview, TypeLabelsAndFirstLetters)
{
    // "vs" stays small, so raising the first letter of each word would be wrong here. The "élan"
    // row needs more than ASCII capitals, and an empty type gives an empty label.
    const struct
    {
        const char *type;
        const char *label;
    } rows[] = {{"show_vs_tell", "Show vs Tell"}, {"clarity", "Clarity"}, {"tone", "Tone"}, {"", ""}, {"élan", "Élan"}, {"Show", "Show"}};
    for (const auto &row : rows)
        EXPECT_EQ(suggestionTypeLabel(QString::fromUtf8(row.type)), QString::fromUtf8(row.label)) << row.type;
    // A letter outside the first plane is raised whole; half a pair is left as it is.
    EXPECT_EQ(upperFirst(QStringLiteral("\U00010428x")), QStringLiteral("\U00010400x"));
    // 0xD801 is the first unit of the letter above: U+10428 is D801 DC28 and its capital U+10400
    // is D801 DC00. Only the second unit differs, so the pair must be raised together, and without
    // its partner the unit must come back unchanged.
    const QString half = QString(QChar(0xD801)) + u'x';
    EXPECT_EQ(upperFirst(half), half);
}

} // namespace
} // namespace brevadine::app
