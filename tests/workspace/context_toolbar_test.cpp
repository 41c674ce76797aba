// tests/workspace/context_toolbar_test.cpp: the column beside the tabs, offscreen: the writing
// toolbar for scene and chapter tabs (one toolbar while such tabs follow one another, a fresh
// one after another kind), the rail and its hint otherwise, the scene and chapter it is given,
// and a chapter editor that registers late being followed to the scene the author focuses.
#include "app/workspace/context_toolbar.h"
#include "app/workspace/workspace_requests.h"
#include "tests/workspace/controller_fixture.h"
#include "app/writing_panels/writing_right_toolbar.h"

#include <QApplication>

namespace brevadine::app {
namespace {

using namespace testing;

class ContextColumn : public Controller
{
protected:
    ContextToolbar &show(WorkspaceController &workspace)
    {
        column = std::make_unique<ContextToolbar>(container, workspace, requests, false);
        column->resize(60, 400);
        column->show();
        return *column;
    }
    WorkspaceTab chapterTab() const { return WorkspaceTab(WorkspaceTabKind::chapter, chapter().id.toString(), QStringLiteral("Snow")); }
    WritingRightToolbar *shown() const { return column->writingToolbar(); }
    // What the toolbar was last given.
    const WritingToolbarInputs &last() const { return shown()->inputs(); }
    static void frames(int count)
    {
        for (int n = 0; n < count; ++n)
            QApplication::processEvents();
    }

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

    struct Step { const char *name; WorkspaceTab tab; bool rail; QString hint; int made; };   // made: toolbars so far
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
    QPointer<WritingRightToolbar> current;
    int made = 0;
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        workspace.openTab(step.tab);
        frames(2);
        EXPECT_EQ(toolbar.showsRail(), step.rail);
        if (step.rail)
            EXPECT_EQ(toolbar.railHint(), step.hint);
        EXPECT_EQ(toolbar.writingToolbar() != nullptr, !step.rail);
        if (toolbar.writingToolbar() && toolbar.writingToolbar() != current) {
            current = toolbar.writingToolbar();
            ++made;
        }
        EXPECT_EQ(made, step.made);
    }
    // The toolbar got the section's requests, untouched, and the workspace's defaults.
    EXPECT_EQ(last().openSearchRequest.data(), &requests.openSearch());
    EXPECT_EQ(last().openToolRequest.data(), &requests.openTool());
    EXPECT_EQ(last().toggleToolbarRequest.data(), &requests.toggleToolbar());
    EXPECT_EQ(last().initialTool, WritingTool::goals);
    EXPECT_FALSE(last().defaultPanelOpen);
    EXPECT_FALSE(last().defaultRailCollapsed);
    EXPECT_FALSE(last().openWorldNodeRequest);
}

TEST_F(ContextColumn, GivesTheSceneAndItsChapterAndTheTabsEditor)
{
    WorkspaceController &workspace = controller();
    show(workspace);
    workspace.openTab(sceneTab(1));
    frames(2);
    ASSERT_NE(shown(), nullptr);
    const WritingToolbarInputs target = last();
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
    EXPECT_EQ(last().sceneId, Uuid::parse(gone.targetId()));
    EXPECT_FALSE(last().chapter);

    // A chapter without scenes: the chapter, no scene.
    protocol::Project empty = project;
    empty.books->front().drafts->front().chapters->front().scenes.reset();
    switchTo(empty);
    workspace.openTab(chapterTab());
    ASSERT_TRUE(spinUntil([&] { return last().chapter.has_value(); }));
    EXPECT_FALSE(last().sceneId);
    savesReleased = true;
}

TEST_F(ContextColumn, AChapterEditorThatRegistersLateIsFollowedToTheFocusedScene)
{
    WorkspaceController &workspace = controller();
    show(workspace);
    workspace.openTab(chapterTab());
    frames(1);
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(last().sceneId, sceneId(0));   // before the editor: the chapter's first scene
    const std::unique_ptr<DocumentEditorState> editor = openEditor(workspace, chapterTab());
    frames(6);
    editor->onSceneFocused(sceneId(2));
    ASSERT_TRUE(spinUntil([&] { return last().sceneId == sceneId(2); }));

    // Another chapter tab: the toolbar follows the focus in that tab's editor instead.
    protocol::Project two = project;
    protocol::Chapter second = chapter();
    second.id = Uuid::random();
    second.title = QStringLiteral("Thaw");
    two.books->front().drafts->front().chapters->push_back(second);
    switchTo(two);
    ASSERT_TRUE(spinUntil([&] { return container.read(initialLoadProvider).hasData(); }));
    const WorkspaceTab secondTab(WorkspaceTabKind::chapter, second.id.toString(), QStringLiteral("Thaw"));
    workspace.openTab(secondTab);
    const std::unique_ptr<DocumentEditorState> secondEditor = openEditor(workspace, secondTab);
    frames(8);
    ASSERT_TRUE(last().chapter);
    EXPECT_EQ(last().chapter->id, second.id);
    secondEditor->onSceneFocused(sceneId(1));
    ASSERT_TRUE(spinUntil([&] { return last().sceneId == sceneId(1); }));
    savesReleased = true;
}

TEST_F(ContextColumn, AChapterEditorLaterThanFiveFramesIsNotFollowed)
{
    WorkspaceController &workspace = controller();
    show(workspace);
    workspace.openTab(chapterTab());
    ASSERT_TRUE(spinUntil([&] { return shown() && !column->looksForChapterEditor(); }));   // every retry spent
    const std::unique_ptr<DocumentEditorState> editor = openEditor(workspace, chapterTab());
    editor->onSceneFocused(sceneId(2));
    frames(10);
    EXPECT_EQ(last().sceneId, sceneId(0));   // kept until a rebuild finds a focused scene
    savesReleased = true;
}

} // namespace
} // namespace brevadine::app
