// tests/workspace/context_toolbar_test.cpp: the column beside the tabs, offscreen: the writing
// toolbar for scene and chapter tabs (one toolbar while such tabs follow one another, a fresh
// one after another kind), the rail and its hint otherwise, the scene and chapter it is given,
// and a chapter editor that registers late being followed to the scene the author focuses.
#include "app/workspace/context_toolbar.h"
#include "app/workspace/workspace_requests.h"
#include "tests/workspace/controller_fixture.h"
#include "tests/workspace/recording_toolbar.h"

#include <QApplication>

namespace brevadine::app {
namespace {

using namespace testing;

class ContextColumn : public Controller
{
protected:
    ContextColumn() { container.overrideWithValue(writingToolbarFactoryProvider, toolbars.factory()); }
    ContextToolbar &show(WorkspaceController &workspace)
    {
        column = std::make_unique<ContextToolbar>(container, workspace, requests, false);
        column->resize(60, 400);
        column->show();
        return *column;
    }
    WorkspaceTab chapterTab() const { return WorkspaceTab(WorkspaceTabKind::chapter, chapter().id.toString(), QStringLiteral("Snow")); }
    RecordingToolbar *shown() const { return static_cast<RecordingToolbar *>(column->writingToolbar()); }
    static void frames(int count)
    {
        for (int n = 0; n < count; ++n)
            QApplication::processEvents();
    }

    RecordingToolbars toolbars;
    WorkspaceRequests requests;
    std::unique_ptr<ContextToolbar> column;   // before the container goes
    ~ContextColumn() override { column.reset(); }
};

TEST_F(ContextColumn, ShowsTheWritingToolbarForManuscriptTabsAndTheRailOtherwise)
{
    WorkspaceController &workspace = controller();
    ContextToolbar &toolbar = show(workspace);
    EXPECT_TRUE(toolbar.showsRail());
    EXPECT_EQ(toolbar.railHint(), QStringLiteral("No content open"));

    struct Step { const char *name; WorkspaceTab tab; bool rail; QString hint; int made; };
    const WorkspaceTab world(WorkspaceTabKind::worldNode, Uuid::random().toString(), QStringLiteral("Harbour"));
    const std::vector<Step> steps{
        {"note", noteTab("n"), true, QStringLiteral("Planning tools are in the main panel."), 0},
        {"world node", world, true, QStringLiteral("World node fields, tags and notes are edited in the main panel."), 0},
        {"scene", sceneTab(1), false, QString(), 1},
        {"chapter keeps the toolbar", chapterTab(), false, QString(), 1},
        {"another scene keeps it", sceneTab(2), false, QString(), 1},
        {"note ends it", noteTab("n"), true, QStringLiteral("Planning tools are in the main panel."), 1},
        {"scene starts afresh", sceneTab(0), false, QString(), 2},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        workspace.openTab(step.tab);
        frames(2);
        EXPECT_EQ(toolbar.showsRail(), step.rail);
        if (step.rail)
            EXPECT_EQ(toolbar.railHint(), step.hint);
        EXPECT_EQ(toolbars.made, step.made);
        EXPECT_EQ(toolbar.writingToolbar() != nullptr, !step.rail);
    }
    // The toolbar got the section's requests, untouched.
    EXPECT_EQ(shown()->setup.requests, &requests);
    EXPECT_FALSE(shown()->setup.defaultRailCollapsed);
}

TEST_F(ContextColumn, GivesTheSceneAndItsChapterAndTheTabsEditor)
{
    WorkspaceController &workspace = controller();
    show(workspace);
    workspace.openTab(sceneTab(1));
    frames(2);
    ASSERT_NE(shown(), nullptr);
    ManuscriptTarget target = shown()->last();
    EXPECT_EQ(target.sceneId, sceneId(1));
    ASSERT_TRUE(target.chapter);
    EXPECT_EQ(target.chapter->id, chapter().id);
    ASSERT_TRUE(target.editorRef);
    EXPECT_EQ(target.editorRef->currentState(), nullptr);   // no editor registered
    const std::unique_ptr<DocumentEditorState> editor = openEditor(workspace, sceneTab(1));
    EXPECT_EQ(target.editorRef->currentState(), editor.get());   // asked at each use

    // A scene the tree no longer holds: the scene, no chapter.
    const WorkspaceTab gone(WorkspaceTabKind::scene, Uuid::random().toString(), QStringLiteral("Gone"));
    workspace.openTab(gone);
    frames(2);
    EXPECT_EQ(shown()->last().sceneId, Uuid::parse(gone.targetId()));
    EXPECT_FALSE(shown()->last().chapter);

    // A chapter without scenes: the chapter, no scene.
    protocol::Project empty = project;
    empty.books->front().drafts->front().chapters->front().scenes.reset();
    switchTo(empty);
    workspace.openTab(chapterTab());
    ASSERT_TRUE(spinUntil([&] { return shown()->last().chapter.has_value(); }));
    EXPECT_FALSE(shown()->last().sceneId);
    savesReleased = true;
}

TEST_F(ContextColumn, AChapterEditorThatRegistersLateIsFollowedToTheFocusedScene)
{
    WorkspaceController &workspace = controller();
    show(workspace);
    workspace.openTab(chapterTab());
    frames(1);
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(shown()->last().sceneId, sceneId(0));   // before the editor: the chapter's first scene
    const std::unique_ptr<DocumentEditorState> editor = openEditor(workspace, chapterTab());
    frames(6);
    editor->onSceneFocused(sceneId(2));
    ASSERT_TRUE(spinUntil([&] { return shown()->last().sceneId == sceneId(2); }));

    // Another chapter tab: the subscription moves; the first editor no longer rebuilds.
    protocol::Project two = project;
    protocol::Chapter second = chapter();
    second.id = Uuid::random();
    second.title = QStringLiteral("Thaw");
    two.books->front().drafts->front().chapters->push_back(second);
    switchTo(two);
    ASSERT_TRUE(spinUntil([&] { return container.read(initialLoadProvider).hasData(); }));
    const WorkspaceTab secondTab(WorkspaceTabKind::chapter, second.id.toString(), QStringLiteral("Thaw"));
    workspace.openTab(secondTab);
    frames(8);
    const size_t before = shown()->targets.size();
    editor->onSceneFocused(sceneId(1));
    settle(30);
    EXPECT_EQ(shown()->targets.size(), before);
    savesReleased = true;
}

TEST_F(ContextColumn, AChapterEditorLaterThanFiveFramesIsNotFollowed)
{
    WorkspaceController &workspace = controller();
    show(workspace);
    workspace.openTab(chapterTab());
    settle(50);   // every retry spent
    const std::unique_ptr<DocumentEditorState> editor = openEditor(workspace, chapterTab());
    const size_t before = shown()->targets.size();
    editor->onSceneFocused(sceneId(2));
    settle(30);
    EXPECT_EQ(shown()->targets.size(), before);
    EXPECT_EQ(shown()->last().sceneId, sceneId(0));
    savesReleased = true;
}

} // namespace
} // namespace brevadine::app
