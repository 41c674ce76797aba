// tests/protocol/book_records_test.cpp: books, drafts, draft revisions, parts and chapters.
#include "tests/protocol/record_test_support.h"

namespace brevadine::protocol::testing {
namespace {

// Nested parents and children, each in its shortest valid form.
#define DRAFT_JSON R"({"__className__":"Draft","id":"55555555-5555-4555-8555-555555555555","bookId":"44444444-4444-4444-b444-444444444444","name":"First Draft","version":1,"status":"open","isActive":true,"isLocked":false,"wordCount":0,"createdAt":"2024-01-02T03:04:05.000Z"})"
#define PART_JSON R"({"__className__":"BookPart","id":"66666666-6666-4666-9666-666666666666","draftId":"55555555-5555-4555-8555-555555555555","title":"Part One","sortOrder":1,"createdAt":"2024-01-02T03:04:05.000Z"})"
#define REVISION_JSON R"({"__className__":"DraftRevision","id":"88888888-8888-4888-b888-888888888888","draftId":"55555555-5555-4555-8555-555555555555","label":"Before edits","wordCount":1200,"createdAt":"2024-01-02T03:04:05.000Z"})"
#define MATTER_JSON R"({"__className__":"FrontMatterPage","id":"bbbbbbbb-bbbb-4bbb-abbb-bbbbbbbbbbbb","bookId":"44444444-4444-4444-b444-444444444444","placement":"front","pageType":"dedication","sortOrder":0,"isEnabled":true,"createdAt":"2024-01-02T03:04:05.000Z"})"


// Minimal objects are given with their keys shuffled: the writer, not the input, sets the order.
// Placeholder-typed lists stay empty so the cases hold once those families declare their fields.
INSTANTIATE_TEST_SUITE_P(BookRoundTripTest, RecordWritesBack, ::testing::Values(
    RoundTripCase{"MinimalBook", &roundTrip<Book>,
        R"({"createdAt":"2024-01-02T03:04:05Z","sortOrder":0,"status":"Draft","title":"Book One","projectId":"22222222-2222-4222-9222-222222222222","id":"44444444-4444-4444-B444-444444444444"})",
        BOOK_JSON},
    RoundTripCase{"FullBook", &roundTrip<Book>,
        R"({"__className__":"Book","id":"44444444-4444-4444-b444-444444444444","projectId":"22222222-2222-4222-9222-222222222222","project":)" PROJECT_JSON
        R"(,"title":"The Long Road","subtitle":"A Novel","description":"About roads","genre":"Fantasy","isbn":"978-3-16-148410-0","yearPublished":2023,"frontCoverPath":"https://covers.example/front.png","backCoverPath":"back.png","printCoverJson":"{\"spine\":12,\"title\":\"The Long Road\"}","status":"Published","sortOrder":3,"targetWordCount":90000,"formatId":"cccccccc-cccc-4ccc-8ccc-cccccccccccc","createdAt":"2024-01-02T03:04:05.000Z","updatedAt":"2024-02-03T04:05:06.123Z","drafts":[)" DRAFT_JSON
        R"(],"plots":[],"frontMatterPages":[)" MATTER_JSON R"(],"collaborators":[]})",
        std::nullopt},
    RoundTripCase{"MinimalDraft", &roundTrip<Draft>,
        R"({"isLocked":false,"isActive":true,"createdAt":"2024-01-02T03:04:05.000Z","wordCount":0,"status":"open","version":1,"name":"First Draft","bookId":"44444444-4444-4444-b444-444444444444","id":"55555555-5555-4555-8555-555555555555"})",
        DRAFT_JSON},
    RoundTripCase{"FullDraft", &roundTrip<Draft>,
        R"({"__className__":"Draft","id":"dddddddd-dddd-4ddd-9ddd-dddddddddddd","bookId":"44444444-4444-4444-b444-444444444444","book":)" BOOK_JSON
        R"(,"baseDraftId":"55555555-5555-4555-8555-555555555555","baseDraft":)" DRAFT_JSON
        R"(,"name":"Second Draft","version":2,"status":"locked","isActive":false,"isLocked":true,"wordCount":81234,"targetWordCount":90000,"characterCount":456789,"notes":"Tighten act two","createdAt":"2024-01-02T03:04:05.000Z","updatedAt":"2024-02-03T04:05:06.123Z","lockedAt":"2024-03-04T05:06:07.123456Z","publishedAt":"2024-04-05T06:07:08.000Z","chapters":[)" CHAPTER_JSON
        R"(],"parts":[)" PART_JSON R"(],"childDrafts":[)" DRAFT_JSON R"(],"revisions":[)" REVISION_JSON R"(]})",
        std::nullopt},
    RoundTripCase{"MinimalDraftRevision", &roundTrip<DraftRevision>,
        R"({"wordCount":1200,"label":"Before edits","createdAt":"2024-01-02T03:04:05.000Z","draftId":"55555555-5555-4555-8555-555555555555","id":"88888888-8888-4888-b888-888888888888"})",
        REVISION_JSON},
    RoundTripCase{"FullDraftRevision", &roundTrip<DraftRevision>,
        R"({"__className__":"DraftRevision","id":"88888888-8888-4888-b888-888888888888","draftId":"55555555-5555-4555-8555-555555555555","draft":)" DRAFT_JSON
        R"(,"label":"Before edits","description":"Kept for the editor","wordCount":1200,"createdAt":"2024-01-02T03:04:05.000Z"})",
        std::nullopt},
    RoundTripCase{"MinimalBookPart", &roundTrip<BookPart>,
        R"({"sortOrder":1,"title":"Part One","createdAt":"2024-01-02T03:04:05.000Z","draftId":"55555555-5555-4555-8555-555555555555","id":"66666666-6666-4666-9666-666666666666"})",
        PART_JSON},
    RoundTripCase{"FullBookPart", &roundTrip<BookPart>,
        R"({"__className__":"BookPart","id":"66666666-6666-4666-9666-666666666666","draftId":"55555555-5555-4555-8555-555555555555","draft":)" DRAFT_JSON
        R"(,"title":"Part One","subtitle":"The Road Out","sortOrder":999999,"createdAt":"2024-01-02T03:04:05.000Z","updatedAt":"2024-02-03T04:05:06.123Z"})",
        std::nullopt},
    RoundTripCase{"MinimalChapter", &roundTrip<Chapter>,
        R"({"wordCount":0,"sortOrder":1,"chapterNumber":1,"title":"Arrival","createdAt":"2024-01-02T03:04:05.000Z","draftId":"55555555-5555-4555-8555-555555555555","id":"77777777-7777-4777-a777-777777777777"})",
        CHAPTER_JSON},
    RoundTripCase{"FullChapter", &roundTrip<Chapter>,
        R"({"__className__":"Chapter","id":"77777777-7777-4777-a777-777777777777","draftId":"55555555-5555-4555-8555-555555555555","draft":)" DRAFT_JSON
        R"(,"title":"Arrival","summary":"They reach the city","chapterNumber":4,"sortOrder":5,"partId":"66666666-6666-4666-9666-666666666666","wordCount":3100,"targetWordCount":4000,"characterCount":17000,"notes":"Check the map","createdAt":"2024-01-02T03:04:05.000Z","updatedAt":"2024-02-03T04:05:06.123Z","scenes":[)" SCENE_JSON
        R"(]})",
        std::nullopt},
    // An empty list is kept as a list, an absent one stays absent (MinimalChapter).
    RoundTripCase{"ChapterWithEmptyScenes", &roundTrip<Chapter>,
        R"({"__className__":"Chapter","id":"77777777-7777-4777-a777-777777777777","draftId":"55555555-5555-4555-8555-555555555555","title":"Arrival","chapterNumber":1,"sortOrder":1,"wordCount":0,"createdAt":"2024-01-02T03:04:05.000Z","scenes":[]})",
        std::nullopt},
    RoundTripCase{"BookWithNullOptionals", &roundTrip<Book>,
        R"({"__className__":"Book","id":"44444444-4444-4444-b444-444444444444","projectId":"22222222-2222-4222-9222-222222222222","title":"Book One","yearPublished":null,"status":"Draft","sortOrder":0,"targetWordCount":null,"formatId":null,"createdAt":"2024-01-02T03:04:05.000Z"})",
        BOOK_JSON},
    // A chapter's partId is carried as sent, even when the draft has no such part.
    RoundTripCase{"ChapterPartIdsWithoutParts", &roundTrip<Draft>,
        R"({"__className__":"Draft","id":"55555555-5555-4555-8555-555555555555","bookId":"44444444-4444-4444-b444-444444444444","name":"First Draft","version":1,"status":"open","isActive":true,"isLocked":false,"wordCount":0,"createdAt":"2024-01-02T03:04:05.000Z","chapters":[{"__className__":"Chapter","id":"77777777-7777-4777-a777-777777777777","draftId":"55555555-5555-4555-8555-555555555555","title":"Arrival","chapterNumber":1,"sortOrder":1,"partId":"eeeeeeee-eeee-4eee-aeee-eeeeeeeeeeee","wordCount":0,"createdAt":"2024-01-02T03:04:05.000Z"}],"parts":[]})",
        std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(BookFailureTest, RecordRefuses, ::testing::Values(
    RefusalCase{"BookWithoutStatus", &decodeOnly<Book>,
        R"({"projectId":"22222222-2222-4222-9222-222222222222","title":"B","sortOrder":0,"createdAt":"2024-01-02T03:04:05Z"})",
        Fails::Type},
    RefusalCase{"BookSortOrderFractional", &decodeOnly<Book>,
        R"({"projectId":"22222222-2222-4222-9222-222222222222","title":"B","status":"Draft","sortOrder":1.0,"createdAt":"2024-01-02T03:04:05Z"})",
        Fails::Type},
    RefusalCase{"BookYearAsText", &decodeOnly<Book>,
        R"({"projectId":"22222222-2222-4222-9222-222222222222","title":"B","status":"Draft","sortOrder":0,"yearPublished":"2023","createdAt":"2024-01-02T03:04:05Z"})",
        Fails::Type},
    RefusalCase{"BookProjectIdNotUuid", &decodeOnly<Book>,
        R"({"projectId":"project-1","title":"B","status":"Draft","sortOrder":0,"createdAt":"2024-01-02T03:04:05Z"})",
        Fails::Format},
    RefusalCase{"BookNestedProjectWithoutName", &decodeOnly<Book>,
        R"({"projectId":"22222222-2222-4222-9222-222222222222","project":{"createdAt":"2024-01-02T03:04:05Z","authorId":"33333333-3333-4333-a333-333333333333"},"title":"B","status":"Draft","sortOrder":0,"createdAt":"2024-01-02T03:04:05Z"})",
        Fails::Type},
    // Unlike a project's isPinned, a draft's flags have no default.
    RefusalCase{"DraftWithoutIsActive", &decodeOnly<Draft>,
        R"({"bookId":"44444444-4444-4444-b444-444444444444","name":"D","version":1,"status":"open","isLocked":false,"wordCount":0,"createdAt":"2024-01-02T03:04:05Z"})",
        Fails::TypeNotFound},
    RefusalCase{"DraftIsLockedNull", &decodeOnly<Draft>,
        R"({"bookId":"44444444-4444-4444-b444-444444444444","name":"D","version":1,"status":"open","isActive":true,"isLocked":null,"wordCount":0,"createdAt":"2024-01-02T03:04:05Z"})",
        Fails::TypeNotFound},
    RefusalCase{"DraftCreatedAtNotATime", &decodeOnly<Draft>,
        R"({"bookId":"44444444-4444-4444-b444-444444444444","name":"D","version":1,"status":"open","isActive":true,"isLocked":false,"wordCount":0,"createdAt":"yesterday"})",
        Fails::Format},
    RefusalCase{"DraftRevisionWithoutLabel", &decodeOnly<DraftRevision>,
        R"({"draftId":"55555555-5555-4555-8555-555555555555","wordCount":1,"createdAt":"2024-01-02T03:04:05Z"})",
        Fails::Type},
    RefusalCase{"BookPartWithoutSortOrder", &decodeOnly<BookPart>,
        R"({"draftId":"55555555-5555-4555-8555-555555555555","title":"P","createdAt":"2024-01-02T03:04:05Z"})",
        Fails::Type},
    RefusalCase{"ChapterWithoutChapterNumber", &decodeOnly<Chapter>,
        R"({"draftId":"55555555-5555-4555-8555-555555555555","title":"C","sortOrder":1,"wordCount":0,"createdAt":"2024-01-02T03:04:05Z"})",
        Fails::Type},
    RefusalCase{"ChapterScenesWithNull", &decodeOnly<Chapter>,
        R"({"draftId":"55555555-5555-4555-8555-555555555555","title":"C","chapterNumber":1,"sortOrder":1,"wordCount":0,"createdAt":"2024-01-02T03:04:05Z","scenes":[null]})",
        Fails::Type},
    RefusalCase{"ChapterScenesNotAList", &decodeOnly<Chapter>,
        R"({"draftId":"55555555-5555-4555-8555-555555555555","title":"C","chapterNumber":1,"sortOrder":1,"wordCount":0,"createdAt":"2024-01-02T03:04:05Z","scenes":{}})",
        Fails::Type},
    RefusalCase{"PlacementInOtherCase", &decodeOnly<BookMatterPlacement>, R"("Front")", Fails::Argument},
    RefusalCase{"PlacementUnknown", &decodeOnly<BookMatterPlacement>, R"("middle")", Fails::Argument}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(BookMatterPlacement, TravelsByName)
{
    EXPECT_EQ(decode<BookMatterPlacement>(R"("back")"), BookMatterPlacement::back);
    EXPECT_EQ(text(Codec<BookMatterPlacement>::write(BookMatterPlacement::front)), R"("front")");
    EXPECT_EQ(toString(BookMatterPlacement::back), QStringLiteral("BookMatterPlacement.back"));
}

// The parent fields are copied like the child lists: a copy never shares them with its source.
TEST(BookCopy, CopiesParentsAndChildrenDeeply)
{
    const Chapter chapter = decode<Chapter>(
        R"({"__className__":"Chapter","id":"77777777-7777-4777-a777-777777777777","draftId":"55555555-5555-4555-8555-555555555555","draft":)" DRAFT_JSON
        R"(,"title":"Arrival","chapterNumber":1,"sortOrder":1,"wordCount":0,"createdAt":"2024-01-02T03:04:05.000Z","scenes":[)" SCENE_JSON R"(]})");
    const Chapter copy = chapter.copyWith();
    ASSERT_TRUE(copy.draft);
    EXPECT_NE(&*copy.draft, &*chapter.draft);
    EXPECT_EQ(text(copy.draft->toJson()), text(chapter.draft->toJson()));
    ASSERT_TRUE(copy.scenes);
    EXPECT_NE(copy.scenes->data(), chapter.scenes->data());
    EXPECT_EQ(text(copy.toJson()), text(chapter.toJson()));

    // Changing the copy's parent leaves the source's as it was.
    Chapter changed = chapter.copyWith();
    changed.draft->name = QStringLiteral("Renamed");
    EXPECT_EQ(chapter.draft->name, QStringLiteral("First Draft"));
}

TEST(BookCopy, ClearsAndReplacesOptionalFields)
{
    const Chapter chapter = decode<Chapter>(
        R"({"draftId":"55555555-5555-4555-8555-555555555555","title":"C","chapterNumber":1,"sortOrder":1,"partId":"66666666-6666-4666-9666-666666666666","wordCount":0,"createdAt":"2024-01-02T03:04:05Z"})");
    EXPECT_FALSE(chapter.copyWith({.partId = std::nullopt}).partId);
    EXPECT_EQ(chapter.copyWith({.title = QStringLiteral("D")}).partId, chapter.partId);   // left out: kept
    EXPECT_EQ(chapter.copyWith({}).id, chapter.id);
}

// Drafts nest drafts: a hostile chain of base drafts is refused, not followed off the stack.
TEST(DraftNesting, RefusesAnEndlessChainOfBaseDrafts)
{
    std::string chain;
    constexpr int depth = Protocol::kMaxDecodeDepth + 10;
    for (int i = 0; i < depth; ++i)
        chain += R"({"bookId":"44444444-4444-4444-b444-444444444444","name":"D","version":1,"status":"open","isActive":true,"isLocked":false,"wordCount":0,"createdAt":"2024-01-02T03:04:05Z","baseDraft":)";
    chain += "null";
    chain += std::string(depth, '}');
    EXPECT_THROW(decode<Draft>(chain), RangeError);
}

} // namespace
} // namespace brevadine::protocol::testing
