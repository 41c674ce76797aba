// tests/manuscript/tracking_and_mentions_test.cpp: the document editor with track changes on and
// with the project's world nodes, against the local server: edits become marks in the author's
// name and settling them saves the scene; after a pause each scene's mentions are marked silently
// and reach the server's record, which the linked-node lists then read anew; a viewer's editor
// never scans, a shared book's scans use the book's project, and the links follow the setting
// and the Ctrl keys.
#include "app/components/manuscript/world_node_links_visibility.h"
#include "app/state/app_context.h"
#include "app/state/world_state.h"
#include "richtext/document/app_attributes.h"
#include "tests/manuscript/chapter_on_server.h"

#include <QApplication>
#include <QWidget>
#include <QKeyEvent>
#include <QSignalSpy>

namespace brevadine::app::testing {
namespace {

using std::chrono::milliseconds;
using namespace Qt::StringLiterals;

// The mention marks of a scene: each marked run's text and its value.
QList<std::pair<QString, QString>> marksOf(DocumentEditorState &editor, const Uuid &sceneId)
{
    QList<std::pair<QString, QString>> marks;
    const auto delta = editor.controllerFor(sceneId).document().toDelta();   // kept: the loop reads into it
    for (const richtext::Operation &operation : delta.operations())
        if (const richtext::Json *value = operation.attributes().find(richtext::app_keys::worldNode); value && value->is_string())
            marks.append({operation.text(), richtext::toQString(*value)});
    return marks;
}

class TrackingAndMentions : public ChapterOnServer
{
protected:
    TrackingAndMentions()
    {
        projectId = cachedTree().id;
        AuthorProfile profile = author->profile;
        profile.penName = u"Mira"_s;
        profile.currentProjectId = projectId;
        appContext(*container).authorProfile = profile;
    }
    WorldNode addNode(const Uuid &project, const QString &name, WorldNodeType type = WorldNodeType::character)
    {
        WorldNode node;
        node.projectId = project;
        node.name = name;
        node.type = type;
        return finish(author->client->world.createNode(node));
    }
    // Waits for the project's nodes, then lets every pending scan run.
    void scanAfterPause(const Uuid &project)
    {
        ASSERT_TRUE(spinUntil([&] { return container->read(worldNodesProvider(project)).hasData(); }));
        protocol::testing::settle();
        editorClock.advance(SceneScanTimers::kQuietTime);
        protocol::testing::settle();
    }
    size_t recorded(const Uuid &sceneId) { return finish(author->client->worldNodeMention.getMentionedWorldNodes(sceneId)).size(); }

    Uuid projectId;
};

TEST_F(TrackingAndMentions, TrackedEditsAreMarkedInThePenNameAndSettlingSavesTheScene)
{
    const auto editor = openEditor(std::nullopt, [](DocumentEditorInputs &inputs) { inputs.trackChanges = true; });
    QSignalSpy revisions(editor.get(), &DocumentEditorState::trackedChangesRevisionChanged);
    ASSERT_TRUE(allLoaded(*editor));
    ASSERT_TRUE(spinUntil([&] { return revisions.size() >= 3; }));   // one per scene load

    type(*editor, scenes[1], u" Snow fell."_s);
    richtext::RichController &controller = editor->controllerFor(scenes[1]);
    controller.replaceText(0, 4, QString(), richtext::TextSelection::collapsed(0));   // "Wind" struck, not gone
    EXPECT_EQ(textOf(*editor, scenes[1]), u"Wind came at noon. Snow fell.\n"_s);
    const QList<TrackedChange> changes = editor->changeTracking().getTrackedChanges(scenes[1].toQUuid());
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes[0], (TrackedChange{0, 4, false, u"Mira"_s, u"Wind"_s}));
    EXPECT_EQ(changes[1], (TrackedChange{18, 11, true, u"Mira"_s, u" Snow fell."_s}));
    EXPECT_TRUE(editor->isDirty(scenes[1]));
    EXPECT_GE(revisions.size(), 5);

    editorClock.advance(kDelay);   // the autosave keeps the marks in the stored text
    ASSERT_TRUE(settledClean(*editor));
    EXPECT_TRUE(serverText(scenes[1])->contains(u"tracked-insert"_s));

    // Settling saves at once, without the pause.
    const int saves = saveCalls;
    editor->changeTracking().acceptChange(scenes[1].toQUuid(), changes[0]);   // the deletion goes for good
    EXPECT_EQ(textOf(*editor, scenes[1]), u" came at noon. Snow fell.\n"_s);
    ASSERT_TRUE(settledClean(*editor));
    EXPECT_EQ(saveCalls, saves + 1);
    editor->changeTracking().rejectAllChanges(scenes[1].toQUuid());   // the insertion goes
    ASSERT_TRUE(settledClean(*editor));
    EXPECT_EQ(saveCalls, saves + 2);
    EXPECT_EQ(serverText(scenes[1]), deltaOf(u" came at noon."_s));

    // Without the input, edits go in plainly.
    const auto plain = openEditor(scenes[2]);
    ASSERT_TRUE(allLoaded(*plain));
    type(*plain, scenes[2], u" Rain."_s);
    EXPECT_TRUE(plain->changeTracking().getTrackedChanges(scenes[2].toQUuid()).isEmpty());
}

TEST_F(TrackingAndMentions, ScenesAreMarkedSilentlyAndTheServerKeepsTheirMentions)
{
    const WorldNode wind = addNode(projectId, u"Wind"_s, WorldNodeType::time);
    const WorldNode road = addNode(projectId, u"Long Road"_s, WorldNodeType::location);
    const OptionalId watchedScene = scenes[0];
    int linkedReloads = 0;
    const auto counted = [&](const AsyncValue<WorldNodeList> *, const AsyncValue<WorldNodeList> &value) {
        if (value.hasData())
            ++linkedReloads;
    };
    const Subscription linked = container->listen(linkedWorldNodesProvider(watchedScene), counted, true);
    ASSERT_TRUE(spinUntil([&] { return linkedReloads == 1; }));

    const auto editor = openEditor();
    ASSERT_TRUE(allLoaded(*editor));
    scanAfterPause(projectId);
    EXPECT_EQ(marksOf(*editor, scenes[0]), (QList<std::pair<QString, QString>>{{u"road"_s, road.id.toString()}}));
    EXPECT_EQ(marksOf(*editor, scenes[1]), (QList<std::pair<QString, QString>>{{u"Wind"_s, wind.id.toString()}}));
    EXPECT_FALSE(editor->hasUnsavedChanges());   // the marks are silent: nothing to save for them
    ASSERT_TRUE(spinUntil([&] { return recorded(scenes[0]) == 1 && recorded(scenes[1]) == 1; }));
    EXPECT_EQ(recorded(scenes[2]), 0u);
    ASSERT_TRUE(spinUntil([&] { return linkedReloads == 2; }));   // the scene's node list was read anew

    // An edit rescans its scene alone, after its own pause; a mark that no longer matches goes.
    richtext::RichController &controller = editor->controllerFor(scenes[0]);
    controller.replaceText(4, 4, u"path"_s, richtext::TextSelection::collapsed(8));
    type(*editor, scenes[0], u" The wind rose."_s);
    EXPECT_TRUE(editor->isWorldNodeScanPending(scenes[0]));
    EXPECT_FALSE(editor->isWorldNodeScanPending(scenes[1]));
    editorClock.advance(SceneScanTimers::kQuietTime);
    EXPECT_EQ(marksOf(*editor, scenes[0]), (QList<std::pair<QString, QString>>{{u"wind"_s, wind.id.toString()}}));
    ASSERT_TRUE(spinUntil([&] {
        const std::vector<WorldNode> nodes = finish(author->client->worldNodeMention.getMentionedWorldNodes(scenes[0]));
        return nodes.size() == 1 && nodes.front().id == wind.id;
    }));
    ASSERT_TRUE(spinUntil([&] { return linkedReloads == 3; }));
    editorClock.advance(kDelay);
    ASSERT_TRUE(settledClean(*editor));
    EXPECT_TRUE(serverText(scenes[0])->contains(wind.id.toString()));   // the marks went with the save
}

TEST_F(TrackingAndMentions, AScenesFirstScanClearsAMentionDeletedWhileItWasClosed)
{
    addNode(projectId, u"Wind"_s, WorldNodeType::time);
    {
        const auto editor = openEditor(scenes[1]);
        ASSERT_TRUE(allLoaded(*editor));
        scanAfterPause(projectId);
        ASSERT_TRUE(spinUntil([&] { return recorded(scenes[1]) == 1; }));
    }
    // Another device takes the word out; the record stays until a scan of the scene says otherwise.
    finish(author->client->projects.saveSceneContent(scenes[1], deltaOf(u"Rain came at noon."_s), 4, 0, 15));
    container->invalidate(sceneContentProvider(OptionalId(scenes[1])));
    EXPECT_EQ(recorded(scenes[1]), 1u);

    const auto reopened = openEditor(scenes[1]);
    ASSERT_TRUE(allLoaded(*reopened));
    ASSERT_EQ(textOf(*reopened, scenes[1]), u"Rain came at noon.\n"_s);
    scanAfterPause(projectId);
    EXPECT_TRUE(spinUntil([&] { return recorded(scenes[1]) == 0; }));
}

TEST_F(TrackingAndMentions, AViewerNeverScansAndASharedBookScansForItsOwnProject)
{
    addNode(projectId, u"Wind"_s);
    const Project other = finish(author->client->projects.createProject(
        NewProjectRequest{.authorProfile = author->profile, .name = u"Shared Book"_s}));
    const WorldNode road = addNode(other.id, u"Road"_s, WorldNodeType::location);

    const auto viewer = openEditor(std::nullopt, [](DocumentEditorInputs &inputs) { inputs.readOnly = true; });
    ASSERT_TRUE(allLoaded(*viewer));
    scanAfterPause(projectId);
    viewer->applyWorldNodeAnnotations(scenes[1]);
    EXPECT_TRUE(marksOf(*viewer, scenes[1]).isEmpty());
    protocol::testing::settle();
    EXPECT_EQ(recorded(scenes[1]), 0u);

    const auto shared = openEditor(std::nullopt, [&](DocumentEditorInputs &inputs) { inputs.projectId = other.id; });
    EXPECT_EQ(shared->worldNodeProjectId(), other.id);
    ASSERT_TRUE(allLoaded(*shared));
    scanAfterPause(other.id);
    EXPECT_EQ(marksOf(*shared, scenes[0]), (QList<std::pair<QString, QString>>{{u"road"_s, road.id.toString()}}));
    EXPECT_TRUE(marksOf(*shared, scenes[1]).isEmpty());   // "Wind" is the author's own project's
}

TEST_F(TrackingAndMentions, LinksFollowTheSettingAndTheCtrlKeys)
{
    addNode(projectId, u"Wind"_s);
    const auto editor = openEditor();
    ASSERT_TRUE(allLoaded(*editor));
    ASSERT_TRUE(spinUntil([&] { return container->read(worldNodesProvider(projectId)).hasData(); }));
    QSignalSpy visibleChanges(editor.get(), &DocumentEditorState::worldNodeLinksVisibleChanged);
    QSignalSpy dismissals(editor.get(), &DocumentEditorState::worldNodeHoverCardDismissed);
    WorldNodeLinksVisibilityNotifier &setting = worldNodeLinksVisibilityProvider.notifier(*container);
    EXPECT_TRUE(editor->worldNodeLinksVisible());   // "always" before anything is stored

    // Off: the pending scans go and none is started; nothing is marked.
    ASSERT_TRUE(spinUntil([&] { return editor->isWorldNodeScanPending(scenes[1]); }));   // set just after the load
    finish(setting.setVisibility(WorldNodeLinksVisibility::Off));
    EXPECT_FALSE(editor->isWorldNodeScanPending(scenes[1]));
    EXPECT_FALSE(editor->worldNodeLinksVisible());
    EXPECT_EQ(dismissals.size(), 1);
    type(*editor, scenes[1], u" Wind again."_s);
    EXPECT_FALSE(editor->isWorldNodeScanPending(scenes[1]));
    editorClock.advance(SceneScanTimers::kQuietTime);
    EXPECT_TRUE(marksOf(*editor, scenes[1]).isEmpty());

    // Held Ctrl shows the links only while it is down; turning the setting on marks at once.
    finish(setting.setVisibility(WorldNodeLinksVisibility::WhileControlPressed));
    ASSERT_TRUE(spinUntil([&] { return marksOf(*editor, scenes[1]).size() == 2; }));
    EXPECT_FALSE(editor->worldNodeLinksVisible());
    QWidget focus;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    QApplication::sendEvent(&focus, &press);
    EXPECT_TRUE(editor->ctrlPressed());
    EXPECT_TRUE(editor->worldNodeLinksVisible());
    const int dismissed = int(dismissals.size());
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::sendEvent(&focus, &shift);   // other keys leave the state alone
    EXPECT_TRUE(editor->ctrlPressed());
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    QApplication::sendEvent(&focus, &release);
    EXPECT_FALSE(editor->worldNodeLinksVisible());
    EXPECT_EQ(dismissals.size(), dismissed + 1);   // a released Ctrl closes a card
    ASSERT_GE(visibleChanges.size(), 3);
    EXPECT_EQ(visibleChanges.back().front().toBool(), false);

    EXPECT_EQ(finish(container->read(preferenceStoreProvider)->readText(u"world_node_links_visibility"_s)),
              u"whileControlPressed"_s);   // stored by its name
}

// The stored choice is read by its exact name; without one the older switch decides.
struct StoredVisibility
{
    const char *name;
    std::optional<QString> stored;
    std::optional<bool> olderSwitch;
    WorldNodeLinksVisibility expected;
};
class LinksVisibilityPreference : public ::testing::TestWithParam<StoredVisibility> {};

TEST_P(LinksVisibilityPreference, IsReadAtFirstUse)
{
    QTemporaryDir folder;
    const std::shared_ptr<PreferenceStore> store = PreferenceStore::settingsFile(folder.filePath(u"prefs.ini"_s));
    if (GetParam().stored)
        finish(store->writeText(u"world_node_links_visibility"_s, *GetParam().stored));
    if (GetParam().olderSwitch)
        finish(store->writeBool(u"world_node_links_enabled"_s, *GetParam().olderSwitch));
    ProviderContainer container;
    container.overrideWithValue(preferenceStoreProvider, store);
    const Subscription kept = container.listen(worldNodeLinksVisibilityProvider, [](const auto *, const auto &) {});
    protocol::testing::settle();
    EXPECT_EQ(container.read(worldNodeLinksVisibilityProvider), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Stored, LinksVisibilityPreference, ::testing::Values(
    StoredVisibility{"nothing", std::nullopt, std::nullopt, WorldNodeLinksVisibility::Always},
    StoredVisibility{"off", u"off"_s, true, WorldNodeLinksVisibility::Off},
    StoredVisibility{"while_control", u"whileControlPressed"_s, std::nullopt, WorldNodeLinksVisibility::WhileControlPressed},
    StoredVisibility{"older_switch_off", std::nullopt, false, WorldNodeLinksVisibility::Off},
    StoredVisibility{"unknown_name_then_older_switch", u"Always"_s, false, WorldNodeLinksVisibility::Off}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::app::testing
