// tests/app/queue_file_format_test.cpp: the queue file as authors' machines hold it. The offline
// actions write exactly this form, and a file of this form, written by hand here, replays.
#include "app/state/own_fields_save.h"
#include "app/state/planning_items.h"
#include "app/state/project_actions.h"
#include "tests/app/device_fixture.h"

#include <QRegularExpression>

namespace brevadine::app::testing {
namespace {

// Ids, entry times and creation times vary from run to run; the rest of the text must not.
QString normalised(QString text)
{
    // The pattern takes lower-case hex only, so an id written in upper case would stay in the text
    // and fail the comparison. That way the case of stored ids is checked although their values
    // are not.
    static const QRegularExpression uuid(QStringLiteral("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"));
    // Matches the digits an entry's own id starts with, up to the underscore. A payload's "id" is
    // not touched, because no underscore follows its digits. With both replacements,
    // "id":"1700000000000003_" followed by a uuid becomes "id":"<t>_<id>".
    static const QRegularExpression entryTime(QStringLiteral(R"("id":"\d+_)"));
    // The digits must follow the colon directly, so a createdAt written as a quoted string would
    // not be replaced and would show up as a difference.
    static const QRegularExpression createdAt(QStringLiteral(R"("createdAt":\d+)"));
    text.replace(uuid, QStringLiteral("<id>"));
    text.replace(entryTime, QStringLiteral(R"("id":"<t>_)"));
    text.replace(createdAt, QStringLiteral(R"("createdAt":<t>)"));
    return text;
}

// Adds to the device fixture a way to read the queue as text, past the queue's own loader, so that
// what is compared is the stored form and not what the loader makes of it.
class QueueFileFormat : public DeviceFixture
{
protected:
    // Reads the stored queue for the signed-in author, splits the JSON array and writes each entry
    // out again before normalising it. Key names, key order and values are therefore compared,
    // while spacing between the tokens of the file is not. A value must already be stored under
    // the key, since the result of get is dereferenced at once.
    QStringList queuedEntryTexts()
    {
        QStringList texts;
        for (const Json &entry : common::parseJson(store->get(CK::opQueue(author->profile.authUserId))->toStdString()))
            texts << normalised(QString::fromStdString(common::writeJson(entry)));
        return texts;
    }
};

// Runs the project actions one after another without a connection and compares the whole queue
// with literal texts. The 21 calls leave 24 entries, because creating a book or a chapter queues
// its first draft or scene as an entry of its own. Changing a key, its place in the payload or an
// entry's type breaks this test, and would also leave the files already on disk in a different
// form.
TEST_F(QueueFileFormat, TheOfflineActionsWriteTheEntriesInTheirStoredForm)
{
    // The tree, chapter and scene are taken as copies before the connection goes. Their ids and
    // first titles stay usable further down, after the renames and deletes have been queued.
    const Project tree = cachedTree();
    const Uuid bookId = tree.books->front().id;
    const Chapter chapter = tree.books->front().drafts->front().chapters->front();
    const Scene scene = chapter.scenes->front();
    // From here on the actions have no server to reach and go into the queue. Going offline any
    // earlier or later would change which calls leave an entry.
    setOnline(false);
    // Gives two entries: createBook with skipInitialDraft set, then createDraft for "First Draft".
    // The flag belongs with the second entry, which brings the draft itself. The subtitle is not
    // set in the request and is written as null rather than left out.
    finish(ProjectActions::createBook(*container, NewBookRequest{.project = tree, .title = QStringLiteral("B"), .genre = QStringLiteral("Saga")}, tree.id));
    finish(ProjectActions::createDraft(*container, NewDraftRequest{.name = QStringLiteral("D"), .bookId = bookId}));
    finish(ProjectActions::createPart(*container, draftId, QStringLiteral("P")));
    // The part exists only on this device so far, so its id has to come from the cached tree,
    // where the new part stands last. The calls below use that id for renaming, reordering,
    // assigning and deleting.
    const Uuid partId = cachedTree().books->front().drafts->front().parts->back().id;
    // Gives a createChapter entry with skipInitialScene and a createScene entry named "Scene 1".
    // Without a part the partId key is absent from the payload, not null.
    finish(ProjectActions::createChapter(*container, NewChapterRequest{.draftId = draftId, .title = QStringLiteral("C")}));
    // The same pair of entries, this time with the title "New Chapter", which the action supplies
    // itself, and a partId key placed before skipInitialScene.
    finish(ProjectActions::createChapterInPart(*container, draftId, partId));
    finish(ProjectActions::createScene(*container, NewSceneRequest{.chapterId = chapter.id, .name = QStringLiteral("S")}));
    finish(ProjectActions::renameBook(*container, bookId, QStringLiteral("B2")));
    finish(ProjectActions::renameDraft(*container, draftId, QStringLiteral("D2")));
    finish(ProjectActions::renameChapter(*container, chapter.id, QStringLiteral("C2")));
    finish(ProjectActions::renameScene(*container, scene.id, QStringLiteral("S2")));
    // A missing subtitle is written as "subtitle":null, and the next call writes the text "Sub"
    // under the same key. Both renames of the one part stay in the queue as separate entries, the
    // later one not replacing the earlier.
    finish(ProjectActions::renamePart(*container, partId, QStringLiteral("P2"), std::nullopt));
    finish(ProjectActions::renamePart(*container, partId, QStringLiteral("P3"), QStringLiteral("Sub")));
    // The same id is given twice on purpose of form only: the payload must hold the list as
    // passed, two elements long, with no duplicate dropped.
    finish(ProjectActions::reorderParts(*container, {partId, partId}));
    finish(ProjectActions::moveChapterToPart(*container, chapter.id, partId));
    // Taking a chapter out of its part uses the same entry type as putting it in, with partId
    // null. The key must be written even then, as it is what the entry says.
    finish(ProjectActions::moveChapterToPart(*container, chapter.id, std::nullopt));
    // The three numbers land in wordCount, wordCountDiff and characterCount, so a negative
    // difference must survive as -2. The action adds sceneTitle, chapterId, draftId and bookId
    // itself. The sceneTitle expected is "Scene 1", not the "S2" of the rename queued above, and
    // no baseline key is written here.
    finish(ProjectActions::saveSceneContent(*container, scene.id, QStringLiteral("[]"), 5, -2, 22));
    // The deletes run from the scene outwards to the book, so each call still names something that
    // has not gone with its parent. The titles and names passed along do not reach the queue: a
    // delete entry's payload is the id alone. The part made above keeps its createPart entry next
    // to its deletePart.
    finish(ProjectActions::deleteScene(*container, scene.id, scene.title));
    finish(ProjectActions::deleteChapter(*container, chapter.id, chapter.title));
    finish(ProjectActions::deletePart(*container, partId));
    finish(ProjectActions::deleteDraft(*container, draftId, QStringLiteral("D2")));
    finish(ProjectActions::deleteBook(*container, bookId, QStringLiteral("B2"), tree.name, tree.id));

    // An entry id is a time, an underscore and a suffix. Creates and the reorder use a fixed word
    // such as create_book, while the renames, assignments, saves and deletes use a uuid. The order
    // of the list is the order of the calls, which a replay depends on, as later entries refer to
    // records that earlier ones create.
    const QStringList expected{
        R"({"id":"<t>_create_book","type":"createBook","payload":{"tempId":"<id>","projectId":"<id>","title":"B","subtitle":null,"genre":"Saga","skipInitialDraft":true},"createdAt":<t>})",
        R"({"id":"<t>_create_draft","type":"createDraft","payload":{"tempId":"<id>","bookId":"<id>","name":"First Draft"},"createdAt":<t>})",
        R"({"id":"<t>_create_draft","type":"createDraft","payload":{"tempId":"<id>","bookId":"<id>","name":"D"},"createdAt":<t>})",
        R"({"id":"<t>_create_part","type":"createPart","payload":{"tempId":"<id>","draftId":"<id>","title":"P"},"createdAt":<t>})",
        R"({"id":"<t>_create_chapter","type":"createChapter","payload":{"tempId":"<id>","draftId":"<id>","title":"C","skipInitialScene":true},"createdAt":<t>})",
        R"({"id":"<t>_create_scene","type":"createScene","payload":{"tempId":"<id>","chapterId":"<id>","name":"Scene 1"},"createdAt":<t>})",
        R"({"id":"<t>_create_chapter","type":"createChapter","payload":{"tempId":"<id>","draftId":"<id>","title":"New Chapter","partId":"<id>","skipInitialScene":true},"createdAt":<t>})",
        R"({"id":"<t>_create_scene","type":"createScene","payload":{"tempId":"<id>","chapterId":"<id>","name":"Scene 1"},"createdAt":<t>})",
        R"({"id":"<t>_create_scene","type":"createScene","payload":{"tempId":"<id>","chapterId":"<id>","name":"S"},"createdAt":<t>})",
        R"({"id":"<t>_<id>","type":"renameBook","payload":{"id":"<id>","name":"B2"},"createdAt":<t>})",
        R"({"id":"<t>_<id>","type":"renameDraft","payload":{"id":"<id>","name":"D2"},"createdAt":<t>})",
        R"({"id":"<t>_<id>","type":"renameChapter","payload":{"id":"<id>","name":"C2"},"createdAt":<t>})",
        R"({"id":"<t>_<id>","type":"renameScene","payload":{"id":"<id>","name":"S2"},"createdAt":<t>})",
        R"({"id":"<t>_<id>","type":"renamePart","payload":{"id":"<id>","title":"P2","subtitle":null},"createdAt":<t>})",
        R"({"id":"<t>_<id>","type":"renamePart","payload":{"id":"<id>","title":"P3","subtitle":"Sub"},"createdAt":<t>})",
        R"({"id":"<t>_reorder_parts","type":"reorderParts","payload":{"orderedIds":["<id>","<id>"]},"createdAt":<t>})",
        R"({"id":"<t>_<id>","type":"assignChapterToPart","payload":{"chapterId":"<id>","partId":"<id>"},"createdAt":<t>})",
        R"({"id":"<t>_<id>","type":"assignChapterToPart","payload":{"chapterId":"<id>","partId":null},"createdAt":<t>})",
        R"({"id":"<t>_<id>","type":"saveSceneContent","payload":{"sceneId":"<id>","content":"[]","wordCount":5,"wordCountDiff":-2,"characterCount":22,"sceneTitle":"Scene 1","chapterId":"<id>","draftId":"<id>","bookId":"<id>"},"createdAt":<t>})",
        R"({"id":"<t>_<id>","type":"deleteScene","payload":{"id":"<id>"},"createdAt":<t>})",
        R"({"id":"<t>_<id>","type":"deleteChapter","payload":{"id":"<id>"},"createdAt":<t>})",
        R"({"id":"<t>_<id>","type":"deletePart","payload":{"id":"<id>"},"createdAt":<t>})",
        R"({"id":"<t>_<id>","type":"deleteDraft","payload":{"id":"<id>"},"createdAt":<t>})",
        R"({"id":"<t>_<id>","type":"deleteBook","payload":{"id":"<id>"},"createdAt":<t>})"};
    const QStringList written = queuedEntryTexts();
    // This has to stop the test on a mismatch, because the loop below indexes written by the
    // positions of expected.
    ASSERT_EQ(written.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_EQ(written[i], expected[i]);
}

// A scene saved after the device has learnt the server's stamp for it puts that stamp into the
// queued entry as "baseline".
TEST_F(QueueFileFormat, ASceneSaveCarriesTheStampItStartedFrom)
{
    const Uuid sceneId = cachedTree().books->front().drafts->front().chapters->front().scenes->front().id;
    finish(ProjectActions::saveSceneContent(*container, sceneId, QStringLiteral("[]"), 1, 1, 2));   // online: the server stamps it
    // Waits until the stamp of the online save is known on this device. It has to happen before
    // the connection goes, and an empty stamp ends the test here, since the offline save would
    // have nothing to carry.
    ASSERT_TRUE(finish(futureOf(*container, sceneLastUpdatedProvider(std::optional<Uuid>(sceneId)))));
    setOnline(false);
    finish(ProjectActions::saveSceneContent(*container, sceneId, QStringLiteral("[]"), 1, 1, 2));
    const QStringList written = queuedEntryTexts();
    // One entry means the online save went to the server and left nothing behind in the queue.
    ASSERT_EQ(written.size(), 1);
    // The search text ends with an opening quote, so it demands a string value, and null would
    // fail. The stamp itself differs from run to run and is not compared. It also fixes the key's
    // place, directly after characterCount.
    EXPECT_TRUE(written[0].contains(QStringLiteral(R"("characterCount":2,"baseline":")"))) << written[0].toStdString();
}

// Written by hand as the file stands on disk: ids in lower case, records and nulls as the
// actions leave them, a key the replay does not read ("projectId") kept along.
TEST_F(QueueFileFormat, AFileInTheStoredFormReplays)
{
    const Project tree = cachedTree();
    // The temporary ids are chosen here so that later entries can refer to the chapter and scene
    // which earlier entries create. The replay has to carry such a reference over to the record
    // the server made.
    const QString chapterTemp = Uuid::random().toString();
    const QString sceneTemp = Uuid::random().toString();
    // Placeholders: %1 chapter, %2 scene, %3 draft, %4 project, %5 book. They are filled by one
    // arg call, which replaces them in a single pass, so text put in is not searched for
    // placeholders again. The createdAt values are all equal and cannot tell the entries apart;
    // the position and the rising number in the id give the order. The scene's content is JSON
    // inside a JSON string, hence the doubled escaping.
    const QString file = QStringLiteral(
        R"([{"id":"1700000000000001_create_chapter","type":"createChapter","payload":{"tempId":"%1","draftId":"%3","title":"By hand"},"createdAt":1700000000000},)"
        R"({"id":"1700000000000002_create_scene","type":"createScene","payload":{"tempId":"%2","chapterId":"%1","name":"Old"},"createdAt":1700000000000},)"
        R"({"id":"1700000000000003_%2","type":"renameScene","payload":{"id":"%2","name":"Arrival"},"createdAt":1700000000000},)"
        R"({"id":"1700000000000004_%2","type":"saveSceneContent","payload":{"sceneId":"%2","content":"[{\"insert\":\"Hand.\\n\"}]","wordCount":1,"wordCountDiff":1,"characterCount":5},"createdAt":1700000000000},)"
        R"({"id":"1700000000000005_create_book","type":"createBook","payload":{"tempId":"%5","projectId":"%4","title":"Second","subtitle":null,"genre":null},"createdAt":1700000000000},)"
        R"({"id":"1700000000000006_%1","type":"assignChapterToPart","payload":{"chapterId":"%1","partId":null},"createdAt":1700000000000}])")
        .arg(chapterTemp, sceneTemp, draftId.toString(), tree.id.toString(), Uuid::random().toString());
    // Puts the file in place of whatever the queue holds for this author, under the same key the
    // actions write to.
    store->put(CK::opQueue(author->profile.authUserId), file);

    finish(writeQueue().flush());
    // The results below are only meaningful once the replay has come to its end, so the test stops
    // here if it has not.
    ASSERT_TRUE(replayEnded());
    // The message is dereferenced only when the expectation fails, which is exactly when lastError
    // holds a value.
    EXPECT_FALSE(queue().lastError) << queue().lastError->toStdString();
    // A replayed entry must leave the queue. One left over would be sent again by the next flush.
    EXPECT_TRUE(writeQueue().queue().load().empty());
    // A named copy, because the chapter, scene and book found below point into it and must not
    // outlive it.
    const Project onServer = *serverTree();
    // Looked up by title and not by the temporary id, since the server's records need not keep the
    // ids used in the file. "Arrival" also shows that the rename reached the scene created as
    // "Old".
    const Chapter *chapter = chapterTitled(onServer, QStringLiteral("By hand"));
    const Scene *scene = sceneTitled(onServer, QStringLiteral("Arrival"));
    ASSERT_TRUE(chapter && scene);
    // The createScene entry named its chapter by the temporary id, so this holds only if that id
    // was resolved to the chapter's real one.
    EXPECT_EQ(scene->chapterId, chapter->id);
    EXPECT_FALSE(chapter->partId);
    // One level of escaping is gone: \"Hand.\\n\" in the file is "Hand.\n" here, with the
    // backslash and the n still two characters, as the content is itself JSON text.
    EXPECT_EQ(finish(author->client->projects.getSceneContent(scene->id)), QStringLiteral(R"([{"insert":"Hand.\n"}])"));
    const auto second = std::ranges::find(*onServer.books, QStringLiteral("Second"), &Book::title);
    ASSERT_NE(second, onServer.books->end());
    // The null in the file must arrive as no subtitle, not as an empty one.
    EXPECT_FALSE(second->subtitle);
}

// A note's save as the queue file holds it, against the note the server holds by then. An entry
// written before saves named their version has no "basedOn" and is stored as it comes.
struct QueuedNoteCase
{
    const char *name;
    bool based;          // on the version before the server's newer one
    bool serverHasOwn;   // the newer version holds the queued words: sent before a stop
    // A ready piece of JSON with its own leading comma, pasted right behind basedOn, so the
    // payload stays well formed whether or not it is there.
    const char *fields;  // the keys the entry sets, as the file holds them
    const char *storedName;
    const char *storedWords;
    bool copied;         // the queued words in a copy beside the note
};

// In every row the server holds a newer save than the one the entry started from. Without a
// version the entry overwrites it. With one, differing words stay on the server and the queued
// ones go into a copy, while equal words need no copy. In the last row only the name is claimed,
// so "Queued" is stored but the queued words in the record are ignored and "Desk words." remain.
const QueuedNoteCase kQueuedNoteCases[] = {
    {"no version, from an older queue", false, false, "", "Queued", "Queued words.", false},
    {"on an older version", true, false, "", "Desk", "Desk words.", true},
    {"on an older version, its own words there", true, true, "", "Queued", "Queued words.", false},
    {"a rename on an older version", true, false, R"(,"fields":["name"])", "Queued", "Desk words.", false},
};

// DeviceFixture already brings the googletest base class, so the parameter is added through
// WithParamInterface and not through TestWithParam, which would bring that base a second time.
class QueuedNoteSave : public DeviceFixture, public ::testing::WithParamInterface<QueuedNoteCase> {};

TEST_P(QueuedNoteSave, ReplaysWithoutLosingEitherDevicesWords)
{
    const QueuedNoteCase &c = GetParam();
    const Uuid projectId = serverTree()->id;
    // The note as the server returned it, with its id and version. Both the queued save and the
    // other device's save start from this one copy.
    const Note before = finish(author->client->note.createNote(Note{.projectId = projectId, .name = QStringLiteral("Desk")}));
    Note queued = before;
    queued.name = QStringLiteral("Queued");
    queued.content = QStringLiteral("Queued words.");
    // What the server will hold when the replay starts. With serverHasOwn it equals the queued
    // note, as if the save had arrived but the entry had never been struck off; otherwise it keeps
    // the name "Desk" and has other words.
    Note newer = c.serverHasOwn ? queued : before;
    if (!c.serverHasOwn)
        newer.content = QStringLiteral("Desk words.");
    // Sent even when the words are the queued ones, so that in every case the server's version has
    // moved on from the one the entry names.
    finish(author->client->note.updateNote(newer));

    // The version comes from before and not from newer, which is what makes the entry an outdated
    // one.
    const QString basedOn = c.based ? QStringLiteral(R"(,"basedOn":"%1")").arg(NoteActions::versionOf(before).toIsoString()) : QString();
    // A record's JSON text, as the payload nests it.
    const auto nested = [](const Json &record) { return QString::fromStdString(common::writeJson(Json(common::writeJson(record)))); };
    // A second, harmless entry behind the one under test. If it reaches the server, the first
    // entry did not hold up the queue.
    Json behind = Note{.projectId = projectId, .name = QStringLiteral("Behind")}.toJson();
    // A note not yet on the server has no id of its own in the record; the entry's tempId stands
    // for it.
    behind.erase("id");
    // The noteJson placeholders have no quotes around them, because the nested text brings its
    // own: a record {"a":1} goes in as "{\"a\":1}". All seven values go in with one arg call, so a
    // percent sign in a note's text cannot be taken for a placeholder.
    const QString file = QStringLiteral(
        R"([{"id":"1700000000000001_%1","type":"updateNote","payload":{"id":"%1","projectId":"%2","noteJson":%3%4%5},"createdAt":1700000000000},)"
        R"({"id":"1700000000000002_create_note","type":"createNote","payload":{"tempId":"%6","projectId":"%2","noteJson":%7},"createdAt":1700000000000}])")
        .arg(before.id.toString(), projectId.toString(), nested(queued.toJson()), basedOn, QString::fromLatin1(c.fields),
             Uuid::random().toString(), nested(behind));
    // Each notice the author is shown: the home page shows one whenever the queue's changes.
    int told = 0;
    // Counts a notice only when it differs from the one in the state before. For the second replay
    // to count, the notice must therefore have been cleared or changed in between; the same text
    // simply left standing would give 1.
    const Subscription notices = container->listen(writeQueueProvider, [&](const WriteQueueState *previous, const WriteQueueState &next) {
        if (next.notice && (!previous || previous->notice != next.notice))
            ++told;
    });
    // Copied, the entry is sent again as after a stop before it was recorded: no second copy,
    // and the author is told again.
    for (int replay = 0; replay < (c.copied ? 2 : 1); ++replay) {
        // The flush empties the queue, so the file is put back for each round. The temporary ids
        // in it are the same both times.
        store->put(CK::opQueue(author->profile.authUserId), file);
        finish(writeQueue().flush());
        ASSERT_TRUE(replayEnded());
        EXPECT_FALSE(queue().lastError) << queue().lastError->toStdString();
        EXPECT_TRUE(writeQueue().queue().load().empty());
    }
    // One notice for each of the two replays when a copy is made, and none at all in the other
    // cases.
    EXPECT_EQ(told, c.copied ? 2 : 0);
    const RecordList<Note> notes = finish(author->client->note.getNotesForProject(projectId));
    // The note keeps its id in every case, so what the author wrote there first is found by id,
    // and only the copy has to be found by its name.
    const Note stored = *std::ranges::find(notes, before.id, &Note::id);
    EXPECT_EQ(stored.name, QString::fromLatin1(c.storedName));
    EXPECT_EQ(stored.content, std::optional(QString::fromLatin1(c.storedWords)));
    // The copy is called after the queued name, "Queued", with the suffix added, not after the
    // "Desk" the server holds.
    const auto copy = std::ranges::find(notes, QStringLiteral("Queued (your version)"), &Note::name);
    EXPECT_EQ(copy != notes.end(), c.copied);
    // Finding the copy would not notice a second one from the repeated replay, so the copies are
    // counted as well.
    EXPECT_EQ(std::ranges::count(notes, QStringLiteral("Queued (your version)"), &Note::name), c.copied ? 1 : 0);
    if (copy != notes.end())
        EXPECT_EQ(copy->content, queued.content);
    // Without a notice the empty text stands in, which cannot contain the name, so the cases
    // without a copy compare false with false.
    EXPECT_EQ(queue().notice.value_or(QString()).contains(QStringLiteral("“Queued (your version)”")), c.copied);
    EXPECT_NE(std::ranges::find(notes, QStringLiteral("Behind"), &Note::name), notes.end()) << "the queue stopped";
}

INSTANTIATE_TEST_SUITE_P(Cases, QueuedNoteSave, ::testing::ValuesIn(kQueuedNoteCases),
                         [](const ::testing::TestParamInfo<QueuedNoteCase> &info) {
                             // googletest accepts only letters, digits and underscores in such a
                             // name, so the rest is dropped: "on an older version" becomes
                             // "onanolderversion". Two case names that differ only in spaces or
                             // punctuation would collide.
                             std::string name;
                             // The cast is needed because isalnum is undefined for negative
                             // values, which a plain char can hold.
                             for (const char ch : std::string_view(info.param.name))
                                 if (std::isalnum(static_cast<unsigned char>(ch)))
                                     name += ch;
                             return name;
                         });


// A plot's (or one of its book levels', parts', chapters' or cards'), a timeline's, a lane's, a mind map's or a research board's save as the queue file holds it: this device renamed it
// offline, then another device changed another of its fields. Based on the version before, with
// the field it sets, the rename goes onto the other device's version; an entry written before
// these saves named their version sends the whole record, as it always did.
enum class OwnFieldsKind { plot, plotBook, plotPart, plotChapter, plotScene, timeline, lane, mindMap, researchBoard };

// One kind of record in one of two situations. The renamed field is expected to read "Queued" in
// both, so otherField is the value that tells them apart.
struct QueuedOwnFieldsCase
{
    const char *name;
    OwnFieldsKind kind;
    bool based;                 // on the version before the other device's, naming "name" as its field
    const char *otherField;     // as it reads after the replay
};

// Each kind appears twice. Without a version the queued record replaces the server's whole one,
// which puts the other field back to its old value; with a version only the rename is applied and
// the other device's value stays. The lane rows use colours because the colour is the lane's other
// field in this test.
const QueuedOwnFieldsCase kQueuedOwnFieldsCases[] = {
    {"plot, no version, from an older queue", OwnFieldsKind::plot, false, "before"},
    {"plot, on an older version", OwnFieldsKind::plot, true, "other"},
    {"plot book, no version, from an older queue", OwnFieldsKind::plotBook, false, "before"},
    {"plot book, on an older version", OwnFieldsKind::plotBook, true, "other"},
    {"plot part, no version, from an older queue", OwnFieldsKind::plotPart, false, "before"},
    {"plot part, on an older version", OwnFieldsKind::plotPart, true, "other"},
    {"plot chapter, no version, from an older queue", OwnFieldsKind::plotChapter, false, "before"},
    {"plot chapter, on an older version", OwnFieldsKind::plotChapter, true, "other"},
    {"scene card, no version, from an older queue", OwnFieldsKind::plotScene, false, "before"},
    {"scene card, on an older version", OwnFieldsKind::plotScene, true, "other"},
    {"timeline, no version, from an older queue", OwnFieldsKind::timeline, false, "before"},
    {"timeline, on an older version", OwnFieldsKind::timeline, true, "other"},
    {"lane, no version, from an older queue", OwnFieldsKind::lane, false, "#000000"},
    {"lane, on an older version", OwnFieldsKind::lane, true, "#ffffff"},
    {"mind map, no version, from an older queue", OwnFieldsKind::mindMap, false, "before"},
    {"mind map, on an older version", OwnFieldsKind::mindMap, true, "other"},
    {"research board, no version, from an older queue", OwnFieldsKind::researchBoard, false, "before"},
    {"research board, on an older version", OwnFieldsKind::researchBoard, true, "other"},
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failing case would be printed as raw bytes.
void PrintTo(const QueuedOwnFieldsCase &row, std::ostream *out)
{
    *out << row.name;
}

// A record's JSON text, as a payload nests it.
QString nestedRecordText(const Json &record) { return QString::fromStdString(common::writeJson(Json(common::writeJson(record)))); }

// What one kind's case holds: the entry's type and payload up to its version, the version the
// rename was made on, the record's name and other field as the server holds them, and the key
// of its name.
struct OwnFieldsEntry
{
    QString type;
    // Holds the members without the surrounding braces and without a trailing comma, so that the
    // version and field list can be appended to it.
    QString payload;
    QString basedOn;
    // Called only after the replay, and asks the server then. It must hold the ids by value, as
    // the function that builds it has returned by that time.
    std::function<std::pair<QString, QString>()> stored;
    // Most kinds can leave this out of the braces they return; the plot's levels give "title" as a
    // fifth value.
    QString nameField = QStringLiteral("name");
};

// A plot's level saved in the queue: its payload, the level's key in it and the record.
template<typename Level>
QString plotLevelPayload(const Plot &plot, const Uuid &projectId, const char *recordKey, const Level &queued)
{
    // The record key differs by level, for example "bookJson" or "sceneJson", while the three ids
    // before it are the same for all of them.
    return QStringLiteral(R"("id":"%1","plotId":"%2","projectId":"%3","%4":%5)")
        .arg(queued.id.toString(), plot.id.toString(), projectId.toString(), QString::fromLatin1(recordKey), nestedRecordText(queued.toJson()));
}

// A plot's level and the other field of it, as the server holds them.
template<typename Level, typename Other>
std::function<std::pair<QString, QString>()> storedPlotLevel(protocol::Client &c, const Uuid &plotId, const Uuid &id, Other other)
{
    // The client is captured by reference and belongs to the device, which outlives the call; the
    // ids and the field getter are copied. Capturing those by reference would leave them dangling
    // once this function returns.
    return [&c, plotId, id, other] {
        const Plot plot = *finish(c.plot.getPlot(plotId));
        Level found;
        // The choice is made at compile time, since a branch for another level would assign the
        // wrong type and not compile. The last branch looks only in the plot's first chapter,
        // which is enough because the case for cards creates just one chapter.
        if constexpr (std::is_same_v<Level, PlotBook>)
            found = *std::ranges::find(*plot.books, id, &PlotBook::id);
        else if constexpr (std::is_same_v<Level, PlotPart>)
            found = *std::ranges::find(*plot.parts, id, &PlotPart::id);
        else if constexpr (std::is_same_v<Level, PlotChapter>)
            found = *std::ranges::find(*plot.chapters, id, &PlotChapter::id);
        else
            found = *std::ranges::find(*plot.chapters->front().scenes, id, &PlotScene::id);
        // The levels have a title where the plot has a name. A field that is not set reads as
        // empty text, so a lost value fails the comparison instead of being dereferenced.
        return std::pair(found.title, other(found).value_or(QString()));
    };
}

class QueuedOwnFieldsSave : public DeviceFixture, public ::testing::WithParamInterface<QueuedOwnFieldsCase>
{
protected:
    // Sets the scene on the server for one kind and returns the matching entry. Each case creates
    // the record, makes a renamed copy that goes only into the payload, and saves a second copy
    // with another field changed. That second copy still has the old name, so a "Queued" found
    // later can only come from the replay.
    OwnFieldsEntry prepare(OwnFieldsKind kind, const Uuid &projectId)
    {
        protocol::Client &c = *author->client;
        // Fetches the project's timelines and picks one by id. The functions returned below take a
        // copy of this lambda, so it may capture the client by reference but needs its own
        // projectId.
        const auto timelineOnServer = [&c, projectId](const Uuid &id) {
            const RecordList<Timeline> all = finish(c.timeline.getTimelinesForProject(projectId));
            return *std::ranges::find(all, id, &Timeline::id);
        };
        switch (kind) {
        case OwnFieldsKind::plot: {
            const NewPlotRequest request{.projectId = projectId, .name = QStringLiteral("Desk"), .description = QStringLiteral("before")};
            const Plot before = finish(c.plot.createPlotFromRequest(request));
            Plot queued = before;
            queued.name = QStringLiteral("Queued");
            Plot other = before;
            other.description = QStringLiteral("other");
            finish(c.plot.updatePlot(other));
            // The version is that of before, although the server has already stored the other
            // device's save when this is returned.
            return {QStringLiteral("updatePlot"),
                    QStringLiteral(R"("id":"%1","projectId":"%2","plotJson":%3)")
                        .arg(before.id.toString(), projectId.toString(), nestedRecordText(queued.toJson())),
                    savedVersionOf(before), [&c, id = before.id] {
                        const Plot plot = *finish(c.plot.getPlot(id));
                        return std::pair(plot.name, plot.description.value_or(QString()));
                    }};
        }
        case OwnFieldsKind::plotBook: {
            // A level cannot be made without its plot, so the plot comes first. Its own name,
            // "Arc", plays no part in the comparison.
            const Plot plot = finish(c.plot.createPlotFromRequest(NewPlotRequest{.projectId = projectId, .name = QStringLiteral("Arc")}));
            const PlotBook before = finish(c.plot.createPlotBookFromRequest(
                NewPlotBookRequest{.plotId = plot.id, .title = QStringLiteral("Desk"), .notes = QStringLiteral("before")}));
            PlotBook queued = before;
            queued.title = QStringLiteral("Queued");
            PlotBook other = before;
            other.notes = QStringLiteral("other");
            finish(c.plot.updatePlotBook(other));
            return {QStringLiteral("updatePlotBook"), plotLevelPayload(plot, projectId, "bookJson", queued), savedVersionOf(before),
                    storedPlotLevel<PlotBook>(c, plot.id, before.id, [](const PlotBook &b) { return b.notes; }), QStringLiteral("title")};
        }
        // For a part the second field is the subtitle, where a book level uses its notes and
        // chapters and cards use the summary.
        case OwnFieldsKind::plotPart: {
            const Plot plot = finish(c.plot.createPlotFromRequest(NewPlotRequest{.projectId = projectId, .name = QStringLiteral("Arc")}));
            const PlotPart before = finish(c.plot.createPlotPartFromRequest(
                NewPlotPartRequest{.plotId = plot.id, .title = QStringLiteral("Desk"), .subtitle = QStringLiteral("before")}));
            PlotPart queued = before;
            queued.title = QStringLiteral("Queued");
            PlotPart other = before;
            other.subtitle = QStringLiteral("other");
            finish(c.plot.updatePlotPart(other));
            return {QStringLiteral("updatePlotPart"), plotLevelPayload(plot, projectId, "partJson", queued), savedVersionOf(before),
                    storedPlotLevel<PlotPart>(c, plot.id, before.id, [](const PlotPart &p) { return p.subtitle; }), QStringLiteral("title")};
        }
        case OwnFieldsKind::plotChapter: {
            const Plot plot = finish(c.plot.createPlotFromRequest(NewPlotRequest{.projectId = projectId, .name = QStringLiteral("Arc")}));
            const PlotChapter before = finish(c.plot.createPlotChapterFromRequest(
                NewPlotChapterRequest{.plotId = plot.id, .title = QStringLiteral("Desk"), .summary = QStringLiteral("before")}));
            PlotChapter queued = before;
            queued.title = QStringLiteral("Queued");
            PlotChapter other = before;
            other.summary = QStringLiteral("other");
            finish(c.plot.updatePlotChapter(other));
            return {QStringLiteral("updatePlotChapter"), plotLevelPayload(plot, projectId, "chapterJson", queued), savedVersionOf(before),
                    storedPlotLevel<PlotChapter>(c, plot.id, before.id, [](const PlotChapter &ch) { return ch.summary; }), QStringLiteral("title")};
        }
        case OwnFieldsKind::plotScene: {
            const Plot plot = finish(c.plot.createPlotFromRequest(NewPlotRequest{.projectId = projectId, .name = QStringLiteral("Arc")}));
            // A card hangs on a chapter, not directly on the plot, so this case needs one more
            // parent than the other levels.
            const PlotChapter chapter =
                finish(c.plot.createPlotChapterFromRequest(NewPlotChapterRequest{.plotId = plot.id, .title = QStringLiteral("Thaw")}));
            const PlotScene before = finish(c.plot.createPlotSceneFromRequest(
                NewPlotSceneRequest{.plotChapterId = chapter.id, .title = QStringLiteral("Desk"), .summary = QStringLiteral("before")}));
            PlotScene queued = before;
            queued.title = QStringLiteral("Queued");
            PlotScene other = before;
            other.summary = QStringLiteral("other");
            finish(c.plot.updatePlotScene(other));
            return {QStringLiteral("updatePlotScene"), plotLevelPayload(plot, projectId, "sceneJson", queued), savedVersionOf(before),
                    storedPlotLevel<PlotScene>(c, plot.id, before.id, [](const PlotScene &card) { return card.summary; }), QStringLiteral("title")};
        }
        case OwnFieldsKind::timeline: {
            // The era label serves as the field the other device changes; the queued record still
            // carries "before" in it.
            const Timeline before = finish(c.timeline.createTimeline(
                Timeline{.projectId = projectId, .name = QStringLiteral("Desk"), .delineationsCount = 0, .eraLabel = QStringLiteral("before")}));
            Timeline queued = before;
            queued.name = QStringLiteral("Queued");
            Timeline other = before;
            other.eraLabel = QStringLiteral("other");
            finish(c.timeline.updateTimeline(other));
            return {QStringLiteral("updateTimeline"),
                    QStringLiteral(R"("id":"%1","projectId":"%2","timelineJson":%3)")
                        .arg(before.id.toString(), projectId.toString(), nestedRecordText(queued.toJson())),
                    savedVersionOf(before), [timelineOnServer, id = before.id] {
                        const Timeline timeline = timelineOnServer(id);
                        return std::pair(timeline.name, timeline.eraLabel.value_or(QString()));
                    }};
        }
        case OwnFieldsKind::lane: {
            const Timeline timeline = finish(c.timeline.createTimeline(Timeline{.projectId = projectId, .name = QStringLiteral("T"), .delineationsCount = 0}));
            const TimelineLane before = finish(c.timeline.createTimelineLane(
                TimelineLane{.timelineId = timeline.id, .name = QStringLiteral("Desk"), .color = QStringLiteral("#000000"), .sortOrder = 0}));
            TimelineLane queued = before;
            queued.name = QStringLiteral("Queued");
            TimelineLane other = before;
            other.color = QStringLiteral("#ffffff");
            finish(c.timeline.updateTimelineLane(other));
            // This payload has no id member of its own: the lane is identified only by the record
            // inside laneJson, next to the project's id.
            return {QStringLiteral("updateTimelineLane"),
                    QStringLiteral(R"("laneJson":%1,"projectId":"%2")").arg(nestedRecordText(queued.toJson()), projectId.toString()),
                    savedVersionOf(before), [timelineOnServer, timelineId = timeline.id, id = before.id] {
                        // Lanes are an optional part of a timeline, so a missing list becomes an
                        // empty one. The list gets a name because the iterator found in it must
                        // not point into a temporary.
                        const RecordList<TimelineLane> lanes = timelineOnServer(timelineId).lanes.value_or(RecordList<TimelineLane>{});
                        const TimelineLane lane = *std::ranges::find(lanes, id, &TimelineLane::id);
                        return std::pair(lane.name, lane.color);
                    }};
        }
        // Here the other device changes the content while the queued entry renames. As the entry
        // names only "name" among its fields, the content is merged past it and no copy is
        // expected.
        case OwnFieldsKind::mindMap: {
            const MindMap before =
                finish(c.mindMap.createMindMap(MindMap{.projectId = projectId, .name = QStringLiteral("Desk"), .content = QStringLiteral("before")}));
            MindMap queued = before;
            queued.name = QStringLiteral("Queued");
            MindMap other = before;
            other.content = QStringLiteral("other");
            finish(c.mindMap.updateMindMap(other));
            return {QStringLiteral("updateMindMap"),
                    QStringLiteral(R"("id":"%1","projectId":"%2","mindMapJson":%3)")
                        .arg(before.id.toString(), projectId.toString(), nestedRecordText(queued.toJson())),
                    savedVersionOf(before), [&c, projectId, id = before.id] {
                        const RecordList<MindMap> all = finish(c.mindMap.getMindMapsForProject(projectId));
                        const MindMap map = *std::ranges::find(all, id, &MindMap::id);
                        return std::pair(map.name, map.content.value_or(QString()));
                    }};
        }
        case OwnFieldsKind::researchBoard: {
            const ResearchBoard before = finish(c.researchBoard.createResearchBoard(
                ResearchBoard{.projectId = projectId, .name = QStringLiteral("Desk"), .content = QStringLiteral("before")}));
            ResearchBoard queued = before;
            queued.name = QStringLiteral("Queued");
            ResearchBoard other = before;
            other.content = QStringLiteral("other");
            finish(c.researchBoard.updateResearchBoard(other));
            // The record's key is "boardJson", shorter than the entry type would suggest, and has
            // to match what a stored queue holds.
            return {QStringLiteral("updateResearchBoard"),
                    QStringLiteral(R"("id":"%1","projectId":"%2","boardJson":%3)")
                        .arg(before.id.toString(), projectId.toString(), nestedRecordText(queued.toJson())),
                    savedVersionOf(before), [&c, projectId, id = before.id] {
                        const RecordList<ResearchBoard> all = finish(c.researchBoard.getResearchBoardsForProject(projectId));
                        const ResearchBoard board = *std::ranges::find(all, id, &ResearchBoard::id);
                        return std::pair(board.name, board.content.value_or(QString()));
                    }};
        }
        }
        // Reached by none of the listed kinds, each of which returns from its own case; it gives
        // the function a value on every path.
        return {};
    }
};

// Replays one rename for the given kind, with or without a version, and reads both fields back.
// Expected is "Queued" with "before" for a plot saved without a version, and "Queued" with "other"
// for one that names it.
TEST_P(QueuedOwnFieldsSave, KeepsTheOtherDevicesFieldsWhenBasedOnAVersion)
{
    const QueuedOwnFieldsCase &c = GetParam();
    const Uuid projectId = serverTree()->id;
    const OwnFieldsEntry entry = prepare(c.kind, projectId);
    // Appended directly to the payload, hence the leading comma. For a plot book it ends in
    // "fields":["title"], and the field named must be the one the rename changed, or the rename
    // would not be applied.
    const QString based = c.based ? QStringLiteral(R"(,"basedOn":"%1","fields":["%2"])").arg(entry.basedOn, entry.nameField) : QString();
    Json behind = Note{.projectId = projectId, .name = QStringLiteral("Behind")}.toJson();
    behind.erase("id");
    // The first entry's id ends in the plain word "own" instead of a record's id, so the replay
    // has to find the record through the payload.
    const QString file = QStringLiteral(
        R"([{"id":"1700000000000001_own","type":"%1","payload":{%2%3},"createdAt":1700000000000},)"
        R"({"id":"1700000000000002_create_note","type":"createNote","payload":{"tempId":"%4","projectId":"%5","noteJson":%6},"createdAt":1700000000000}])")
        .arg(entry.type, entry.payload, based, Uuid::random().toString(), projectId.toString(), nestedRecordText(behind));
    store->put(CK::opQueue(author->profile.authUserId), file);

    finish(writeQueue().flush());
    ASSERT_TRUE(replayEnded());
    EXPECT_FALSE(queue().lastError) << queue().lastError->toStdString();
    EXPECT_TRUE(writeQueue().queue().load().empty());
    // Asks the server now, after the queue has run empty. Asking earlier would return the other
    // device's save alone.
    const auto [name, otherField] = entry.stored();
    EXPECT_EQ(name, QStringLiteral("Queued"));
    EXPECT_EQ(otherField, QString::fromLatin1(c.otherField));
    const RecordList<Note> notes = finish(author->client->note.getNotesForProject(projectId));
    EXPECT_NE(std::ranges::find(notes, QStringLiteral("Behind"), &Note::name), notes.end()) << "the queue stopped";
}

INSTANTIATE_TEST_SUITE_P(Cases, QueuedOwnFieldsSave, ::testing::ValuesIn(kQueuedOwnFieldsCases),
                         [](const ::testing::TestParamInfo<QueuedOwnFieldsCase> &info) {
                             std::string name;
                             for (const char ch : std::string_view(info.param.name))
                                 if (std::isalnum(static_cast<unsigned char>(ch)))
                                     name += ch;
                             return name;
                         });

// A mind map's, a research board's or a note's content save as the queue file holds it, against
// the item the server holds by then: on the version before another device's save, the other device's
// content stays and the queued one goes into a copy beside it; the newer version holding the
// queued content is this device's own save, sent before a stop; an entry written before these
// saves named their version is stored as it comes.
enum class QueuedCanvasKind { mindMap, researchBoard, note };

// Compared with the own-fields cases, both devices change the same field here, the content, so the
// two saves cannot be merged and one has to go into a copy.
struct QueuedCanvasCase
{
    const char *name;
    QueuedCanvasKind kind;
    bool based;          // on the version before the server's newer one
    bool serverHasOwn;   // the newer version holds the queued content
    // What the original item holds afterwards. "queued" means the entry's content was written or
    // was there already, "other" that the other device's content was left in place.
    const char *storedContent;
    bool copied;
};

// The same three situations for each kind: overwritten without a version, copied on a real
// conflict, and left alone when the server already has the queued content.
const QueuedCanvasCase kQueuedCanvasCases[] = {
    {"mind map, no version, from an older queue", QueuedCanvasKind::mindMap, false, false, "queued", false},
    {"mind map, on an older version", QueuedCanvasKind::mindMap, true, false, "other", true},
    {"mind map, on an older version, its own content there", QueuedCanvasKind::mindMap, true, true, "queued", false},
    {"research board, no version, from an older queue", QueuedCanvasKind::researchBoard, false, false, "queued", false},
    {"research board, on an older version", QueuedCanvasKind::researchBoard, true, false, "other", true},
    {"research board, on an older version, its own content there", QueuedCanvasKind::researchBoard, true, true, "queued", false},
    {"note, no version, from an older queue", QueuedCanvasKind::note, false, false, "queued", false},
    {"note, on an older version", QueuedCanvasKind::note, true, false, "other", true},
    {"note, on an older version, its own content there", QueuedCanvasKind::note, true, true, "queued", false},
};

void PrintTo(const QueuedCanvasCase &row, std::ostream *out)
{
    *out << row.name;
}

// Declared without a body, so using a record type that has no specialisation below is a compile
// error. A new kind needs its entry type, its JSON key and the three calls.
template<typename Record>
struct CanvasCalls;

template<>
struct CanvasCalls<MindMap>
{
    // These two strings go into the file as they stand, so they have to match the stored form
    // exactly.
    static constexpr const char *kType = "updateMindMap", *kJsonKey = "mindMapJson";
    static MindMap create(protocol::Client &c, const MindMap &map) { return finish(c.mindMap.createMindMap(map)); }
    static void update(protocol::Client &c, const MindMap &map) { finish(c.mindMap.updateMindMap(map)); }
    static RecordList<MindMap> list(protocol::Client &c, const Uuid &projectId) { return finish(c.mindMap.getMindMapsForProject(projectId)); }
};

template<>
struct CanvasCalls<ResearchBoard>
{
    static constexpr const char *kType = "updateResearchBoard", *kJsonKey = "boardJson";
    static ResearchBoard create(protocol::Client &c, const ResearchBoard &board) { return finish(c.researchBoard.createResearchBoard(board)); }
    static void update(protocol::Client &c, const ResearchBoard &board) { finish(c.researchBoard.updateResearchBoard(board)); }
    // Lists all boards of the project and not one by id, because a copy made by the replay has an
    // id the test does not know.
    static RecordList<ResearchBoard> list(protocol::Client &c, const Uuid &projectId)
    {
        return finish(c.researchBoard.getResearchBoardsForProject(projectId));
    }
};

// Notes run through the same steps as the canvases here, in addition to their own cases above,
// which also cover the name.
template<>
struct CanvasCalls<Note>
{
    static constexpr const char *kType = "updateNote", *kJsonKey = "noteJson";
    static Note create(protocol::Client &c, const Note &note) { return finish(c.note.createNote(note)); }
    static void update(protocol::Client &c, const Note &note) { finish(c.note.updateNote(note)); }
    static RecordList<Note> list(protocol::Client &c, const Uuid &projectId) { return finish(c.note.getNotesForProject(projectId)); }
};

class QueuedCanvasSave : public DeviceFixture, public ::testing::WithParamInterface<QueuedCanvasCase>
{
protected:
    // The whole test body, written once for the three record types, as a TEST_P cannot itself be a
    // template. It must return void, because a failing ASSERT leaves the function with a plain
    // return.
    template<typename Record>
    void replaysWithoutLosingEitherDevicesContent()
    {
        using Calls = CanvasCalls<Record>;
        const QueuedCanvasCase &c = GetParam();
        protocol::Client &client = *author->client;
        const Uuid projectId = serverTree()->id;
        // Filled field by field, using only members the three record types share.
        Record made;
        made.projectId = projectId;
        made.name = QStringLiteral("Desk");
        made.content = QStringLiteral("before");
        const Record before = Calls::create(client, made);
        // Only the content differs from before; the name stays "Desk", which is why the copy is
        // later looked for under "Desk (your version)".
        Record queued = before;
        queued.content = QStringLiteral("queued");
        Record newer = c.serverHasOwn ? queued : before;
        if (!c.serverHasOwn)
            newer.content = QStringLiteral("other");
        // Moves the server past the version in before. In the own-content case this plays this
        // device's save that arrived although its entry is still queued.
        Calls::update(client, newer);

        const QString basedOn = c.based ? QStringLiteral(R"(,"basedOn":"%1")").arg(savedVersionOf(before)) : QString();
        Json behind = Note{.projectId = projectId, .name = QStringLiteral("Behind")}.toJson();
        behind.erase("id");
        // %1 and %3 each occur twice, and a single arg call fills every occurrence. %4 is the
        // record's key and %5 its nested text, which comes with its own quotes; %6 is the version,
        // if there is one.
        const QString file = QStringLiteral(
            R"([{"id":"1700000000000001_%1","type":"%2","payload":{"id":"%1","projectId":"%3","%4":%5%6},"createdAt":1700000000000},)"
            R"({"id":"1700000000000002_create_note","type":"createNote","payload":{"tempId":"%7","projectId":"%3","noteJson":%8},"createdAt":1700000000000}])")
            .arg(before.id.toString(), QString::fromLatin1(Calls::kType), projectId.toString(), QString::fromLatin1(Calls::kJsonKey),
                 nestedRecordText(queued.toJson()), basedOn, Uuid::random().toString(), nestedRecordText(behind));
        // Copied, the entry is sent again as after a stop before it was recorded: no second copy,
        // and the author is told again.
        for (int replay = 0; replay < (c.copied ? 2 : 1); ++replay) {
            store->put(CK::opQueue(author->profile.authUserId), file);
            finish(writeQueue().flush());
            ASSERT_TRUE(replayEnded());
            EXPECT_FALSE(queue().lastError) << queue().lastError->toStdString();
            EXPECT_TRUE(writeQueue().queue().load().empty());
            // Checked within each round, so after the second replay the notice must name the copy
            // again, although no further copy was made.
            EXPECT_EQ(queue().notice.value_or(QString()).contains(QStringLiteral("“Desk (your version)”")), c.copied)
                << queue().notice.value_or(QString()).toStdString();
        }
        const RecordList<Record> items = Calls::list(client, projectId);
        // The original keeps its id whichever content wins, so it is looked up by id.
        EXPECT_EQ(std::ranges::find(items, before.id, &Record::id)->content, std::optional(QString::fromLatin1(c.storedContent)));
        const auto copies = std::ranges::count(items, QStringLiteral("Desk (your version)"), &Record::name);
        // With the copied cases replayed twice, a count of 1 shows that the second round
        // recognised the copy from the first.
        EXPECT_EQ(copies, c.copied ? 1 : 0);
        const auto copy = std::ranges::find(items, QStringLiteral("Desk (your version)"), &Record::name);
        if (copy != items.end())
            EXPECT_EQ(copy->content, queued.content);
        // For notes this is the same list as above, for the other kinds a separate one. Only the
        // presence of "Behind" is asked for, not how often it occurs, since its entry is sent
        // twice in the copied cases.
        const RecordList<Note> notes = finish(client.note.getNotesForProject(projectId));
        EXPECT_NE(std::ranges::find(notes, QStringLiteral("Behind"), &Note::name), notes.end()) << "the queue stopped";
    }
};

TEST_P(QueuedCanvasSave, ReplaysWithoutLosingEitherDevicesContent)
{
    // Turns the kind known at run time into a record type known at compile time. A new kind needs
    // a case here, or its rows would run nothing and pass.
    switch (GetParam().kind) {
    case QueuedCanvasKind::mindMap:
        return replaysWithoutLosingEitherDevicesContent<MindMap>();
    case QueuedCanvasKind::researchBoard:
        return replaysWithoutLosingEitherDevicesContent<ResearchBoard>();
    case QueuedCanvasKind::note:
        return replaysWithoutLosingEitherDevicesContent<Note>();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, QueuedCanvasSave, ::testing::ValuesIn(kQueuedCanvasCases),
                         [](const ::testing::TestParamInfo<QueuedCanvasCase> &info) {
                             // Commas and spaces are dropped from the row's name, so the names in
                             // the table must stay different without them: "mind map, on an older
                             // version" is listed as "mindmaponanolderversion".
                             std::string name;
                             for (const char ch : std::string_view(info.param.name))
                                 if (std::isalnum(static_cast<unsigned char>(ch)))
                                     name += ch;
                             return name;
                         });

} // namespace
} // namespace brevadine::app::testing
