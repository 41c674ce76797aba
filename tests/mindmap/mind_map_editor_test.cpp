// tests/mindmap/mind_map_editor_test.cpp: the mind-map editor's save cycle against the local
// server, without the workspace around it: saves of one map never overlap and the newest content
// is the one stored, also when the tab closes during a save; a newer record replaces the map only
// while nothing is unsaved. And the rules of entity links: which tab a link opens, and a board's
// stored titles brought up to date.
#include "app/dialogs/entity_link_picker.h"
#include "app/mind_map/mind_map_patterns.h"
#include "app/state/canvas_auto_save.h"
#include "app/state/planning_items.h"
#include "app/state/preference_store.h"
#include "app/state/project_state.h"
#include "app/state/world_state.h"
#include "app/components/entity_link.h"
#include "app/mind_map/mind_map_editor.h"
#include "app/mind_map/mind_map_widget.h"
#include "tests/dialogs/dialog_fixture.h"

#include <QListWidget>

namespace brevadine::app::testing {
namespace {

using namespace Qt::StringLiterals;

// Gives a test one map stored on the server and an editor that open() builds on request. The tests
// of board titles and of the picker use it too, for its project and container, and build no
// editor.
class MindMapEditorSaves : public DialogFixture
{
protected:
    MindMapEditorSaves()
    {
        // Preferences go to a file in a temporary folder that QTemporaryDir removes with the
        // fixture, so what one test changes does not reach the next.
        container->overrideWithValue(preferenceStoreProvider, PreferenceStore::settingsFile(prefsFolder.filePath(u"prefs.ini"_s)));
        projectId = serverTree()->id;
        MindMap map{.projectId = projectId, .name = u"Saves"_s, .content = MindMapPatternTemplate::all[1].build(u"Hub"_s).serialize()};
        // The record the server returns is kept rather than the map sent, because its id is what
        // serverContent() looks for.
        record = finish(author->client->mindMap.createMindMap(map));
    }
    void open()
    {
        editor = new MindMapEditor(*container, nullptr, record, {}, u"mindMap:x"_s, &window);
        editor->resize(1000, 700);
        editor->show();
        ASSERT_TRUE(spinUntil([&] { return editor->canvas() && editor->canvas()->isVisible(); }));
    }
    QString serverContent()
    {
        // Asks the server itself, past the editor's own state. A missing map and a map without
        // content both come back as an empty string, so neither can pass for the serialized
        // content a test expects.
        for (const MindMap &map : finish(author->client->mindMap.getMindMapsForProject(projectId)))
            if (map.id == record.id)
                return map.content.value_or(QString());
        return {};
    }
    void nudge()
    {
        MindMapWidget *canvas = editor->canvas();
        // Needs open() first. Each call moves the first node 8 to the right and leaves the map
        // with an unsaved change.
        canvas->selectNode(canvas->content().nodes.front().id);
        canvas->nudgeSelection(8, 0);
    }

    QTemporaryDir prefsFolder;
    Uuid projectId;
    MindMap record;
    // Becomes null when the editor is destroyed, which two tests do themselves with delete.
    QPointer<MindMapEditor> editor;
};

TEST_F(MindMapEditorSaves, ASaveAskedForDuringASaveFollowsItWithTheNewestContent)
{
    open();
    // With auto-save off, the test decides when a save starts.
    mindMapAutoSaveProvider.notifier(*container).setEnabled(false);
    nudge();
    editor->save(false);
    ASSERT_TRUE(editor->isSaving());
    nudge();   // while the first save is on its way
    editor->save(false);
    EXPECT_TRUE(editor->isSaving());
    // The flag may clear only once the second save is done. If it cleared after the first, the
    // server would still hold the node at 2508.
    ASSERT_TRUE(spinUntil([&] { return !editor->hasUnsavedChanges(); }));
    EXPECT_EQ(serverContent(), editor->canvas()->content().serialize());
    // Both nudges count: the first save carried 2500 + 8, the second 2500 + 16.
    EXPECT_EQ(editor->canvas()->content().nodes.front().x, 2500 + 16);
}

TEST_F(MindMapEditorSaves, ClosingDuringASaveStillStoresTheLastChange)
{
    open();
    mindMapAutoSaveProvider.notifier(*container).setEnabled(false);
    nudge();
    editor->save(false);
    nudge();
    // Taken before the delete, since the canvas goes with the editor.
    const QString last = editor->canvas()->content().serialize();
    // No save was asked for after the second nudge, so this call has to see to that change, behind
    // the save already begun. It must come before the delete.
    editor->flushPendingSaves();   // the workspace closes the tab
    delete editor.data();
    // No editor is left to ask, so the server is polled until the content arrives.
    EXPECT_TRUE(spinUntil([&] { return serverContent() == last; }));
}

// Another project's workspace, or a tab read anew, ends the view without a close.
TEST_F(MindMapEditorSaves, AViewEndedWithoutACloseStillStoresTheLastChange)
{
    open();
    mindMapAutoSaveProvider.notifier(*container).setEnabled(false);
    nudge();
    const QString last = editor->canvas()->content().serialize();
    // Neither save() nor flushPendingSaves() has run here, so the change has to be sent by the
    // editor's destruction.
    delete editor.data();
    EXPECT_TRUE(spinUntil([&] { return serverContent() == last; }));
}

TEST_F(MindMapEditorSaves, ANewerRecordReplacesTheMapOnlyWhileNothingIsUnsaved)
{
    open();
    mindMapAutoSaveProvider.notifier(*container).setEnabled(false);
    // A baseline, since opening the editor may already have counted a reload.
    const int reloads = editor->reloadCount();
    MindMap newer = record;
    newer.content = MindMapPatternTemplate::all[0].build(u"Elsewhere"_s).serialize();
    editor->setMindMap(newer);
    EXPECT_EQ(editor->reloadCount(), reloads + 1);
    EXPECT_EQ(editor->canvas()->content().nodes.front().text, u"Elsewhere"_s);

    nudge();
    MindMap other = record;
    other.content = MindMapPatternTemplate::all[0].build(u"Overwrite"_s).serialize();
    editor->setMindMap(other);
    // Count and text stay as the first record left them: the nudge made the map dirty, so the
    // second record is turned away.
    EXPECT_EQ(editor->reloadCount(), reloads + 1);
    EXPECT_EQ(editor->canvas()->content().nodes.front().text, u"Elsewhere"_s);
    // Turning a record away must not mark the local change as saved.
    EXPECT_TRUE(editor->isDirty());
}

struct LinkCase
{
    // Becomes part of the test's name, so it must be unique and hold just letters, digits and
    // underscores.
    const char *name;
    std::optional<QString> kind;
    std::optional<QString> id;
    std::optional<QString> title;
    std::optional<QString> type;
    std::optional<QString> tabId;   // none: nothing opens
    std::optional<protocol::WorldNodeType> worldNodeType;
};

class EntityLinkTabs : public ::testing::TestWithParam<LinkCase> {};

TEST_P(EntityLinkTabs, OpenByTheExactKindOnTheLowerCaseId)
{
    const LinkCase &row = GetParam();
    const std::optional<WorkspaceTab> tab = entityLinkTab(row.kind, row.id, row.title, row.type);
    // Once this holds, a tab that opened also means row.tabId has a value to compare with.
    ASSERT_EQ(tab.has_value(), row.tabId.has_value());
    if (!tab)
        return;
    EXPECT_EQ(tab->id(), *row.tabId);
    EXPECT_EQ(tab->title(), row.title.value_or(u"Untitled"_s));
    EXPECT_EQ(tab->worldNodeType(), row.worldNodeType);
}

// The id ABC-1 gives the tab scene:abc-1, while the kind is not folded: Chapter with a capital
// opens nothing. An unknown type such as dragonkind still opens the tab, without a node type.
INSTANTIATE_TEST_SUITE_P(
    Links, EntityLinkTabs,
    ::testing::Values(LinkCase{"scene", u"scene"_s, u"ABC-1"_s, u"The Thaw"_s, {}, u"scene:abc-1"_s, {}},
                      LinkCase{"capital_kind", u"Chapter"_s, u"c"_s, {}, {}, {}, {}},
                      LinkCase{"no_id", u"note"_s, {}, {}, {}, {}, {}},
                      LinkCase{"no_kind", {}, u"x"_s, {}, {}, {}, {}},
                      LinkCase{"untitled_world_node", u"worldNode"_s, u"w"_s, {}, u"character"_s, u"worldNode:w"_s,
                               protocol::WorldNodeType::character},
                      LinkCase{"unknown_type", u"worldNode"_s, u"w"_s, u"Mara"_s, u"dragonkind"_s, u"worldNode:w"_s, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MindMapEditorSaves, BoardLinkTitlesFollowTheProjectAndKeepWhatIsGone)
{
    const Project project = *serverTree();
    const Chapter &chapter = listOf(listOf(project.books).front().drafts).front().chapters->front();
    const Scene scene = *finish(author->client->projects.createScene(NewSceneRequest{.chapterId = chapter.id, .name = u"The Thaw"_s}));
    // The scene was created through the client, behind the container's back, so the loaded project
    // has to be read again.
    container->invalidate(initialLoadProvider);
    ASSERT_TRUE(spinUntil([&] {
        const auto loaded = container->read(initialLoadProvider);
        const std::optional<Project> *value = loaded.valueOrNull();
        return value && *value && sceneTitled(**value, u"The Thaw"_s);
    }));
    ResearchBoardContent board;
    CanvasElement stale{u"e1"_s, ElementType::entityLink, 0, 0, 200, 100};
    stale.properties = EntityLinkTarget{u"scene"_s, scene.id.toString(), u"Old title"_s, {}}.toProperties();
    CanvasElement gone{u"e2"_s, ElementType::entityLink, 0, 0, 200, 100};
    // A random id matches no note in the project, which stands for a link whose target was
    // deleted.
    gone.properties = EntityLinkTarget{u"note"_s, Uuid::random().toString(), u"Deleted note"_s, {}}.toProperties();
    board.elements = {stale, gone};
    EXPECT_TRUE(refreshEntityLinkTitles(*container, board));
    EXPECT_EQ(board.elements[0].properties["entityTitle"], "The Thaw");
    EXPECT_EQ(board.elements[1].properties["entityTitle"], "Deleted note");
    // The first call already wrote the new title into the board, so nothing differs now. The
    // result tells whether a title changed, not whether links were found.
    EXPECT_FALSE(refreshEntityLinkTitles(*container, board));
}

TEST_F(MindMapEditorSaves, ThePickerFillsInAsTheProjectsListsLoad)
{
    container->invalidate(initialLoadProvider);
    ASSERT_TRUE(spinUntil([&] { return container->read(initialLoadProvider).valueOrNull() != nullptr; }));
    // The qualifier is needed: the fixture's own open() hides the one in DialogFixture.
    const auto chosen = DialogFixture::open(EntityLinkPicker::show(*container, &window));
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    auto *picker = static_cast<EntityLinkPicker *>(dialog());
    const auto headers = [&] {
        QStringList shown;
        // Headings are the rows without any item flags, so they can be told from entries that can
        // be chosen.
        for (int row = 0; row < picker->list()->count(); ++row)
            if (picker->list()->item(row)->flags() == Qt::NoItemFlags)
                shown << picker->list()->item(row)->text();
        return shown;
    };
    ASSERT_TRUE(spinUntil([&] { return headers().contains(u"MANUSCRIPT"_s); }));
    // The project has no world node yet, and a group without entries shows no heading.
    EXPECT_FALSE(headers().contains(u"WORLD"_s));
    finish(author->client->world.createNode(WorldNode{.projectId = projectId, .name = u"Mara"_s, .type = WorldNodeType::character}));
    container->invalidate(worldNodesProvider(projectId));
    ASSERT_TRUE(spinUntil([&] { return headers().contains(u"WORLD"_s); }));   // without reopening
    QTest::keyClicks(picker->searchField(), u"mar"_s);
    // The heading WORLD and the entry Mara. Row 1 below is the entry only because the heading
    // takes row 0.
    ASSERT_EQ(picker->list()->count(), 2);
    picker->list()->setCurrentRow(1);
    QTest::keyClick(picker->list(), Qt::Key_Return);
    const std::optional<EntityLinkTarget> target = resultOf(chosen);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->entityKind, u"worldNode"_s);
    EXPECT_EQ(target->worldNodeType, u"character"_s);
    EXPECT_EQ(target->entityTitle, u"Mara"_s);
}

} // namespace
} // namespace brevadine::app::testing
