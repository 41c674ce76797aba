// tests/protocol/manuscript_requests_records_test.cpp: the create and update requests of the
// projects endpoint.
#include "tests/protocol/record_test_support.h"

namespace brevadine::protocol::testing {
namespace {



// Decodes request records from JSON and compares what they write back, then checks how broken
// requests are refused. Minimal inputs give keys in another order or omit optional ones, so they
// show the fixed written order and the defaults. Full inputs already have the written form and
// give std::nullopt instead of a second text. A flag sent as 1 is written as true, and in
// FullReorder the uuid's A777 becomes a777 while the ids keep their order. AUTHOR_JSON and
// PROJECT_JSON are joined by literal concatenation; the space before each macro name is needed, or
// it would be read as a literal suffix.
INSTANTIATE_TEST_SUITE_P(RequestRoundTripTest, RecordWritesBack, ::testing::Values(
    // A new project without a type is fiction and says so; none of the requests has an id.
    RoundTripCase{"MinimalNewProject", &roundTrip<NewProjectRequest>,
        R"({"name":"Saga","authorProfile":)" AUTHOR_JSON R"(})",
        R"({"__className__":"NewProjectRequest","authorProfile":)" AUTHOR_JSON R"(,"name":"Saga","type":"fiction"})"},
    RoundTripCase{"FullNewProject", &roundTrip<NewProjectRequest>,
        R"({"__className__":"NewProjectRequest","authorProfile":)" AUTHOR_JSON R"(,"name":"Saga","type":"screenplay"})",
        std::nullopt},
    // An update's type has no default: left out it stays out.
    RoundTripCase{"MinimalUpdateProject", &roundTrip<UpdateProjectRequest>,
        R"({"name":"Saga II","projectId":"22222222-2222-4222-9222-222222222222","type":null})",
        R"({"__className__":"UpdateProjectRequest","projectId":"22222222-2222-4222-9222-222222222222","name":"Saga II"})"},
    RoundTripCase{"FullUpdateProject", &roundTrip<UpdateProjectRequest>,
        R"({"__className__":"UpdateProjectRequest","projectId":"22222222-2222-4222-9222-222222222222","name":"Saga II","type":"nonFiction"})",
        std::nullopt},
    RoundTripCase{"MinimalNewBook", &roundTrip<NewBookRequest>,
        R"({"title":"Book One","project":)" PROJECT_JSON R"(})",
        R"({"__className__":"NewBookRequest","project":)" PROJECT_JSON R"(,"title":"Book One"})"},
    // false is a value and is written; only an absent flag is left out.
    RoundTripCase{"FullNewBook", &roundTrip<NewBookRequest>,
        R"({"__className__":"NewBookRequest","project":)" PROJECT_JSON
        R"(,"title":"Book One","subtitle":"A Novel","genre":"Fantasy","skipInitialDraft":false})",
        std::nullopt},
    RoundTripCase{"NewBookSkipFromOne", &roundTrip<NewBookRequest>,
        R"({"project":)" PROJECT_JSON R"(,"title":"Book One","skipInitialDraft":1})",
        R"({"__className__":"NewBookRequest","project":)" PROJECT_JSON R"(,"title":"Book One","skipInitialDraft":true})"},
    RoundTripCase{"MinimalNewDraft", &roundTrip<NewDraftRequest>,
        R"({"bookId":"44444444-4444-4444-b444-444444444444","name":"Second Draft"})",
        R"({"__className__":"NewDraftRequest","name":"Second Draft","bookId":"44444444-4444-4444-b444-444444444444"})"},
    RoundTripCase{"FullNewDraft", &roundTrip<NewDraftRequest>,
        R"({"__className__":"NewDraftRequest","name":"Second Draft","bookId":"44444444-4444-4444-b444-444444444444","sourceDraftId":"55555555-5555-4555-8555-555555555555","skipInitialContent":true})",
        std::nullopt},
    RoundTripCase{"MinimalNewChapter", &roundTrip<NewChapterRequest>,
        R"({"title":"Arrival","draftId":"55555555-5555-4555-8555-555555555555"})",
        R"({"__className__":"NewChapterRequest","draftId":"55555555-5555-4555-8555-555555555555","title":"Arrival"})"},
    RoundTripCase{"FullNewChapter", &roundTrip<NewChapterRequest>,
        R"({"__className__":"NewChapterRequest","draftId":"55555555-5555-4555-8555-555555555555","title":"Arrival","skipInitialScene":true,"partId":"66666666-6666-4666-9666-666666666666"})",
        std::nullopt},
    RoundTripCase{"MinimalNewScene", &roundTrip<NewSceneRequest>,
        R"({"name":"Dawn","chapterId":"77777777-7777-4777-a777-777777777777"})",
        R"({"__className__":"NewSceneRequest","chapterId":"77777777-7777-4777-a777-777777777777","name":"Dawn"})"},
    RoundTripCase{"FullNewScene", &roundTrip<NewSceneRequest>,
        R"({"__className__":"NewSceneRequest","chapterId":"77777777-7777-4777-a777-777777777777","name":"Dawn","notes":"From the plot"})",
        std::nullopt},
    RoundTripCase{"EmptyReorder", &roundTrip<ReorderRequest>, R"({"ids":[]})",
        R"({"__className__":"ReorderRequest","ids":[]})"},
    RoundTripCase{"FullReorder", &roundTrip<ReorderRequest>,
        R"({"__className__":"ReorderRequest","ids":["77777777-7777-4777-A777-777777777777","66666666-6666-4666-9666-666666666666"]})",
        R"({"__className__":"ReorderRequest","ids":["77777777-7777-4777-a777-777777777777","66666666-6666-4666-9666-666666666666"]})"}),
    [](const auto &info) { return std::string(info.param.name); });

// The kind of failure tells what was wrong. A required key that is absent, or a null inside ids,
// is Type; an unknown enumeration name is Argument, and letter case counts, so "Fiction" is
// refused where "fiction" is read. Text that is not a uuid is Format. A flag of 2 is TypeNotFound,
// although 1 reads as true. Faults in a nested record refuse the whole request with the same kind:
// the author without authUserId and the project without authorId both end as Type. One bad id
// likewise refuses the entire list.
INSTANTIATE_TEST_SUITE_P(RequestFailureTest, RecordRefuses, ::testing::Values(
    RefusalCase{"NewProjectWithoutAuthor", &decodeOnly<NewProjectRequest>, R"({"name":"Saga"})", Fails::Type},
    RefusalCase{"NewProjectAuthorWithoutAuthUser", &decodeOnly<NewProjectRequest>,
        R"({"authorProfile":{"id":"33333333-3333-4333-a333-333333333333"},"name":"Saga"})", Fails::Type},
    RefusalCase{"NewProjectTypeInOtherCase", &decodeOnly<NewProjectRequest>,
        R"({"authorProfile":)" AUTHOR_JSON R"(,"name":"Saga","type":"Fiction"})", Fails::Argument},
    RefusalCase{"UpdateProjectTypeUnknown", &decodeOnly<UpdateProjectRequest>,
        R"({"projectId":"22222222-2222-4222-9222-222222222222","name":"S","type":"novel"})", Fails::Argument},
    RefusalCase{"UpdateProjectWithoutProjectId", &decodeOnly<UpdateProjectRequest>, R"({"name":"S"})", Fails::Type},
    RefusalCase{"NewBookWithoutProject", &decodeOnly<NewBookRequest>, R"({"title":"Book One"})", Fails::Type},
    RefusalCase{"NewBookProjectBroken", &decodeOnly<NewBookRequest>,
        R"({"project":{"name":"Saga","createdAt":"2024-01-02T03:04:05Z"},"title":"Book One"})", Fails::Type},
    RefusalCase{"NewBookSkipFromTwo", &decodeOnly<NewBookRequest>,
        R"({"project":)" PROJECT_JSON R"(,"title":"Book One","skipInitialDraft":2})", Fails::TypeNotFound},
    RefusalCase{"NewDraftWithoutBookId", &decodeOnly<NewDraftRequest>, R"({"name":"D"})", Fails::Type},
    RefusalCase{"NewDraftSourceNotUuid", &decodeOnly<NewDraftRequest>,
        R"({"name":"D","bookId":"44444444-4444-4444-b444-444444444444","sourceDraftId":"draft-1"})", Fails::Format},
    RefusalCase{"NewChapterWithoutTitle", &decodeOnly<NewChapterRequest>,
        R"({"draftId":"55555555-5555-4555-8555-555555555555"})", Fails::Type},
    RefusalCase{"NewSceneWithoutName", &decodeOnly<NewSceneRequest>,
        R"({"chapterId":"77777777-7777-4777-a777-777777777777"})", Fails::Type},
    RefusalCase{"ReorderWithoutIds", &decodeOnly<ReorderRequest>, R"({})", Fails::Type},
    RefusalCase{"ReorderIdsWithNull", &decodeOnly<ReorderRequest>,
        R"({"ids":["77777777-7777-4777-a777-777777777777",null]})", Fails::Type},
    RefusalCase{"ReorderIdNotUuid", &decodeOnly<ReorderRequest>, R"({"ids":["first"]})", Fails::Format}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::protocol::testing
