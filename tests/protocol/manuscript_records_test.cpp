// tests/protocol/manuscript_records_test.cpp: the registry knows every manuscript and early
// account record and enumeration by class name, both ways.
#include "tests/protocol/record_test_support.h"

#include <any>
#include <optional>

namespace brevadine::protocol::testing {
namespace {

// Checks the protocol registry in both directions for a table of record and enumeration types:
// from a C++ type to its class name, and from a named envelope back to a value of that type. Each
// table row carries function pointers instantiated for its type, so two ordinary test bodies can
// serve the whole table. The first test calls the name lookup alone. The second builds an envelope
// from the row's name and JSON text, passes it to the registry and asks this helper whether the
// returned std::any contains exactly that type. The pointer form of any_cast gives null on a
// mismatch or an empty any instead of throwing, so a wrong type shows up as a plain failed
// expectation.
template<typename T> bool holds(const std::any &value) { return std::any_cast<T>(&value) != nullptr; }

// One row of the table. The C++ type itself cannot be stored in a runtime value, so it survives
// only inside the two function pointers. Both must be instantiated with the same type as the one
// in name: a row that mixes two types would compile, because the pointer signatures do not mention
// the type, and would fail only when the tests run.
struct ClassCase
{
    // Used three times: as the expected class name, as the envelope's className and as the suffix
    // of the generated test's name. GoogleTest therefore needs it to be unique in the table and
    // made of letters, digits or underscores.
    const char *name;
    // The result is optional, so a type without a name can be told apart from one with an empty
    // name.
    std::optional<QString> (*classNameForType)();
    bool (*holds)(const std::any &);
    // JSON text, not a bare value. A record is written as an object, while an enumeration needs
    // its own quotes inside the raw string: R"("back")" is the JSON string "back", and back
    // without quotes would not parse.
    const char *data;   // the shortest value the class reads
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// ClassCase. Without it a failure would print the row as raw bytes.
void PrintTo(const ClassCase &c, std::ostream *out) { *out << c.name; }

class ClassNameTest : public ::testing::TestWithParam<ClassCase> {};

// The lookup needs no instance and no JSON, so this test can fail independently of decoding, which
// separates a missing name from a broken reader.
TEST_P(ClassNameTest, NamesTheType)
{
    // An empty optional never equals a QString, so an unregistered type fails here without a
    // separate has_value check.
    EXPECT_EQ(GetParam().classNameForType(), QString::fromUtf8(GetParam().name));
}

// Goes the other way: the only hint about the type that reaches the registry is the className
// text.
TEST_P(ClassNameTest, DecodesAnEnvelopeAsTheType)
{
    Json envelope = Json::object();
    envelope["className"] = GetParam().name;
    // The text is parsed first so that data is nested as a JSON value. Assigning the text directly
    // would make data a JSON string holding braces and quotes, which is not what a record reads.
    envelope["data"] = parse(GetParam().data);
    // Only the type of the result is checked here, not its fields. An exception thrown while
    // decoding also fails the test, so data must hold every key the class requires.
    EXPECT_TRUE(GetParam().holds(Protocol::instance().deserializeByClassName(envelope)));
}

// Each row yields two tests, for example Manuscript/ClassNameTest.NamesTheType/Book and
// Manuscript/ClassNameTest.DecodesAnEnvelopeAsTheType/Book. The rows at the end, from
// BookMatterPlacement on, are enumerations and so have a JSON string as data. The colours of
// CustomColorScheme, 4284704497, are above 2147483647, the largest signed 32-bit value, so the row
// also needs a reader that takes wider integers. A new row must supply the required keys of its
// class, nested ones included, as NewBookRequest does with authorId inside project.
INSTANTIATE_TEST_SUITE_P(Manuscript, ClassNameTest, ::testing::Values(
    ClassCase{"Book", &Protocol::getClassNameForType<Book>, &holds<Book>,
        R"({"projectId":"22222222-2222-4222-9222-222222222222","title":"B","status":"Draft","sortOrder":0,"createdAt":"2024-01-02T03:04:05Z"})"},
    ClassCase{"Draft", &Protocol::getClassNameForType<Draft>, &holds<Draft>,
        R"({"bookId":"22222222-2222-4222-9222-222222222222","name":"D","version":1,"status":"open","isActive":true,"isLocked":false,"wordCount":0,"createdAt":"2024-01-02T03:04:05Z"})"},
    ClassCase{"DraftRevision", &Protocol::getClassNameForType<DraftRevision>, &holds<DraftRevision>,
        R"({"draftId":"22222222-2222-4222-9222-222222222222","label":"L","wordCount":0,"createdAt":"2024-01-02T03:04:05Z"})"},
    ClassCase{"BookPart", &Protocol::getClassNameForType<BookPart>, &holds<BookPart>,
        R"({"draftId":"22222222-2222-4222-9222-222222222222","title":"P","sortOrder":1,"createdAt":"2024-01-02T03:04:05Z"})"},
    ClassCase{"Chapter", &Protocol::getClassNameForType<Chapter>, &holds<Chapter>,
        R"({"draftId":"22222222-2222-4222-9222-222222222222","title":"C","chapterNumber":1,"sortOrder":1,"wordCount":0,"createdAt":"2024-01-02T03:04:05Z"})"},
    ClassCase{"Scene", &Protocol::getClassNameForType<Scene>, &holds<Scene>,
        R"({"chapterId":"22222222-2222-4222-9222-222222222222","contentId":"22222222-2222-4222-9222-222222222222","title":"S","sceneNumber":1,"sortOrder":1,"status":"draft","wordCount":0,"createdAt":"2024-01-02T03:04:05Z"})"},
    ClassCase{"SceneContent", &Protocol::getClassNameForType<SceneContent>, &holds<SceneContent>,
        R"({"createdAt":"2024-01-02T03:04:05Z"})"},
    ClassCase{"SceneRevision", &Protocol::getClassNameForType<SceneRevision>, &holds<SceneRevision>,
        R"({"sceneId":"22222222-2222-4222-9222-222222222222","title":"R","wordCount":0,"createdAt":"2024-01-02T03:04:05Z"})"},
    ClassCase{"SceneComment", &Protocol::getClassNameForType<SceneComment>, &holds<SceneComment>,
        R"({"sceneId":"22222222-2222-4222-9222-222222222222","authorProfileId":"22222222-2222-4222-9222-222222222222","body":"B","createdAt":"2024-01-02T03:04:05Z"})"},
    ClassCase{"SceneTag", &Protocol::getClassNameForType<SceneTag>, &holds<SceneTag>,
        R"({"projectId":"22222222-2222-4222-9222-222222222222","name":"N","createdAt":"2024-01-02T03:04:05Z"})"},
    ClassCase{"SceneTagLink", &Protocol::getClassNameForType<SceneTagLink>, &holds<SceneTagLink>,
        R"({"sceneId":"22222222-2222-4222-9222-222222222222","tagId":"22222222-2222-4222-9222-222222222222","createdAt":"2024-01-02T03:04:05Z"})"},
    ClassCase{"FrontMatterPage", &Protocol::getClassNameForType<FrontMatterPage>, &holds<FrontMatterPage>,
        R"({"bookId":"22222222-2222-4222-9222-222222222222","pageType":"blank","sortOrder":0,"createdAt":"2024-01-02T03:04:05Z"})"},
    ClassCase{"AuthorWordGoal", &Protocol::getClassNameForType<AuthorWordGoal>, &holds<AuthorWordGoal>,
        R"({"authorId":"22222222-2222-4222-9222-222222222222"})"},
    ClassCase{"SearchResult", &Protocol::getClassNameForType<SearchResult>, &holds<SearchResult>,
        R"({"id":"22222222-2222-4222-9222-222222222222","resultType":"book","title":"T","sectionHint":"manuscript"})"},
    ClassCase{"ProjectEntityUpdate", &Protocol::getClassNameForType<ProjectEntityUpdate>, &holds<ProjectEntityUpdate>,
        R"({"entityType":"book","entityId":"22222222-2222-4222-9222-222222222222","projectId":"22222222-2222-4222-9222-222222222222","updatedAt":"2024-01-02T03:04:05Z"})"},
    ClassCase{"NewProjectRequest", &Protocol::getClassNameForType<NewProjectRequest>, &holds<NewProjectRequest>,
        R"({"authorProfile":{"authUserId":"22222222-2222-4222-9222-222222222222"},"name":"S"})"},
    ClassCase{"UpdateProjectRequest", &Protocol::getClassNameForType<UpdateProjectRequest>, &holds<UpdateProjectRequest>,
        R"({"projectId":"22222222-2222-4222-9222-222222222222","name":"S"})"},
    ClassCase{"NewBookRequest", &Protocol::getClassNameForType<NewBookRequest>, &holds<NewBookRequest>,
        R"({"project":{"name":"S","createdAt":"2024-01-02T03:04:05Z","authorId":"22222222-2222-4222-9222-222222222222"},"title":"B"})"},
    ClassCase{"NewDraftRequest", &Protocol::getClassNameForType<NewDraftRequest>, &holds<NewDraftRequest>,
        R"({"name":"D","bookId":"22222222-2222-4222-9222-222222222222"})"},
    ClassCase{"NewChapterRequest", &Protocol::getClassNameForType<NewChapterRequest>, &holds<NewChapterRequest>,
        R"({"draftId":"22222222-2222-4222-9222-222222222222","title":"C"})"},
    ClassCase{"NewSceneRequest", &Protocol::getClassNameForType<NewSceneRequest>, &holds<NewSceneRequest>,
        R"({"chapterId":"22222222-2222-4222-9222-222222222222","name":"S"})"},
    ClassCase{"ReorderRequest", &Protocol::getClassNameForType<ReorderRequest>, &holds<ReorderRequest>,
        R"({"ids":[]})"},
    ClassCase{"AuthorProfile", &Protocol::getClassNameForType<AuthorProfile>, &holds<AuthorProfile>,
        R"({"authUserId":"22222222-2222-4222-9222-222222222222"})"},
    ClassCase{"PresenceMessage", &Protocol::getClassNameForType<PresenceMessage>, &holds<PresenceMessage>,
        R"({"status":"ping"})"},
    ClassCase{"AuthorPresence", &Protocol::getClassNameForType<AuthorPresence>, &holds<AuthorPresence>,
        R"({"authorId":"22222222-2222-4222-9222-222222222222","status":"idle","updatedAt":"2024-01-02T03:04:05Z"})"},
    ClassCase{"AuthorFavorite", &Protocol::getClassNameForType<AuthorFavorite>, &holds<AuthorFavorite>,
        R"({"authorId":"22222222-2222-4222-9222-222222222222","favoritedAuthorId":"22222222-2222-4222-9222-222222222222"})"},
    ClassCase{"CustomColorScheme", &Protocol::getClassNameForType<CustomColorScheme>, &holds<CustomColorScheme>,
        R"({"authorId":"22222222-2222-4222-9222-222222222222","name":"N","inkBlack":4284704497,"deepInk":4284704497,"surface1":4284704497,"surface2":4284704497,"surface3":4284704497,"editorBackground":4284704497,"editorAlt":4284704497,"midnight":4284704497,"interfaceBlue":4284704497,"interfaceSecondary":4284704497,"storm":4284704497,"deepSlate":4284704497,"mist":4284704497,"ink":4284704497,"softInk":4284704497,"info":4284704497,"gunmetal":4284704497})"},
    ClassCase{"UserApiKeyStatus", &Protocol::getClassNameForType<UserApiKeyStatus>, &holds<UserApiKeyStatus>,
        R"({"platform":"openAi","isConfigured":true,"isEnabled":true})"},
    ClassCase{"UserApiKey", &Protocol::getClassNameForType<UserApiKey>, &holds<UserApiKey>,
        R"({"authorId":"22222222-2222-4222-9222-222222222222","platform":"openAi"})"},
    ClassCase{"ToolPlatformPreference", &Protocol::getClassNameForType<ToolPlatformPreference>, &holds<ToolPlatformPreference>,
        R"({"authorId":"22222222-2222-4222-9222-222222222222","toolKey":"ai_chat","platform":"openAi"})"},
    ClassCase{"AiChatMessage", &Protocol::getClassNameForType<AiChatMessage>, &holds<AiChatMessage>,
        R"({"role":"user","content":"Hi"})"},
    ClassCase{"AiDisabledException", &Protocol::getClassNameForType<AiDisabledException>, &holds<AiDisabledException>,
        R"({"feature":"ai_chat"})"},
    ClassCase{"UserNotificationPreference", &Protocol::getClassNameForType<UserNotificationPreference>, &holds<UserNotificationPreference>,
        R"({"authorId":"22222222-2222-4222-9222-222222222222","eventGroup":"backup","channel":"both"})"},
    ClassCase{"BookMatterPlacement", &Protocol::getClassNameForType<BookMatterPlacement>, &holds<BookMatterPlacement>,
        R"("back")"},
    ClassCase{"SceneRevisionKind", &Protocol::getClassNameForType<SceneRevisionKind>, &holds<SceneRevisionKind>,
        R"("automatic")"},
    ClassCase{"FrontMatterPageType", &Protocol::getClassNameForType<FrontMatterPageType>, &holds<FrontMatterPageType>,
        R"("epigraph")"},
    ClassCase{"AiPlatform", &Protocol::getClassNameForType<AiPlatform>, &holds<AiPlatform>,
        R"("ollama")"},
    ClassCase{"NotificationEventGroup", &Protocol::getClassNameForType<NotificationEventGroup>, &holds<NotificationEventGroup>,
        R"("backup")"},
    ClassCase{"NotificationChannel", &Protocol::getClassNameForType<NotificationChannel>, &holds<NotificationChannel>,
        R"("email")"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::protocol::testing
