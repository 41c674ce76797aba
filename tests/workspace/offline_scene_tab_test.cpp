// tests/workspace/offline_scene_tab_test.cpp: a scene made and opened offline, against the local
// server: once the replay gives it the server's id, the layout stored under its temporary id
// opens under the server's, so the tab shows the text typed offline after a restart, and the
// tree opens no second tab on it; the tab the author had in front comes back in front.
// "Today" counts the words written offline once. Pictures go to build/screenshots/.
#include "app/components/manuscript/document_editor.h"
#include "app/state/app_context.h"
#include "app/state/preference_store.h"
#include "app/state/project_actions.h"
#include "app/workspace/docking_area.h"
#include "app/writing_panels/goals_panel.h"
#include "app/writing_panels/panel_cards.h"
#include "app/writing_panels/toolbar_look.h"
#include "app/components/tab_content_message.h"
#include "app/workspace/workspace_content_factory.h"
#include "app/workspace/workspace_controller.h"
#include "app/state/world_state.h"
#include "richtext/editor/rich_editor.h"
#include "tests/app/device_fixture.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace brevadine::app::testing {
namespace {

using namespace Qt::StringLiterals;

class OfflineSceneTab : public DeviceFixture
{
protected:
    OfflineSceneTab()
    {
        chapterId = finish(author->client->projects.createChapter(
            NewChapterRequest{.draftId = draftId, .title = u"Snow"_s, .skipInitialScene = true})).id;
        appClock = &appTime;   // reads still retrying when the application restarts keep their clock
        restart();
    }
    ~OfflineSceneTab() override
    {
        settleReads();
        window.reset();
        protocol::testing::settle();
        queueState.close();
        container.reset();   // before the clock it was given
    }

    // The application started anew on the same cache and preferences, its tabs shown.
    void restart()
    {
        settleReads();
        window.reset();
        area = nullptr;
        startApp();
        container->overrideWithValue(preferenceStoreProvider, PreferenceStore::settingsFile(prefsFolder.filePath(u"prefs.ini"_s)));
        AuthorProfile profile = author->profile;
        profile.currentProjectId = cachedTree().id;
        appContext(*container).authorProfile = profile;
        workspace = container->read(workspaceControllerProvider).get();
        ASSERT_TRUE(spinUntil([&] { return workspace->projectId() && !workspace->isRestoring(); }));
        window = std::make_unique<QWidget>();
        area = new DockingArea(*container, *workspace, window.get());
        (new QVBoxLayout(window.get()))->addWidget(area);
        window->layout()->setContentsMargins(0, 0, 0, 0);
        window->resize(1000, 700);
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // The reads the tab started, to their end: one still retrying when its container or the
    // client goes would resume into neither.
    void settleReads()
    {
        if (!container)
            return;
        for (const Uuid &id : scenesShown) {
            try {
                finish(futureOf(*container, sceneContentProvider(OptionalId(id))));
            } catch (const std::exception &) {
                // A failed read has ended too.
            }
        }
        try {
            finish(futureOf(*container, worldNodesProvider(cachedTree().id)));
        } catch (const std::exception &) {
        }
    }
    // Offline as a device is: the flag down and the server out of reach.
    void goOffline()
    {
        setOnline(false);
        stopServer();
        ASSERT_TRUE(spinUntil([&] { return !readIsOnline(*container); }));
    }
    void goOnline()
    {
        restartServer();
        setOnline(true);
    }
    static QString sceneTabId(const Uuid &id) { return WorkspaceTab(WorkspaceTabKind::scene, id.toString(), u"Thaw"_s).id(); }
    // The replay ended without an error, and the server has the scene "Thaw" under its own id.
    void thawReplayed(Uuid &serverId)
    {
        ASSERT_TRUE(replayEnded());
        ASSERT_FALSE(queue().lastError) << queue().lastError->toStdString();
        const Project onServerTree = *serverTree();
        ASSERT_NE(sceneTitled(onServerTree, u"Thaw"_s), nullptr);
        serverId = sceneTitled(onServerTree, u"Thaw"_s)->id;
        scenesShown.push_back(serverId);
    }
    // Offline, a scene "Thaw" made and opened in a tab, and words typed into it and saved.
    void writeNewSceneOffline(Scene &made, DocumentEditor *&editor)
    {
        goOffline();
        made = *finish(ProjectActions::createScene(*container, NewSceneRequest{.chapterId = chapterId, .name = u"Thaw"_s}));
        scenesShown.push_back(made.id);
        workspace->openTab(WorkspaceTab(WorkspaceTabKind::scene, made.id.toString(), u"Thaw"_s));
        editor = loadedEditor(sceneTabId(made.id), made.id);
        ASSERT_NE(editor, nullptr) << shownMessage(sceneTabId(made.id)).value_or(QString()).toStdString();
        richtext::RichRawEditor &raw = editor->sceneEditor(made.id)->rawEditor();
        QTest::mouseClick(raw.viewport(), Qt::LeftButton, {}, QPoint(30, 30));
        ASSERT_TRUE(spinUntil([&] { return raw.hasFocus(); }));
        QTest::keyClicks(&raw, u"Ice broke on the river."_s);
        ASSERT_TRUE(finish(editor->state().saveAll()));
    }
    // The editor of the tab once its scene's text is in; none when that never came.
    DocumentEditor *loadedEditor(const QString &tabId, const Uuid &sceneId)
    {
        DocumentEditor *editor = nullptr;
        const bool loaded = spinUntil([&] {
            WorkspaceTabContent *content = area->content(tabId);
            editor = content ? content->documentEditor() : nullptr;
            return editor && editor->state().isLoaded(sceneId) && editor->sceneEditor(sceneId);
        });
        return loaded ? editor : nullptr;
    }
    std::optional<QString> shownMessage(const QString &tabId) const
    {
        WorkspaceTabContent *content = area ? area->content(tabId) : nullptr;
        const auto *message = content ? content->findChild<TabContentMessage *>() : nullptr;
        return message && !message->isLoading() ? std::optional(message->text()) : std::nullopt;
    }
    QString textOf(DocumentEditor &editor, const Uuid &sceneId) const
    {
        return editor.state().controllerFor(sceneId).document().toPlainText();
    }
    void screenshot(const QString &name)
    {
        QApplication::processEvents();
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        folder.mkpath(QStringLiteral("."));
        EXPECT_TRUE(window->grab().save(folder.filePath(name + u".png"_s)));
    }
    // The one tab that is open, as the controller and the live updates see it.
    void expectOnlyTab(const QString &tabId)
    {
        EXPECT_EQ(workspace->layout().itemIds(), QStringList{tabId});
        ASSERT_EQ(workspace->tabs().size(), 1u);
        EXPECT_EQ(workspace->tabs().front().id(), tabId);
        EXPECT_EQ(container->read(workspaceTabRegistryProvider)->openTabs(), QStringList{tabId});
    }

    protocol::SystemClock appTime;
    std::vector<Uuid> scenesShown;
    QTemporaryDir prefsFolder;
    Uuid chapterId;
    WorkspaceController *workspace = nullptr;
    std::unique_ptr<QWidget> window;
    DockingArea *area = nullptr;   // in the window
};

// A scene made, opened and written in offline; the application quits, starts again online and
// replays before the workspace restores the layout it stored under the temporary id.
TEST_F(OfflineSceneTab, OpensUnderTheServersIdWithItsTextAfterTheReplayAndARestart)
{
    Scene made;
    DocumentEditor *editor = nullptr;
    ASSERT_NO_FATAL_FAILURE(writeNewSceneOffline(made, editor));
    EXPECT_EQ(textOf(*editor, made.id), u"Ice broke on the river.\n"_s);
    screenshot(u"offline-scene-01-typed-offline"_s);
    settleReads();
    window.reset();
    area = nullptr;

    // The next start replays before the workspace restores what it stored.
    startApp();
    goOnline();
    Uuid serverId;
    ASSERT_NO_FATAL_FAILURE(thawReplayed(serverId));
    ASSERT_NE(serverId, made.id);
    restart();
    const QString tabId = sceneTabId(serverId);
    editor = loadedEditor(tabId, serverId);
    ASSERT_NE(editor, nullptr) << shownMessage(tabId).value_or(QString()).toStdString();
    EXPECT_EQ(textOf(*editor, serverId), u"Ice broke on the river.\n"_s);
    expectOnlyTab(tabId);
    EXPECT_EQ(workspace->state().activeTabId, tabId);
    screenshot(u"offline-scene-02-after-replay-and-restart"_s);

    // Opening it from the tree finds that tab; what is typed now is saved under the server's id.
    workspace->openTab(WorkspaceTab(WorkspaceTabKind::scene, serverId.toString(), u"Thaw"_s));
    expectOnlyTab(tabId);
    richtext::RichRawEditor &again = editor->sceneEditor(serverId)->rawEditor();
    QTest::mouseClick(again.viewport(), Qt::LeftButton, {}, QPoint(30, 30));
    ASSERT_TRUE(spinUntil([&] { return again.hasFocus(); }));
    QTest::keyClick(&again, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(&again, u" Spring came."_s);
    ASSERT_TRUE(finish(editor->state().saveAll()));
    const std::optional<QString> stored = finish(author->client->projects.getSceneContent(serverId));
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->contains(u"Ice broke on the river. Spring came."_s)) << stored->toStdString();

    // And once more: the stored layout names the server's id now.
    restart();
    editor = loadedEditor(tabId, serverId);
    ASSERT_NE(editor, nullptr) << shownMessage(tabId).value_or(QString()).toStdString();
    EXPECT_EQ(textOf(*editor, serverId), u"Ice broke on the river. Spring came.\n"_s);
    expectOnlyTab(tabId);
    screenshot(u"offline-scene-03-after-another-restart"_s);
}

// Chapter 1's scene open first, then the scene made offline, in front of it when the application
// quits: that scene is the tab in front again after a start offline, after the replay gives it
// the server's id, and after one more start, with every word typed offline.
TEST_F(OfflineSceneTab, TheSceneInFrontComesBackInFrontBeforeAndAfterTheReplay)
{
    const Project tree = cachedTree();
    const Scene first = *sceneTitled(tree, u"Scene 1"_s);
    const QString firstTab = WorkspaceTab(WorkspaceTabKind::scene, first.id.toString(), u"Scene 1"_s).id();
    scenesShown.push_back(first.id);
    workspace->openTab(WorkspaceTab(WorkspaceTabKind::scene, first.id.toString(), u"Scene 1"_s));
    ASSERT_NE(loadedEditor(firstTab, first.id), nullptr) << shownMessage(firstTab).value_or(QString()).toStdString();

    Scene made;
    DocumentEditor *editor = nullptr;
    ASSERT_NO_FATAL_FAILURE(writeNewSceneOffline(made, editor));
    screenshot(u"offline-front-01-typed-offline"_s);

    // Started again while still offline: the scene waits under its temporary id.
    restart();
    EXPECT_EQ(workspace->state().activeTabId, sceneTabId(made.id));
    EXPECT_EQ(workspace->layout().itemIds(), (QStringList{firstTab, sceneTabId(made.id)}));
    editor = loadedEditor(sceneTabId(made.id), made.id);
    ASSERT_NE(editor, nullptr) << shownMessage(sceneTabId(made.id)).value_or(QString()).toStdString();
    EXPECT_EQ(textOf(*editor, made.id), u"Ice broke on the river.\n"_s);
    screenshot(u"offline-front-02-restarted-offline"_s);

    goOnline();
    Uuid serverId;
    ASSERT_NO_FATAL_FAILURE(thawReplayed(serverId));
    const QString tabId = sceneTabId(serverId);
    ASSERT_TRUE(spinUntil([&] { return workspace->state().activeTabId == tabId; }));
    editor = loadedEditor(tabId, serverId);
    ASSERT_NE(editor, nullptr) << shownMessage(tabId).value_or(QString()).toStdString();
    EXPECT_EQ(textOf(*editor, serverId), u"Ice broke on the river.\n"_s);
    screenshot(u"offline-front-03-after-replay"_s);

    restart();
    EXPECT_EQ(workspace->state().activeTabId, tabId);
    EXPECT_EQ(workspace->layout().itemIds(), (QStringList{firstTab, tabId}));
    editor = loadedEditor(tabId, serverId);
    ASSERT_NE(editor, nullptr) << shownMessage(tabId).value_or(QString()).toStdString();
    EXPECT_EQ(textOf(*editor, serverId), u"Ice broke on the river.\n"_s);
    screenshot(u"offline-front-04-restarted-online"_s);
}

// Words written offline in two saves of a scene count in "Today" at once, and count once when
// the replay has sent them and the server's figure is read again.
TEST_F(OfflineSceneTab, TodayCountsTheWordsWrittenOfflineOnceBeforeAndAfterTheReplay)
{
    auto *goals = new GoalsPanel(*container, ToolbarLook::read(*container), ToolPanelInputs{}, window.get());
    window->layout()->addWidget(goals);
    ASSERT_TRUE(spinUntil([&] { return goals->todayCard()->isVisible(); }));
    const qint64 before = goals->todayCard()->value().toLongLong();

    Scene made;
    DocumentEditor *editor = nullptr;
    ASSERT_NO_FATAL_FAILURE(writeNewSceneOffline(made, editor));
    richtext::RichRawEditor &raw = editor->sceneEditor(made.id)->rawEditor();
    QTest::keyClicks(&raw, u" Geese flew."_s);
    ASSERT_TRUE(finish(editor->state().saveAll()));
    const QString written = QString::number(before + 7);
    ASSERT_TRUE(spinUntil([&] { return goals->todayCard()->value() == written; })) << goals->todayCard()->value().toStdString();
    screenshot(u"offline-today-01-counted-offline"_s);

    goOnline();
    ASSERT_TRUE(replayEnded());
    ASSERT_FALSE(queue().lastError) << queue().lastError->toStdString();
    const std::optional<AuthorWordGoal> onServer = finish(author->client->projects.getTodaysWordGoal(author->profile.id));
    ASSERT_TRUE(onServer);
    EXPECT_EQ(onServer->currentWordCount.value_or(0), before + 7);   // both saves' words, though one save was sent
    ASSERT_TRUE(spinUntil([&] {
        const AsyncValue<std::optional<AuthorWordGoal>> read = container->read(authorDailyWordGoalProvider);
        return read.hasData() && !read.isLoading() && read.value() && read.value()->currentWordCount == onServer->currentWordCount;
    }));
    EXPECT_EQ(goals->todayCard()->value(), written);
    screenshot(u"offline-today-02-after-replay"_s);
}

// The same scene with its tab open while the connection comes back: the replay reaches its end,
// the tab moves to the server's id with the keyboard and the caret, and keeps what was typed
// offline and while the replay ran.
TEST_F(OfflineSceneTab, KeepsItsTextWhenTheReplayRunsWithTheTabOpen)
{
    Scene made;
    DocumentEditor *editor = nullptr;
    ASSERT_NO_FATAL_FAILURE(writeNewSceneOffline(made, editor));
    richtext::RichRawEditor &raw = editor->sceneEditor(made.id)->rawEditor();
    QTest::keyClicks(&raw, u" Geese"_s);   // not saved yet when the connection returns
    screenshot(u"offline-scene-open-01-typed-offline"_s);

    goOnline();
    QTest::keyClicks(&raw, u" flew"_s);   // the replay waits on the server meanwhile
    ASSERT_TRUE(queue().syncing);
    Uuid serverId;
    ASSERT_NO_FATAL_FAILURE(thawReplayed(serverId));
    ASSERT_FALSE(queue().pendingConflict);
    ASSERT_NE(serverId, made.id);

    const QString tabId = sceneTabId(serverId);
    ASSERT_TRUE(spinUntil([&] { return workspace->state().activeTabId == tabId; }));
    editor = loadedEditor(tabId, serverId);
    ASSERT_NE(editor, nullptr) << shownMessage(tabId).value_or(QString()).toStdString();
    expectOnlyTab(tabId);
    ASSERT_TRUE(spinUntil([&] { return textOf(*editor, serverId) == u"Ice broke on the river. Geese flew\n"_s; }))
        << textOf(*editor, serverId).toStdString();
    screenshot(u"offline-scene-open-02-after-replay"_s);

    // The author types on where the caret was, without a click: the keyboard came along.
    richtext::RichRawEditor &again = editor->sceneEditor(serverId)->rawEditor();
    ASSERT_TRUE(spinUntil([&] { return again.hasFocus(); }));
    QTest::keyClicks(QApplication::focusWidget(), u" north."_s);
    ASSERT_TRUE(spinUntil([&] { return textOf(*editor, serverId) == u"Ice broke on the river. Geese flew north.\n"_s; }))
        << textOf(*editor, serverId).toStdString();
    ASSERT_TRUE(finish(editor->state().saveAll()));
    ASSERT_TRUE(replayEnded());
    const std::optional<QString> stored = finish(author->client->projects.getSceneContent(serverId));
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->contains(u"Ice broke on the river. Geese flew north."_s)) << stored->toStdString();
    EXPECT_TRUE(queue().pending.empty());

    // And after a restart, under the server's id.
    restart();
    editor = loadedEditor(tabId, serverId);
    ASSERT_NE(editor, nullptr) << shownMessage(tabId).value_or(QString()).toStdString();
    EXPECT_EQ(textOf(*editor, serverId), u"Ice broke on the river. Geese flew north.\n"_s);
    expectOnlyTab(tabId);
    screenshot(u"offline-scene-open-03-after-restart"_s);
}

// The author types on, one key every 40 ms, while the connection comes back and the replay gives
// the scene its server id: the same editor takes the new id in place, so the keyboard never
// leaves it and every key lands in the scene, in order, once.
TEST_F(OfflineSceneTab, TypingThroughTheIdSwapLosesNoKeyAndKeepsTheKeyboard)
{
    goOffline();
    const Scene made = *finish(ProjectActions::createScene(*container, NewSceneRequest{.chapterId = chapterId, .name = u"Thaw"_s}));
    scenesShown.push_back(made.id);
    workspace->openTab(WorkspaceTab(WorkspaceTabKind::scene, made.id.toString(), u"Thaw"_s));
    DocumentEditor *editor = loadedEditor(sceneTabId(made.id), made.id);
    ASSERT_NE(editor, nullptr) << shownMessage(sceneTabId(made.id)).value_or(QString()).toStdString();
    richtext::RichRawEditor *raw = &editor->sceneEditor(made.id)->rawEditor();
    QTest::mouseClick(raw->viewport(), Qt::LeftButton, {}, QPoint(30, 30));
    ASSERT_TRUE(spinUntil([&] { return raw->hasFocus(); }));
    QTest::keyClicks(raw, u"Ice broke."_s);

    const QString sentence = u" the geese flew north over the thawing river"_s;
    QString typed;
    int stray = 0;   // keys that found another widget than the scene's editor
    enum class Phase { Offline, Back, Swapped } phase = Phase::Offline;
    int swappedAt = 0;
    std::optional<Uuid> serverId;
    QEventLoop loop;
    QTimer keys;
    QObject::connect(&keys, &QTimer::timeout, &loop, [&] {
        QWidget *target = QApplication::focusWidget();
        if (target != raw)
            ++stray;
        if (target) {
            const QChar letter = sentence[typed.size() % sentence.size()];
            QTest::keyClick(target, letter.toLatin1());
            typed += letter;
        }
        switch (phase) {
        case Phase::Offline:
            if (typed.size() == 10) {
                goOnline();
                phase = Phase::Back;
            }
            break;
        case Phase::Back:
            if (const std::optional<Project> tree = serverTree(); tree && sceneTitled(*tree, u"Thaw"_s)
                && workspace->tab(sceneTabId(sceneTitled(*tree, u"Thaw"_s)->id))) {
                serverId = sceneTitled(*tree, u"Thaw"_s)->id;
                phase = Phase::Swapped;
                swappedAt = int(typed.size());
            }
            break;
        case Phase::Swapped:
            if (typed.size() >= swappedAt + 20)
                loop.quit();
            break;
        }
        if (typed.size() > 2000)
            loop.quit();   // a run that never got there fails below
    });
    keys.start(40);
    loop.exec();
    keys.stop();

    ASSERT_EQ(phase, Phase::Swapped);
    ASSERT_TRUE(serverId);
    scenesShown.push_back(*serverId);
    const QString tabId = sceneTabId(*serverId);
    expectOnlyTab(tabId);
    DocumentEditor *now = area->content(tabId) ? area->content(tabId)->documentEditor() : nullptr;
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now, editor) << "the editor was built anew instead of taking the id in place";
    EXPECT_EQ(stray, 0);
    EXPECT_EQ(QApplication::focusWidget(), &now->sceneEditor(*serverId)->rawEditor());
    EXPECT_EQ(textOf(*now, *serverId), u"Ice broke."_s + typed + u'\n');
    ASSERT_TRUE(finish(now->state().saveAll()));
    ASSERT_TRUE(replayEnded());
    EXPECT_EQ(finish(author->client->projects.getSceneContent(*serverId)),
              QString::fromStdString(common::Json::array({common::Json{{"insert", (u"Ice broke."_s + typed + u'\n').toStdString()}}}).dump()));
    screenshot(u"offline-scene-typing-through-the-swap"_s);
}

} // namespace
} // namespace brevadine::app::testing
