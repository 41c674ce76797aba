// tests/protocol/scene_tag_records_test.cpp: a project's scene tags and their links to scenes.
#include "tests/protocol/record_test_support.h"

namespace brevadine::protocol::testing {
namespace {

// Covers scene tags and the links that join them to scenes. The two records can nest each other: a
// tag lists its links, and a link may hold its tag. The shared suites check the written text and
// the refusals, and a last test checks that a copied tag owns its nested project and links. Both
// macros are complete written forms, used as expected results, and the link is also spliced into
// larger inputs.
#define TAG_JSON R"({"__className__":"SceneTag","id":"dddddddd-dddd-4ddd-9ddd-dddddddddddd","projectId":"22222222-2222-4222-9222-222222222222","name":"Flashback","createdAt":"2024-01-02T03:04:05.000Z"})"
// Its tagId equals the id in TAG_JSON, and the copy test compares against that same value, so the
// three have to stay in step.
#define LINK_JSON R"({"__className__":"SceneTagLink","id":"cccccccc-cccc-4ccc-8ccc-cccccccccccc","sceneId":"99999999-9999-4999-8999-999999999999","tagId":"dddddddd-dddd-4ddd-9ddd-dddddddddddd","createdAt":"2024-01-02T03:04:05.000Z"})"


// The minimal inputs list their keys in reverse, which shows that the written order comes from the
// record and not from the input. The nesting ends where the text ends: the innermost link has a
// tagId but no tag, and none is filled in from the level above.
INSTANTIATE_TEST_SUITE_P(SceneTagRoundTripTest, RecordWritesBack, ::testing::Values(
    // No sceneLinks reads as no list, not an empty one, and writes no key.
    RoundTripCase{"MinimalTag", &roundTrip<SceneTag>,
        R"({"createdAt":"2024-01-02T03:04:05.000Z","name":"Flashback","projectId":"22222222-2222-4222-9222-222222222222","id":"dddddddd-dddd-4ddd-9ddd-dddddddddddd"})",
        TAG_JSON},
    RoundTripCase{"FullTag", &roundTrip<SceneTag>,
        R"({"__className__":"SceneTag","id":"dddddddd-dddd-4ddd-9ddd-dddddddddddd","projectId":"22222222-2222-4222-9222-222222222222","project":)" PROJECT_JSON
        R"(,"name":"Flashback","colorHex":"#FF8800","description":"Scenes set in the past","createdAt":"2024-01-02T03:04:05.000Z","updatedAt":"2024-02-03T04:05:06.123Z","sceneLinks":[)" LINK_JSON
        R"(]})",
        std::nullopt},
    RoundTripCase{"MinimalLink", &roundTrip<SceneTagLink>,
        R"({"createdAt":"2024-01-02T03:04:05.000Z","tagId":"dddddddd-dddd-4ddd-9ddd-dddddddddddd","sceneId":"99999999-9999-4999-8999-999999999999","id":"cccccccc-cccc-4ccc-8ccc-cccccccccccc"})",
        LINK_JSON},
    // A link that nests its tag, whose links hold the same link again: both levels survive.
    RoundTripCase{"LinkNestingItsTag", &roundTrip<SceneTagLink>,
        R"({"__className__":"SceneTagLink","id":"cccccccc-cccc-4ccc-8ccc-cccccccccccc","sceneId":"99999999-9999-4999-8999-999999999999","scene":)" SCENE_JSON
        R"(,"tagId":"dddddddd-dddd-4ddd-9ddd-dddddddddddd","tag":{"__className__":"SceneTag","id":"dddddddd-dddd-4ddd-9ddd-dddddddddddd","projectId":"22222222-2222-4222-9222-222222222222","name":"Flashback","createdAt":"2024-01-02T03:04:05.000Z","sceneLinks":[)" LINK_JSON
        R"(]},"createdAt":"2024-01-02T03:04:05.000Z"})",
        std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

// A null inside sceneLinks is refused, not skipped. A tag given as plain text is refused as well,
// even though the tagId beside it is valid, so a broken optional part fails the whole link.
INSTANTIATE_TEST_SUITE_P(SceneTagFailureTest, RecordRefuses, ::testing::Values(
    RefusalCase{"TagWithoutProjectId", &decodeOnly<SceneTag>, R"({"name":"N","createdAt":"2024-01-02T03:04:05Z"})"},
    RefusalCase{"TagWithoutName", &decodeOnly<SceneTag>,
        R"({"projectId":"22222222-2222-4222-9222-222222222222","createdAt":"2024-01-02T03:04:05Z"})"},
    RefusalCase{"TagWithoutCreatedAt", &decodeOnly<SceneTag>,
        R"({"projectId":"22222222-2222-4222-9222-222222222222","name":"N"})"},
    RefusalCase{"TagLinksWithNull", &decodeOnly<SceneTag>,
        R"({"projectId":"22222222-2222-4222-9222-222222222222","name":"N","createdAt":"2024-01-02T03:04:05Z","sceneLinks":[null]})"},
    RefusalCase{"LinkWithoutSceneId", &decodeOnly<SceneTagLink>,
        R"({"tagId":"dddddddd-dddd-4ddd-9ddd-dddddddddddd","createdAt":"2024-01-02T03:04:05Z"})"},
    RefusalCase{"LinkWithoutTagId", &decodeOnly<SceneTagLink>,
        R"({"sceneId":"99999999-9999-4999-8999-999999999999","createdAt":"2024-01-02T03:04:05Z"})"},
    RefusalCase{"LinkTagNotAnObject", &decodeOnly<SceneTagLink>,
        R"({"sceneId":"99999999-9999-4999-8999-999999999999","tagId":"dddddddd-dddd-4ddd-9ddd-dddddddddddd","tag":"Flashback","createdAt":"2024-01-02T03:04:05Z"})"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SceneTagCopy, CopiesTheNestedProjectAndLinks)
{
    const SceneTag tag = decode<SceneTag>(
        R"({"projectId":"22222222-2222-4222-9222-222222222222","project":)" PROJECT_JSON
        R"(,"name":"Flashback","createdAt":"2024-01-02T03:04:05Z","sceneLinks":[)" LINK_JSON R"(]})");
    SceneTag copy = tag.copyWith();
    copy.project->name = QStringLiteral("Other");
    // Writes through the copy's list to an element, so a list shared with the original would show
    // up in the tagId check below.
    copy.sceneLinks->front().tagId = Uuid();
    EXPECT_EQ(tag.project->name, QStringLiteral("Saga"));
    EXPECT_EQ(tag.sceneLinks->front().tagId, Uuid::parse(u"dddddddd-dddd-4ddd-9ddd-dddddddddddd"));
    // Clearing leaves no list at all, not an empty one, so the key would also vanish from the
    // written text.
    EXPECT_FALSE(tag.copyWith({.sceneLinks = std::nullopt}).sceneLinks);
}

} // namespace
} // namespace brevadine::protocol::testing
