// tests/server/scene_save_basis_test.cpp: a scene save names the stamp of the text it was based
// on, the mark of no text yet, or nothing; the server refuses it when the scene changed since.
#include "protocol/client/call_errors.h"
#include "protocol/scene_stamp.h"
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

} // namespace
} // namespace brevadine::server::testing
