// tests/workspace/tabs_deleted_here_test.cpp: a scene or chapter the author deletes from the
// project tree while a tab on it is open, against the local server. Its tab closes with it (and
// so do the tabs of a deleted chapter's scenes), as at the next start, rather than stay saying
// "Scene not found"; a tab holding words not saved yet stays with them in its editor, and once
// the author closes it they are kept in a new scene. Tabs of what the delete left stay open.
// The tabs of a deleted book or draft close alike, and those of items deleted offline do not
// come back at the next start, but for one whose words wait in the queue, which comes back
// with them. Pictures go to build/screenshots/.
#include "app/components/manuscript/editor_status_bar.h"
#include "app/components/tab_content_message.h"
#include "app/dialogs/brevadine_dialog.h"
#include "app/local/recovery_copies.h"
#include "app/state/deleted_scene_copies.h"
#include "app/state/auto_save_delay.h"
#include "app/state/project_actions.h"
#include "app/workspace/tree/section_tree_view.h"
#include "app/workspace/tree/workspace_tree.h"
#include "tests/workspace/one_scene_on_two_devices.h"

#include <QLabel>
#include <QPushButton>
#include <QTabBar>

namespace brevadine::app::testing {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

struct DeleteCase
{
    const char *name;
    WorkspaceTabKind opened;   // the tab open on "Thaw" or on its chapter "Snow"; or on the book "Two" or its draft "Spare"
    WSKind deleted;            // the row deleted: "Thaw", "Snow", "Two" or "Spare"
    QString typed;             // typed in the tab before the delete; none: only read
};

class TabsDeletedHere : public OneSceneOnTwoDevices, public ::testing::WithParamInterface<DeleteCase>
{
public:
    void SetUp() override
    {
        OneSceneOnTwoDevices::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Another chapter, whose tab the deletes leave alone.
        const Project project = *finish(desk->client->projects.getAuthorCurrentProject(desk->profile.id));
        const Chapter ice = finish(desk->client->projects.createChapter(
            NewChapterRequest{.draftId = project.books->front().drafts->front().id, .title = u"Ice"_s, .skipInitialScene = true}));
        floes = finish(desk->client->projects.createScene(NewSceneRequest{.chapterId = ice.id, .name = u"Floes"_s}))->id;
        // Another book, with a draft more, for the deletes of books and drafts.
        const Book two = finish(desk->client->projects.createBook(NewBookRequest{.project = project, .title = u"Two"_s}));
        bookTwo = two.id;
        spareDraft = finish(desk->client->projects.createDraft(NewDraftRequest{.name = u"Spare"_s, .bookId = two.id})).id;
        start();
    }

    // The desk's application, started on the same cache and preferences each time.
    void start()
    {
        deskWindow = std::make_unique<DeviceWindow>(*desk, projectId, connection, [this](ProviderContainer &container) {
            container.overrideWithValue(cacheStoreProvider, CacheStore::open(cacheFolder.path()));
            container.overrideWithValue(preferenceStoreProvider, PreferenceStore::settingsFile(prefsFolder.filePath(u"prefs.ini"_s)));
        });
        autoSaveDelayProvider.notifier(deskWindow->container).syncFromProfile(60);   // typed words wait until asked
    }
    // The row's tab on "Thaw" or on its chapter, once the workspace has restored what it stored.
    DocumentEditor *openTabOf(const DeleteCase &row)
    {
        if (!spinUntil([&] { return deskWindow->workspace->projectId() && !deskWindow->workspace->isRestoring(); }))
            return nullptr;
        return row.opened == WorkspaceTabKind::scene ? deskWindow->open(sceneId) : deskWindow->openChapter(chapterId, {sceneId});
    }
    // Quit as the application does, its editors' words saved first, and started again.
    void restart()
    {
        if (DocumentEditor *editor = deskWindow->editor())
            finish(editor->state().saveAll());
        deskWindow.reset();
        start();
        ASSERT_TRUE(spinUntil([&] { return deskWindow->workspace->projectId() && !deskWindow->workspace->isRestoring(); }));
    }
    // The item deleted offline by a run of the application on the same cache that quit before
    // its workspace heard of it: the cache lacks the item and the queue holds its delete.
    void deleteInAnotherRun(const Uuid &id, WSKind kind)
    {
        ProviderContainer run;
        run.overrideWithValue(cacheStoreProvider, CacheStore::open(cacheFolder.path()));
        run.overrideWithValue(clientProvider, desk->client.get());
        run.overrideWithValue(authorProfileProvider, AsyncValue<std::optional<AuthorProfile>>::data(std::optional(desk->profile)));
        run.overrideWithValue(connectivitySourceProvider, std::shared_ptr<ConnectivitySource>(connection));
        run.overrideWithValue(preferenceStoreProvider, PreferenceStore::settingsFile(prefsFolder.filePath(u"prefs.ini"_s)));
        AuthorProfile profile = desk->profile;
        profile.currentProjectId = projectId;
        appContext(run).authorProfile = profile;
        const Subscription queueWatch = run.listen(writeQueueProvider, [](const WriteQueueState *, const WriteQueueState &) {});
        finish(futureOf(run, initialLoadProvider));
        ASSERT_TRUE(spinUntil([&] { return !readIsOnline(run); }));
        finish(kind == WSKind::scene ? ProjectActions::deleteScene(run, id, u"Thaw"_s) : ProjectActions::deleteChapter(run, id, u"Snow"_s));
        ASSERT_EQ(writeQueueProvider.notifier(run).state().count(), 1);
    }
    // Offline as a device is: the flag down and the server out of reach.
    void goOffline()
    {
        connection->setOnline(false);
        ASSERT_TRUE(spinUntil([&] { return !readIsOnline(deskWindow->container); }));
        stoppedServer = stopKeepingThePort();
    }
    void goOnline()
    {
        restartOnTheSamePort(*stoppedServer);
        connection->setOnline(true);
    }

    WorkspaceTree *tree() const { return deskWindow->window->findChild<WorkspaceTree *>(); }
    QModelIndex rowOf(const Uuid &id, const QModelIndex &parent = {}) const
    {
        const ProjectTreeModel &model = *tree()->sectionView(WSSection::books)->projectModel();
        for (int row = 0; row < model.rowCount(parent); ++row) {
            const QModelIndex index = model.index(row, 0, parent);
            if (const WSNode *node = model.nodeAt(index); node && node->id == id)
                return index;
            if (const QModelIndex below = rowOf(id, index); below.isValid())
                return below;
        }
        return {};
    }
    BrevadineDialog *dialog() const
    {
        for (BrevadineDialog *shown : deskWindow->window->findChildren<BrevadineDialog *>())
            if (shown->isVisible() && shown->isShown())
                return shown;
        return nullptr;
    }
    // As the author does: the row's chevrons above opened, the row clicked, Delete, and the
    // question answered with "Delete".
    void deleteFromTree(const Uuid &id)
    {
        ASSERT_TRUE(spinUntil([&] { return tree()->isReady() && rowOf(id).isValid(); }));
        SectionTreeView *view = tree()->sectionView(WSSection::books);
        std::vector<QModelIndex> above;
        for (QModelIndex at = rowOf(id).parent(); at.isValid(); at = at.parent())
            above.insert(above.begin(), at);
        for (const QModelIndex &index : above)
            if (!view->isExpanded(index))
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->chevronRect(index).center());
        const QModelIndex row = rowOf(id);
        view->scrollTo(row);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(row).center() + QPoint(40, 0));
        QTest::keyClick(tree(), Qt::Key_Delete);
        ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
        for (DialogButton *button : dialog()->findChildren<DialogButton *>())
            if (button->text() == u"Delete"_s)
                QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr && !rowOf(id).isValid(); })) << "the tree still shows the row";
    }
    bool isOpen(const QString &tabId) const { return deskWindow->workspace->tab(tabId).has_value(); }
    QStringList missingTexts() const
    {
        QStringList texts;
        for (const TabContentMessage *message : deskWindow->window->findChildren<TabContentMessage *>())
            if (message->isVisible() && !message->text().isEmpty())
                texts << message->text();
        return texts;
    }

    void clickClose(const QString &tabId) const
    {
        for (DockTabGroup *group : deskWindow->area->groups())
            if (const qsizetype at = group->tabIds().indexOf(tabId); at >= 0)
                QTest::mouseClick(group->tabBar()->tabButton(int(at), QTabBar::RightSide), Qt::LeftButton);
    }
    // Whether a scene of the project on the server holds the text.
    bool keptOnServer(const QString &text)
    {
        const std::optional<Project> tree = finish(desk->client->projects.getAuthorCurrentProject(desk->profile.id));
        for (const Book &book : tree->books.value_or(RecordList<Book>()))
            for (const Draft &draft : book.drafts.value_or(RecordList<Draft>()))
                for (const Chapter &chapter : draft.chapters.value_or(RecordList<Chapter>()))
                    for (const Scene &scene : chapter.scenes.value_or(RecordList<Scene>()))
                        if (finish(desk->client->projects.getSceneContent(scene.id)).value_or(QString()).contains(text))
                            return true;
        return false;
    }

    QTemporaryDir cacheFolder;
    QTemporaryDir prefsFolder;
    std::optional<server::ServerOptions> stoppedServer;
    std::shared_ptr<SwitchableConnectivity> connection = std::make_shared<SwitchableConnectivity>();
    Uuid floes;
    Uuid bookTwo;
    Uuid spareDraft;   // in "Two"
};

TEST_P(TabsDeletedHere, CloseWithTheItemUnlessTheyHoldWordsNotSavedYet)
{
    const DeleteCase &row = GetParam();
    const WorkspaceTab iceTab(WorkspaceTabKind::scene, floes.toString(), u"Floes"_s);
    ASSERT_TRUE(spinUntil([&] { return deskWindow->workspace->projectId() && !deskWindow->workspace->isRestoring(); }));
    deskWindow->workspace->openTab(iceTab);
    DocumentEditor *editor = row.opened == WorkspaceTabKind::scene ? deskWindow->open(sceneId) : deskWindow->openChapter(chapterId, {sceneId});
    ASSERT_NE(editor, nullptr);
    const QString tabId = deskWindow->tabId;
    if (!row.typed.isEmpty()) {
        deskWindow->typeAtEnd(sceneId, row.typed);
        ASSERT_TRUE(editor->state().isDirty(sceneId));
    }

    deleteFromTree(row.deleted == WSKind::scene ? sceneId : chapterId);
    if (row.typed.isEmpty()) {
        EXPECT_TRUE(spinUntil([&] { return !isOpen(tabId); })) << "the tab of the deleted item stays open";
    } else {
        // The close would have come with the tree that showed the row gone; a turn more lets it.
        QCoreApplication::processEvents();
        EXPECT_TRUE(isOpen(tabId)) << "the words typed went with the tab";
        ASSERT_NE(deskWindow->editor(), nullptr) << "the editor that held the words went";
        EXPECT_TRUE(deskWindow->text(sceneId).contains(row.typed.trimmed())) << deskWindow->text(sceneId).toStdString();
        EXPECT_TRUE(deskWindow->editor()->state().isDirty(sceneId));
    }
    EXPECT_TRUE(missingTexts().isEmpty()) << missingTexts().join(u" | "_s).toStdString();
    EXPECT_TRUE(isOpen(iceTab.id())) << "a tab of what the delete left closed";
    deskWindow->screenshot(u"tabs-deleted-here-"_s + QString::fromLatin1(row.name).toLower());
    if (row.typed.isEmpty())
        return;

    // Closed by the author, the tab comes back once the save is refused; closed again after the
    // question, its words go the offline way into a new scene, kept on the server.
    clickClose(tabId);
    ASSERT_TRUE(spinUntil([&] {
        DocumentEditor *back = deskWindow->editor();
        return isOpen(tabId) && back && back->state().hasRefusedSave() && deskWindow->text(sceneId).contains(row.typed.trimmed());
    })) << "the tab did not come back with its words";
    clickClose(tabId);
    QPushButton *closeAndQueue = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        closeAndQueue = deskWindow->window->findChild<QPushButton *>(u"closeAndQueueButton"_s);
        return closeAndQueue && closeAndQueue->isVisible();
    })) << "no question before the words go to the queue";
    QTest::mouseClick(closeAndQueue, Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return !isOpen(tabId); }));
    EXPECT_TRUE(spinUntil([&] { return keptOnServer(row.typed.trimmed()); }, 60s)) << "the words typed never reached a scene";
}

INSTANTIATE_TEST_SUITE_P(
    Tabs, TabsDeletedHere,
    ::testing::Values(DeleteCase{"SceneTabOfTheScene", WorkspaceTabKind::scene, WSKind::scene, QString()},
                      DeleteCase{"ChapterTabOfTheChapter", WorkspaceTabKind::chapter, WSKind::chapter, QString()},
                      DeleteCase{"SceneTabOfItsChapter", WorkspaceTabKind::scene, WSKind::chapter, QString()},
                      DeleteCase{"SceneTabWithUnsavedWords", WorkspaceTabKind::scene, WSKind::scene, u" The ice cracked."_s},
                      DeleteCase{"ChapterTabWithUnsavedWords", WorkspaceTabKind::chapter, WSKind::chapter, u" The ice cracked."_s}),
    [](const auto &info) { return std::string(info.param.name); });

// Deleted offline, the item is gone from the cached tree and only the queued delete names it:
// its tab does not come back at the next start, not even to say that it was not found. One
// whose words wait in the queue comes back with them.
class TabsDeletedOffline : public TabsDeletedHere
{
};

TEST_P(TabsDeletedOffline, StayClosedAfterARestartUnlessTheirWordsWaitInTheQueue)
{
    const DeleteCase &row = GetParam();
    DocumentEditor *editor = openTabOf(row);
    ASSERT_NE(editor, nullptr);
    const QString tabId = deskWindow->tabId;
    goOffline();
    const Uuid deleted = row.deleted == WSKind::scene ? sceneId : chapterId;
    if (row.typed.isEmpty()) {
        deskWindow.reset();   // quit with the tab open
        deleteInAnotherRun(deleted, row.deleted);
        start();
        ASSERT_TRUE(spinUntil([&] { return deskWindow->workspace->projectId() && !deskWindow->workspace->isRestoring(); }));
    } else {
        // Saved offline into the queue, the words keep the tab open through the delete.
        deskWindow->typeAtEnd(sceneId, row.typed);
        editor->state().saveFocusedSceneNow();
        ASSERT_TRUE(spinUntil([&] { return deskWindow->queue().count() == 1 && !editor->state().isDirty(sceneId); }));
        deleteFromTree(deleted);
        restart();
    }
    deskWindow->tabId = tabId;
    if (row.typed.isEmpty()) {
        EXPECT_FALSE(isOpen(tabId)) << "the tab of the item deleted offline came back";
    } else {
        ASSERT_TRUE(isOpen(tabId)) << "the tab went with the words queued in it";
        EXPECT_TRUE(spinUntil([&] { return deskWindow->text(sceneId).contains(row.typed.trimmed()); }))
            << "the words queued are not shown: " << missingTexts().join(u" | "_s).toStdString();
    }
    EXPECT_TRUE(missingTexts().isEmpty()) << missingTexts().join(u" | "_s).toStdString();
    deskWindow->screenshot(u"tabs-deleted-offline-"_s + QString::fromLatin1(row.name).toLower());
    if (row.typed.isEmpty())
        return;

    // Back online, the replay sends the words and the delete: the words go on in a new scene,
    // and the tab with them, saying nothing is missing, told as the author's own delete.
    goOnline();
    ASSERT_TRUE(spinUntil([&] {
        const std::optional<Project> tree = finish(desk->client->projects.getAuthorCurrentProject(desk->profile.id));
        return deskWindow->queue().count() == 0 && tree && !findScene(*tree, sceneId.toString());
    }, 60s)) << "the replay never sent the delete";
    EXPECT_TRUE(spinUntil([&] { return keptOnServer(row.typed.trimmed()); }, 60s)) << "the words queued never reached a scene";
    EXPECT_TRUE(spinUntil([&] { return !isOpen(tabId) && deskWindow->workspace->layout().itemIds().size() == 1; }))
        << deskWindow->workspace->layout().itemIds().join(u", "_s).toStdString();
    EXPECT_TRUE(missingTexts().isEmpty()) << missingTexts().join(u" | "_s).toStdString();
    // The delete sent is the author's own, made in the run before.
    const QStringList told = deskWindow->notices();
    EXPECT_TRUE(std::ranges::any_of(told, [](const QString &text) { return text.startsWith(u"You deleted “Thaw” on this device while offline."_s); }))
        << told.join(u" | "_s).toStdString();
    for (const QString &text : told)
        EXPECT_FALSE(text.contains(u"another device"_s)) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Tabs, TabsDeletedOffline,
    ::testing::Values(DeleteCase{"SceneTabOfTheScene", WorkspaceTabKind::scene, WSKind::scene, QString()},
                      DeleteCase{"ChapterTabOfTheChapter", WorkspaceTabKind::chapter, WSKind::chapter, QString()},
                      DeleteCase{"SceneTabWithQueuedWords", WorkspaceTabKind::scene, WSKind::scene, u" The ice cracked."_s},
                      DeleteCase{"SceneTabWithQueuedWordsOfItsChapter", WorkspaceTabKind::scene, WSKind::chapter, u" The ice cracked."_s}),
    [](const auto &info) { return std::string(info.param.name); });

// A run deleted the item offline and quit, its tab open, before the connection came back; the
// next one starts online, while the server still has the item. The tab is restored once the
// replay has sent the delete, the author's own: it stays closed, as in the run that deleted it,
// and nothing tells of a delete made on another device.
class TabsOfAnOfflineDeleteReplayedAfterARestart : public TabsDeletedHere
{
};

TEST_P(TabsOfAnOfflineDeleteReplayedAfterARestart, StayClosed)
{
    const DeleteCase &row = GetParam();
    DocumentEditor *editor = openTabOf(row);
    ASSERT_NE(editor, nullptr);
    const QString tabId = deskWindow->tabId;
    goOffline();
    deskWindow.reset();   // quit with the tab open
    const Uuid deleted = row.deleted == WSKind::scene ? sceneId : chapterId;
    deleteInAnotherRun(deleted, row.deleted);
    goOnline();
    start();

    ASSERT_TRUE(spinUntil([&] {
        const std::optional<Project> tree = finish(desk->client->projects.getAuthorCurrentProject(desk->profile.id));
        return deskWindow->queue().count() == 0 && !deskWindow->queue().syncing && tree && !findScene(*tree, sceneId.toString());
    }, 60s)) << "the replay never sent the delete";
    ASSERT_TRUE(spinUntil([&] { return deskWindow->workspace->projectId() && !deskWindow->workspace->isRestoring(); }));
    // Restored before the replay sent the delete, the tab goes once the tree read after it comes.
    EXPECT_TRUE(spinUntil([&] { return !isOpen(tabId); })) << "the tab of the item the author deleted came back";
    EXPECT_TRUE(missingTexts().isEmpty()) << missingTexts().join(u" | "_s).toStdString();
    for (const QString &told : deskWindow->notices())
        EXPECT_FALSE(told.contains(u"another device"_s)) << told.toStdString();
    deskWindow->screenshot(u"tabs-offline-delete-replayed-after-a-restart-"_s + QString::fromLatin1(row.name).toLower());
}

INSTANTIATE_TEST_SUITE_P(
    Tabs, TabsOfAnOfflineDeleteReplayedAfterARestart,
    ::testing::Values(DeleteCase{"SceneTabOfTheScene", WorkspaceTabKind::scene, WSKind::scene, QString()},
                      DeleteCase{"ChapterTabOfTheChapter", WorkspaceTabKind::chapter, WSKind::chapter, QString()},
                      DeleteCase{"SceneTabOfItsChapter", WorkspaceTabKind::scene, WSKind::chapter, QString()}),
    [](const auto &info) { return std::string(info.param.name); });

// An earlier run left words of the scene in its recovery copy, which the editor offers again
// after the restart; the author has not taken them yet when the replay sends the scene's delete,
// queued behind words of its own. Keeping the words the tab shows must not write over the copy
// nor let it go: the earlier words stay in their copy, offered as the copies of deleted scenes
// are, told as the author's own delete.
class AnEarlierRunsCopyOfASceneDeletedOffline : public TabsDeletedHere
{
protected:
    bool keptInACopy(const QString &text)
    {
        const std::shared_ptr<CacheStore> cache = deskWindow->container.read(cacheStoreProvider);
        return std::ranges::any_of(scenesWithRecoveryCopies(*cache), [&](const Uuid &scene) {
            const std::optional<RecoveryCopy> copy = readRecoveryCopy(*cache, scene);
            return copy && copy->content.contains(text);
        });
    }
};

TEST_P(AnEarlierRunsCopyOfASceneDeletedOffline, OutlivesTheKeepingOfTheWordsTheTabShows)
{
    const DeleteCase &row = GetParam();
    const QString earlier = u"The river woke."_s;
    ASSERT_TRUE(spinUntil([&] { return deskWindow->workspace->projectId() && !deskWindow->workspace->isRestoring(); }));
    DocumentEditor *editor = deskWindow->open(sceneId);
    ASSERT_NE(editor, nullptr);
    const QString tabId = deskWindow->tabId;
    goOffline();
    deskWindow->typeAtEnd(sceneId, row.typed);
    editor->state().saveFocusedSceneNow();
    ASSERT_TRUE(spinUntil([&] { return deskWindow->queue().count() == 1 && !editor->state().isDirty(sceneId); }));
    deleteFromTree(row.deleted == WSKind::scene ? sceneId : chapterId);
    offerRecoveryCopy(*deskWindow->container.read(cacheStoreProvider), sceneId,
                      u"[{\"insert\":\"Thaw. "_s + earlier + u"\\n\"}]"_s, RecoveryPlace{.title = u"Thaw"_s, .chapterId = chapterId});
    restart();
    deskWindow->tabId = tabId;
    ASSERT_TRUE(spinUntil([&] {
        DocumentEditor *shown = deskWindow->editor();
        return shown && shown->state().recoveryOffer(sceneId).has_value();
    })) << "the earlier run's words are not offered";

    goOnline();
    ASSERT_TRUE(spinUntil([&] {
        const std::optional<Project> tree = finish(desk->client->projects.getAuthorCurrentProject(desk->profile.id));
        return deskWindow->queue().count() == 0 && tree && !findScene(*tree, sceneId.toString());
    }, 60s)) << "the replay never sent the delete";
    EXPECT_TRUE(spinUntil([&] { return keptOnServer(row.typed.trimmed()); }, 60s)) << "the words queued never reached a scene";
    EXPECT_TRUE(spinUntil([&] { return keptOnServer(earlier) || keptInACopy(earlier); }, 60s)) << "the earlier run's words are lost";
    // Offered as the copies of deleted scenes are, told as the author's own delete.
    const auto offered = [&]() -> std::optional<DeletedSceneCopy> {
        for (const DeletedSceneCopy &copy : deskWindow->container.read(deletedSceneCopiesProvider).copies)
            if (copy.sceneId == sceneId)
                return copy;
        return std::nullopt;
    };
    ASSERT_TRUE(spinUntil([&] { return offered().has_value(); }, 60s)) << "the earlier run's words are not offered";
    EXPECT_EQ(deletedSceneCopyNotice(*offered()), u"You deleted “Thaw” on this device while offline; the words typed into it here were kept."_s);
    EXPECT_TRUE(offered()->content.contains(earlier));
    deskWindow->screenshot(u"earlier-runs-copy-of-a-scene-deleted-offline-"_s + QString::fromLatin1(row.name).toLower());
}

INSTANTIATE_TEST_SUITE_P(
    Tabs, AnEarlierRunsCopyOfASceneDeletedOffline,
    ::testing::Values(DeleteCase{"OfTheScene", WorkspaceTabKind::scene, WSKind::scene, u" The ice cracked."_s},
                      DeleteCase{"OfItsChapter", WorkspaceTabKind::scene, WSKind::chapter, u" The ice cracked."_s}),
    [](const auto &info) { return std::string(info.param.name); });

// A chapter's tab, one of whose scenes the author deletes offline after typing into it: the
// chapter goes on without that scene, as the author asked, while its words wait in the queue,
// and its status line counts the scenes it shows, not the one deleted. Back online the queue
// sends the words and then the delete, as it would have gone online: the words go with the scene
// the author deleted, and nothing tells of a delete made elsewhere or of words kept.
class ChapterTabOfASceneDeletedOffline : public TabsDeletedHere
{
};

TEST_P(ChapterTabOfASceneDeletedOffline, GoesOnWithoutItAndCountsOnlyWhatItShows)
{
    const DeleteCase &row = GetParam();
    const Uuid melt = finish(desk->client->projects.createScene(NewSceneRequest{.chapterId = chapterId, .name = u"Melt"_s}))->id;
    deskWindow.reset();
    start();
    ASSERT_TRUE(spinUntil([&] { return deskWindow->workspace->projectId() && !deskWindow->workspace->isRestoring(); }));
    DocumentEditor *editor = deskWindow->openChapter(chapterId, {sceneId, melt});
    ASSERT_NE(editor, nullptr);
    const QString tabId = deskWindow->tabId;
    const auto wordsShown = [&] {
        DocumentEditor *shown = deskWindow->editor();
        return shown ? shown->statusBar()->findChild<QLabel *>(u"wordCount"_s)->text() : QString();
    };
    goOffline();
    deskWindow->typeAtEnd(sceneId, row.typed);
    editor->state().saveFocusedSceneNow();
    ASSERT_TRUE(spinUntil([&] { return deskWindow->queue().count() == 1 && !editor->state().isDirty(sceneId); }));
    EXPECT_EQ(wordsShown(), u"Words: 6"_s);
    deskWindow->screenshot(u"chapter-tab-scene-deleted-offline-01-typed"_s);
    deleteFromTree(sceneId);
    ASSERT_TRUE(isOpen(tabId)) << "the chapter's tab went with one of its scenes";
    ASSERT_TRUE(spinUntil([&] {
        DocumentEditor *shown = deskWindow->editor();
        return shown && std::ranges::none_of(shown->state().renderedScenes(), [&](const Scene &scene) { return scene.id == sceneId; });
    })) << "the chapter still shows the scene the author deleted";
    EXPECT_TRUE(spinUntil([&] { return wordsShown() == u"Words: 0"_s; })) << "the status line counts the deleted scene: "
                                                                           << wordsShown().toStdString();
    EXPECT_TRUE(missingTexts().isEmpty()) << missingTexts().join(u" | "_s).toStdString();
    EXPECT_TRUE(deskWindow->notices().isEmpty()) << deskWindow->notices().join(u" | "_s).toStdString();
    deskWindow->screenshot(u"chapter-tab-scene-deleted-offline-02-deleted"_s);

    goOnline();
    ASSERT_TRUE(spinUntil([&] {
        const std::optional<Project> tree = finish(desk->client->projects.getAuthorCurrentProject(desk->profile.id));
        return deskWindow->queue().count() == 0 && !deskWindow->queue().syncing && tree && !findScene(*tree, sceneId.toString());
    }, 60s)) << "the replay never sent the delete";
    EXPECT_FALSE(keptOnServer(row.typed.trimmed())) << "the words outlived the scene the author deleted with them";
    EXPECT_TRUE(isOpen(tabId));
    EXPECT_TRUE(missingTexts().isEmpty()) << missingTexts().join(u" | "_s).toStdString();
    for (const QString &told : deskWindow->notices())
        EXPECT_FALSE(told.contains(u"another device"_s) || told.contains(u"kept"_s)) << told.toStdString();
    deskWindow->screenshot(u"chapter-tab-scene-deleted-offline-03-replayed"_s);
}

INSTANTIATE_TEST_SUITE_P(Tabs, ChapterTabOfASceneDeletedOffline,
                         ::testing::Values(DeleteCase{"ChapterTab", WorkspaceTabKind::chapter, WSKind::scene, u" The ice cracked."_s}),
                         [](const auto &info) { return std::string(info.param.name); });

// The tabs on a book or a draft (its details, corkboard, plot grid) close with it as those of
// its scenes do, rather than stay saying that it was not found.
class BookTabsDeletedHere : public TabsDeletedHere
{
};

TEST_P(BookTabsDeletedHere, CloseWithTheBookOrDraft)
{
    const DeleteCase &row = GetParam();
    ASSERT_TRUE(spinUntil([&] { return deskWindow->workspace->projectId() && !deskWindow->workspace->isRestoring(); }));
    const WorkspaceTab iceTab(WorkspaceTabKind::scene, floes.toString(), u"Floes"_s);
    const WorkspaceTab opened(row.opened, (row.opened == WorkspaceTabKind::book ? bookTwo : spareDraft).toString(), u"Two"_s);
    deskWindow->workspace->openTab(iceTab);
    deskWindow->workspace->openTab(opened);
    ASSERT_TRUE(spinUntil([&] { return deskWindow->area->content(opened.id()) != nullptr; }));

    deleteFromTree(row.deleted == WSKind::book ? bookTwo : spareDraft);
    EXPECT_TRUE(spinUntil([&] { return !isOpen(opened.id()); })) << "the tab of the deleted " << (row.deleted == WSKind::book ? "book" : "draft") << " stays open";
    EXPECT_TRUE(missingTexts().isEmpty()) << missingTexts().join(u" | "_s).toStdString();
    EXPECT_TRUE(isOpen(iceTab.id())) << "a tab of what the delete left closed";
    deskWindow->screenshot(u"tabs-deleted-here-"_s + QString::fromLatin1(row.name).toLower());
}

INSTANTIATE_TEST_SUITE_P(
    Tabs, BookTabsDeletedHere,
    ::testing::Values(DeleteCase{"BookTabOfTheBook", WorkspaceTabKind::book, WSKind::book, QString()},
                      DeleteCase{"CorkboardOfItsBook", WorkspaceTabKind::corkboard, WSKind::book, QString()},
                      DeleteCase{"CorkboardOfTheDraft", WorkspaceTabKind::corkboard, WSKind::draft, QString()},
                      DeleteCase{"PlotGridOfTheDraft", WorkspaceTabKind::plotGrid, WSKind::draft, QString()}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::app::testing
