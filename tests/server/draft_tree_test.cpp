// tests/server/draft_tree_test.cpp: the draft's tree read, kept encoded between calls, answers
// what the draft holds after every kind of change: the same chapters and scenes as the book's
// own read builds from the rows.
#include "common/json_text.h"
#include "server/manuscript/manuscript_tree.h"
#include "server/storage/database.h"
#include "tests/server/server_fixture.h"

namespace brevadine::server::testing {
namespace {

class DraftTree : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        if (IsSkipped())
            return;
        ann = registerAuthor(QStringLiteral("ann@example.com"));
        EndpointProjects &projects = ann->client->projects;
        const Project project =
            finish(projects.createProject(NewProjectRequest{.authorProfile = ann->profile, .name = QStringLiteral("Harbour")}));
        projectId = project.id;
        const Book book = finish(projects.createBook(NewBookRequest{.project = project, .title = QStringLiteral("One")}));
        draftId = book.drafts->front().id;
        for (const char *title : {"Ebb", "Flood", "Slack"}) {
            const Chapter chapter = finish(projects.createChapter(NewChapterRequest{.draftId = draftId, .title = QString::fromLatin1(title)}));
            chapters.push_back(chapter.id);
            scenes.push_back(chapter.scenes->front().id);
            scenes.push_back(finish(projects.createScene(NewSceneRequest{.chapterId = chapter.id, .name = QStringLiteral("Second")}))->id);
        }
    }

    // The tree as the book's read builds it, from the rows, beside the draft's own read.
    void expectTheDraftAsStored(const char *after)
    {
        const RecordList<Chapter> read = finish(ann->client->projects.getChaptersAndScenesForDraft(draftId));
        std::optional<RecordList<Chapter>> built;
        for (const Book &book : finish(ann->client->projects.getBooksForProject(projectId)))
            for (const Draft &draft : book.drafts.value_or(RecordList<Draft>()))
                if (draft.id == draftId)
                    built = draft.chapters.value_or(RecordList<Chapter>());
        ASSERT_TRUE(built) << after;
        EXPECT_EQ(common::writeJson(Codec<RecordList<Chapter>>::write(read)), common::writeJson(Codec<RecordList<Chapter>>::write(*built)))
            << after;
    }

    std::unique_ptr<SignedInAuthor> ann;
    Uuid projectId;
    Uuid draftId;
    std::vector<Uuid> chapters;
    std::vector<Uuid> scenes;   // two per chapter
};

TEST_F(DraftTree, AnswersEveryChangeOfTheDraft)
{
    EndpointProjects &projects = ann->client->projects;
    struct Change
    {
        const char *name;
        std::function<void()> make;
    };
    const std::vector<Change> changes{
        {"a scene's save, which recounts its chapter",
         [&] { finish(projects.saveSceneContent(scenes[2], QStringLiteral(R"([{"insert":"Low water.\n"}])"), 2, 2, 10)); }},
        {"a renamed scene", [&] { finish(projects.renameScene(scenes[5], QStringLiteral("Turning"))); }},
        {"a renamed chapter", [&] { finish(projects.renameChapter(chapters[0], QStringLiteral("Neap"))); }},
        {"scenes reordered", [&] { finish(projects.reorderScene(scenes[1], true)); }},
        {"a scene deleted", [&] { finish(projects.deleteScene(scenes[3])); }},
        {"a chapter added", [&] { finish(projects.createChapter(NewChapterRequest{.draftId = draftId, .title = QStringLiteral("Spring")})); }},
        {"a chapter deleted", [&] { finish(projects.deleteChapter(chapters[1])); }},
        // Written beside the calls, as another server on the same database would: a scene moves
        // to another chapter, which neither chapter's own row shows.
        {"a scene moved by another writer",
         [&] {
             RecordStore &records = server->records();
             server->database().transaction([&] {
                 Scene scene = *records.find<Scene>(scenes[4]);
                 const RecordPlace chapterPlace = *records.placeOf(chapters[0]);
                 scene.chapterId = chapters[0];
                 scene.sortOrder = 9;
                 storeScene(records, scene, chapterPlace);
             });
         }},
    };
    expectTheDraftAsStored("nothing yet");
    for (const Change &change : changes) {
        change.make();
        expectTheDraftAsStored(change.name);
    }
}

} // namespace
} // namespace brevadine::server::testing
