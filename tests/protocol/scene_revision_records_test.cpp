// tests/protocol/scene_revision_records_test.cpp: named snapshots of a scene's text.
#include "tests/protocol/record_test_support.h"

namespace brevadine::protocol::testing {
namespace {

// Covers scene revisions through shared write-back and refusal suites plus one test of the kind
// enum, whose default is the point that needs most care. This text is the written form of a
// revision with no optional parts. It is the expected result for inputs where the kind is missing
// or null, and the starting record for the copy checks, so it has to name the manual kind. Its
// wordCount of 12 comes without any content, which shows that the count is carried and not worked
// out from the text.
#define MINIMAL_REVISION_JSON R"({"__className__":"SceneRevision","id":"eeeeeeee-eeee-4eee-aeee-eeeeeeeeeeee","sceneId":"99999999-9999-4999-8999-999999999999","title":"Before cuts","wordCount":12,"createdAt":"2024-01-02T03:04:05.000Z","kind":"manual"})"


INSTANTIATE_TEST_SUITE_P(SceneRevisionRoundTripTest, RecordWritesBack, ::testing::Values(
    // Without "kind" a snapshot is a manual one, and says so when written.
    RoundTripCase{"Minimal", &roundTrip<SceneRevision>, R"({"createdAt":"2024-01-02T03:04:05.000Z","wordCount":12,"title":"Before cuts","sceneId":"99999999-9999-4999-8999-999999999999","id":"eeeeeeee-eeee-4eee-aeee-eeeeeeeeeeee"})",
        MINIMAL_REVISION_JSON},
    RoundTripCase{"KindNull", &roundTrip<SceneRevision>, R"({"__className__":"SceneRevision","id":"eeeeeeee-eeee-4eee-aeee-eeeeeeeeeeee","sceneId":"99999999-9999-4999-8999-999999999999","title":"Before cuts","wordCount":12,"createdAt":"2024-01-02T03:04:05.000Z","kind":null})",
        MINIMAL_REVISION_JSON},
    RoundTripCase{"Full", &roundTrip<SceneRevision>, R"({"__className__":"SceneRevision","id":"eeeeeeee-eeee-4eee-aeee-eeeeeeeeeeee","sceneId":"99999999-9999-4999-8999-999999999999","scene":)" SCENE_JSON
        R"(,"title":"Before cuts","summary":"The long version","content":"[{\"insert\":\"It was dawn.\\n\"}]","wordCount":3,"createdAt":"2024-01-02T03:04:05.000Z","notes":"Keep","kind":"automatic","source":"autosave","correlationId":"batch-17"})",
        std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

// Only a missing or null kind falls back to manual; a wrong one is refused. Text that matches no
// name exactly, such as "Manual" or "restore", is an argument error, while a number is a type
// error, so 0 is not taken as an index into the enum.
INSTANTIATE_TEST_SUITE_P(SceneRevisionFailureTest, RecordRefuses, ::testing::Values(
    RefusalCase{"KindInOtherCase", &decodeOnly<SceneRevision>, R"({"sceneId":"99999999-9999-4999-8999-999999999999","title":"T","wordCount":1,"createdAt":"2024-01-02T03:04:05Z","kind":"Manual"})",
        Fails::Argument},
    RefusalCase{"KindUnknown", &decodeOnly<SceneRevision>, R"({"sceneId":"99999999-9999-4999-8999-999999999999","title":"T","wordCount":1,"createdAt":"2024-01-02T03:04:05Z","kind":"restore"})",
        Fails::Argument},
    RefusalCase{"KindNotText", &decodeOnly<SceneRevision>, R"({"sceneId":"99999999-9999-4999-8999-999999999999","title":"T","wordCount":1,"createdAt":"2024-01-02T03:04:05Z","kind":0})",
        Fails::Type},
    RefusalCase{"WithoutSceneId", &decodeOnly<SceneRevision>, R"({"title":"T","wordCount":1,"createdAt":"2024-01-02T03:04:05Z"})", Fails::Type},
    RefusalCase{"WithoutTitle", &decodeOnly<SceneRevision>, R"({"sceneId":"99999999-9999-4999-8999-999999999999","wordCount":1,"createdAt":"2024-01-02T03:04:05Z"})",
        Fails::Type},
    RefusalCase{"WithoutWordCount", &decodeOnly<SceneRevision>, R"({"sceneId":"99999999-9999-4999-8999-999999999999","title":"T","createdAt":"2024-01-02T03:04:05Z"})",
        Fails::Type},
    RefusalCase{"WithoutCreatedAt", &decodeOnly<SceneRevision>, R"({"sceneId":"99999999-9999-4999-8999-999999999999","title":"T","wordCount":1})", Fails::Type}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SceneRevisionKind, ReadsExactNamesAndKeepsItsDefaultThroughCopies)
{
    // The inner quotes belong to the input: the text is a JSON string, not a bare word.
    EXPECT_EQ(decode<SceneRevisionKind>(R"("automatic")"), SceneRevisionKind::automatic);
    // This form carries the enum's name in front, unlike the JSON, which holds just "manual". The
    // two can't stand in for each other.
    EXPECT_EQ(toString(SceneRevisionKind::manual), QStringLiteral("SceneRevisionKind.manual"));

    const SceneRevision revision = decode<SceneRevision>(MINIMAL_REVISION_JSON);
    // The kind can be replaced but never unset: the patch's "unset" keeps it.
    EXPECT_EQ(revision.copyWith({.kind = std::nullopt}).kind, SceneRevisionKind::manual);
    // Shows that the patch's kind is really applied, so the kept value above is not the result of
    // a patch that is ignored.
    EXPECT_EQ(revision.copyWith({.kind = SceneRevisionKind::automatic}).kind, SceneRevisionKind::automatic);
}

} // namespace
} // namespace brevadine::protocol::testing
