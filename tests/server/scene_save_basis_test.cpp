// tests/server/scene_save_basis_test.cpp: a scene save names the stamp of the text it was based
// on, the mark of no text yet, or nothing; the server refuses it when the scene changed since.
// The words a save adds to the writer's day are those the stored text gained, whichever of the
// author's devices saved, so that every device reads one figure.
#include "protocol/client/call_errors.h"
#include "protocol/scene_stamp.h"
#include "server/storage/database.h"
#include "server/storage/record_store.h"
#include "tests/server/server_fixture.h"

namespace brevadine::server::testing {
namespace {

enum class Held { NoText, Text };
enum class Basis { ItsStamp, AnOlderStamp, NoTextYet, Nothing };

struct BasisCase
{
    const char *name;
    Held held;
    Basis basis;
    bool saved;
};

class SceneSaveBasis : public ServerFixture, public ::testing::WithParamInterface<BasisCase> {};

TEST_P(SceneSaveBasis, IsRefusedOnlyWhenTheSceneChangedSinceItsBasis)
{
    const auto ann = registerAuthor(QStringLiteral("ann@example.com"));
    EndpointProjects &projects = ann->client->projects;
    const Project project = finish(projects.createProject(NewProjectRequest{.authorProfile = ann->profile, .name = QStringLiteral("P")}));
    const Book book = finish(projects.createBook(NewBookRequest{.project = project, .title = QStringLiteral("B")}));
    const Chapter chapter = finish(projects.createChapter(
        NewChapterRequest{.draftId = book.drafts->front().id, .title = QStringLiteral("C"), .skipInitialScene = true}));
    const Uuid sceneId = finish(projects.createScene(NewSceneRequest{.chapterId = chapter.id, .name = QStringLiteral("S")}))->id;
    const QString before = QStringLiteral(R"([{"insert":"Before.\n"}])");
    const QString after = QStringLiteral(R"([{"insert":"After.\n"}])");

    // An older stamp: one the scene had before its last save.
    std::optional<Timestamp> older;
    std::optional<Timestamp> current;
    if (GetParam().held == Held::Text) {
        older = finish(projects.saveSceneContent(sceneId, before, 1, 1, 7));
        current = finish(projects.saveSceneContent(sceneId, before, 1, 0, 7, older->toIsoString()));
    } else {
        older = Timestamp::parse(QStringLiteral("2020-01-01T00:00:00.000Z"));
    }
    std::optional<QString> basedOn;
    switch (GetParam().basis) {
    case Basis::ItsStamp: basedOn = current ? current->toIsoString() : older->toIsoString(); break;
    case Basis::AnOlderStamp: basedOn = older->toIsoString(); break;
    case Basis::NoTextYet: basedOn = protocol::noTextYetStamp(); break;
    case Basis::Nothing: break;
    }

    if (GetParam().saved) {
        EXPECT_TRUE(finish(projects.saveSceneContent(sceneId, after, 1, 0, 6, basedOn)));
        EXPECT_EQ(finish(projects.getSceneContent(sceneId)), after);
        const std::optional<QString> stamp = finish(projects.getSceneLastUpdated(sceneId));
        ASSERT_TRUE(stamp);
        if (current)
            EXPECT_NE(*stamp, current->toIsoString()) << "a save moves the stamp on";
    } else {
        const auto refused = protocol::testing::failureOf<ServerCallException>(
            projects.saveSceneContent(sceneId, after, 1, 0, 6, basedOn));
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->statusCode(), 409);
        EXPECT_EQ(finish(projects.getSceneContent(sceneId)), before) << "a refused save writes nothing";
        EXPECT_EQ(finish(projects.getSceneLastUpdated(sceneId)), current->toIsoString());
    }
}

INSTANTIATE_TEST_SUITE_P(HeldAndBasis, SceneSaveBasis, ::testing::Values(
    BasisCase{"NoTextSavedOnAStamp", Held::NoText, Basis::ItsStamp, true},
    BasisCase{"NoTextSavedOnNoTextYet", Held::NoText, Basis::NoTextYet, true},
    BasisCase{"NoTextSavedOnNothing", Held::NoText, Basis::Nothing, true},
    BasisCase{"TextSavedOnItsStamp", Held::Text, Basis::ItsStamp, true},
    BasisCase{"TextRefusedOnAnOlderStamp", Held::Text, Basis::AnOlderStamp, false},
    BasisCase{"TextRefusedOnNoTextYet", Held::Text, Basis::NoTextYet, false},
    BasisCase{"TextSavedOnNothing", Held::Text, Basis::Nothing, true}),
    [](const auto &info) { return std::string(info.param.name); });

// The stored text's stamps are read from the end of its row: a long text, or one that ends in
// what looks like the row's own stamps, is still judged by the stamps the server gave it.
struct TextCase
{
    const char *name;
    QString text;
    bool storedTextFirst = false;
};

class SceneSaveOverText : public ServerFixture, public ::testing::WithParamInterface<TextCase> {};

TEST_P(SceneSaveOverText, IsJudgedByTheStampTheServerGaveTheText)
{
    const auto ann = registerAuthor(QStringLiteral("ann@example.com"));
    EndpointProjects &projects = ann->client->projects;
    const Project project = finish(projects.createProject(NewProjectRequest{.authorProfile = ann->profile, .name = QStringLiteral("P")}));
    const Book book = finish(projects.createBook(NewBookRequest{.project = project, .title = QStringLiteral("B")}));
    const Chapter chapter = finish(projects.createChapter(
        NewChapterRequest{.draftId = book.drafts->front().id, .title = QStringLiteral("C"), .skipInitialScene = true}));
    const Scene scene = *finish(projects.createScene(NewSceneRequest{.chapterId = chapter.id, .name = QStringLiteral("S")}));
    const Uuid sceneId = scene.id;
    const QString &text = GetParam().text;
    const QString after = QStringLiteral(R"([{"insert":"After.\n"}])");

    std::optional<Timestamp> first;
    if (GetParam().storedTextFirst) {
        // As rows were stored before the text went last: the stamps follow it.
        first = Timestamp::parse(QStringLiteral("2026-06-01T10:00:00.000Z"));
        server->database().transaction([&] {
            const RecordPlace place = *server->records().placeOf(scene.contentId);
            server->records().put(SceneContent{.id = scene.contentId, .content = text, .createdAt = *first, .updatedAt = first}, place);
        });
    } else {
        first = finish(projects.saveSceneContent(sceneId, text, 1, 1, 7, protocol::noTextYetStamp()));
    }
    ASSERT_TRUE(first);
    const std::optional<Timestamp> second = finish(projects.saveSceneContent(sceneId, text, 1, 0, 7, first->toIsoString()));
    ASSERT_TRUE(second);
    for (const QString &stale : {first->toIsoString(), QStringLiteral("2001-01-01T00:00:00.000Z")}) {
        const auto refused = protocol::testing::failureOf<ServerCallException>(projects.saveSceneContent(sceneId, after, 1, 0, 6, stale));
        ASSERT_TRUE(refused) << stale.toStdString();
        EXPECT_EQ(refused->statusCode(), 409);
    }
    EXPECT_EQ(finish(projects.getSceneContent(sceneId)), text);
    EXPECT_EQ(finish(projects.getSceneLastUpdated(sceneId)), second->toIsoString());
    EXPECT_TRUE(finish(projects.saveSceneContent(sceneId, after, 1, 0, 6, second->toIsoString())));
}

// A rich text whose last operation carries the row's own key names, as a naive reading of the
// row's end would take for its stamps.
const QString kKeysOfARow = QStringLiteral(R"(,"createdAt":"2001-01-01T00:00:00.000Z","updatedAt":"2001-01-01T00:00:00.000Z")");
const QString kLongInsert = QStringLiteral("The tide turned. ").repeated(2000);

INSTANTIATE_TEST_SUITE_P(Texts, SceneSaveOverText, ::testing::Values(
    TextCase{"Short", QStringLiteral(R"([{"insert":"Before.\n"}])")},
    TextCase{"Long", QStringLiteral(R"([{"insert":"%1\n"}])").arg(kLongInsert)},
    TextCase{"EndingInTheKeysOfARow", QStringLiteral(R"([{"insert":"Before.\n"%1}])").arg(kKeysOfARow)},
    TextCase{"LongEndingInTheKeysOfARow", QStringLiteral(R"([{"insert":"%1\n"%2}])").arg(kLongInsert, kKeysOfARow)},
    TextCase{"LongStoredTextFirst", QStringLiteral(R"([{"insert":"%1\n"%2}])").arg(kLongInsert, kKeysOfARow), true},
    TextCase{"ShortStoredTextFirst", QStringLiteral(R"([{"insert":"Before.\n"%1}])").arg(kKeysOfARow), true}),
    [](const auto &info) { return std::string(info.param.name); });

// One save of a sequence: by the desk or the laptop, the count it sends and its own count of the
// words it wrote since its last save; based on the scene's stamp then, or refused as based on an
// older one.
struct DaySave
{
    bool laptop;
    qint64 words;
    qint64 written;
    bool stale = false;
};

struct DayCase
{
    const char *name;
    std::vector<DaySave> saves;
    qint64 today;   // the day's count after them, as both devices read it
};

class WordsToday : public ServerFixture, public ::testing::WithParamInterface<DayCase> {};

TEST_P(WordsToday, CountWhatTheStoredTextGainedAndBothDevicesReadIt)
{
    const auto desk = registerAuthor(QStringLiteral("ann@example.com"));
    const auto laptop = logIn(QStringLiteral("ann@example.com"));
    EndpointProjects &projects = desk->client->projects;
    const Project project = finish(projects.createProject(NewProjectRequest{.authorProfile = desk->profile, .name = QStringLiteral("P")}));
    const Book book = finish(projects.createBook(NewBookRequest{.project = project, .title = QStringLiteral("B")}));
    const Chapter chapter = finish(projects.createChapter(
        NewChapterRequest{.draftId = book.drafts->front().id, .title = QStringLiteral("C"), .skipInitialScene = true}));
    const Uuid sceneId = finish(projects.createScene(NewSceneRequest{.chapterId = chapter.id, .name = QStringLiteral("S")}))->id;

    QString stamp = protocol::noTextYetStamp();
    for (const DaySave &save : GetParam().saves) {
        EndpointProjects &by = save.laptop ? laptop->client->projects : projects;
        const QString text = QStringLiteral(R"([{"insert":"%1\n"}])").arg(QStringLiteral("word ").repeated(int(save.words)).trimmed());
        const QString basedOn = save.stale ? protocol::noTextYetStamp() : stamp;
        if (save.stale) {
            const auto refused = protocol::testing::failureOf<ServerCallException>(
                by.saveSceneContent(sceneId, text, save.words, save.written, save.words * 4, basedOn));
            ASSERT_TRUE(refused);
            EXPECT_EQ(refused->statusCode(), 409);
            continue;
        }
        stamp = finish(by.saveSceneContent(sceneId, text, save.words, save.written, save.words * 4, basedOn))->toIsoString();
    }
    for (SignedInAuthor *device : {desk.get(), laptop.get()}) {
        const std::optional<AuthorWordGoal> goal = finish(device->client->projects.getTodaysWordGoal(device->profile.id));
        EXPECT_EQ(goal ? goal->currentWordCount.value_or(0) : 0, GetParam().today);
    }
}

INSTANTIATE_TEST_SUITE_P(Saves, WordsToday, ::testing::Values(
    DayCase{"OneDeviceTypingOn", {{false, 4, 4}, {false, 9, 5}}, 9},
    DayCase{"OneDeviceRemovingWords", {{false, 10, 10}, {false, 6, -4}}, 6},
    DayCase{"TheOtherDevicesWordsReplaced", {{false, 10, 10}, {true, 10, 10}}, 10},
    DayCase{"TheOtherDeviceAddsToWhatItRead", {{false, 10, 10}, {true, 14, 4}}, 14},
    DayCase{"ALongerTextReplacedByAShorterOne", {{false, 12, 12}, {true, 7, 7}}, 7},
    DayCase{"ARefusedSaveCountsNothing", {{false, 10, 10}, {true, 8, 8, true}}, 10},
    DayCase{"WordsCountedBeforeAreNotCountedAgain", {{false, 20, 3}}, 3}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::server::testing
