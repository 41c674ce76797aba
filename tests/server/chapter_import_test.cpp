// tests/server/chapter_import_test.cpp: an import's chapters, scenes and texts stored in one call:
// the same draft as the single calls make, told to a second device, and all or nothing.
#include "protocol/client/call_errors.h"
#include "server/manuscript/manuscript_tree.h"
#include "tests/protocol/client/async_support.h"
#include "tests/server/server_fixture.h"

namespace brevadine::server::testing {
namespace {

// Both counts are written by hand and passed on as they stand. Nothing in this test derives them
// from the text, so a changed text needs its counts changed with it.
struct SceneInput
{
    QString title;
    std::optional<QString> notes;
    std::optional<QString> text;
    qint64 words = 0;
    qint64 characters = 0;
};
struct ChapterInput
{
    QString title;
    std::vector<SceneInput> scenes;
};

// Chosen for its shapes: a scene with notes and text, one with neither, a text with escaped
// quotes, a chapter with an empty scene list, and a chapter after that one. The words come to 3 +
// 0 + 2 + 1 = 6, the total expected of a draft holding the whole book.
const std::vector<ChapterInput> kBook{
    {QStringLiteral("Harbour"),
     {{QStringLiteral("Dawn"), QStringLiteral("first light"), QStringLiteral(R"([{"insert":"Boats left early.\n"}])"), 3, 14},
      {QStringLiteral("Empty"), std::nullopt, std::nullopt, 0, 0},
      {QStringLiteral("Noon"), std::nullopt, QStringLiteral(R"([{"insert":"Nets \"dried\".\n"}])"), 2, 12}}},
    {QStringLiteral("Storm"), {}},
    {QStringLiteral("After"), {{QStringLiteral("Calm"), std::nullopt, QStringLiteral(R"([{"insert":"Quiet.\n"}])"), 1, 6}}},
};

// Builds one entry for the import call. Chapter and scene numbers, sort orders and the chapter's
// word count are left at 0, yet described() later reads "Harbour #1/0 6w", so the places and
// totals come from the server and not from here.
Chapter chapterEntry(const ChapterInput &input, const Uuid &draftId)
{
    const Timestamp now = Timestamp::fromMicrosecondsSinceEpoch(0);
    Chapter chapter{.draftId = draftId, .title = input.title, .chapterNumber = 0, .sortOrder = 0, .wordCount = 0, .createdAt = now};
    RecordList<Scene> scenes;
    for (const SceneInput &scene : input.scenes) {
        Scene entry{.chapterId = chapter.id, .contentId = Uuid::random(), .title = scene.title, .sceneNumber = 0, .sortOrder = 0,
                    .status = QStringLiteral("outline"), .wordCount = scene.words, .characterCount = scene.characters,
                    .notes = scene.notes, .createdAt = now};
        // A scene without text gets no content at all, not an empty one, so that it matches a
        // scene for which the single calls never save anything.
        if (scene.text)
            entry.content = SceneContent{.content = scene.text, .createdAt = now};
        scenes.push_back(std::move(entry));
    }
    // The list is set even when it is empty: "Storm" goes out with a list of no scenes.
    chapter.scenes = std::move(scenes);
    return chapter;
}

RecordList<Chapter> importEntries(const std::vector<ChapterInput> &book, const Uuid &draftId)
{
    RecordList<Chapter> chapters;
    for (const ChapterInput &input : book)
        chapters.push_back(chapterEntry(input, draftId));
    return chapters;
}

class ChapterImport : public ServerFixture
{
protected:
    // An assertion or skip inside the base SetUp returns from that function alone, so its result
    // has to be checked here before the server is used.
    void SetUp() override
    {
        ServerFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ann = registerAuthor(QStringLiteral("ann@example.com"));
        project = finish(ann->client->projects.createProject(NewProjectRequest{.authorProfile = ann->profile, .name = QStringLiteral("Sea")}));
        // The book starts without a draft, so the drafts in it are those the tests make through
        // newDraft().
        book = finish(ann->client->projects.createBook(NewBookRequest{.project = project, .title = QStringLiteral("Tides"),
                                                                      .skipInitialDraft = true}));
    }
    Draft newDraft(const QString &name)
    {
        return finish(ann->client->projects.createDraft(NewDraftRequest{.name = name, .bookId = book.id, .skipInitialContent = true}));
    }
    // The draft as the client reads it, with each scene's text: what an author sees of it.
    QStringList described(const Uuid &draftId)
    {
        QStringList lines;
        for (const Chapter &chapter : finish(ann->client->projects.getChaptersAndScenesForDraft(draftId))) {
            // A missing character count prints as -1, which keeps it apart from a real count of 0.
            lines << QStringLiteral("%1 #%2/%3 %4w %5c").arg(chapter.title).arg(chapter.chapterNumber).arg(chapter.sortOrder)
                         .arg(chapter.wordCount).arg(chapter.characterCount.value_or(-1));
            for (const Scene &scene : chapter.scenes.value_or(RecordList<Scene>())) {
                const std::optional<QString> text = finish(ann->client->projects.getSceneContent(scene.id));
                const bool stamped = finish(ann->client->projects.getSceneLastUpdated(scene.id)).has_value();
                // Missing notes or text print as "-". The stamp is shown only as present or
                // absent, and ids are left out, so two drafts written separately can still give
                // equal lines.
                lines << QStringLiteral("  %1 #%2/%3 %4 %5w %6c notes=%7 text=%8 stamped=%9")
                             .arg(scene.title).arg(scene.sceneNumber).arg(scene.sortOrder).arg(scene.status)
                             .arg(scene.wordCount).arg(scene.characterCount.value_or(-1)).arg(scene.notes.value_or(QStringLiteral("-")))
                             .arg(text.value_or(QStringLiteral("-"))).arg(stamped);
            }
        }
        return lines;
    }
    // Looks the draft up in the book's list, where its stored total is. A draft that is not listed
    // gives -1, which cannot pass for an empty draft's 0.
    qint64 draftWords(const Uuid &draftId)
    {
        for (const Draft &draft : finish(ann->client->projects.getDraftsForBook(book.id)))
            if (draft.id == draftId)
                return draft.wordCount;
        return -1;
    }

    std::unique_ptr<SignedInAuthor> ann;
    Project project;
    Book book;
};

// Makes the same book twice, first with one call per chapter, scene and text, then with one
// import, and compares what the client reads back. The second device starts to listen between the
// two, so what it hears belongs to the import and its draft.
TEST_F(ChapterImport, StoresTheDraftTheSingleCallsMakeAndASecondDeviceHearsIt)
{
    const Draft single = newDraft(QStringLiteral("One by one"));
    for (const ChapterInput &input : kBook) {
        const Chapter chapter = finish(ann->client->projects.createChapter(
            NewChapterRequest{.draftId = single.id, .title = input.title, .skipInitialScene = true}));
        for (const SceneInput &scene : input.scenes) {
            const Scene made = *finish(ann->client->projects.createScene(
                NewSceneRequest{.chapterId = chapter.id, .name = scene.title, .notes = scene.notes}));
            // Scenes without text are skipped here just as chapterEntry() leaves out their
            // content. A save of an empty text would give them a text and stamp to differ by.
            if (scene.text)
                finish(ann->client->projects.saveSceneContent(made.id, *scene.text, scene.words, 0, scene.characters));
        }
    }

    const auto reader = logIn(QStringLiteral("ann@example.com"));
    QObject context;
    StreamController<QString> readerInput;
    const auto heard = listenTo(reader->client->projectUpdates.connect(readerInput.stream(), project.id), &context);
    // The stream must be open on the server before the draft is made, or the first updates could
    // be sent with nobody listening.
    ASSERT_TRUE(waitForStreams(1));

    const Draft batched = newDraft(QStringLiteral("At once"));
    const RecordList<Chapter> answer = finish(ann->client->projects.importChapters(batched.id, importEntries(kBook, batched.id)));
    ASSERT_EQ(answer.size(), kBook.size());
    EXPECT_EQ(answer[0].title, u"Harbour");
    EXPECT_EQ(answer[0].scenes.value_or(RecordList<Scene>()).size(), 3u);
    EXPECT_EQ(answer[1].draftId, batched.id);

    const QStringList expected = described(single.id);
    EXPECT_EQ(described(batched.id), expected) << expected.join(u'\n').toStdString();
    EXPECT_EQ(draftWords(batched.id), 6);
    EXPECT_EQ(draftWords(batched.id), draftWords(single.id));

    // The draft's creation, then each new chapter and each scene, of this project.
    ASSERT_TRUE(spinUntil([&] { return heard->items.size() >= 1 + 3 + 4; }));
    // The expected order goes chapter by chapter, each followed by its scenes: the draft, Harbour
    // with three, Storm with none, After with one. That is 1 + 3 + 4 = 8 updates.
    QStringList told;
    for (const ProjectEntityUpdate &item : heard->items) {
        EXPECT_EQ(item.projectId, project.id);
        told << item.entityType;
    }
    EXPECT_EQ(told, (QStringList{"draft", "chapter", "scene", "scene", "scene", "chapter", "chapter", "scene"}));
    EXPECT_TRUE(heard->errors.empty());
}

TEST_F(ChapterImport, AnEntryNamingAChapterOfTheDraftGoesOnAfterItsScenes)
{
    const Draft draft = newDraft(QStringLiteral("Draft"));
    const RecordList<Chapter> first = finish(ann->client->projects.importChapters(draft.id, importEntries({kBook[0]}, draft.id)));
    Chapter more = chapterEntry(ChapterInput{QString(), {{QStringLiteral("Dusk"), std::nullopt,
                                                          QStringLiteral(R"([{"insert":"Lamps.\n"}])"), 1, 5}}},
                                draft.id);
    // The id marks this entry as the stored "Harbour". Its empty title is accepted and leaves the
    // old one in place, and its scene still carries the chapter id the entry was built with, yet
    // lands in "Harbour".
    more.id = first.front().id;
    const RecordList<Chapter> next = finish(ann->client->projects.importChapters(draft.id, RecordList<Chapter>{more}));
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next.front().id, first.front().id);
    // The chapter's totals take in old and new scenes: 3 + 0 + 2 + 1 = 6 words and 14 + 0 + 12 + 5
    // = 31 characters.
    EXPECT_EQ(described(draft.id).mid(0, 1), QStringList{"Harbour #1/0 6w 31c"});
    // Three scenes are there already, so this one is number 4 with sort order 3: numbers count
    // from 1 and sort orders from 0.
    EXPECT_TRUE(described(draft.id).last().startsWith(u"  Dusk #4/3 outline 1w 5c"));
    EXPECT_EQ(draftWords(draft.id), 6);
}

// Whatever is refused, the call stores nothing: its good chapters neither.
struct RefusedImportCase
{
    const char *name;
    // Changes a list built from kBook in one place. The second argument is a chapter stored in
    // another draft of the same author, for the case that needs a real id from elsewhere.
    std::function<void(RecordList<Chapter> &, const Uuid &otherChapter)> spoil;
    bool otherAuthor = false;
};

class RefusedChapterImport : public ChapterImport, public ::testing::WithParamInterface<RefusedImportCase>
{
};

TEST_P(RefusedChapterImport, StoresNothing)
{
    const Draft draft = newDraft(QStringLiteral("Draft"));
    const Draft other = newDraft(QStringLiteral("Other"));
    // One chapter is stored in the other draft first. It lends its id to the cases, and the last
    // check shows that it was neither moved nor changed.
    const RecordList<Chapter> elsewhere = finish(ann->client->projects.importChapters(other.id, importEntries({kBook[1]}, other.id)));
    RecordList<Chapter> chapters = importEntries(kBook, draft.id);
    GetParam().spoil(chapters, elsewhere.front().id);
    if (GetParam().otherAuthor) {
        // Ben sends an unspoiled list, so the refusal can come only from who he is. That is why
        // this branch expects Forbidden where the others expect BadRequest.
        const auto ben = registerAuthor(QStringLiteral("ben@example.com"));
        EXPECT_TRUE(protocol::testing::failureOf<ServerCallForbidden>(ben->client->projects.importChapters(draft.id, chapters)));
    } else {
        EXPECT_TRUE(protocol::testing::failureOf<ServerCallBadRequest>(ann->client->projects.importChapters(draft.id, chapters)));
    }
    EXPECT_TRUE(described(draft.id).isEmpty());
    EXPECT_EQ(draftWords(draft.id), 0);
    EXPECT_EQ(described(other.id), QStringList{"Storm #1/0 0w 0c"});
}

// Several cases spoil the last chapter, so that good ones come before it and would be left behind
// if chapters were stored one at a time. The count case uses kMaxCount + 1, the first value over
// the bound. The names use letters and underscores because GoogleTest takes no spaces in a
// parameter's name.
INSTANTIATE_TEST_SUITE_P(Calls, RefusedChapterImport, ::testing::Values(
    RefusedImportCase{"blank_scene_title", [](RecordList<Chapter> &c, const Uuid &) { (*c[2].scenes)[0].title = QStringLiteral("  "); }},
    RefusedImportCase{"blank_chapter_title", [](RecordList<Chapter> &c, const Uuid &) { c[1].title = QString(); }},
    RefusedImportCase{"count_past_the_bound", [](RecordList<Chapter> &c, const Uuid &) { (*c[2].scenes)[0].wordCount = kMaxCount + 1; }},
    RefusedImportCase{"negative_count", [](RecordList<Chapter> &c, const Uuid &) { (*c[0].scenes)[2].characterCount = -1; }},
    RefusedImportCase{"chapter_of_another_draft", [](RecordList<Chapter> &c, const Uuid &other) { c[2].id = other; }},
    RefusedImportCase{"another_authors_draft", [](RecordList<Chapter> &, const Uuid &) {}, true}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::server::testing
