// tests/workspace/workspace_controller_test.cpp: the controller over a project held by the test
// and a preferences file: opening, closing, cycling, the editor registries, the stored workspace
// and its restoring, and a close that waits for its editor's saves before the scenes are read anew.
#include "app/components/manuscript/document_editor_state.h"
#include "app/state/preference_store.h"
#include "app/state/project_state.h"
#include "app/workspace/workspace_controller.h"
#include "app/workspace/workspace_layout_store.h"
#include "tests/app/fake_live_streams.h"
#include "tests/protocol/client/task_runner.h"
#include "tests/support/qt_printers.h"

#include <QCoroTimer>
#include <QEventLoop>
#include <QTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <map>

namespace brevadine::app {
namespace {

using protocol::Uuid;
using protocol::testing::finish;
using protocol::testing::spinUntil;
using namespace std::chrono_literals;

// Runs the event loop for a while, as the author would wait.
void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

class Controller : public ::testing::Test
{
protected:
    Controller()
    {
        streams.install(container, clock);   // no server: live reload listens to streams of the test's
        container.overrideWithValue(preferenceStoreProvider, preferences);
        container.overrideWith(initialLoadProvider, projectSource);
        project = makeProject(3);
    }

    static protocol::Project makeProject(int scenes)
    {
        protocol::Project made;
        made.id = Uuid::random();
        made.name = QStringLiteral("Winter Book");
        protocol::Chapter chapter;
        chapter.id = Uuid::random();
        chapter.title = QStringLiteral("Snow");
        chapter.scenes.emplace();
        for (int n = 0; n < scenes; ++n) {
            protocol::Scene scene;
            scene.id = Uuid::random();
            scene.chapterId = chapter.id;
            scene.title = QStringLiteral("Scene %1").arg(n + 1);
            chapter.scenes->push_back(scene);
        }
        protocol::Draft draft;
        draft.id = Uuid::random();
        draft.isActive = true;
        draft.chapters.emplace();
        draft.chapters->push_back(chapter);
        protocol::Book book;
        book.id = Uuid::random();
        book.title = QStringLiteral("One");
        book.drafts.emplace();
        book.drafts->push_back(draft);
        made.books.emplace();
        made.books->push_back(book);
        return made;
    }

    const protocol::Chapter &chapter() const { return project.books->front().drafts->front().chapters->front(); }
    Uuid sceneId(int n) const { return (*chapter().scenes)[size_t(n)].id; }
    WorkspaceTab sceneTab(int n) const { return WorkspaceTab(WorkspaceTabKind::scene, sceneId(n).toString(), QStringLiteral("Scene %1").arg(n + 1)); }
    WorkspaceTab noteTab(const char *id) const { return WorkspaceTab(WorkspaceTabKind::note, QString::fromLatin1(id), QStringLiteral("Note")); }

    WorkspaceController &controller()
    {
        WorkspaceController &made = *container.read(workspaceControllerProvider);
        EXPECT_TRUE(spinUntil([&] { return made.projectId() && !made.isRestoring(); }));
        return made;
    }
    std::optional<QString> stored()
    {
        return finish(preferences->readText(WorkspaceLayoutStore::key(project.id.toString())));
    }
    void store(const QString &projectId, const WorkspaceLayoutSnapshot &snapshot)
    {
        finish(preferences->writeText(WorkspaceLayoutStore::key(projectId), WorkspaceLayoutStore::encode(snapshot)));
    }
    void switchTo(protocol::Project next)
    {
        project = std::move(next);
        container.invalidate(initialLoadProvider);
    }

    // A manuscript editor on a scene tab or a whole chapter tab, whose saves wait until released.
    std::unique_ptr<DocumentEditorState> openEditor(WorkspaceController &workspace, const WorkspaceTab &tab)
    {
        for (const protocol::Scene &scene : *chapter().scenes)
            watchContent(scene.id);
        DocumentEditorServices services{
            .container = &container,
            .clipboard = std::make_shared<richtext::SharedClipboard>(),
            .saveContent = [this](ProviderContainer &, Uuid, QString, qint64, qint64, qint64) -> QCoro::Task<std::optional<protocol::Timestamp>> {
                ++savesStarted;
                while (!savesReleased)
                    co_await QCoro::sleepFor(2ms);
                co_return protocol::Timestamp::fromMillisecondsSinceEpoch(0);
            },
            .checkSpelling = [](QString) -> QCoro::Task<SpellRanges> { co_return SpellRanges(); }};
        DocumentEditorInputs inputs{.chapter = chapter(), .tabId = tab.id()};
        if (tab.kind() == WorkspaceTabKind::scene)
            inputs.sceneId = Uuid::parse(tab.targetId());
        const QPointer<WorkspaceController> registry = &workspace;
        inputs.onEditorCreated = [registry, id = tab.id()](DocumentEditorState &state) { registry->registerEditor(id, &state); };
        inputs.onEditorDisposed = [registry, id = tab.id()](DocumentEditorState &state) {
            if (registry)
                registry->unregisterEditor(id, &state);
        };
        auto editor = std::make_unique<DocumentEditorState>(std::move(services), std::move(inputs));
        EXPECT_TRUE(spinUntil([&] {
            return std::ranges::all_of(editor->renderedScenes(), [&](const protocol::Scene &scene) { return editor->isLoaded(scene.id); });
        }));
        return editor;
    }
    static void type(DocumentEditorState &editor, const Uuid &sceneId, const QString &text)
    {
        richtext::RichController &controller = editor.controllerFor(sceneId);
        const qsizetype at = controller.document().length() - 1;
        controller.replaceText(at, 0, text, richtext::TextSelection::collapsed(at + text.size()));
    }
    // Reads each scene's text as a newly opened tab does: a dropped text is loaded again.
    void readEveryScene()
    {
        for (const protocol::Scene &scene : *chapter().scenes)
            finish(futureOf(container, sceneContentProvider(OptionalId(scene.id))));
    }
    void watchContent(const Uuid &scene)
    {
        if (loads.contains(scene))
            return;
        loads[scene] = 0;
        contents.emplace_back(QStringLiteral("storedContent"), [this, scene](Ref) -> QCoro::Task<std::optional<QString>> {
            ++loads[scene];
            co_return QStringLiteral(R"([{"insert":"Snow.\n"}])");
        });
        container.overrideWith(sceneContentProvider(OptionalId(scene)), contents.back());
        contents.emplace_back(QStringLiteral("noStamp"), [](Ref) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; });
        container.overrideWith(sceneLastUpdatedProvider(OptionalId(scene)), contents.back());
    }

    protocol::testing::ManualClock clock;
    testing::FakeLiveStreams streams;
    QTemporaryDir folder;
    std::shared_ptr<PreferenceStore> preferences = PreferenceStore::settingsFile(folder.filePath(QStringLiteral("prefs.ini")));
    protocol::Project project;
    FutureProvider<std::optional<protocol::Project>> projectSource{
        QStringLiteral("heldProject"), [this](Ref) -> QCoro::Task<std::optional<protocol::Project>> {
            const std::optional<protocol::Project> copy = project;   // a member co_returned as such would be moved from
            co_return copy;
        }};
    std::deque<FutureProvider<std::optional<QString>>> contents;
    std::map<Uuid, int> loads;
    int savesStarted = 0;
    bool savesReleased = false;
    ProviderContainer container;   // last: it goes first, with everything built in it
};

TEST_F(Controller, OpensBesideTheActiveTabAndAnOpenTabIsOnlyActivated)
{
    WorkspaceController &workspace = controller();
    workspace.openTab(sceneTab(0));
    workspace.openTab(sceneTab(1));
    EXPECT_EQ(workspace.state().activeTabId, sceneTab(1).id());
    workspace.openTab(sceneTab(0).copyWith(QStringLiteral("Renamed elsewhere")));
    EXPECT_EQ(workspace.state().activeTabId, sceneTab(0).id());
    EXPECT_EQ(workspace.tab(sceneTab(0).id())->title(), QStringLiteral("Scene 1"));
    EXPECT_EQ(workspace.layout().root()->selected, 0);

    const std::optional<WorkspaceLayoutSnapshot> snapshot = WorkspaceLayoutStore::decode(stored().value_or(QString()));
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->layout, workspace.layout().toText());
    EXPECT_EQ(snapshot->tabs, workspace.tabs());
}

TEST_F(Controller, ClosingTheActiveTabActivatesTheLastInLayoutOrderAndTheLastRemovesTheKey)
{
    WorkspaceController &workspace = controller();
    workspace.openTab(noteTab("a"));
    workspace.openTab(noteTab("b"));
    workspace.openTab(noteTab("c"));
    workspace.activate(noteTab("a").id());
    finish(workspace.closeTab(noteTab("a").id()));
    EXPECT_EQ(workspace.state().activeTabId, noteTab("c").id());   // the last, not a neighbour
    finish(workspace.closeTab(noteTab("c").id()));
    finish(workspace.closeTab(QStringLiteral("note:never-open")));
    EXPECT_TRUE(stored().has_value());
    finish(workspace.closeTab(noteTab("b").id()));
    EXPECT_EQ(workspace.state().activeTabId, std::nullopt);
    EXPECT_FALSE(stored().has_value());
}

TEST_F(Controller, CyclesWrapAndJumpsBeyondTheTabsDoNothing)
{
    WorkspaceController &workspace = controller();
    for (const char *id : {"a", "b", "c"})
        workspace.openTab(noteTab(id));
    workspace.cycle(1);
    EXPECT_EQ(workspace.state().activeTabId, noteTab("a").id());
    workspace.cycle(-1);
    EXPECT_EQ(workspace.state().activeTabId, noteTab("c").id());
    workspace.jumpTo(1);
    EXPECT_EQ(workspace.state().activeTabId, noteTab("b").id());
    workspace.jumpTo(3);
    EXPECT_EQ(workspace.state().activeTabId, noteTab("b").id());
}

TEST_F(Controller, ANewProjectRestoresItsTabsWithTheFirstActiveAndWritesNothing)
{
    WorkspaceController &workspace = controller();
    workspace.openTab(noteTab("mine"));
    const protocol::Project other = makeProject(2);
    const WorkspaceTab kept(WorkspaceTabKind::note, QStringLiteral("k"), QStringLiteral("Kept"));
    // The layout names a scene tab that is not among the stored tabs, and the group's second tab.
    const QString missing = QStringLiteral("scene:") + other.books->front().drafts->front().chapters->front().scenes->front().id.toString();
    const QString layout = QStringLiteral("V1:3:1(T;0;;;F;2,3),2(I;%1;%2;;F),3(I;6;note:k;;F)").arg(missing.size()).arg(missing);
    store(other.id.toString(), WorkspaceLayoutSnapshot{.layout = layout, .tabs = {kept}});
    const QString before = *finish(preferences->readText(WorkspaceLayoutStore::key(other.id.toString())));

    switchTo(other);
    ASSERT_TRUE(spinUntil([&] { return workspace.projectId() == other.id.toString() && !workspace.isRestoring(); }));
    EXPECT_EQ(workspace.layout().toText(), layout);
    EXPECT_EQ(workspace.state().activeTabId, missing);
    EXPECT_EQ(workspace.tab(missing)->title(), QStringLiteral("scene"));
    EXPECT_EQ(workspace.tab(QStringLiteral("note:k"))->title(), QStringLiteral("Kept"));
    EXPECT_FALSE(workspace.tab(noteTab("mine").id()));
    EXPECT_EQ(*finish(preferences->readText(WorkspaceLayoutStore::key(other.id.toString()))), before);
}

struct BrokenLayoutCase
{
    const char *name;
    QString layout;
};

class ControllerBrokenLayout : public Controller, public ::testing::WithParamInterface<BrokenLayoutCase> {};

TEST_P(ControllerBrokenLayout, FallsBackToTheEmptyDefault)
{
    WorkspaceController &workspace = controller();
    const protocol::Project other = makeProject(1);
    store(other.id.toString(), WorkspaceLayoutSnapshot{.layout = GetParam().layout,
                                                       .tabs = {noteTab("a"), noteTab("b")}});
    switchTo(other);
    ASSERT_TRUE(spinUntil([&] { return workspace.projectId() == other.id.toString() && !workspace.isRestoring(); }));
    EXPECT_TRUE(workspace.layout().isEmpty());
    EXPECT_TRUE(workspace.tabs().empty());
    EXPECT_EQ(workspace.state().activeTabId, std::nullopt);
    EXPECT_FALSE(container.read(workspaceTabRegistryProvider)->isOpen(noteTab("a").id()));
    workspace.openTab(noteTab("c"));   // and works on from there
    EXPECT_EQ(workspace.layout().itemIds(), QStringList{noteTab("c").id()});
}

INSTANTIATE_TEST_SUITE_P(Layouts, ControllerBrokenLayout, ::testing::Values(
    BrokenLayoutCase{"child_named_twice", QStringLiteral("V1:3:1(T;0;;;F;2,2),2(I;6;note:a;;F),3(I;6;note:b;;F)")},
    BrokenLayoutCase{"announces_more_than_it_holds", QStringLiteral("V1:4:1(T;0;;;F;2,3),2(I;6;note:a;;F),3(I;6;note:b;;F)")},
    BrokenLayoutCase{"cycle", QStringLiteral("V1:3:1(R;0;;;2,3),2(C;0;;;1),3(I;6;note:a;;F)")}),
    [](const auto &info) { return std::string(info.param.name); });

struct Dirty final : WorkspaceDirtyAware
{
    bool dirty = false;
    int flushes = 0;
    bool hasUnsavedChanges() const override { return dirty; }
    void flushPendingSaves() override { ++flushes; }
};

TEST_F(Controller, AStaleEditorUnregisteringLeavesTheLiveOneRegistered)
{
    WorkspaceController &workspace = controller();
    const WorkspaceTab note = noteTab("n");
    workspace.openTab(note);
    Dirty old;
    Dirty replacement;
    replacement.dirty = true;
    workspace.registerDirtyAware(note.id(), &old);
    workspace.registerDirtyAware(note.id(), &replacement);   // the rebuilt view's editor comes first
    workspace.unregisterDirtyAware(note.id(), &old);
    EXPECT_TRUE(workspace.hasUnsavedChanges(note.id()));
    EXPECT_TRUE(container.read(workspaceTabRegistryProvider)->hasUnsavedChanges(note.id()));
    finish(workspace.closeTab(note.id()));
    EXPECT_EQ(replacement.flushes, 1);

    const WorkspaceTab scene = sceneTab(0);
    workspace.openTab(scene);
    std::unique_ptr<DocumentEditorState> first = openEditor(workspace, scene);
    std::unique_ptr<DocumentEditorState> second = openEditor(workspace, scene);
    const WorkspaceEditorRef ref = workspace.editorRefFor(scene.id());
    EXPECT_EQ(ref, workspace.editorRefFor(scene.id()));
    EXPECT_EQ(qHash(ref), qHash(workspace.editorRefFor(scene.id())));
    first.reset();   // disposed after its replacement registered
    EXPECT_EQ(workspace.editorStateFor(scene.id()), second.get());
    EXPECT_EQ(ref.currentState(), second.get());
    type(*second, sceneId(0), QStringLiteral(" More."));
    EXPECT_TRUE(container.read(workspaceTabRegistryProvider)->hasUnsavedChanges(scene.id()));
    second.reset();
    EXPECT_EQ(ref.currentState(), nullptr);
}

TEST_F(Controller, ClosingAChapterTabSavesItsDirtyScenesAndOnlyThenReadsEveryScene)
{
    WorkspaceController &workspace = controller();
    const WorkspaceTab tab(WorkspaceTabKind::chapter, chapter().id.toString(), QStringLiteral("Snow"));
    workspace.openTab(tab);
    std::unique_ptr<DocumentEditorState> editor = openEditor(workspace, tab);
    type(*editor, sceneId(0), QStringLiteral(" One."));
    type(*editor, sceneId(2), QStringLiteral(" Three."));
    const std::map<Uuid, int> before = loads;

    const auto closing = protocol::testing::start(workspace.closeTab(tab.id()));
    EXPECT_EQ(savesStarted, 2);   // both started at once
    EXPECT_FALSE(workspace.layout().contains(tab.id()));
    EXPECT_TRUE(workspace.isFlushing(tab.id()));
    settle(100);   // the saves are still held
    readEveryScene();   // as a tab opened on them now would
    EXPECT_EQ(loads, before) << "the scenes were read again before their saves landed";
    EXPECT_FALSE(closing->done);

    savesReleased = true;
    ASSERT_TRUE(spinUntil([&] { return closing->done; }));
    readEveryScene();
    for (const protocol::Scene &scene : *chapter().scenes)
        EXPECT_GT(loads[scene.id], before.at(scene.id)) << "scene " << scene.title.toStdString();
    EXPECT_FALSE(workspace.isFlushing(tab.id()));
    EXPECT_FALSE(editor->hasUnsavedChanges());
}

} // namespace
} // namespace brevadine::app
