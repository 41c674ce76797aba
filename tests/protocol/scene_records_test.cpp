// tests/protocol/scene_records_test.cpp: scenes and the records that hold their text.
#include "tests/protocol/record_test_support.h"

namespace brevadine::protocol::testing {
namespace {

// Checks how a scene and its content are read, written and copied. The case lists feed shared
// suites with texts that must be written back or refused, while the separate tests decode a scene
// and look at its fields, for what a comparison of texts can't show: fresh ids, nested content
// after a second read, and the independence of copies. The macros hold nested records in their
// written form and are spliced between raw string pieces as one literal. They serve as input and
// expectation at once, so a change to key order or time format in a writer has to be matched here.
#define CONTENT_JSON R"({"__className__":"SceneContent","id":"aaaaaaaa-aaaa-4aaa-9aaa-aaaaaaaaaaaa","content":"[{\"insert\":\"It was dawn.\\n\"}]","createdAt":"2024-01-02T03:04:05.000Z","updatedAt":"2024-02-03T04:05:06.123Z"})"
// The sceneId is the id of the scene that FullScene nests this link in. The text has to be exactly
// what the link writes, because FullScene expects its whole input back.
#define TAG_LINK_JSON R"({"__className__":"SceneTagLink","id":"cccccccc-cccc-4ccc-8ccc-cccccccccccc","sceneId":"99999999-9999-4999-8999-999999999999","tagId":"dddddddd-dddd-4ddd-9ddd-dddddddddddd","createdAt":"2024-01-02T03:04:05.000Z"})"
// The kind is spelled out although it is the default, because a revision writes it in any case.
// Without it here, FullScene would get back a longer text than it put in.
#define REVISION_JSON R"({"__className__":"SceneRevision","id":"eeeeeeee-eeee-4eee-aeee-eeeeeeeeeeee","sceneId":"99999999-9999-4999-8999-999999999999","title":"Before cuts","wordCount":12,"createdAt":"2024-01-02T03:04:05.000Z","kind":"manual"})"
// SceneCopy relies on the body text "Too slow" to see that the original comment is untouched, so
// the two have to change together.
#define COMMENT_JSON R"({"__className__":"SceneComment","id":"ffffffff-ffff-4fff-bfff-ffffffffffff","sceneId":"99999999-9999-4999-8999-999999999999","authorProfileId":"33333333-3333-4333-a333-333333333333","body":"Too slow","createdAt":"2024-01-02T03:04:05.000Z"})"


// Placeholder-typed lists stay empty so the cases hold once those families declare their fields.
INSTANTIATE_TEST_SUITE_P(SceneRoundTripTest, RecordWritesBack, ::testing::Values(
    RoundTripCase{"MinimalScene", &roundTrip<Scene>,
        R"({"createdAt":"2024-01-02T03:04:05.000Z","wordCount":0,"status":"draft","sortOrder":1,"sceneNumber":1,"title":"Dawn","contentId":"aaaaaaaa-aaaa-4aaa-9aaa-aaaaaaaaaaaa","chapterId":"77777777-7777-4777-a777-777777777777","id":"99999999-9999-4999-8999-999999999999"})",
        SCENE_JSON},
    RoundTripCase{"FullScene", &roundTrip<Scene>,
        R"({"__className__":"Scene","id":"99999999-9999-4999-8999-999999999999","chapterId":"77777777-7777-4777-a777-777777777777","chapter":)" CHAPTER_JSON
        R"(,"contentId":"aaaaaaaa-aaaa-4aaa-9aaa-aaaaaaaaaaaa","content":)" CONTENT_JSON
        R"(,"title":"Dawn","summary":"The gate opens","sceneNumber":2,"sortOrder":3,"povCharacter":"Mara","location":"North gate","timelineLabel":"Day 1","status":"revised","sceneType":"action","wordCount":1534,"targetWordCount":2000,"characterCount":8800,"notes":"Needs a smell","createdAt":"2024-01-02T03:04:05.000Z","updatedAt":"2024-02-03T04:05:06.123Z","completedAt":"2024-03-04T05:06:07.123456Z","tagLinks":[)" TAG_LINK_JSON
        R"(],"worldNodeLinks":[],"timelineEventLinks":[],"revisions":[)" REVISION_JSON R"(],"comments":[)" COMMENT_JSON R"(]})",
        std::nullopt},
    // The status is free text: an empty or unknown one survives.
    RoundTripCase{"SceneWithEmptyStatus", &roundTrip<Scene>,
        R"({"__className__":"Scene","id":"99999999-9999-4999-8999-999999999999","chapterId":"77777777-7777-4777-a777-777777777777","contentId":"aaaaaaaa-aaaa-4aaa-9aaa-aaaaaaaaaaaa","title":"Dawn","sceneNumber":1,"sortOrder":1,"status":"","wordCount":0,"createdAt":"2024-01-02T03:04:05.000Z"})",
        std::nullopt},
    RoundTripCase{"SceneWithUnknownStatus", &roundTrip<Scene>,
        R"({"__className__":"Scene","id":"99999999-9999-4999-8999-999999999999","chapterId":"77777777-7777-4777-a777-777777777777","contentId":"aaaaaaaa-aaaa-4aaa-9aaa-aaaaaaaaaaaa","title":"Dawn","sceneNumber":1,"sortOrder":1,"status":"Polished","wordCount":0,"createdAt":"2024-01-02T03:04:05.000Z"})",
        std::nullopt},
    RoundTripCase{"SceneWithEmptyTagLinks", &roundTrip<Scene>,
        R"({"__className__":"Scene","id":"99999999-9999-4999-8999-999999999999","chapterId":"77777777-7777-4777-a777-777777777777","contentId":"aaaaaaaa-aaaa-4aaa-9aaa-aaaaaaaaaaaa","title":"Dawn","sceneNumber":1,"sortOrder":1,"status":"draft","wordCount":0,"createdAt":"2024-01-02T03:04:05.000Z","tagLinks":[]})",
        std::nullopt},
    RoundTripCase{"SceneCountsNull", &roundTrip<Scene>,
        R"({"__className__":"Scene","id":"99999999-9999-4999-8999-999999999999","chapterId":"77777777-7777-4777-a777-777777777777","contentId":"aaaaaaaa-aaaa-4aaa-9aaa-aaaaaaaaaaaa","title":"Dawn","sceneNumber":1,"sortOrder":1,"status":"draft","wordCount":0,"targetWordCount":null,"characterCount":null,"createdAt":"2024-01-02T03:04:05.000Z"})",
        SCENE_JSON},
    RoundTripCase{"MinimalSceneContent", &roundTrip<SceneContent>,
        R"({"createdAt":"2024-01-02T03:04:05.000Z","id":"aaaaaaaa-aaaa-4aaa-9aaa-aaaaaaaaaaaa"})",
        R"({"__className__":"SceneContent","id":"aaaaaaaa-aaaa-4aaa-9aaa-aaaaaaaaaaaa","createdAt":"2024-01-02T03:04:05.000Z"})"},
    RoundTripCase{"FullSceneContent", &roundTrip<SceneContent>, CONTENT_JSON, std::nullopt},
    // The text is opaque here: what is not rich-text JSON is carried all the same.
    RoundTripCase{"SceneContentNotRichText", &roundTrip<SceneContent>,
        R"({"__className__":"SceneContent","id":"aaaaaaaa-aaaa-4aaa-9aaa-aaaaaaaaaaaa","content":"[{\"insert\": broken","createdAt":"2024-01-02T03:04:05.000Z"})",
        std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

// One case per required key of a scene, each the minimal scene with that key left out or null.
INSTANTIATE_TEST_SUITE_P(SceneFailureTest, RecordRefuses, ::testing::Values(
    RefusalCase{"SceneWithoutChapterId", &decodeOnly<Scene>,
        R"({"contentId":"aaaaaaaa-aaaa-4aaa-9aaa-aaaaaaaaaaaa","title":"Dawn","sceneNumber":1,"sortOrder":1,"status":"draft","wordCount":0,"createdAt":"2024-01-02T03:04:05Z"})",
        Fails::Type},
    RefusalCase{"SceneWithoutContentId", &decodeOnly<Scene>,
        R"({"chapterId":"77777777-7777-4777-a777-777777777777","title":"Dawn","sceneNumber":1,"sortOrder":1,"status":"draft","wordCount":0,"createdAt":"2024-01-02T03:04:05Z"})",
        Fails::Type},
    RefusalCase{"SceneTitleNull", &decodeOnly<Scene>,
        R"({"chapterId":"77777777-7777-4777-a777-777777777777","contentId":"aaaaaaaa-aaaa-4aaa-9aaa-aaaaaaaaaaaa","title":null,"sceneNumber":1,"sortOrder":1,"status":"draft","wordCount":0,"createdAt":"2024-01-02T03:04:05Z"})",
        Fails::Type},
    RefusalCase{"SceneWithoutSceneNumber", &decodeOnly<Scene>,
        R"({"chapterId":"77777777-7777-4777-a777-777777777777","contentId":"aaaaaaaa-aaaa-4aaa-9aaa-aaaaaaaaaaaa","title":"Dawn","sortOrder":1,"status":"draft","wordCount":0,"createdAt":"2024-01-02T03:04:05Z"})",
        Fails::Type},
    RefusalCase{"SceneWithoutSortOrder", &decodeOnly<Scene>,
        R"({"chapterId":"77777777-7777-4777-a777-777777777777","contentId":"aaaaaaaa-aaaa-4aaa-9aaa-aaaaaaaaaaaa","title":"Dawn","sceneNumber":1,"status":"draft","wordCount":0,"createdAt":"2024-01-02T03:04:05Z"})",
        Fails::Type},
    RefusalCase{"SceneWithoutStatus", &decodeOnly<Scene>,
        R"({"chapterId":"77777777-7777-4777-a777-777777777777","contentId":"aaaaaaaa-aaaa-4aaa-9aaa-aaaaaaaaaaaa","title":"Dawn","sceneNumber":1,"sortOrder":1,"wordCount":0,"createdAt":"2024-01-02T03:04:05Z"})",
        Fails::Type},
    RefusalCase{"SceneWithoutWordCount", &decodeOnly<Scene>,
        R"({"chapterId":"77777777-7777-4777-a777-777777777777","contentId":"aaaaaaaa-aaaa-4aaa-9aaa-aaaaaaaaaaaa","title":"Dawn","sceneNumber":1,"sortOrder":1,"status":"draft","createdAt":"2024-01-02T03:04:05Z"})",
        Fails::Type},
    RefusalCase{"SceneWithoutCreatedAt", &decodeOnly<Scene>,
        R"({"chapterId":"77777777-7777-4777-a777-777777777777","contentId":"aaaaaaaa-aaaa-4aaa-9aaa-aaaaaaaaaaaa","title":"Dawn","sceneNumber":1,"sortOrder":1,"status":"draft","wordCount":0})",
        Fails::Type},
    RefusalCase{"SceneStatusNotText", &decodeOnly<Scene>,
        R"({"chapterId":"77777777-7777-4777-a777-777777777777","contentId":"aaaaaaaa-aaaa-4aaa-9aaa-aaaaaaaaaaaa","title":"Dawn","sceneNumber":1,"sortOrder":1,"status":3,"wordCount":0,"createdAt":"2024-01-02T03:04:05Z"})",
        Fails::Type},
    RefusalCase{"SceneNestedContentBroken", &decodeOnly<Scene>,
        R"({"chapterId":"77777777-7777-4777-a777-777777777777","contentId":"aaaaaaaa-aaaa-4aaa-9aaa-aaaaaaaaaaaa","content":{"id":"not-a-uuid","createdAt":"2024-01-02T03:04:05Z"},"title":"Dawn","sceneNumber":1,"sortOrder":1,"status":"draft","wordCount":0,"createdAt":"2024-01-02T03:04:05Z"})",
        Fails::Format},
    RefusalCase{"SceneTagLinkElementBroken", &decodeOnly<Scene>,
        R"({"chapterId":"77777777-7777-4777-a777-777777777777","contentId":"aaaaaaaa-aaaa-4aaa-9aaa-aaaaaaaaaaaa","title":"Dawn","sceneNumber":1,"sortOrder":1,"status":"draft","wordCount":0,"createdAt":"2024-01-02T03:04:05Z","tagLinks":[{"sceneId":"99999999-9999-4999-8999-999999999999"}]})",
        Fails::Type},
    RefusalCase{"SceneContentWithoutCreatedAt", &decodeOnly<SceneContent>,
        R"({"id":"aaaaaaaa-aaaa-4aaa-9aaa-aaaaaaaaaaaa","content":"[]"})", Fails::Type},
    RefusalCase{"SceneContentTextNotAString", &decodeOnly<SceneContent>,
        R"({"content":[{"insert":"x"}],"createdAt":"2024-01-02T03:04:05Z"})", Fails::Type}),
    [](const auto &info) { return std::string(info.param.name); });

// The id is the one key of the minimal scene that may be missing: the read then makes up a new one
// instead of refusing the record. For that reason no refusal case exists for it.
TEST(SceneId, IsDrawnAnewForEachRead)
{
    constexpr std::string_view withoutId =
        R"({"chapterId":"77777777-7777-4777-a777-777777777777","contentId":"aaaaaaaa-aaaa-4aaa-9aaa-aaaaaaaaaaaa","title":"Dawn","sceneNumber":1,"sortOrder":1,"status":"draft","wordCount":0,"createdAt":"2024-01-02T03:04:05Z"})";
    // Both reads take the same text, so a difference between the ids can only come from the read
    // itself and not from the input.
    const Scene first = decode<Scene>(withoutId);
    const Scene second = decode<Scene>(withoutId);
    EXPECT_NE(first.id, second.id);
    // The comparison above would still pass if just one of the two ids were nil, so the first is
    // checked on its own.
    EXPECT_FALSE(first.id.isNil());
    // A copy without changes stands for the same scene and must keep the id; drawing a new one is
    // for reads only.
    EXPECT_EQ(first.copyWith().id, first.id);
}

// Follows the content through two reads with a write in between. The second read works on the text
// the first scene produced, so a field lost in either direction shows up in the checks on the
// second scene.
TEST(SceneContentNesting, ReadsBackEveryFieldOfTheContent)
{
    const Scene scene = decode<Scene>(
        R"({"chapterId":"77777777-7777-4777-a777-777777777777","contentId":"aaaaaaaa-aaaa-4aaa-9aaa-aaaaaaaaaaaa","content":)" CONTENT_JSON
        R"(,"title":"Dawn","sceneNumber":1,"sortOrder":1,"status":"draft","wordCount":0,"createdAt":"2024-01-02T03:04:05Z"})");
    const Scene back = decode<Scene>(text(scene.toJson()));
    // Stops the test here if the content is missing, since the lines below dereference it.
    ASSERT_TRUE(back.content);
    EXPECT_EQ(back.content->id, Uuid::parse(u"aaaaaaaa-aaaa-4aaa-9aaa-aaaaaaaaaaaa"));
    // The content is itself JSON kept as a string, so one level of escaping goes away in the read.
    // In the macro the line break is two backslashes and an n; after decoding, one backslash and
    // an n remain, which this ordinary literal has to spell with two backslashes again. No real
    // line break is present at this point.
    EXPECT_EQ(back.content->content, QStringLiteral("[{\"insert\":\"It was dawn.\\n\"}]"));
    // Comparing the written text also covers createdAt and updatedAt, which have no check of their
    // own above.
    EXPECT_EQ(text(back.content->toJson()), CONTENT_JSON);
}

// Changes every nested part of a copy, then looks at the original. If a copy shared its chapter,
// content or comments with the scene it came from, an edit to one would silently alter the other.
TEST(SceneCopy, CopiesNestedRecordsAndListsDeeply)
{
    const Scene scene = decode<Scene>(
        R"({"chapterId":"77777777-7777-4777-a777-777777777777","chapter":)" CHAPTER_JSON
        R"(,"contentId":"aaaaaaaa-aaaa-4aaa-9aaa-aaaaaaaaaaaa","content":)" CONTENT_JSON
        R"(,"title":"Dawn","sceneNumber":1,"sortOrder":1,"status":"draft","wordCount":0,"createdAt":"2024-01-02T03:04:05Z","comments":[)" COMMENT_JSON R"(]})");
    Scene copy = scene.copyWith();
    copy.chapter->title = QStringLiteral("Changed");
    copy.content->content = QStringLiteral("[]");
    // Has to come before the clear below, as front() on an empty list is undefined. The two edits
    // test different things: this one would reveal a shared comment, the clear a shared list.
    copy.comments->front().body = QStringLiteral("Changed");
    copy.comments->clear();
    // The expected title comes from CHAPTER_JSON in the support header, so a new title there has
    // to be repeated here.
    EXPECT_EQ(scene.chapter->title, QStringLiteral("Arrival"));
    EXPECT_EQ(scene.content->content, QStringLiteral("[{\"insert\":\"It was dawn.\\n\"}]"));
    // An assertion rather than an expectation, because the next line reads the first comment and
    // must not run on an empty list.
    ASSERT_EQ(scene.comments->size(), 1u);
    EXPECT_EQ(scene.comments->front().body, QStringLiteral("Too slow"));
    // An explicit std::nullopt in the patch clears the content, whereas a member left out of the
    // patch, as in the plain copy above, keeps its value. The two must stay distinct, or a caller
    // could no longer remove a nested record.
    EXPECT_FALSE(scene.copyWith({.content = std::nullopt}).content);
}

} // namespace
} // namespace brevadine::protocol::testing
