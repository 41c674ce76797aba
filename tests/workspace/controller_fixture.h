// tests/workspace/controller_fixture.h: the workspace controller over a project held by the test
// and a preferences file, with no server: manuscript editors whose saves wait until the test
// releases them, and scene texts that count how often they are read.
#pragma once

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
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <map>

namespace brevadine::app::testing {

using protocol::Uuid;
using protocol::testing::finish;
using protocol::testing::spinUntil;
using namespace std::chrono_literals;

// Runs the event loop for a while, as the author would wait.
inline void settle(int ms)
{
    // Blocks the caller while timers and posted events go on running. The timer is set before the
    // loop starts, so the quit arrives from inside exec() and ends it after about ms milliseconds.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The constructor puts the test's streams, preferences and project source into the container
// before a test body can read anything from it. After that the test steers the code through plain
// members: project is what the next load returns, savesReleased lets waiting saves finish, and
// loads and savesStarted count what was asked for.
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

    // Builds one book with one active draft and one chapter, working from the inside out because
    // each push_back stores a copy: a scene added to chapter after it went into draft would be
    // missing from the result. With scenes = 3 the titles run from "Scene 1" to "Scene 3".
    static protocol::Project makeProject(int scenes)
    {
        protocol::Project made;
        made.id = Uuid::random();
        made.name = QStringLiteral("Winter Book");
        protocol::Chapter chapter;
        chapter.id = Uuid::random();
        chapter.title = QStringLiteral("Snow");
        // Engages the optional list, so that zero scenes gives a present but empty list.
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

    // The reference points into project, so it must not be kept across switchTo, which replaces
    // the whole tree. Each level down to the chapter has to be present and non-empty.
    const protocol::Chapter &chapter() const { return project.books->front().drafts->front().chapters->front(); }
    // Counts from zero and checks no bounds: sceneId(1) is the scene titled "Scene 2".
    Uuid sceneId(int n) const { return (*chapter().scenes)[size_t(n)].id; }
    WorkspaceTab sceneTab(int n) const { return WorkspaceTab(WorkspaceTabKind::scene, sceneId(n).toString(), QStringLiteral("Scene %1").arg(n + 1)); }
    WorkspaceTab noteTab(const char *id) const { return WorkspaceTab(WorkspaceTabKind::note, QString::fromLatin1(id), QStringLiteral("Note")); }

    WorkspaceController &controller()
    {
        WorkspaceController &made = *container.read(workspaceControllerProvider);
        // The controller is ready only once it has a project and its restore is over; a tab opened
        // earlier could meet a restore still under way.
        EXPECT_TRUE(spinUntil([&] { return made.projectId() && !made.isRestoring(); }));
        return made;
    }
    std::optional<QString> stored()
    {
        return finish(preferences->readText(WorkspaceLayoutStore::key(project.id.toString())));
    }
    // Takes the project id, unlike stored(), so a layout can be written for a project other than
    // the current one.
    void store(const QString &projectId, const WorkspaceLayoutSnapshot &snapshot)
    {
        finish(preferences->writeText(WorkspaceLayoutStore::key(projectId), WorkspaceLayoutStore::encode(snapshot)));
    }
    void switchTo(protocol::Project next)
    {
        // The new project goes in first, since the source reads this member when the invalidated
        // load runs again.
        project = std::move(next);
        container.invalidate(initialLoadProvider);
    }

    // A manuscript editor on a scene tab or a whole chapter tab, whose saves wait until released.
    std::unique_ptr<DocumentEditorState> openEditor(WorkspaceController &workspace, const WorkspaceTab &tab)
    {
        // The held texts must be in place before the editor is built and starts loading. Scenes
        // come from the project's first chapter, whichever chapter the tab names.
        for (const protocol::Scene &scene : *chapter().scenes)
            watchContent(scene.id);
        DocumentEditorServices services{
            .container = &container,
            .clipboard = std::make_shared<richtext::SharedClipboard>(),
            .saveContent = heldSave(),
            .checkSpelling = [](QString) -> QCoro::Task<SpellRanges> { co_return SpellRanges(); }};
        DocumentEditorInputs inputs{.chapter = chapter(), .tabId = tab.id()};
        if (tab.kind() == WorkspaceTabKind::scene)
            inputs.sceneId = Uuid::parse(tab.targetId());
        // An editor may outlive the workspace; the pointer then turns null and the disposal
        // callback does nothing.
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
    // Saves that wait until the test releases them.
    SaveSceneContent heldSave()
    {
        // The start is counted before the wait, so a test can see that a save has begun while it
        // is still held. The flag is read again every 2 ms, and once it is set later saves pass
        // straight through.
        return [this](ProviderContainer &, Uuid, QString, qint64, qint64, qint64) -> QCoro::Task<std::optional<protocol::Timestamp>> {
            ++savesStarted;
            while (!savesReleased)
                co_await QCoro::sleepFor(2ms);
            co_return protocol::Timestamp::fromMillisecondsSinceEpoch(0);
        };
    }
    static void type(DocumentEditorState &editor, const Uuid &sceneId, const QString &text)
    {
        richtext::RichController &controller = editor.controllerFor(sceneId);
        // Types before the closing newline: "Snow.\n" has length 6, so the text goes in at 5, and
        // adding "ab" leaves the caret at 7.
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
        // Opening a second editor on the same scene must neither reset its count nor replace its
        // provider.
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
    // Needs folder to be declared above it, as members are initialised in order of declaration.
    std::shared_ptr<PreferenceStore> preferences = PreferenceStore::settingsFile(folder.filePath(QStringLiteral("prefs.ini")));
    protocol::Project project;
    FutureProvider<std::optional<protocol::Project>> projectSource{
        QStringLiteral("heldProject"), [this](Ref) -> QCoro::Task<std::optional<protocol::Project>> {
            const std::optional<protocol::Project> copy = project;   // a member co_returned as such would be moved from
            co_return copy;
        }};
    // A deque leaves its elements in place as it grows at the end, so providers already passed to
    // the container keep their addresses.
    std::deque<FutureProvider<std::optional<QString>>> contents;
    std::map<Uuid, int> loads;
    int savesStarted = 0;
    bool savesReleased = false;
    ProviderContainer container;   // last: it goes first, with everything built in it
};

} // namespace brevadine::app::testing
