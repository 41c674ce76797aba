// tests/workspace/note_tab_test.cpp: a planning note's tab driven as an author would, offscreen,
// against the local server: opened from the tree, typed into, saved after the delay through the
// indicator's three states; typing during a save ends it "Unsaved changes" and the next save
// writes the rest; a timer that fires during a save runs after it; closing the tab with a long
// delay still writes; offline the save is queued and replays, and the tab builds on it once
// back online; a stored text that is no Delta opens as its words. Pictures of each step go to
// build/screenshots/.
#include "app/components/closing_saves.h"
#include "app/state/planning_items.h"
#include "app/notes/note_editor.h"
#include "app/state/live_reload.h"
#include "common/json_text.h"
#include "richtext/controller/rich_controller.h"
#include "tests/workspace/planning_tab_fixture.h"

namespace brevadine::app::testing {
namespace {

using namespace Qt::StringLiterals;

class NoteTab : public PlanningTabFixture
{
protected:
    NoteTab() { note = finish(NoteActions::createNote(*container, Note{.projectId = projectId, .name = u"Ideas"_s, .content = u""_s})); }

    QString tabId() const { return WorkspaceTab(WorkspaceTabKind::note, note.id.toString(), u"Ideas"_s).id(); }
    NoteEditor *editor() { return editorIn<NoteEditor>(tabId()); }
    QString storedContent()
    {
        for (const Note &each : finish(author->client->note.getNotesForProject(projectId)))
            if (each.id == note.id)
                return each.content.value_or(QString());
        return {};
    }
    // The plain words of the stored Delta.
    QString storedWords()
    {
        QString words;
        try {
            for (const common::Json &op : common::parseJson(storedContent().toUtf8()))
                if (op.contains("insert") && op.at("insert").is_string())
                    words += QString::fromStdString(op.at("insert").get<std::string>());
        } catch (...) {
        }
        return words;
    }
    void openNote()
    {
        openFromTree(WSSection::planning, {u"Notes"_s, u"Ideas"_s});
        ASSERT_TRUE(spinUntil([&] { return editor() != nullptr; }));
    }

    Note note;
};

TEST_F(NoteTab, ANoteAutosavesThroughTheIndicatorsThreeStates)
{
    useAutoSaveDelay(1);
    showWorkspace();
    openNote();
    NoteEditor *shown = editor();
    EXPECT_EQ(shown->statusText(), u"Saved"_s);
    screenshotWindow(u"note_empty"_s);

    typeIntoRich(shown->editor(), u"A"_s);
    EXPECT_EQ(shown->statusText(), u"Unsaved changes"_s);
    screenshotWindow(u"note_unsaved"_s);
    ASSERT_TRUE(spinUntil([&] { return shown->status() == NoteEditor::SaveStatus::saving; }));
    EXPECT_EQ(shown->statusText(), u"Saving…"_s);
    screenshotWindow(u"note_saving"_s);
    ASSERT_TRUE(spinUntil([&] { return shown->status() == NoteEditor::SaveStatus::saved; }));
    EXPECT_EQ(storedWords(), u"A\n"_s);
    screenshotWindow(u"note_saved"_s);

    // Typed while the save runs: it ends "Unsaved changes", and the timer the typing started
    // saves the rest after it.
    QTest::keyClicks(&shown->editor()->rawEditor(), u" river"_s);
    ASSERT_TRUE(spinUntil([&] { return shown->status() == NoteEditor::SaveStatus::saving; }));
    QTest::keyClicks(&shown->editor()->rawEditor(), u" bank"_s);
    ASSERT_TRUE(spinUntil([&] { return shown->status() != NoteEditor::SaveStatus::saving; }));
    EXPECT_EQ(shown->status(), NoteEditor::SaveStatus::unsaved);
    ASSERT_TRUE(spinUntil([&] { return shown->status() == NoteEditor::SaveStatus::saved && !shown->hasUnsavedChanges(); }));
    EXPECT_EQ(storedWords(), u"A river bank\n"_s);
}

TEST_F(NoteTab, AClosedTabLosesNothing)
{
    useAutoSaveDelay(60);
    showWorkspace();
    openNote();
    typeIntoRich(editor()->editor(), u"Written just before closing."_s);
    EXPECT_TRUE(editor()->hasUnsavedChanges());
    controller->closeTab(tabId());
    ASSERT_TRUE(spinUntil([&] { return storedWords() == u"Written just before closing.\n"_s; }));
    // The closed tab's content went once its save had landed.
    EXPECT_TRUE(spinUntil([&] { return !area->content(tabId()); }));
}

// Quitting (the window's last saves, as Ctrl+Q and signing out take them) writes what waits for
// the delay and waits for it.
TEST_F(NoteTab, TheLastSavesOfTheWindowWriteATypedNote)
{
    useAutoSaveDelay(60);
    showWorkspace();
    openNote();
    typeIntoRich(editor()->editor(), u"Typed before quitting."_s);
    finish(saveEveryEditor(&window));
    EXPECT_EQ(storedWords(), u"Typed before quitting.\n"_s);   // landed before the saves ended
    EXPECT_TRUE(spinUntil([&] { return !editor()->hasUnsavedChanges(); }));   // the thumbnail's write after it too
}

TEST_F(NoteTab, OfflineTheSaveIsQueuedAndReplays)
{
    useAutoSaveDelay(1);
    showWorkspace();
    openNote();
    setOnline(false);
    typeIntoRich(editor()->editor(), u"On the train."_s);
    ASSERT_TRUE(spinUntil([&] { return editor()->status() == NoteEditor::SaveStatus::saved; }));
    ASSERT_FALSE(queue().pending.empty());
    EXPECT_TRUE(storedWords().isEmpty());
    EXPECT_EQ(editor()->statusText(), u"Saved on this device, not yet synced"_s) << "says saved while the server has none of it";
    setOnline(true);
    ASSERT_TRUE(replayEnded());
    EXPECT_TRUE(queue().pending.empty());
    EXPECT_EQ(storedWords(), u"On the train.\n"_s);
    EXPECT_TRUE(spinUntil([&] { return editor() && editor()->statusText() == u"Saved"_s; }));

    // Back online the tab builds on what its queue stored: the next save is no stale one, so it
    // is neither refused nor kept as a copy beside the note.
    ASSERT_NE(editor(), nullptr);
    QTest::keyClick(&editor()->editor()->rawEditor(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(&editor()->editor()->rawEditor(), u" Home."_s);
    ASSERT_TRUE(spinUntil([&] { return storedWords() == u"On the train. Home.\n"_s; }));
    ASSERT_TRUE(spinUntil([&] { return editor() && !editor()->hasUnsavedChanges(); }));
    for (const Note &each : finish(author->client->note.getNotesForProject(projectId)))
        EXPECT_FALSE(each.name.contains(u"your version"_s)) << each.name.toStdString();
}

// Offline words typed on the version before another device saved the note: the replay writes
// nothing over the other device's words, keeps these in a copy beside the note, goes on with the
// writes queued behind and says where the words are; the tab then shows the other device's words.
TEST_F(NoteTab, OfflineWordsOnAnOlderVersionAreKeptBesideTheOtherDevicesSave)
{
    useAutoSaveDelay(1);
    showWorkspace();
    openNote();
    setOnline(false);
    typeIntoRich(editor()->editor(), u"On the train."_s);
    ASSERT_TRUE(spinUntil([&] { return editor()->status() == NoteEditor::SaveStatus::saved; }));
    finish(NoteActions::createNote(*container, Note{.projectId = projectId, .name = u"Later"_s}));   // queued behind
    Note there = finish(author->client->note.getNotesForProject(projectId)).front();
    there.content = u"Written on the desk."_s;
    finish(author->client->note.updateNote(there));

    setOnline(true);
    finish(writeQueue().flush());
    ASSERT_TRUE(replayEnded());
    EXPECT_FALSE(queue().lastError) << queue().lastError->toStdString();
    EXPECT_TRUE(queue().pending.empty());
    EXPECT_EQ(storedContent(), there.content) << "the replay wrote over the other device's words";
    const RecordList<Note> notes = finish(author->client->note.getNotesForProject(projectId));
    const auto named = [&](const QString &name) { return std::ranges::find(notes, name, &Note::name); };
    ASSERT_NE(named(u"Ideas (your version)"_s), notes.end());
    EXPECT_TRUE(named(u"Ideas (your version)"_s)->content.value_or(QString()).contains("On the train."_L1));
    EXPECT_NE(named(u"Later"_s), notes.end());
    EXPECT_TRUE(queue().notice.value_or(QString()).contains(u"“Ideas (your version)”"_s)) << queue().notice.value_or(QString()).toStdString();
    ASSERT_TRUE(spinUntil([&] {
        return editor() && editor()->storedContent().contains("Written on the desk."_L1) && !editor()->hasUnsavedChanges();
    })) << "the tab does not show the other device's words";
}

// Another device deletes the note while words typed here wait for their save: the save finds
// the note gone and keeps the words in a new note of its name, and the tab says where they are.
TEST_F(NoteTab, WordsTypedIntoANoteDeletedElsewhereAreKeptInANewNote)
{
    useAutoSaveDelay(60);
    showWorkspace();
    openNote();
    typeIntoRich(editor()->editor(), u"Typed as the desk deleted it."_s);
    ASSERT_TRUE(finish(author->client->note.deleteNote(note.id)));
    const QPointer<NoteEditor> shown = editor();
    if (shown)
        shown->flushPendingSaves();
    const auto keptNote = [&]() -> std::optional<Note> {
        for (const Note &each : finish(author->client->note.getNotesForProject(projectId)))
            if (each.content.value_or(QString()).contains("Typed as the desk deleted it."_L1))
                return each;
        return std::nullopt;
    };
    ASSERT_TRUE(spinUntil([&] { return keptNote().has_value(); })) << "the words typed here are nowhere";
    EXPECT_EQ(keptNote()->name, u"Ideas"_s);
    EXPECT_NE(keptNote()->id, note.id);
    EXPECT_EQ(finish(author->client->note.getNotesForProject(projectId)).size(), 1u) << "kept more than once";
    const auto told = [&] {
        const std::optional<LiveReloadEvent> &last = liveReloadProvider.notifier(*container).state().lastEvent;
        return last && last->tabId == tabId() ? last->text : QString();
    };
    ASSERT_TRUE(spinUntil([&] { return told().contains(u"“Ideas” was deleted on another device"_s); })) << told().toStdString();
}

// The author deletes the note on this device while its tab holds words not saved yet: the save
// that lands after the delete brings no note back.
TEST_F(NoteTab, ANoteDeletedHereStaysDeletedWhateverItsTabStillSaves)
{
    useAutoSaveDelay(60);
    showWorkspace();
    openNote();
    typeIntoRich(editor()->editor(), u"Not wanted after all."_s);
    const QPointer<NoteEditor> shown = editor();
    finish(NoteActions::deleteNote(*container, note));
    if (shown) {
        shown->flushPendingSaves();
        finish(shown->savesLanded());
    }
    EXPECT_TRUE(finish(author->client->note.getNotesForProject(projectId)).empty()) << "the deleted note came back";
}

TEST_F(NoteTab, StoredTextThatIsNoDeltaOpensAsItsWords)
{
    Note plain = note;
    plain.content = u"Remember the lighthouse"_s;
    finish(author->client->note.updateNote(plain));
    container->invalidate(notesProvider(std::optional(projectId)));
    useAutoSaveDelay(1);
    showWorkspace();
    openNote();
    ASSERT_TRUE(spinUntil([&] { return editor()->controller().document().toPlainText() == u"Remember the lighthouse\n"_s; }));
    EXPECT_EQ(editor()->status(), NoteEditor::SaveStatus::saved);   // opening is no change
    typeIntoRich(editor()->editor(), u"!"_s);
    ASSERT_TRUE(spinUntil([&] { return storedWords() == u"!Remember the lighthouse\n"_s; }));
}

} // namespace
} // namespace brevadine::app::testing
