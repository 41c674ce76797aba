// tests/protocol/project_test.cpp: the root record of an author's work.
#include "tests/protocol/record_test_support.h"

namespace brevadine::protocol::testing {
namespace {

// Checks the project record from its smallest readable text up to one with its child lists filled.
// The minimal text is the common start: tests decode it, and fullProject decodes it and then sets
// the optional fields in code for the round trip and copy tests. It holds no id, so each decode
// makes a new one and two projects read from it are not equal. The two adjacent literals are
// joined into one JSON object.
const char *kMinimalProject = R"({"__className__":"Project","name":"Winter","createdAt":"2024-01-02T03:04:05.000Z",)"
                       R"("authorId":"00000000-0000-4000-8000-000000000001"})";

TEST(ProjectRecord, MinimalObjectTakesItsDefaults)
{
    const Project project = decode<Project>(kMinimalProject);
    EXPECT_EQ(project.type, ProjectType::fiction);
    EXPECT_FALSE(project.isPinned);
    // These fields have no default value and must read as absent; a single one that is present
    // makes the whole expression true.
    EXPECT_FALSE(project.description || project.status || project.updatedAt || project.author || project.books);
    EXPECT_EQ(keysOf(project),
              (std::vector<std::string>{"__className__", "id", "name", "type", "isPinned", "createdAt", "authorId"}));
    EXPECT_NE(decode<Project>(kMinimalProject).id, project.id);   // a fresh id each read
}

TEST(ProjectRecord, NullTypeAndPinReadAsDefaultsButAnotherCaseIsRefused)
{
    // A null type or isPinned counts as missing and takes the default. The 0 in createdAt is a
    // valid time, read as milliseconds since the epoch.
    const Project project = decode<Project>(
        R"({"name":"W","createdAt":0,"authorId":"00000000-0000-4000-8000-000000000001","type":null,"isPinned":null})");
    EXPECT_EQ(project.type, ProjectType::fiction);
    EXPECT_FALSE(project.isPinned);
    // The catch is written out because the message is checked too, and it must quote the refused
    // value unchanged. ADD_FAILURE covers the case where nothing is thrown, and an exception of
    // another type leaves the test and fails it.
    try {
        decode<Project>(R"({"name":"W","createdAt":0,"authorId":"00000000-0000-4000-8000-000000000001","type":"Fiction"})");
        ADD_FAILURE() << "read a capitalised type";
    } catch (const ArgumentError &error) {
        EXPECT_EQ(error.message(), QStringLiteral(R"(Value "Fiction" cannot be converted to "ProjectType")"));
    }
}

struct BadProject { const char *name; const char *json; };
class ProjectReading : public ::testing::TestWithParam<BadProject> {};

TEST_P(ProjectReading, FailsWithATypeError)
{
    EXPECT_THROW(decode<Project>(GetParam().json), TypeError);
}

// Each row has one fault in an otherwise readable project. Null is refused for a required field
// such as createdAt, though it is accepted for type. For books, both an object in place of the
// list and a null inside the list are refused, so one bad element fails the whole project.
INSTANTIATE_TEST_SUITE_P(Table, ProjectReading, ::testing::Values(
    BadProject{"no_name", R"({"createdAt":0,"authorId":"00000000-0000-4000-8000-000000000001"})"},
    BadProject{"null_created", R"({"name":"W","createdAt":null,"authorId":"00000000-0000-4000-8000-000000000001"})"},
    BadProject{"no_author", R"({"name":"W","createdAt":0})"},
    BadProject{"name_is_number", R"({"name":5,"createdAt":0,"authorId":"00000000-0000-4000-8000-000000000001"})"},
    BadProject{"books_not_a_list", R"({"name":"W","createdAt":0,"authorId":"00000000-0000-4000-8000-000000000001","books":{}})"},
    BadProject{"book_is_null", R"({"name":"W","createdAt":0,"authorId":"00000000-0000-4000-8000-000000000001","books":[null]})"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ProjectRecord, EmptyListIsWrittenAndAbsentListIsNot)
{
    Project project = decode<Project>(kMinimalProject);
    // An optional list has two empty states: present with no elements, written as [], and absent,
    // which leaves no key.
    project.books = std::vector<Book>{};
    EXPECT_NE(project.toString().indexOf(QStringLiteral(R"("books":[])")), -1);
    project.books.reset();
    EXPECT_EQ(project.toString().indexOf(QStringLiteral("books")), -1);
}

Project fullProject()
{
    // Starting from the decoded text gives the project a fresh id on each call, so two calls do
    // not give equal projects. A test must copy or write one result and not call this twice.
    Project project = decode<Project>(kMinimalProject);
    project.description = QStringLiteral("A long winter");
    project.status = QStringLiteral("drafting");
    project.type = ProjectType::screenplay;
    project.isPinned = true;
    project.updatedAt = Timestamp::parse(u"2024-02-03T04:05:06.789012Z");
    project.author = AuthorProfile{};
    // Two default books are used where the other lists get one element; the copy test relies on
    // this count.
    project.books = std::vector<Book>{Book{}, Book{}};
    project.sceneTags = std::vector<SceneTag>{SceneTag{}};
    project.worldNodes = std::vector<WorldNode>{WorldNode{}};
    project.worldNodeTemplates = std::vector<WorldNodeTemplate>{WorldNodeTemplate{}};
    project.mindMaps = std::vector<MindMap>{MindMap{}};
    project.timelines = std::vector<Timeline>{Timeline{}};
    project.researchBoards = std::vector<ResearchBoard>{ResearchBoard{}};
    project.pictureBookDocuments = std::vector<PictureBookDocument>{PictureBookDocument{}};
    project.comicBookDocuments = std::vector<ComicBookDocument>{ComicBookDocument{}};
    project.creativeProgress = std::vector<CreativeProgress>{CreativeProgress{}};
    project.illustrationAssets = std::vector<IllustrationAsset>{IllustrationAsset{}};
    project.generationHistory = std::vector<IllustrationGenerationHistory>{IllustrationGenerationHistory{}};
    project.characterSheets = std::vector<CharacterSheet>{CharacterSheet{}};
    project.styleBibles = std::vector<StyleBible>{StyleBible{}};
    project.storySources = std::vector<StorySource>{StorySource{}};
    project.plots = std::vector<Plot>{Plot{}};
    project.notes = std::vector<Note>{Note{}};
    project.screenplayDocuments = std::vector<ScreenplayDocument>{ScreenplayDocument{}};
    project.screenplaySeasons = std::vector<ScreenplaySeason>{ScreenplaySeason{}};
    project.screenplayBibleEntries = std::vector<ScreenplayBibleEntry>{ScreenplayBibleEntry{}};
    return project;
}

TEST(ProjectRecord, WithChildrenRoundTripsByteForByteInTableOrder)
{
    const Project project = fullProject();
    // The id differs from run to run, so there is no fixed text to compare with. The project is
    // written once, read back and written again, and both texts must match byte for byte.
    const std::string written = project.toString().toStdString();
    EXPECT_EQ(roundTrip<Project>(written), written);
    EXPECT_EQ(keysOf(project),
              (std::vector<std::string>{"__className__", "id", "name", "description", "status", "type", "isPinned",
                                        "createdAt", "updatedAt", "authorId", "author", "books", "sceneTags",
                                        "worldNodes", "worldNodeTemplates", "mindMaps", "timelines", "researchBoards",
                                        "pictureBookDocuments", "comicBookDocuments", "creativeProgress",
                                        "illustrationAssets", "generationHistory", "characterSheets", "styleBibles",
                                        "storySources", "plots", "notes", "screenplayDocuments", "screenplaySeasons",
                                        "screenplayBibleEntries"}));
    // Compact text: no blanks between tokens (the only blanks are inside the description).
    EXPECT_EQ(written.find(' '), written.find("long") - 1);
    // Searching backwards from position 0 can only match at the start, so this is a test that the
    // text begins with the class name.
    EXPECT_EQ(written.rfind(R"({"__className__":"Project",)", 0), 0u);
}

TEST(ProjectRecord, CopySharesNoListOrRecordWithItsSource)
{
    Project source = fullProject();
    const Project copy = source.copyWith();
    EXPECT_EQ(copy.toString(), source.toString());
    EXPECT_EQ(copy.id, source.id);
    EXPECT_NE(copy.books->data(), source.books->data());
    EXPECT_NE(&*copy.author, &*source.author);
    // The source grows to three books and its first book gets a new id. The copy must still have
    // two, and its first id must now differ from the source's, since copyWith had kept it equal.
    source.books->push_back(Book{});
    source.books->front().id = Uuid::random();
    EXPECT_EQ(copy.books->size(), 2u);
    EXPECT_NE(copy.books->front().id, source.books->front().id);
}

TEST(ProjectRecord, CopyWithChangesClearsAndKeeps)
{
    const Project source = fullProject();
    // An empty vector is a value and replaces the two books with a present, empty list, while
    // nullopt removes the description. Fields not named, such as status and notes, are kept.
    const Project copy = source.copyWith({.name = "Spring", .description = std::nullopt, .books = std::vector<Book>{}});
    EXPECT_EQ(copy.name, QStringLiteral("Spring"));
    EXPECT_FALSE(copy.description.has_value());
    EXPECT_TRUE(copy.books->empty());
    EXPECT_EQ(copy.status, source.status);
    EXPECT_EQ(copy.notes->size(), 1u);
}

TEST(ProjectRecord, TypeTextForm)
{
    EXPECT_EQ(toString(ProjectType::fiction), QStringLiteral("ProjectType.fiction"));
    EXPECT_EQ(toString(ProjectType::nonFiction), QStringLiteral("ProjectType.nonFiction"));
}

} // namespace
} // namespace brevadine::protocol::testing
