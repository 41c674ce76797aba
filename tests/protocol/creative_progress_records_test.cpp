// tests/protocol/creative_progress_records_test.cpp: stored progress targets, the server's progress
// snapshots and their enumerations.
#include "tests/protocol/record_registry_cases.h"

#include <any>
#include <string>
#include <vector>

namespace brevadine::protocol::testing::creative_progress_records {
namespace {

using namespace registry_cases;

// Nested in kFullProgress, whose projectId matches this id.
const std::string kProject = R"({"__className__":"Project","id":"00000000-0000-4000-8000-0000000000f0","name":"Strips",)"
                             R"("type":"fiction","isPinned":false,"createdAt":"2024-03-01T10:00:00.000Z",)"
                             R"("authorId":"00000000-0000-4000-8000-0000000000f1"})";

// Expected output when no unit kind is given: "pages" is filled in and written, while the two
// targets have no default and stay out.
const std::string kMinimalProgress = R"({"__className__":"CreativeProgress","id":"00000000-0000-4000-8000-000000000071",)"
                                     R"("projectId":"00000000-0000-4000-8000-0000000000f0","documentType":"screenplay",)"
                                     R"("documentId":"00000000-0000-4000-8000-000000000072","unitKind":"pages",)"
                                     R"("createdAt":"2024-03-01T10:00:00.000Z"})";
// The unit kind is "panels" and not the default, so losing it on reading would show. The word
// target of 0 must be written, which fails if the writer treats zero as unset.
const std::string kFullProgress = R"({"__className__":"CreativeProgress","id":"00000000-0000-4000-8000-000000000071",)"
                                  R"("projectId":"00000000-0000-4000-8000-0000000000f0","project":)" + kProject +
                                  R"(,"documentType":"comicBook","documentId":"00000000-0000-4000-8000-000000000072",)"
                                  R"("wordTarget":0,"unitTarget":120,"unitKind":"panels","createdAt":"2024-03-01T10:00:00.000Z",)"
                                  R"("updatedAt":"2024-03-02T11:30:00.000Z"})";
// A snapshot has no id, project or creation time of its own. Both counts and the unit kind are
// given, since none of them has a default to fall back on.
const std::string kMinimalSnapshot = R"({"__className__":"CreativeProgressSnapshot","documentType":"pictureBook",)"
                                     R"("documentId":"00000000-0000-4000-8000-000000000072","wordCount":512,)"
                                     R"("unitCount":24,"unitKind":"pages"})";
// Here the unit target is the zero one, where kFullProgress has a zero word target. Between them
// both fields are checked for keeping 0.
const std::string kFullSnapshot = R"({"__className__":"CreativeProgressSnapshot","documentType":"comicBook",)"
                                  R"("documentId":"00000000-0000-4000-8000-000000000072","wordCount":3050,"wordTarget":4000,)"
                                  R"("unitCount":87,"unitTarget":0,"unitKind":"panels"})";

// The first two rows reach the same text from absent and from null fields, so the two forms must
// read alike. The remaining rows use text already in written form and expect it back unchanged.
INSTANTIATE_TEST_SUITE_P(CreativeProgressRoundTrip, RecordWritesBack, ::testing::Values(
    RoundTripCase{"ProgressWithoutUnitKind", &roundTrip<CreativeProgress>,
                  R"({"id":"00000000-0000-4000-8000-000000000071","projectId":"00000000-0000-4000-8000-0000000000f0",)"
                  R"("documentType":"screenplay","documentId":"00000000-0000-4000-8000-000000000072",)"
                  R"("createdAt":"2024-03-01T10:00:00.000Z"})",
                  kMinimalProgress},
    RoundTripCase{"ProgressWithNullUnitKindAndTargets", &roundTrip<CreativeProgress>,
                  R"({"id":"00000000-0000-4000-8000-000000000071","projectId":"00000000-0000-4000-8000-0000000000f0",)"
                  R"("documentType":"screenplay","documentId":"00000000-0000-4000-8000-000000000072","wordTarget":null,)"
                  R"("unitTarget":null,"unitKind":null,"createdAt":"2024-03-01T10:00:00.000Z"})",
                  kMinimalProgress},
    // A target of 0 is set; only an absent one is left out.
    RoundTripCase{"FullProgressWithZeroWordTarget", &roundTrip<CreativeProgress>, kFullProgress, kFullProgress},
    RoundTripCase{"SnapshotWithoutTargets", &roundTrip<CreativeProgressSnapshot>, kMinimalSnapshot, kMinimalSnapshot},
    RoundTripCase{"FullSnapshot", &roundTrip<CreativeProgressSnapshot>, kFullSnapshot, kFullSnapshot}),
    [](const auto &info) { return std::string(info.param.name); });

// The round trip shows what is written; this looks at the decoded fields themselves.
TEST(CreativeProgressSnapshot, AbsentTargetsReadAsAbsent)
{
    const auto snapshot = decode<CreativeProgressSnapshot>(kMinimalSnapshot);
    EXPECT_FALSE(snapshot.wordTarget.has_value());
    EXPECT_FALSE(snapshot.unitTarget.has_value());
    // An empty optional does not equal 0, so this one comparison proves that the target is present
    // and that it is zero.
    EXPECT_EQ(decode<CreativeProgressSnapshot>(kFullSnapshot).unitTarget, 0);
}

// Sets a key in a parsed copy, replacing the old value or adding a new key. The value keeps its
// JSON type: 24.0 goes in as a floating number and "4000" as a string, which is what the refusal
// rows rely on.
std::string with(const std::string &input, const char *key, const Json &value)
{
    Json object = parse(input);
    object[key] = value;
    return text(object);
}

// An unknown enumeration name fails as Argument with a message naming the value and the
// enumeration, and case counts: "Pages" is not "pages". A missing field or a wrong JSON type fails
// as Type. Counts and targets refuse a decimal point, so 24.0 is rejected although it equals 24.
// "manuscript" is refused because CreativeDocumentType does not declare it.
INSTANTIATE_TEST_SUITE_P(CreativeProgressRejects, RecordRefuses, ::testing::Values(
    RefusalCase{"ManuscriptHasNoTargets", &decodeOnly<CreativeProgress>, with(kMinimalProgress, "documentType", "manuscript"),
                 Fails::Argument, R"(Value "manuscript" cannot be converted to "CreativeDocumentType")"},
    RefusalCase{"UnitKindInWrongCase", &decodeOnly<CreativeProgress>, with(kMinimalProgress, "unitKind", "Pages"),
                 Fails::Argument, R"(Value "Pages" cannot be converted to "CreativeUnitKind")"},
    RefusalCase{"SnapshotDocumentType", &decodeOnly<CreativeProgressSnapshot>, with(kMinimalSnapshot, "documentType", "book"),
                 Fails::Argument, R"(Value "book" cannot be converted to "CreativeDocumentType")"},
    // The stored targets default their unit kind; the server's snapshot must name it.
    RefusalCase{"SnapshotWithoutUnitKind", &decodeOnly<CreativeProgressSnapshot>, without(kMinimalSnapshot, "unitKind"),
                 Fails::Type, ""},
    RefusalCase{"SnapshotWithoutWordCount", &decodeOnly<CreativeProgressSnapshot>, without(kMinimalSnapshot, "wordCount"),
                 Fails::Type, ""},
    RefusalCase{"SnapshotCountWithDecimalPoint", &decodeOnly<CreativeProgressSnapshot>,
                 with(kMinimalSnapshot, "unitCount", 24.0), Fails::Type, ""},
    RefusalCase{"SnapshotTargetAsText", &decodeOnly<CreativeProgressSnapshot>, with(kMinimalSnapshot, "wordTarget", "4000"),
                 Fails::Type, ""},
    RefusalCase{"ProgressTargetFraction", &decodeOnly<CreativeProgress>, with(kMinimalProgress, "unitTarget", 1.5),
                 Fails::Type, ""},
    RefusalCase{"ProgressWithoutDocumentType", &decodeOnly<CreativeProgress>, without(kMinimalProgress, "documentType"),
                 Fails::Type, ""},
    RefusalCase{"ProgressWithoutCreatedAt", &decodeOnly<CreativeProgress>, without(kMinimalProgress, "createdAt"),
                 Fails::Type, ""}),
    [](const auto &info) { return std::string(info.param.name); });

// Covers both meanings of nullopt in one call, then checks that a plain copy shares no project
// with its source.
TEST(CreativeProgressCopy, ClearsATargetAndCopiesTheProject)
{
    const auto progress = decode<CreativeProgress>(kFullProgress);
    // The word target may be absent, so nullopt clears it. The unit kind must have a value, so
    // nullopt leaves it at "panels"; it does not fall back to the default "pages".
    const auto cleared = progress.copyWith({.wordTarget = std::nullopt, .unitKind = std::nullopt});
    EXPECT_FALSE(cleared.wordTarget.has_value());
    EXPECT_EQ(cleared.unitKind, CreativeUnitKind::panels);
    const auto copy = progress.copyWith();
    // The address comparison below dereferences the project, so an empty one has to end the test
    // first.
    ASSERT_TRUE(copy.project);
    EXPECT_NE(&*copy.project, &*progress.project);
    EXPECT_EQ(text(copy.toJson()), kFullProgress);
}

// One row for each enumeration. The struct is not a template, which lets rows for different
// enumerations share one parameterised test.
struct EnumCase
{
    const char *name;
    std::vector<std::string> values;
    // A plain function pointer hides the enumeration's type from the row; calling it lists the
    // names the enumeration declares.
    std::vector<std::string> (*declared)();
};

// Makes a failure name the row instead of dumping the struct's bytes.
void PrintTo(const EnumCase &row, std::ostream *out) { *out << row.name; }

// The caller must name E, as it cannot be deduced from the arguments.
template<typename E>
EnumCase enumCase(const char *name, std::vector<std::string> values)
{
    // The lambda captures nothing, which is what allows it to convert to the function pointer in
    // EnumCase. It can still use E, because each instance of the template has its own lambda.
    return {name, std::move(values), [] {
                std::vector<std::string> names;
                // E{} just selects the overload for this enumeration; its value plays no part. The
                // views are copied into strings so they can be compared with the expected list.
                for (std::string_view value : protocolEnumNames(E{}))
                    names.emplace_back(value);
                return names;
            }};
}

class CreativeProgressEnums : public ::testing::TestWithParam<EnumCase> {};

// The wire names, in their order.
TEST_P(CreativeProgressEnums, DeclareTheirValuesInOrder)
{
    EXPECT_EQ(GetParam().declared(), GetParam().values);
}

// Comparing whole lists catches a value that was added, dropped, renamed or moved. A new
// enumeration value therefore has to be added here too, in its declared place.
INSTANTIATE_TEST_SUITE_P(Enums, CreativeProgressEnums, ::testing::Values(
    enumCase<CreativeDocumentType>("CreativeDocumentType", {"pictureBook", "comicBook", "screenplay"}),
    enumCase<CreativeUnitKind>("CreativeUnitKind", {"pages", "panels"})),
    [](const auto &info) { return std::string(info.param.name); });

// The text form puts the enumeration's name before the value, unlike the wire form, which is the
// bare value such as "panels".
TEST(CreativeProgressEnumText, IsTheEnumerationNameAndTheValue)
{
    EXPECT_EQ(toString(CreativeDocumentType::pictureBook), u"CreativeDocumentType.pictureBook");
    EXPECT_EQ(toString(CreativeUnitKind::panels), u"CreativeUnitKind.panels");
}

// Enumerations are registered beside the records. Their samples are complete JSON texts, so the
// quotes inside the raw literals belong to them.
INSTANTIATE_TEST_SUITE_P(CreativeProgress, RecordRegistry, ::testing::Values(
    registryCase<CreativeProgress>("CreativeProgress", kMinimalProgress),
    registryCase<CreativeProgressSnapshot>("CreativeProgressSnapshot", kMinimalSnapshot),
    registryCase<CreativeDocumentType>("CreativeDocumentType", R"("screenplay")"),
    registryCase<CreativeUnitKind>("CreativeUnitKind", R"("panels")")),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::protocol::testing::creative_progress_records
