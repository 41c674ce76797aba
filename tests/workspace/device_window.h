// tests/workspace/device_window.h: one device of an author with two, as the shell shows it: the
// offline banner over the workspace section, with its own cache, preferences, session and
// connection, against the local server; and the author's ways with its scene editors.
#pragma once

#include "app/components/manuscript/document_editor.h"
#include "app/dialogs/scene_conflict_dialog.h"
#include "app/shell/offline_banner.h"
#include "app/state/app_context.h"
#include "app/state/preference_store.h"
#include "app/workspace/docking_area.h"
#include "app/workspace/live_reload_notices.h"
#include "app/workspace/workspace_content_factory.h"
#include "app/workspace/workspace_controller.h"
#include "app/workspace/workspace_section.h"
#include "richtext/editor/rich_editor.h"
#include "tests/app/device_fixture.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace brevadine::app::testing {

using namespace Qt::StringLiterals;

// The text becomes one insert operation in a JSON array, with the newline that ends a document
// added here: "Hi" gives [{"insert":"Hi\n"}]. Callers pass the text without that newline, or the
// scene ends in two.
inline QString deltaOf(const QString &text)
{
    return QString::fromStdString(common::Json::array({common::Json{{"insert", (text + u'\n').toStdString()}}}).dump());
}

// One device as the shell shows it: the offline banner over the workspace section.
struct DeviceWindow
{
    // `prepare` overrides more of the device's state before anything reads it.
    DeviceWindow(server::testing::SignedInAuthor &author, const Uuid &projectId,
                 std::shared_ptr<ConnectivitySource> connection = nullptr,
                 const std::function<void(ProviderContainer &)> &prepare = {})
    {
        store = CacheStore::open(cacheFolder.path());
        container.overrideWithValue(cacheStoreProvider, store);
        // Only the raw client pointer goes into the container, so the author object must outlive
        // this window.
        container.overrideWithValue(clientProvider, author.client.get());
        container.overrideWithValue(authorProfileProvider,
                                    AsyncValue<std::optional<AuthorProfile>>::data(std::optional(author.profile)));
        // A connection given by the caller takes the place of the switchable one, and toggling the
        // member `connectivity` then does not reach this container. The cast gives both branches
        // one type.
        container.overrideWithValue(connectivitySourceProvider,
                                    connection ? connection : std::shared_ptr<ConnectivitySource>(connectivity));
        container.overrideWithValue(preferenceStoreProvider, PreferenceStore::settingsFile(prefsFolder.filePath(u"prefs.ini"_s)));
        // The project is set on a copy, so the author's own profile stays as it was and a second
        // device can open with another project.
        AuthorProfile profile = author.profile;
        profile.currentProjectId = projectId;
        appContext(container).authorProfile = profile;
        if (prepare)
            prepare(container);
        // The callback does nothing; what matters is the subscription, held in a member for as
        // long as the device lives.
        queueWatch = container.listen(writeQueueProvider, [](const WriteQueueState *, const WriteQueueState &) {});
        // The initial load is waited for before the controller is read and any widget is built on
        // the container.
        finish(futureOf(container, initialLoadProvider));
        workspace = container.read(workspaceControllerProvider).get();
        window = std::make_unique<QWidget>();
        auto *column = new QVBoxLayout(window.get());
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        banner = new OfflineBanner(container, window.get());
        column->addWidget(banner);
        auto *section = new WorkspaceSection(container, window.get());
        // Stretch 1 gives the section all the spare height, while the banner keeps to its own.
        column->addWidget(section, 1);
        area = section->dockingArea();
        window->resize(1100, 700);
        // The lookups of notices and dialogs below ask isVisible(), which is false for every child
        // of a window that was not shown.
        window->show();
    }
    ~DeviceWindow()
    {
        // The widgets were built on the container, so they go first; settle() then runs while
        // container, store and connection still exist.
        window.reset();
        protocol::testing::settle();
    }

    DocumentEditor *editorOf(const QString &tabId) const
    {
        // Looked up anew on each call, because a tab's content can be closed or rebuilt. Null when
        // the tab has no content or its content has no document editor.
        WorkspaceTabContent *content = area ? area->content(tabId) : nullptr;
        return content ? content->documentEditor() : nullptr;
    }
    // The scene's tab, opened and loaded.
    DocumentEditor *open(const Uuid &sceneId)
    {
        const WorkspaceTab tab(WorkspaceTabKind::scene, sceneId.toString(), u"Thaw"_s);
        // Kept before the waits, so editor() and the text helpers refer to this tab even when
        // opening it times out.
        tabId = tab.id();
        // The tab is opened only once a project is set and the restoring of its workspace is over.
        if (!spinUntil([&] { return workspace->projectId() && !workspace->isRestoring(); }))
            return nullptr;
        workspace->openTab(tab);
        DocumentEditor *editor = nullptr;
        const bool loaded = spinUntil([&] {
            editor = editorOf(tabId);
            // Both are needed: the state must hold the scene's text, and the typing helpers
            // dereference the scene's editor widget.
            return editor && editor->state().isLoaded(sceneId) && editor->sceneEditor(sceneId);
        });
        // After a timeout `editor` may point to an editor that is not loaded yet, so the flag
        // decides and the caller gets null.
        return loaded ? editor : nullptr;
    }
    // The chapter's tab, opened with each of the scenes given loaded.
    DocumentEditor *openChapter(const Uuid &chapterId, const std::vector<Uuid> &scenes)
    {
        const WorkspaceTab tab(WorkspaceTabKind::chapter, chapterId.toString(), u"Snow"_s);
        tabId = tab.id();
        if (!spinUntil([&] { return workspace->projectId() && !workspace->isRestoring(); }))
            return nullptr;
        workspace->openTab(tab);
        DocumentEditor *editor = nullptr;
        const bool loaded = spinUntil([&] {
            editor = editorOf(tabId);
            // Every scene must be loaded in the same pass. An empty list is satisfied as soon as
            // the tab has an editor.
            return editor && std::ranges::all_of(scenes, [&](const Uuid &id) {
                       return editor->state().isLoaded(id) && editor->sceneEditor(id);
                   });
        });
        return loaded ? editor : nullptr;
    }
    // The editor of the tab last passed to open() or openChapter(); the text and typing helpers
    // all work on it.
    DocumentEditor *editor() const { return editorOf(tabId); }
    // The workspace's notices of changes made elsewhere that show, the oldest first.
    std::vector<LiveReloadNotice *> shownNotices() const
    {
        const WorkspaceSection *section = window->findChild<WorkspaceSection *>();
        std::vector<LiveReloadNotice *> shown = section ? section->liveReloadNotices()->shown() : std::vector<LiveReloadNotice *>();
        // A notice may still be listed while its widget is hidden; those are dropped and the order
        // of the rest is kept.
        std::erase_if(shown, [](const LiveReloadNotice *notice) { return !notice->isVisible(); });
        return shown;
    }
    // The newest of them.
    QString notice() const
    {
        const std::vector<LiveReloadNotice *> shown = shownNotices();
        return shown.empty() ? QString() : shown.back()->text();
    }
    QStringList notices() const
    {
        QStringList texts;
        for (const LiveReloadNotice *notice : shownNotices())
            texts << notice->text();
        return texts;
    }
    QString text(const Uuid &sceneId) const
    {
        DocumentEditor *shown = editor();
        // Read from the controller's document, not from the widget; an empty string also stands
        // for no editor.
        return shown ? shown->state().controllerFor(sceneId).document().toPlainText() : QString();
    }
    // Keys at the end of the scene, as the author types them.
    void typeAtEnd(const Uuid &sceneId, const QString &keys) const
    {
        // Qt gives keyboard focus only within the active window, so with two devices open the one
        // typed into must be made active first.
        QApplication::setActiveWindow(window.get());
        // Nothing is checked for null here: the scene must have been opened and loaded before.
        richtext::RichRawEditor &raw = editor()->sceneEditor(sceneId)->rawEditor();
        raw.setFocus(Qt::OtherFocusReason);
        QTest::keyClick(&raw, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(&raw, keys);
    }
    void typeAtStart(const Uuid &sceneId, const QString &keys) const
    {
        QApplication::setActiveWindow(window.get());
        richtext::RichRawEditor &raw = editor()->sceneEditor(sceneId)->rawEditor();
        raw.setFocus(Qt::OtherFocusReason);
        // Ctrl+Home puts the caret before the first character, wherever it stood.
        QTest::keyClick(&raw, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClicks(&raw, keys);
    }
    // The scene's text up to the caret, where the author's next key goes.
    QString beforeCaret(const Uuid &sceneId) const
    {
        DocumentEditor *shown = editor();
        if (!shown)
            return QString();
        const richtext::RichController &controller = shown->state().controllerFor(sceneId);
        // The extent is the moving end of the selection: in "Snow fell" with the extent at 4 this
        // gives "Snow".
        return controller.document().toPlainText().left(controller.selection().extent());
    }
    SceneConflictDialog *dialog() const
    {
        // Closed dialogs may linger as hidden children of the window, so the first visible one is
        // taken.
        for (SceneConflictDialog *shown : window->findChildren<SceneConflictDialog *>())
            if (shown->isVisible())
                return shown;
        return nullptr;
    }
    void screenshot(const QString &name) const
    {
        QApplication::processEvents();
        QPixmap picture = window->grab();
        if (SceneConflictDialog *shown = dialog()) {
            QPainter painter(&picture);
            const QPixmap over = shown->grab();
            // The dialog is grabbed separately and painted centred: one of 500 by 300 over a
            // picture of 1100 by 700 lands at 300, 200.
            painter.drawPixmap((picture.width() - over.width()) / 2, (picture.height() - over.height()) / 2, over);
        }
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        folder.mkpath(u"."_s);
        EXPECT_TRUE(picture.save(folder.filePath(name + u".png"_s)));
    }
    const WriteQueueState &queue() { return writeQueueProvider.notifier(container).state(); }

    // Members are destroyed in reverse order, so the temporary folders are deleted last, after the
    // container and the store that use them.
    QTemporaryDir cacheFolder;
    QTemporaryDir prefsFolder;
    std::shared_ptr<CacheStore> store;
    std::shared_ptr<SwitchableConnectivity> connectivity = std::make_shared<SwitchableConnectivity>();
    ProviderContainer container;
    Subscription queueWatch;   // after the container: closed before it goes
    WorkspaceController *workspace = nullptr;
    QString tabId;
    std::unique_ptr<QWidget> window;   // last: it goes first
    // This and `area` point to widgets owned by the window and dangle once it is reset.
    OfflineBanner *banner = nullptr;
    DockingArea *area = nullptr;
};

} // namespace brevadine::app::testing
