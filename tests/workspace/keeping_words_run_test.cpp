// tests/workspace/keeping_words_run_test.cpp: the last words typed into a scene outlive every way
// the application ends, run offscreen against the embedded server: the window closed, Ctrl+Q, a
// sign-out and SIGTERM right after the last key (online to the server, offline into the queue);
// a SIGKILL, after which the next start offers the words back, and the workspace offers them once
// another device deleted the scene; and a save the server refuses, which keeps the tab with the
// reason and Retry.
#include "app/components/manuscript/document_editor.h"
#include "app/components/manuscript/editor_status_bar.h"
#include "app/components/window_controls.h"
#include "app/dialogs/confirm_delete_dialog.h"
#include "app/local/cache_keys.h"
#include "app/local/cache_store.h"
#include "app/local/connectivity.h"
#include "app/local/write_queue.h"
#include "app/profile/profile_card.h"
#include "app/screens/sign_in_form.h"
#include "app/components/closing_saves.h"
#include "app/shell/offline_banner.h"
#include "app/state/author_actions.h"
#include "app/state/auto_save_delay.h"
#include "app/state/navigation_state.h"
#include "app/state/project_actions.h"
#include "app/state/project_state.h"
#include "app/state/session_state.h"
#include "app/state/timeline_state.h"
#include "app/state/world_state.h"
#include "app/workspace/deleted_scene_copy_notice.h"
#include "app/workspace/docking_area.h"
#include "app/workspace/workspace_content_factory.h"
#include "app/workspace/workspace_controller.h"
#include "app/workspace/workspace_section.h"
#include "protocol/client/client.h"
#include "richtext/editor/rich_editor.h"
#include "server/storage/record_store.h"
#include "tests/server/first_chapter.h"
#include "tests/shell/shell_run_fixture.h"
#include "tests/workspace/file_session_store.h"
#include "tests/workspace/typing_child.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <csignal>

namespace brevadine::app {
namespace {

using namespace shell_run;
using protocol::testing::finish;

// Looked for verbatim in the server's text, in the editor's document and in the stored text of the
// queue. It holds no quote or backslash that JSON would escape, so a plain contains() finds it in
// serialized text too. The child application gets it as one command line argument.
const QString kWords = QStringLiteral("The river rose at dawn.");

// A child application starts, signs in and loads on its own: on a loaded machine that takes a while.
bool waitLong(const std::function<bool()> &condition)
{
    // Each round is a full spinUntil with its own default limit, so the wait lasts at most four of
    // those limits and ends with the first round that succeeds. The condition is evaluated many
    // times over and must bear that.
    for (int round = 0; round < 4; ++round)
        if (spinUntil(condition))
            return true;
    return false;
}

// The tests start the application several times over one directory, in this process and in a
// child. What one run leaves there, the session, the queue and the recovery copies, is what the
// next one finds. A run that shares the directory is started after the one before it has ended.
class KeepingWordsRun : public ShellRun
{
protected:
    KeepingWordsRun()
    {
        // The session lies in the directory whose path the child gets as well. A later start()
        // therefore comes up signed in, and the tests that restart wait for the main window
        // without calling enter() again.
        const QString file = dir.filePath(QStringLiteral("session"));
        // The path is captured by value because the factory is called long after this constructor
        // has returned. Each call makes a new store over the same file.
        sessionStore = [file] { return std::make_unique<testing::FileSessionStore>(file); };
        // The runs here close the window; in this process that must not end the test's event loops.
        QGuiApplication::setQuitOnLastWindowClosed(false);
    }
    // The flag belongs to the whole process, not to this fixture, so Qt's default is put back for
    // tests that run afterwards in the same executable.
    ~KeepingWordsRun() override { QGuiApplication::setQuitOnLastWindowClosed(true); }

    // A project of one book whose first chapter holds, after its "Scene 1", the scene returned; made
    // the current project.
    protocol::Scene makeScene(MainApp &app)
    {
        // Needs an application that is signed in: the client and the profile are dereferenced
        // without a check, so enter() comes first.
        protocol::Client &client = *app.bootstrap().client();
        const protocol::AuthorProfile profile = *currentProfile(app.container().read(authorProfileProvider));
        const protocol::Project project = finish(client.projects.createProject(
            protocol::NewProjectRequest{.authorProfile = profile, .name = QStringLiteral("Winter Book")}));
        const protocol::Book book = finish(client.projects.createBook(protocol::NewBookRequest{.project = project, .title = QStringLiteral("One")}));
        // Relies on the new book coming back with a draft in it; the chapter is added to the first
        // one.
        const protocol::Chapter chapter = server::testing::addFirstChapter(client, book.drafts->front().id);
        const std::optional<protocol::Scene> scene = finish(ProjectActions::createScene(
            app.container(), protocol::NewSceneRequest{.chapterId = chapter.id, .name = QStringLiteral("The Thaw")}));
        // Made current last, when the book, the chapter and the scene are already on the server,
        // so that whatever opens on the project can read the whole tree.
        finish(AuthorActions::setActiveProject(app.container(), project));
        return *scene;
    }

    // Null while the window has no such section. editorOf() and offer() check for that; callers
    // that use the result directly must have shown the workspace first.
    static WorkspaceSection *workspacePage(MainApp &app) { return app.window().findChild<WorkspaceSection *>(); }
    static WorkspaceController &workspace(MainApp &app) { return *app.container().read(workspaceControllerProvider); }
    // Built anew on each call from the kind, the scene's id and its title. The tests use it as the
    // key to look the tab up again, also in an application started later.
    static WorkspaceTab tabOf(const protocol::Scene &scene) { return WorkspaceTab(WorkspaceTabKind::scene, scene.id.toString(), scene.title); }
    // Gives null when the section, the tab's content or its document editor is not there, so it
    // can be polled from the moment the application starts.
    static DocumentEditor *editorOf(MainApp &app, const QString &tabId)
    {
        WorkspaceSection *page = workspacePage(app);
        WorkspaceTabContent *content = page ? page->dockingArea()->content(tabId) : nullptr;
        return content ? content->documentEditor() : nullptr;
    }
    // An existing tab is not enough for typing: the editor must be visible, the scene's text
    // loaded and the scene's own editor widget made. typeInto() dereferences that widget without
    // asking again.
    static bool showsLoadedEditor(MainApp &app, const protocol::Scene &scene)
    {
        DocumentEditor *editor = editorOf(app, tabOf(scene).id());
        return editor && editor->isVisible() && editor->state().isLoaded(scene.id) && editor->sceneEditor(scene.id);
    }

    // The Workspace section with the scene's tab open and its text loaded.
    void showScene(MainApp &app, const protocol::Scene &scene)
    {
        // The ASSERTs here and in the other helpers leave just the helper they stand in. After a
        // failure the calling test goes on, so a later failure may be the result of an earlier
        // one.
        auto *home = app.window().findChild<MyHomePage *>();
        requestedSectionProvider.notifier(app.container()).set(BrevadineSection::workspace);
        ASSERT_TRUE(spinUntil([&] { return home->currentSection() == BrevadineSection::workspace; }));
        // Restoring must be over before the tabs are looked at. Otherwise a tab that the restore
        // is about to bring back would seem to be missing, and the next step would open it as a
        // new one.
        ASSERT_TRUE(spinUntil([&] { return workspace(app).projectId() && !workspace(app).isRestoring(); }));
        // After a restart the tab may have been restored already; it is then used as it stands,
        // which is what the restart tests want to see.
        if (!workspace(app).tab(tabOf(scene).id()))
            workspace(app).openTab(tabOf(scene));
        ASSERT_TRUE(spinUntil([&] { return showsLoadedEditor(app, scene); }));
    }

    // Clicks into the scene and types, key by key.
    static void typeInto(MainApp &app, const protocol::Scene &scene, const QString &text)
    {
        // Call showScene() first: neither the editor nor the scene's widget is checked for null
        // here.
        richtext::RichRawEditor &raw = editorOf(app, tabOf(scene).id())->sceneEditor(scene.id)->rawEditor();
        // A widget has the keyboard focus only inside the active window, and offscreen there is no
        // window manager to activate one. Without this line the wait for hasFocus() could not
        // succeed.
        QApplication::setActiveWindow(&app.window());
        QTest::mouseClick(raw.viewport(), Qt::LeftButton, {}, QPoint(30, 20));
        ASSERT_TRUE(spinUntil([&] { return raw.hasFocus(); }));
        // The keys go to whichever widget holds the focus after the click, the way a keyboard
        // delivers them. QTest sends them before it returns, so the caller acts right after the
        // last key.
        QTest::keyClicks(QApplication::focusWidget(), text);
    }

    // The first run: the account, the project and the scene's tab, which the next start restores;
    // the account's autosave delay, which the next starts take over from its profile.
    protocol::Scene prepare(qint64 autoSaveSeconds = AutoSaveDelayNotifier::kDefault)
    {
        // The application lives in this function alone. It is destroyed on return, so the child or
        // the next start does not share the directory with it while it still runs.
        std::unique_ptr<MainApp> app = start();
        enter(*app);
        // The delay is stored for the account, and finish() waits until that is done. With the
        // default nothing is sent.
        if (autoSaveSeconds != AutoSaveDelayNotifier::kDefault)
            finish(autoSaveDelayProvider.notifier(app->container()).setDelay(autoSaveSeconds));
        const protocol::Scene scene = makeScene(*app);
        showScene(*app, scene);
        settleRead(*app, scene);
        return scene;
    }

    // The application in a child process, typing into the scene; returns once it has typed.
    void startTypingChild(QProcess &child, const protocol::Scene &scene)
    {
        // The system's environment is kept and just the platform is replaced, so the child finds
        // its libraries as this process does and needs no display.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(environment);
        // The child's error output passes straight through to this test's own, while its standard
        // output stays readable here for the one line it reports.
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The child is this same test executable, started with a flag that makes it the typing
        // application. The arguments go by position: directory, port, tab id, scene id and words,
        // an order that the reading side has to share.
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(testing::kTypingChildFlag), dir.path(), QString::number(port), tabOf(scene).id(),
                     scene.id.toString(), kWords});
        ASSERT_TRUE(child.waitForStarted());
        // A child that ends early stops the wait as well. The line read next is then empty or
        // wrong, and the test fails there instead of waiting out all four rounds.
        ASSERT_TRUE(waitLong([&] { return child.canReadLine() || child.state() == QProcess::NotRunning; }));
        ASSERT_EQ(child.readLine().trimmed(), QByteArray("typed"));
    }

    // A read of the scene's text still on its way when the application goes would retry later
    // on a client that is gone: it is let finish first.
    static void settleRead(MainApp &app, const protocol::Scene &scene)
    {
        // finish() throws when the read failed. What counts here is that the read is over, so the
        // exception is dropped; offline, failures are to be expected.
        try {
            finish(futureOf(app.container(), sceneContentProvider(OptionalId(scene.id))));
        } catch (const std::exception &) {
            // A failed read has ended too.
        }
        // The editor's scans read the project's world entries the same way.
        const std::optional<protocol::AuthorProfile> profile = currentProfile(app.container().read(authorProfileProvider));
        // After a sign-out there may be no profile, and without a current project there is no key
        // for the two reads below, so nothing is left to wait for.
        if (!profile || !profile->currentProjectId)
            return;
        try {
            finish(futureOf(app.container(), worldNodesProvider(*profile->currentProjectId)));
        } catch (const std::exception &) {
        }
        // And the timelines, which a replay that ended cleanly reads anew.
        try {
            finish(futureOf(app.container(), timelinesProvider(*profile->currentProjectId)));
        } catch (const std::exception &) {
        }
    }

    // Needs the scene's tab open; the editor is not checked for null.
    static bool isDirty(MainApp &app, const protocol::Scene &scene)
    {
        return editorOf(app, tabOf(scene).id())->state().isDirty(scene.id);
    }
};

// ---- the ways the application ends

enum class Ending { closeButton, ctrlQ, signOut };

// One way to end the application combined with one state of the network. The test picks its checks
// from both.
struct EndingCase
{
    // Becomes the last part of the test's name, where googletest takes letters, digits and
    // underscores.
    const char *name;
    Ending ending;
    // False stops the embedded server before the typing, and the words are then looked for in the
    // queue on disk instead of on the server.
    bool online;
};

// Runs one test body for every ending. end() does just the user's part; the waiting and the checks
// afterwards are the test's.
class EndingRun : public KeepingWordsRun, public ::testing::WithParamInterface<EndingCase>
{
protected:
    // Returning a call that gives void leaves the loop and the function at the first match. The
    // ADD_FAILURE lines are therefore reached just when no button or menu entry matched.
    static void end(MainApp &app, Ending ending)
    {
        ShellWindow &window = app.window();
        switch (ending) {
        case Ending::closeButton:
            // The button is told apart from its neighbours by its tooltip, and hidden ones are
            // skipped, so a change of the tooltip's wording must be made here too.
            for (WindowButton *button : window.findChildren<WindowButton *>())
                if (button->isVisible() && button->toolTip() == QStringLiteral("Close"))
                    return QTest::mouseClick(button, Qt::LeftButton);
            ADD_FAILURE() << "no close button";
            return;
        case Ending::ctrlQ:
            // Sent to the widget that typeInto() left focused, so the shortcut has to work while
            // the caret is in the scene's text.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
            return;
        case Ending::signOut: {
            auto *card = find<ProfileCard>(window, QStringLiteral("profileCard"));
            ASSERT_NE(card, nullptr);
            card->setFocus(Qt::TabFocusReason);
            // The profile menu is opened from the keyboard. It is looked up right afterwards
            // without a wait, so it must be open by the time the key event has been handled.
            QTest::keyClick(card, Qt::Key_Return);
            QMenu *menu = find<QMenu>(window, QStringLiteral("profileMenu"));
            ASSERT_NE(menu, nullptr);
            for (QAction *action : menu->actions())
                if (action->text() == QStringLiteral("Log Out"))
                    return action->trigger();
            ADD_FAILURE() << "no Log Out";
            return;
        }
        }
    }
};

TEST_P(EndingRun, KeepsTheWordsTypedJustBefore)
{
    const EndingCase &c = GetParam();
    std::unique_ptr<MainApp> app = start();
    enter(*app);
    const protocol::Scene scene = makeScene(*app);
    showScene(*app, scene);
    // Read now, because the queue is stored under the user's id and the profile is out of reach
    // once the author has signed out and the application is destroyed.
    const protocol::Uuid userId = currentProfile(app->container().read(authorProfileProvider))->authUserId;
    // Stopping the server is not yet being offline for the application. The typing starts when it
    // has noticed, so that the ending runs with the offline state already known.
    if (!c.online) {
        app->bootstrap().embeddedServer().stop();
        ASSERT_TRUE(spinUntil([&] { return !readIsOnline(app->container()); }));
    }
    typeInto(*app, scene, kWords);
    // If the autosave had already stored the words, the ending would have nothing left to keep and
    // the test would pass without showing anything.
    ASSERT_TRUE(isDirty(*app, scene)) << "well within the autosave's delay";

    end(*app, c.ending);
    // Looked up at once, with no wait: the notice must be up when the closing event returns. Only
    // the online close button case demands it; in the other cases the save may be through too
    // quickly to see it.
    auto *notice = find<SavingNotice>(app->window(), QStringLiteral("savingNotice"));
    if (c.online && c.ending == Ending::closeButton) {
        ASSERT_NE(notice, nullptr) << "the window says it is saving while it waits";
        const QDir shots(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        shots.mkpath(QStringLiteral("."));
        EXPECT_TRUE(app->window().grab().save(shots.filePath(QStringLiteral("keeping-words-01-saving.png"))));
    }
    // A sign-out leaves the window open and changes what it shows, so its end is recognised by the
    // main page being gone. The other endings hide the window itself.
    if (c.ending == Ending::signOut)
        ASSERT_TRUE(spinUntil([&] { return !showsMainWindow(*app) && !find<SavingNotice>(app->window(), QStringLiteral("savingNotice")); }))
            << "signed out once the words are kept";
    else
        ASSERT_TRUE(spinUntil([&] { return !app->window().isVisible(); })) << "the window goes once the words are kept";
    EXPECT_FALSE(find<SavingNotice>(app->window(), QStringLiteral("savingNotice")));

    // The online words are expected on the server as soon as the window has gone, without any
    // further wait. That is the point of the test: the window must not go before the save is
    // through.
    if (c.online) {
        ASSERT_TRUE(serverText(*app, scene));
        EXPECT_TRUE(serverText(*app, scene)->contains(kWords)) << serverText(*app, scene)->toStdString();
        settleRead(*app, scene);
        return;
    }
    settleRead(*app, scene);
    app.reset();   // the application has ended: its queue is on disk
    const std::shared_ptr<CacheStore> store = CacheStore::open(dir.path());
    // The entry is read as raw text from a store opened after the application was destroyed, so it
    // shows what a next start would find and not what was held in memory.
    const std::optional<QString> queue = store->get(CK::opQueue(userId));
    ASSERT_TRUE(queue);
    EXPECT_TRUE(queue->contains(kWords)) << queue->toStdString();
}

// The lambda takes the suffix from the case, which gives names such as
// Endings/EndingRun.KeepsTheWordsTypedJustBefore/sign_out_offline. Ctrl+Q is run online only.
INSTANTIATE_TEST_SUITE_P(Endings, EndingRun,
                         ::testing::Values(EndingCase{"close_button", Ending::closeButton, true},
                                           EndingCase{"ctrl_q", Ending::ctrlQ, true},
                                           EndingCase{"sign_out", Ending::signOut, true},
                                           EndingCase{"close_button_offline", Ending::closeButton, false},
                                           EndingCase{"sign_out_offline", Ending::signOut, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- ended from outside

TEST_F(KeepingWordsRun, SigtermFromTheDesktopSavesTheLastWordsBeforeTheEnd)
{
    // The default autosave delay is kept here. The signal follows the typing at once, so the words
    // can reach the server just through the way the child ends.
    const protocol::Scene scene = prepare();
    QProcess child;
    startTypingChild(child, scene);
    ::kill(pid_t(child.processId()), SIGTERM);   // at once: the autosave would wait two seconds
    ASSERT_TRUE(waitLong([&] { return child.state() == QProcess::NotRunning; }));
    // A process that SIGTERM kills by its default action is reported as CrashExit. NormalExit with
    // code 0 shows that the child handled the signal and left in the regular way.
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);

    // The second application runs in this process over the directory the child has left, and the
    // session file signs it in.
    std::unique_ptr<MainApp> app = start();
    ASSERT_TRUE(spinUntil([&] { return showsMainWindow(*app); }));
    showScene(*app, scene);   // the restored tab shows the words too
    EXPECT_TRUE(editorOf(*app, tabOf(scene).id())->state().controllerFor(scene.id).document().toPlainText().contains(kWords));
    ASSERT_TRUE(serverText(*app, scene));
    EXPECT_TRUE(serverText(*app, scene)->contains(kWords)) << serverText(*app, scene)->toStdString();
    settleRead(*app, scene);
}

TEST_F(KeepingWordsRun, AfterAKillTheNextStartOffersTheWordsBack)
{
    // An autosave well after the kill, however slowly a loaded machine runs the child, and soon
    // enough after the restore.
    const protocol::Scene scene = prepare(8);
    QProcess child;
    startTypingChild(child, scene);
    QElapsedTimer sinceTyped;
    sinceTyped.start();
    // The store is opened just to learn the file's path and is released at the end of the
    // statement, so it is not held open beside the child's.
    const QString copy = CacheStore::open(dir.path())->pathFor(CK::sceneRecovery(scene.id));
    // That the file exists does not tell that all the words are in it, so at least 1.5 seconds
    // must have passed as well. If it appears after 0.3 seconds, the wait goes on for another 1.2.
    // Against an autosave delay of 8 seconds that leaves about 6.5 before the server would get the
    // words.
    ASSERT_TRUE(spinUntil([&] { return QFile::exists(copy) && sinceTyped.elapsed() >= 1500; }));
    ::kill(pid_t(child.processId()), SIGKILL);
    ASSERT_TRUE(spinUntil([&] { return child.state() == QProcess::NotRunning; }));

    std::unique_ptr<MainApp> app = start();
    ASSERT_TRUE(spinUntil([&] { return showsMainWindow(*app); }));
    // Guards the setup: had the autosave run before the kill, the words would be back without any
    // recovery. A scene with no stored text counts as not containing them.
    EXPECT_FALSE(serverText(*app, scene).value_or(QString()).contains(kWords)) << "killed before its autosave";
    showScene(*app, scene);
    DocumentEditor *editor = editorOf(*app, tabOf(scene).id());
    QWidget *offer = nullptr;
    // The condition assigns the widget it finds, so after the wait `offer` points to the notice
    // that was seen.
    ASSERT_TRUE(spinUntil([&] { return (offer = find<QWidget>(*editor, QStringLiteral("recoveryNotice"))) != nullptr; }));
    EXPECT_FALSE(editor->state().controllerFor(scene.id).document().toPlainText().contains(kWords)) << "offered, not applied";
    screenshot(app->window(), QStringLiteral("keeping-words-02-recovery-offer"));

    QPushButton *restore = nullptr;
    // The button is found by its label, so the label is part of what the test fixes.
    for (QPushButton *button : offer->findChildren<QPushButton *>())
        if (button->text() == QStringLiteral("Restore"))
            restore = button;
    ASSERT_NE(restore, nullptr);
    // Restore is used from the keyboard: focus as the Tab key would give it, then Space. A button
    // that cannot be reached or pressed that way would fail here.
    restore->setFocus(Qt::TabFocusReason);
    QTest::keyClick(restore, Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return editor->state().controllerFor(scene.id).document().toPlainText().contains(kWords); }));
    ASSERT_TRUE(spinUntil([&] { return !find<QWidget>(*editor, QStringLiteral("recoveryNotice")); }));
    // Nothing in the test asks for a save. The restored words have to count as an edit that the
    // editor stores by itself after the 8 second delay, and the unsaved mark must then go as well.
    ASSERT_TRUE(spinUntil([&] { return serverText(*app, scene).value_or(QString()).contains(kWords); }));
    ASSERT_TRUE(spinUntil([&] { return !editor->state().hasUnsavedChanges(); }));
    settleRead(*app, scene);
}

// The words of a scene deleted on another device while the application was killed: the next
// start finds the copy, and once the scene's delete is known (the live update, or the tree read
// when the project opens) the workspace names the scene and offers the words; "Restore" puts them
// in a new scene of its chapter, "Discard…" asks and lets them go.
enum class KeptWordsAnswer { restore, discardAfterARestart };

// The two answers share the way to the offer and part after it.
struct KeptWordsCase
{
    const char *name;
    KeptWordsAnswer answer;
};

// Adds to the fixture what is needed to see the workspace's notice and to read the project's tree
// from the server, past the application's own state.
class DeletedSceneCopyRun : public KeepingWordsRun, public ::testing::WithParamInterface<KeptWordsCase>
{
protected:
    // A notice that exists but is hidden counts as none. The tests call this anew for every check
    // instead of keeping the pointer, because the answer changes while events run.
    static DeletedSceneCopyNotice *offer(MainApp &app)
    {
        WorkspaceSection *page = workspacePage(app);
        DeletedSceneCopyNotice *notice = page ? page->deletedSceneCopyNotice() : nullptr;
        return notice && notice->isVisible() ? notice : nullptr;
    }
    // Stops short of opening the scene's tab, unlike showScene(): the offer has to appear in the
    // workspace with the scene not opened by the test.
    static void showWorkspace(MainApp &app)
    {
        auto *home = app.window().findChild<MyHomePage *>();
        requestedSectionProvider.notifier(app.container()).set(BrevadineSection::workspace);
        ASSERT_TRUE(spinUntil([&] { return home->currentSection() == BrevadineSection::workspace; }));
        ASSERT_TRUE(spinUntil([&] { return workspace(app).projectId() && !workspace(app).isRestoring(); }));
    }
    // The scenes of the current project on the server, by title, with their chapter's title.
    static std::map<QString, std::pair<protocol::Uuid, QString>> serverScenes(MainApp &app)
    {
        std::map<QString, std::pair<protocol::Uuid, QString>> scenes;
        protocol::Client &client = *app.bootstrap().client();
        const protocol::AuthorProfile profile = *currentProfile(app.container().read(authorProfileProvider));
        const std::optional<protocol::Project> tree = finish(client.projects.getAuthorCurrentProject(profile.id));
        // A list that the server left out is read as empty at each level, so a project without
        // books or a draft without chapters adds nothing. Titles are the keys, and emplace keeps
        // the first of two equal ones.
        for (const protocol::Book &book : tree->books.value_or(protocol::RecordList<protocol::Book>{}))
            for (const protocol::Draft &draft : book.drafts.value_or(protocol::RecordList<protocol::Draft>{}))
                for (const protocol::Chapter &chapter : draft.chapters.value_or(protocol::RecordList<protocol::Chapter>{}))
                    for (const protocol::Scene &scene : chapter.scenes.value_or(protocol::RecordList<protocol::Scene>{}))
                        scenes.emplace(scene.title, std::pair(scene.id, chapter.title));
        return scenes;
    }
};

TEST_P(DeletedSceneCopyRun, TheWorkspaceNamesTheSceneAndOffersItsWords)
{
    // The same long delay as in the kill test: the words must be in the recovery copy and not yet
    // on the server when the child is killed.
    const protocol::Scene scene = prepare(8);
    QProcess child;
    startTypingChild(child, scene);
    QElapsedTimer sinceTyped;
    sinceTyped.start();
    const QString copyFile = CacheStore::open(dir.path())->pathFor(CK::sceneRecovery(scene.id));
    ASSERT_TRUE(spinUntil([&] { return QFile::exists(copyFile) && sinceTyped.elapsed() >= 1500; }));
    ::kill(pid_t(child.processId()), SIGKILL);
    ASSERT_TRUE(spinUntil([&] { return child.state() == QProcess::NotRunning; }));

    // The desk deletes the scene; this device hears of it while it shows the workspace.
    std::unique_ptr<MainApp> app = start();
    ASSERT_TRUE(waitLong([&] { return showsMainWindow(*app); }));
    showWorkspace(*app);
    // Checked while the scene still exists and after the workspace has finished restoring, so an
    // offer that came too early would be seen.
    EXPECT_FALSE(offer(*app)) << "a scene the server still has offers its copy when it opens, not here";
    // The delete goes straight to the server through the client and not through the application's
    // own actions, so the workspace has to learn of it from outside, as it would with another
    // device.
    finish(app->bootstrap().client()->projects.deleteScene(scene.id));
    const QString told = QStringLiteral("“The Thaw” was deleted on another device; the words typed into it here were kept.");
    // The whole sentence is compared, quotation marks included. An offer that named the wrong
    // scene would not end the wait.
    ASSERT_TRUE(waitLong([&] { return offer(*app) && offer(*app)->text() == told; })) << (offer(*app) ? offer(*app)->text().toStdString() : "");
    screenshot(app->window(), QStringLiteral("kept-words-01-deleted-scene-offer"));

    if (GetParam().answer == KeptWordsAnswer::discardAfterARestart) {
        // Not answered, the offer comes back when the project opens at the next start.
        settleRead(*app, scene);
        // Reset before the new start: in `app = start()` alone, the new application would be made
        // while the old one still held the directory.
        app.reset();
        app = start();
        ASSERT_TRUE(waitLong([&] { return showsMainWindow(*app); }));
        showWorkspace(*app);
        ASSERT_TRUE(waitLong([&] { return offer(*app) && offer(*app)->text() == told; }));
        QPushButton *discard = offer(*app)->discardButton();
        discard->setFocus(Qt::TabFocusReason);
        QTest::keyClick(discard, Qt::Key_Space);
        ConfirmDeleteDialog *question = nullptr;
        // The dialog is looked for by type and must also be visible, since being a child of the
        // window does not mean that it is shown.
        ASSERT_TRUE(spinUntil([&] { return (question = app->window().findChild<ConfirmDeleteDialog *>()) && question->isVisible(); }));
        screenshotWithDialog(app->window(), *question, QStringLiteral("kept-words-02-discard-question"));
        EXPECT_TRUE(QFile::exists(copyFile)) << "nothing goes before the author says so";
        find<QPushButton>(*question, QStringLiteral("deleteButton"))->click();
        // The copy's removal is the sign that the answer has been carried out. The offer and the
        // server are looked at after it, when nothing more should happen.
        ASSERT_TRUE(spinUntil([&] { return !QFile::exists(copyFile); }));
        EXPECT_FALSE(offer(*app));
        for (const auto &[title, place] : serverScenes(*app))
            EXPECT_FALSE(title.contains(QStringLiteral("recovered"))) << title.toStdString();
        return;
    }

    QPushButton *restore = offer(*app)->restoreButton();
    restore->setFocus(Qt::TabFocusReason);
    QTest::keyClick(restore, Qt::Key_Space);
    const QString recovered = QStringLiteral("The Thaw (recovered)");
    // Every poll reads the tree from the server, so the wait ends when the new scene is really
    // stored and not when the workspace merely shows it.
    ASSERT_TRUE(waitLong([&] { return serverScenes(*app).contains(recovered); }));
    // The map is a temporary, but `auto` without a reference copies the pair, so both names stay
    // valid after the statement.
    const auto [madeId, chapterTitle] = serverScenes(*app).at(recovered);
    EXPECT_FALSE(serverScenes(*app).contains(QStringLiteral("The Thaw"))) << "the delete stays";
    EXPECT_EQ(chapterTitle, QStringLiteral("Chapter 1")) << "back in the chapter the scene stood in";
    const std::optional<QString> kept = finish(app->bootstrap().client()->projects.getSceneContent(madeId));
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->contains(kWords)) << kept->toStdString();
    const QString where = QStringLiteral("“The Thaw” was deleted on another device. Your words in it are kept in the new scene "
                                         "“The Thaw (recovered)” in “%1”.").arg(chapterTitle);
    // The notice that made the offer now reports where the words went. With the chapter title
    // filled in, its sentence ends in “Chapter 1”.
    ASSERT_TRUE(spinUntil([&] { return offer(*app) && offer(*app)->text() == where; })) << (offer(*app) ? offer(*app)->text().toStdString() : "");
    EXPECT_FALSE(offer(*app)->restoreButton()->isVisible());
    EXPECT_FALSE(QFile::exists(copyFile)) << "the words are on the server: the copy goes";
    screenshot(app->window(), QStringLiteral("kept-words-03-restored"));
}

INSTANTIATE_TEST_SUITE_P(Answers, DeletedSceneCopyRun,
                         ::testing::Values(KeptWordsCase{"Restore", KeptWordsAnswer::restore},
                                           KeptWordsCase{"DiscardAfterARestart", KeptWordsAnswer::discardAfterARestart}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- a refused save

TEST_F(KeepingWordsRun, ARefusedSaveKeepsTheTabWithTheReasonAndRetries)
{
    std::unique_ptr<MainApp> app = start();
    enter(*app);
    const protocol::Scene scene = makeScene(*app);
    showScene(*app, scene);
    server::LocalServer &server = *app->bootstrap().embeddedServer().server();
    // Just this one call is made to fail. Reading scenes and opening projects go on working, so
    // the application stays online and sees a refusal, not a lost connection.
    server.setFailing(QStringLiteral("projects"), QStringLiteral("saveSceneContent"), true);
    typeInto(*app, scene, kWords);
    DocumentEditor *editor = editorOf(*app, tabOf(scene).id());

    // Closed right away, the tab goes, its save is refused, and it comes back with its words.
    DockTabGroup *group = workspacePage(*app)->dockingArea()->groups().front();
    // The close button sits on the right side of a tab. Index 0 of the first group is taken to be
    // the scene's tab, the one tab this test opens.
    QTest::mouseClick(group->tabBar()->tabButton(0, QTabBar::RightSide), Qt::LeftButton);
    // The two waits are in this order so that the tab is really seen to go. Asking just for an
    // open tab would succeed at once, before the close had done anything.
    ASSERT_TRUE(spinUntil([&] { return !workspace(*app).tab(tabOf(scene).id()); }));
    ASSERT_TRUE(spinUntil([&] { return workspace(*app).tab(tabOf(scene).id()) && showsLoadedEditor(*app, scene)
                                       && editorOf(*app, tabOf(scene).id()) == editor; }));
    // The tab that comes back must be shown by the same editor object as before, which is why
    // `editor` can be used for the rest of the test.
    ASSERT_TRUE(spinUntil([&] { return find<QWidget>(*editor, QStringLiteral("refusedSaveNotice")) != nullptr; }));
    EXPECT_TRUE(editor->state().controllerFor(scene.id).document().toPlainText().contains(kWords));
    QWidget *notice = find<QWidget>(*editor, QStringLiteral("refusedSaveNotice"));
    ASSERT_NE(notice, nullptr);
    QLabel *reason = notice->findChild<QLabel *>();
    EXPECT_TRUE(reason->text().contains(QStringLiteral("The server ran into a problem"))) << reason->text().toStdString();
    EXPECT_FALSE(reason->text().contains(QStringLiteral(".."))) << "the reason's own full stop goes inside the sentence";
    const QList<QLabel *> status = editor->statusBar()->findChildren<QLabel *>();
    EXPECT_TRUE(std::ranges::any_of(status, [](const QLabel *label) { return label->text().startsWith(QStringLiteral("Unsaved changes")); }));
    screenshot(app->window(), QStringLiteral("keeping-words-03-refused-save"));

    // Closing again asks first; keeping it open changes nothing.
    group = workspacePage(*app)->dockingArea()->groups().front();
    QTest::mouseClick(group->tabBar()->tabButton(0, QTabBar::RightSide), Qt::LeftButton);
    QDialog *question = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (question = find<QDialog>(app->window(), QStringLiteral("refusedCloseDialog"))) != nullptr; }));
    screenshotWithDialog(app->window(), *question, QStringLiteral("keeping-words-04-refused-close-question"));
    QPushButton *keepOpen = nullptr;
    for (QPushButton *button : question->findChildren<QPushButton *>())
        if (button->text() == QStringLiteral("Keep Open"))
            keepOpen = button;
    ASSERT_NE(keepOpen, nullptr);
    // The focus decides what a hasty Space does. With it on this button, the key below keeps the
    // tab and its words.
    ASSERT_TRUE(spinUntil([&] { return keepOpen->hasFocus(); })) << "the question opens on keeping the tab";
    QTest::keyClick(keepOpen, Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return !find<QDialog>(app->window(), QStringLiteral("refusedCloseDialog")); }));
    EXPECT_TRUE(workspace(*app).tab(tabOf(scene).id()));

    // Retry, from the keyboard, once the server takes the text.
    server.setFailing(QStringLiteral("projects"), QStringLiteral("saveSceneContent"), false);
    QPushButton *retry = find<QPushButton>(*editor, QStringLiteral("retrySaveButton"));
    ASSERT_NE(retry, nullptr);
    retry->setFocus(Qt::TabFocusReason);
    QTest::keyClick(retry, Qt::Key_Space);
    // The notice goes and the unsaved mark clears in separate waits; the server's text is read
    // after both, when the retried save has been answered.
    ASSERT_TRUE(spinUntil([&] { return !find<QWidget>(*editor, QStringLiteral("refusedSaveNotice")); }));
    ASSERT_TRUE(spinUntil([&] { return !editor->state().hasUnsavedChanges(); }));
    EXPECT_TRUE(serverText(*app, scene).value_or(QString()).contains(kWords));

    // Refused again and closed anyway: the words wait in the offline queue.
    server.setFailing(QStringLiteral("projects"), QStringLiteral("saveSceneContent"), true);
    // A different text from the first, which is on the server by now. Finding it in the queue can
    // therefore come from this second, refused save alone.
    typeInto(*app, scene, QStringLiteral("Then hail."));
    // Saving by shortcut brings the refusal now instead of after the autosave delay. The wait
    // below matters: closing before the refusal is known would take the path without a question,
    // as in the first part of this test.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(spinUntil([&] { return editor->state().hasRefusedSave(); }));
    group = workspacePage(*app)->dockingArea()->groups().front();
    QTest::mouseClick(group->tabBar()->tabButton(0, QTabBar::RightSide), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return (question = find<QDialog>(app->window(), QStringLiteral("refusedCloseDialog"))) != nullptr; }));
    find<QPushButton>(*question, QStringLiteral("closeAndQueueButton"))->click();
    ASSERT_TRUE(spinUntil([&] { return !workspace(*app).tab(tabOf(scene).id()); }));
    // Reads the queue afresh on every call, so that the waits below see it change.
    const auto queued = [&] { return writeQueueProvider.notifier(app->container()).queuedEntries(); };
    ASSERT_TRUE(spinUntil([&] {
        for (const OperationEntry &entry : queued())
            if (QString::fromStdString(entry.payload.dump()).contains(QStringLiteral("Then hail.")))
                return true;
        return false;
    }));
    // Sent by itself once the server takes it again, and no failure stays on the banner; nothing
    // is left running when the application goes.
    server.setFailing(QStringLiteral("projects"), QStringLiteral("saveSceneContent"), false);
    // An empty queue is not the end of the work: the run that sent the last entry may still be
    // finishing. Both are awaited, so that the server and the error state are read when the
    // sending is over.
    ASSERT_TRUE(spinUntil([&] { return queued().empty() && !writeQueueProvider.notifier(app->container()).state().syncing; }));
    EXPECT_TRUE(serverText(*app, scene).value_or(QString()).contains(QStringLiteral("Then hail.")));
    EXPECT_FALSE(writeQueueProvider.notifier(app->container()).state().lastError);
    OfflineBanner *banner = app->window().findChild<OfflineBanner *>();
    ASSERT_NE(banner, nullptr);
    EXPECT_NE(banner->line().kind, OfflineBannerLine::Kind::failed);
    settleRead(*app, scene);
}

} // namespace
} // namespace brevadine::app
