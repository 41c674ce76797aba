// tests/manuscript/scene_autosave_test.cpp: the document editor against the local server: a
// chapter's scenes load, an edit saves only its own scene once the author pauses, offline saves
// queue with their baseline and replay, and no typed word is lost to a save in flight, a failed
// save, a close or a reload.
#include "tests/manuscript/chapter_on_server.h"

#include "app/state/app_context.h"
#include "app/state/top_window_bar_state.h"

namespace brevadine::app::testing {
namespace {

using std::chrono::milliseconds;

// Adds nothing to the fixture; its own class gives these tests their own suite name.
class SceneAutosave : public ChapterOnServer {};

// The top window bar as editors reach it, for as long as it lives.
class RecordingTopBar : public TopWindowBarSink
{
public:
    // Attaches itself as the sink at once, so a test must create the bar before the save it wants
    // to see.
    explicit RecordingTopBar(ProviderContainer &container) : m_state(container.read(topWindowBarStateProvider))
    {
        m_state->attach(this);
    }
    // Detaches before the object goes, so the state keeps no pointer to a bar that no longer
    // exists.
    ~RecordingTopBar() override { m_state->detach(this); }
    void setWordCount(int count) override { wordCounts.push_back(count); }
    void setLastSaved(const QDateTime &time) override { lastSaved.push_back(time); }

    // Holds one entry for each call, so a test can check how often the bar was told as well as
    // what.
    std::vector<int> wordCounts;
    std::vector<QDateTime> lastSaved;

private:
    // Shared ownership keeps the state alive until the destructor has detached from it.
    std::shared_ptr<TopWindowBarState> m_state;
};

TEST_F(SceneAutosave, AnEditSavesOnlyItsSceneAfterTheDelayWithItsCounts)
{
    const auto editor = openEditor();
    EXPECT_TRUE(editor->controllerFor(scenes[1]).readOnly());   // nothing typed before the text is there
    ASSERT_TRUE(allLoaded(*editor));
    EXPECT_FALSE(editor->controllerFor(scenes[1]).readOnly());
    EXPECT_EQ(textOf(*editor, scenes[1]), QStringLiteral("Wind came at noon.\n"));
    EXPECT_EQ(editor->wordCount(scenes[1]), 4);
    // Blanks are not counted: 4 + 4 + 2 + 5 is 15, with the full stop in the last word. The edit
    // below adds 4 + 4 + 5, which makes 28 in spite of its double blank.
    EXPECT_EQ(editor->characterCount(scenes[1]), 15);
    EXPECT_EQ(editor->focusedSceneId(), scenes[0]);
    const Scene before = serverScene(scenes[0]);

    type(*editor, scenes[1], QStringLiteral(" Snow fell  hard."));
    EXPECT_TRUE(editor->isDirty(scenes[1]));
    EXPECT_FALSE(editor->isDirty(scenes[0]) || editor->isDirty(scenes[2]));
    EXPECT_EQ(editor->wordCount(scenes[1]), 7);
    // The difference is taken from the last saved count: 7 - 4 gives 3. It returns to zero once
    // the save has gone through.
    EXPECT_EQ(editor->wordCountDiff(scenes[1]), 3);
    EXPECT_EQ(editor->characterCount(scenes[1]), 28);

    // Stops one millisecond short of the delay, so the pair of steps pins the moment of the save
    // exactly.
    editorClock.advance(kDelay - milliseconds(1));
    EXPECT_EQ(saveCalls, 0);
    editorClock.advance(milliseconds(1));
    ASSERT_TRUE(settledClean(*editor));
    EXPECT_EQ(saveCalls, 1);
    // Written out in full to show that the double blank and the closing line break reach the
    // server unchanged.
    EXPECT_EQ(serverText(scenes[1]), QStringLiteral(R"([{"insert":"Wind came at noon. Snow fell  hard.\n"}])"));
    const Scene saved = serverScene(scenes[1]);
    EXPECT_EQ(saved.wordCount, 7);
    EXPECT_EQ(saved.characterCount, 28);
    EXPECT_EQ(editor->wordCountDiff(scenes[1]), 0);
    EXPECT_EQ(editor->lastSavedLabel(scenes[1])->size(), 8);   // "HH:mm:ss"
    EXPECT_EQ(serverScene(scenes[0]).updatedAt, before.updatedAt);   // the other scenes were left alone
    // No timer may stay behind after the save, or a clean scene would be saved again later.
    EXPECT_EQ(editorClock.pendingTimers(), 0u);
}

TEST_F(SceneAutosave, ASaveShowsItsTimeAndTheProjectsWordCountInTheTopBar)
{
    RecordingTopBar bar(*container);
    AuthorProfile profile = author->profile;
    // The word count is asked for the profile's current project, so the context needs one before
    // the save.
    profile.currentProjectId = serverTree()->id;
    appContext(*container).authorProfile = profile;
    const IntPair before = finish(author->client->projects.getProjectWordCount(*profile.currentProjectId));
    const auto editor = openEditor();
    ASSERT_TRUE(allLoaded(*editor));

    type(*editor, scenes[1], QStringLiteral(" Snow fell hard."));
    editorClock.advance(kDelay);
    ASSERT_TRUE(settledClean(*editor));
    // The count is a request of its own that follows the save, so a clean editor does not yet mean
    // that the bar has been told.
    ASSERT_TRUE(spinUntil([&] { return !bar.wordCounts.empty(); }));
    const IntPair after = finish(author->client->projects.getProjectWordCount(*profile.currentProjectId));
    EXPECT_EQ(after.first, before.first + 3);   // the count was asked for after the save
    // Comparing the whole list also proves that the bar was told exactly once.
    EXPECT_EQ(bar.wordCounts, std::vector<int>{int(after.first)});
    ASSERT_EQ(bar.lastSaved.size(), 1u);
    EXPECT_EQ(editor->lastSavedLabel(scenes[1]), bar.lastSaved[0].toLocalTime().toString(QStringLiteral("HH:mm:ss")));

    // Offline the save is queued: the words are on this device only, so the bar is told no save
    // and keeps its count; the replay tells the save, at the server's time of the words.
    setOnline(false);
    type(*editor, scenes[1], QStringLiteral(" More."));
    editorClock.advance(kDelay);
    ASSERT_TRUE(settledClean(*editor));
    EXPECT_EQ(bar.lastSaved.size(), 1u);
    EXPECT_EQ(bar.wordCounts.size(), 1u);
    setOnline(true);
    ASSERT_TRUE(replayEnded());
    ASSERT_EQ(bar.lastSaved.size(), 2u);
    const std::optional<QString> stamp = finish(author->client->projects.getSceneLastUpdated(scenes[1]));
    ASSERT_TRUE(stamp);
    // The bar's second time must be the server's stamp for the scene, not the moment at which the
    // device queued the words or replayed them.
    EXPECT_EQ(bar.lastSaved[1], Timestamp::parse(*stamp).toDateTime());
}

TEST_F(SceneAutosave, EachSceneWaitsForItsOwnPause)
{
    const auto editor = openEditor();
    ASSERT_TRUE(allLoaded(*editor));
    type(*editor, scenes[0], QStringLiteral(" One."));
    // The first scene is edited at 0 ms and the third at 1500 ms. At 2000 ms the first is due
    // while the third has waited only 500 ms; its own turn comes at 3500 ms.
    editorClock.advance(milliseconds(1500));
    type(*editor, scenes[2], QStringLiteral(" Three."));   // does not postpone the first scene
    editorClock.advance(milliseconds(500));
    EXPECT_EQ(saveCalls, 1);
    ASSERT_TRUE(spinUntil([&] { return !editor->isDirty(scenes[0]); }));
    EXPECT_TRUE(editor->isDirty(scenes[2]));
    editorClock.advance(milliseconds(1500));
    ASSERT_TRUE(settledClean(*editor));
    EXPECT_EQ(serverText(scenes[2]), deltaOf(QStringLiteral("By night it thawed. Three.")));
}

TEST_F(SceneAutosave, OfflineTheSaveQueuesWithItsBaselineAndReplays)
{
    const auto editor = openEditor();
    ASSERT_TRUE(allLoaded(*editor));
    // Read while still online, because it has to be compared with the baseline of the queued save
    // later.
    const std::optional<QString> stamp = finish(author->client->projects.getSceneLastUpdated(scenes[1]));
    ASSERT_TRUE(stamp);
    // The baseline comes from this provider, so its value must have arrived before the connection
    // goes; offline it could not be fetched any more.
    ASSERT_TRUE(spinUntil([&] { return container->read(sceneLastUpdatedProvider(OptionalId(scenes[1]))).hasData(); }));

    setOnline(false);
    type(*editor, scenes[1], QStringLiteral(" Offline words."));
    editorClock.advance(kDelay);
    ASSERT_TRUE(settledClean(*editor));   // queued counts as saved
    EXPECT_FALSE(editor->lastSavedLabel(scenes[1])->isEmpty());
    const std::vector<OperationEntry> queued = writeQueue().queue().load();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].type, OpType::saveSceneContent);
    // The baseline is the server's stamp from before the edit. On replay it tells whether the
    // scene has changed there in the meantime; here it has not, so no conflict comes up. A missing
    // field would read as the empty default and fail the check.
    EXPECT_EQ(queued[0].payload.value("baseline", ""), stamp->toStdString());
    EXPECT_EQ(queued[0].payload.value("wordCount", 0), 6);
    EXPECT_EQ(serverText(scenes[1]), deltaOf(QStringLiteral("Wind came at noon.")));   // nothing sent yet

    setOnline(true);
    ASSERT_TRUE(replayEnded());
    EXPECT_FALSE(queue().lastError);
    EXPECT_FALSE(queue().pendingConflict);
    EXPECT_EQ(serverText(scenes[1]), deltaOf(QStringLiteral("Wind came at noon. Offline words.")));
    EXPECT_EQ(serverScene(scenes[1]).wordCount, 6);
}

TEST_F(SceneAutosave, WordsTypedDuringASaveStayDirtyAndGoWithTheNext)
{
    const auto editor = openEditor();
    ASSERT_TRUE(allLoaded(*editor));
    // Shut before the clock moves, so that the save starts and then hangs, which leaves time to
    // type during it.
    gateShut = true;
    type(*editor, scenes[1], QStringLiteral(" First."));
    editorClock.advance(kDelay);
    ASSERT_TRUE(editor->isSaving(scenes[1]));
    type(*editor, scenes[1], QStringLiteral(" Second."));
    editorClock.advance(kDelay);   // its own autosave is refused while the first runs
    EXPECT_EQ(saveCalls, 1);

    openGate();
    // Waits for the end of the save only. Waiting for a clean editor would never succeed here,
    // because the scene must stay dirty.
    ASSERT_TRUE(spinUntil([&] { return !editor->isSaving(scenes[1]); }));
    EXPECT_TRUE(editor->isDirty(scenes[1]));   // "Second." is not on the server yet
    EXPECT_EQ(serverText(scenes[1]), deltaOf(QStringLiteral("Wind came at noon. First.")));
    // The first save carried five words and the text now has six, so the difference is 1: it is
    // measured from what was sent, not from what stood in the editor when the save ended.
    EXPECT_EQ(editor->wordCountDiff(scenes[1]), 1);
    editorClock.advance(kDelay);
    ASSERT_TRUE(settledClean(*editor));
    EXPECT_EQ(serverText(scenes[1]), deltaOf(QStringLiteral("Wind came at noon. First. Second.")));
}

TEST_F(SceneAutosave, AFailedSaveKeepsTheTextAndTriesAgain)
{
    const auto editor = openEditor();
    ASSERT_TRUE(allLoaded(*editor));
    // Makes just one save fail; the next one goes through.
    failingSaves = 1;
    type(*editor, scenes[2], QStringLiteral(" Kept."));
    editorClock.advance(kDelay);
    // Both conditions are needed: the call is counted when the save starts, so the count alone
    // would be met while it is still running.
    ASSERT_TRUE(spinUntil([&] { return saveCalls == 1 && !editor->isSaving(scenes[2]); }));
    EXPECT_TRUE(editor->isDirty(scenes[2]));
    EXPECT_EQ(textOf(*editor, scenes[2]), QStringLiteral("By night it thawed. Kept.\n"));
    EXPECT_EQ(editor->wordCountDiff(scenes[2]), 1);   // the retry still reports the words
    EXPECT_EQ(serverText(scenes[2]), deltaOf(QStringLiteral("By night it thawed.")));

    editorClock.advance(kDelay);   // the retry, with no further edit
    ASSERT_TRUE(settledClean(*editor));
    EXPECT_EQ(saveCalls, 2);
    EXPECT_EQ(serverText(scenes[2]), deltaOf(QStringLiteral("By night it thawed. Kept.")));
}

TEST_F(SceneAutosave, SaveAllDuringASaveLosesNothingAndAReloadShowsTheSavedText)
{
    auto editor = openEditor();
    ASSERT_TRUE(allLoaded(*editor));
    gateShut = true;
    type(*editor, scenes[0], QStringLiteral(" Before."));
    editorClock.advance(kDelay);
    ASSERT_TRUE(editor->isSaving(scenes[0]));
    type(*editor, scenes[0], QStringLiteral(" During."));
    type(*editor, scenes[2], QStringLiteral(" Elsewhere."));

    // Started without waiting for its end, since it cannot finish while the gate is shut. The gate
    // is opened only after saveAll has met the save in flight.
    auto closing = protocol::testing::start(editor->saveAll());
    openGate();
    ASSERT_TRUE(spinUntil([&] { return closing->done; }));
    EXPECT_TRUE(closing->get());
    EXPECT_FALSE(editor->hasUnsavedChanges());
    // Holds the words typed before the running save and those typed during it, so saveAll did not
    // take the running save for the last one.
    EXPECT_EQ(serverText(scenes[0]), deltaOf(QStringLiteral("The road was white. Before. During.")));
    EXPECT_EQ(serverText(scenes[2]), deltaOf(QStringLiteral("By night it thawed. Elsewhere.")));

    // The first editor is destroyed before the second one opens, so the text checked below cannot
    // come from its memory.
    editor.reset();
    const auto reopened = openEditor();
    ASSERT_TRUE(allLoaded(*reopened));
    EXPECT_EQ(textOf(*reopened, scenes[0]), QStringLiteral("The road was white. Before. During.\n"));
}

TEST_F(SceneAutosave, SaveAllReportsAFailureAndKeepsTheScene)
{
    const auto editor = openEditor();
    ASSERT_TRUE(allLoaded(*editor));
    failingSaves = 1;
    type(*editor, scenes[1], QStringLiteral(" Unsent."));
    // The clock is not advanced in this test: saveAll sends at once and does not wait for the
    // delay. After the failure the scene stays dirty, which is why the second call has something
    // to send.
    EXPECT_FALSE(finish(editor->saveAll()));
    EXPECT_TRUE(editor->isDirty(scenes[1]));
    EXPECT_TRUE(finish(editor->saveAll()));
    EXPECT_EQ(serverText(scenes[1]), deltaOf(QStringLiteral("Wind came at noon. Unsent.")));
}

TEST_F(SceneAutosave, NewInputsKeepUnsavedScenesAndTheSameTargetReloadsNothing)
{
    const auto editor = openEditor(scenes[0]);
    ASSERT_TRUE(allLoaded(*editor));
    ASSERT_EQ(editor->renderedScenes().size(), 1u);
    // Shut before the first edit, so that the save set off by the change of scene further down is
    // held.
    gateShut = true;
    type(*editor, scenes[0], QStringLiteral(" Mine."));

    DocumentEditorInputs same = editor->inputs();
    same.readOnly = true;
    editor->setInputs(same);   // same scene, same chapter: only the flag changes
    // Checked without any waiting: had the new inputs started a reload, the scene would not count
    // as loaded here.
    EXPECT_TRUE(editor->isLoaded(scenes[0]));
    EXPECT_TRUE(editor->controllerFor(scenes[0]).readOnly());
    same.readOnly = false;
    editor->setInputs(same);

    DocumentEditorInputs other = editor->inputs();
    other.sceneId = scenes[1];
    editor->setInputs(other);   // flushes the first scene, whose save now waits at the gate
    ASSERT_TRUE(allLoaded(*editor));
    other.sceneId = scenes[0];
    editor->setInputs(other);   // back while the save is in flight: the stored text is older
    // The server still has the text without "Mine." at this point. Loading it again would lose the
    // word, so the scene must be there at once with the text the editor kept.
    EXPECT_TRUE(editor->isLoaded(scenes[0]));
    EXPECT_EQ(textOf(*editor, scenes[0]), QStringLiteral("The road was white. Mine.\n"));
    openGate();
    ASSERT_TRUE(settledClean(*editor));
    // Checked again after the save has ended, so that neither its answer nor a late load may put
    // the older text back.
    EXPECT_EQ(textOf(*editor, scenes[0]), QStringLiteral("The road was white. Mine.\n"));
    EXPECT_EQ(serverText(scenes[0]), deltaOf(QStringLiteral("The road was white. Mine.")));
}

TEST_F(SceneAutosave, CtrlSOnACleanSceneSendsNothingAndTheDelayComesFromTheSetting)
{
    const auto editor = openEditor();
    ASSERT_TRUE(allLoaded(*editor));
    editor->saveFocusedSceneNow();
    // Gives a request that should not exist the time to show itself before the count is checked.
    protocol::testing::settle();
    EXPECT_EQ(saveCalls, 0);

    // The setting changes while the editor is already open, and the next edit must follow it
    // without a new editor.
    finish(autoSaveDelayProvider.notifier(*container).setDelay(90));   // clamped to a minute
    EXPECT_EQ(container->read(autoSaveDelayProvider), 60);
    type(*editor, scenes[0], QStringLiteral(" Later."));
    // One second short of the clamped 60, so nothing is due yet, although the usual delay has long
    // passed.
    editorClock.advance(std::chrono::seconds(59));
    EXPECT_EQ(saveCalls, 0);
    editor->saveFocusedSceneNow();   // the first scene has the focus
    ASSERT_TRUE(settledClean(*editor));
    // The save was made on demand, before the timer ran out, and it was the only one.
    EXPECT_EQ(saveCalls, 1);
}

} // namespace
} // namespace brevadine::app::testing
