// app/workspace/workspace_content_factory.cpp
#include "app/workspace/workspace_content_factory.h"

#include "app/notes/note_editor.h"
#include "app/research_board/research_board_editor.h"

#include "app/book_details/book_details_view.h"
#include "app/comic_studio/comic_book_studio.h"
#include "app/components/manuscript/document_editor.h"
#include "app/components/tab_content_message.h"
#include "app/local/swapped_ids.h"
#include "app/local/write_queue.h"
#include "app/mind_map/mind_map_editor.h"
#include "app/picture_studio/picture_book_studio.h"
#include "app/plot/plotting_editor.h"
#include "app/plot_grid/corkboard_view.h"
#include "app/plot_grid/plot_grid_view.h"
#include "app/screenplay/screenplay_project_start.h"
#include "app/screenplay/screenplay_workspace.h"
#include "app/social/blog_post_editor.h"
#include "app/state/deleted_scene_rescue.h"
#include "app/state/live_reload.h"
#include "app/state/local_deletes.h"
#include "app/state/planning_items.h"
#include "app/state/plot_state.h"
#include "app/state/project_state.h"
#include "app/state/timeline_state.h"
#include "app/state/workspace_tabs.h"
#include "app/state/world_state.h"
#include "app/theme/brevadine_colors.h"
#include "app/timeline/timeline_editor.h"
#include "app/workspace/workspace_controller.h"
#include "app/world/world_node_editor.h"
#include "protocol/client/notice_text.h"
#include "richtext/controller/shared_clipboard.h"

#include <QVBoxLayout>

#include <functional>

namespace brevadine::app {

using protocol::Project;

// Follows the current project and shows what a lookup in it finds. The first load shows the
// indicator; while the project is refreshed the view at hand stays.
class ProjectLookupContent : public QWidget
{
public:
    ProjectLookupContent(ProviderContainer &container, QWidget *parent) : QWidget(parent), m_container(container)
    {
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
    }

    // Shows what the current project holds now, and then with each refresh.
    void start()
    {
        m_watch = m_container.listen(
            initialLoadProvider,
            [this](const auto *, const AsyncValue<std::optional<Project>> &project) {
                if (const std::optional<Project> *value = project.valueOrNull())
                    show(*value);
                else if (!m_current)
                    place(new TabContentMessage(m_container, QString(), this));
            },
            true);
    }
    void stopFollowing() { m_watch.close(); }
    // Reads what it shows anew without being made again, so that an editor keeps its view, its
    // selection and a drag under way; false when only a new view can.
    virtual bool readAnewInPlace() { return false; }

protected:
    // Called with each project value that has data; returns the view to show, or a missing text.
    virtual void show(const std::optional<Project> &project) = 0;

    void place(QWidget *view)
    {
        if (m_current == view)
            return;
        m_layout->addWidget(view);
        if (isVisible())
            view->show();   // now, not after the layout's next pass: an editor may take the keyboard
        QWidget *old = std::exchange(m_current, view);
        delete old;   // after the new one is in: an editor registers before the old one goes
    }
    void showMissing(const QString &text)
    {
        if (auto *message = qobject_cast<TabContentMessage *>(m_current); message && message->text() == text)
            return;
        place(new TabContentMessage(m_container, text, this));
    }

    ProviderContainer &m_container;
    QWidget *m_current = nullptr;

private:
    QVBoxLayout *m_layout;
    Subscription m_watch;
};

namespace {

// The book that holds the chapter.
std::optional<protocol::Uuid> bookOf(const Project &project, const protocol::Uuid &chapterId)
{
    for (const protocol::Book &book : project.books.value_or(protocol::RecordList<protocol::Book>()))
        for (const protocol::Draft &draft : book.drafts.value_or(protocol::RecordList<protocol::Draft>()))
            for (const protocol::Chapter &chapter : draft.chapters.value_or(protocol::RecordList<protocol::Chapter>()))
                if (chapter.id == chapterId)
                    return book.id;
    return std::nullopt;
}

// A scene tab shows the manuscript editor on its scene, a chapter tab on the whole chapter.
class ManuscriptTabContent final : public ProjectLookupContent
{
public:
    // A view built in place of another takes over the place of the author in its editor.
    ManuscriptTabContent(ProviderContainer &container, WorkspaceController &controller, WorkspaceTab tab,
                         std::optional<EditorPlace> resumed, QWidget *parent)
        : ProjectLookupContent(container, parent), m_controller(&controller), m_tab(std::move(tab)), m_resumed(std::move(resumed))
    {
        setObjectName(QStringLiteral("manuscriptTabContent"));
        connect(&controller, &WorkspaceController::keyboardRequested, this, [this](const QString &tabId) {
            if (tabId == m_tab.id() && editor() && m_keyboardScene && m_controller->takeKeyboardRequest(tabId))
                editor()->takeKeyboard(*m_keyboardScene);
        });
        start();
    }
    [[nodiscard]] DocumentEditor *editor() const { return qobject_cast<DocumentEditor *>(m_current); }

    // The tab moved to its item's server id: the editor follows in place and registers anew.
    void takeServerId(const WorkspaceTab &moved)
    {
        m_tab = moved;
        followSwappedScenes();
        if (DocumentEditor *shown = editor(); shown && m_controller)
            m_controller->registerEditor(m_tab.id(), &shown->state());
        const AsyncValue<std::optional<Project>> tree = m_container.read(initialLoadProvider);
        if (const std::optional<Project> *project = tree.valueOrNull())
            show(*project);   // the inputs name the new tab
    }

protected:
    void show(const std::optional<Project> &project) override
    {
        const bool sceneTab = m_tab.kind() == WorkspaceTabKind::scene;
        followSwappedScenes();
        const bool beforeSwap = project && predatesSwap(*project);   // also learns which swaps a tree has shown
        if (project && editor() && (beforeSwap || predatesRescue(*project)))
            return;   // a tree read before the replay or the rescue: the editor stays as it is until the fresh one
        std::optional<protocol::Chapter> chapter;
        std::optional<protocol::Uuid> sceneId;
        QString title;
        if (project && sceneTab) {
            if (const auto found = findScene(*project, m_tab.targetId())) {
                chapter = found->first;
                sceneId = found->second.id;
                title = found->second.title;
            }
        } else if (project) {
            chapter = findChapter(*project, m_tab.targetId());
            if (chapter)
                title = chapter->title;
        }
        if (project && sceneTab && !chapter && !editor())
            if (auto queued = sceneOfQueuedWords(*project)) {
                sceneId = queued->second.id;
                title = queued->second.title;
                chapter = std::move(queued->first);
            }
        // Words typed here into a scene that another device deleted are kept as a new scene;
        // the editor stays until they are.
        if (keepWordsOfDeletedScenes(project, chapter) || !m_keeping.empty())
            return;
        if (!chapter && (holdsWordsNotKept() || (editor() && replayPending())))
            return;   // the author can still copy the words; or the replay is yet to name the item
        if (!chapter && editor() && deletedHere())
            return;   // the controller closes the tab, or keeps it open on the words not saved yet
        if (!chapter) {
            if (!m_keptNotice) {
                // Said once, also in the notices: the editor that knew the title goes next.
                m_keptNotice = deletedElsewhereNotice(project);
                if (m_keptNotice)
                    liveReloadProvider.notifier(m_container).tell(m_tab.id(), *m_keptNotice);
            }
            showMissing(m_keptNotice.value_or(sceneTab ? tr("Scene not found") : tr("Chapter not found")));
            return;
        }
        // The tab's title follows a rename, made here or on another device: the stored layout
        // would otherwise bring the old name back at every start.
        if (m_controller)
            m_controller->updateTabTitle(m_tab.id(), title);
        // The scene a request for the keyboard goes to: the tab's own, or the chapter's first.
        m_keyboardScene = sceneId;
        if (!sceneId && chapter->scenes && !chapter->scenes->empty())
            m_keyboardScene = chapter->scenes->front().id;
        DocumentEditorInputs inputs{.sceneId = sceneId, .chapter = chapter, .tabId = m_tab.id()};
        const QPointer<WorkspaceController> controller = m_controller;
        const QString tabId = m_tab.id();
        inputs.onEditorCreated = [controller, tabId](DocumentEditorState &state) {
            if (controller)
                controller->registerEditor(tabId, &state);
        };
        inputs.onEditorDisposed = [controller, tabId](DocumentEditorState &state) {
            if (controller)
                controller->unregisterEditor(tabId, &state);
        };
        // A world node named in the text opens in its own tab, from its hover card or a click.
        ProviderContainer *container = &m_container;
        inputs.onOpenWorldNode = [container, controller](const protocol::Uuid &nodeId) {
            if (controller)
                openWorldNodeTab(*container, *controller, nodeId);
        };
        if (DocumentEditor *shown = editor()) {
            shown->setInputs(std::move(inputs));   // the fresh chapter; the editor keeps its state
            return;
        }
        DocumentEditorServices services{.container = &m_container,
                                        .clipboard = m_container.read(editorClipboardProvider),
                                        .saveContent = m_container.read(tabSceneSaveProvider)};
        m_projectId = project->id;
        m_bookId = bookOf(*project, chapter->id);
        auto *made = new DocumentEditor(std::move(services), std::move(inputs), this);
        if (const std::optional<EditorPlace> resumed = std::exchange(m_resumed, std::nullopt))
            made->resumeAt(*resumed);
        else if (m_keyboardScene && m_controller && m_controller->takeKeyboardRequest(m_tab.id()))
            made->takeKeyboard(*m_keyboardScene);
        place(made);
    }

private:
    // The editor's scenes made offline that got their server ids take them in place.
    void followSwappedScenes()
    {
        DocumentEditor *shown = editor();
        if (!shown)
            return;
        const SwappedIds swapped = m_container.read(swappedIdsProvider);
        if (swapped.empty())
            return;
        std::vector<std::pair<protocol::Uuid, protocol::Uuid>> renames;
        for (const protocol::Scene &scene : shown->state().renderedScenes())
            if (const protocol::Uuid server = serverIdOf(swapped, scene.id); server != scene.id)
                renames.emplace_back(scene.id, server);
        for (const auto &[from, to] : renames)
            shown->renameScene(from, to, m_tab.id());
        if (m_keyboardScene)
            m_keyboardScene = serverIdOf(swapped, *m_keyboardScene);
    }

    // Whether the tree is older than the replay that gave the tab's item or one of its scenes its
    // server id: it names the temporary id still, or not yet the server's. Once a tree named the
    // server's id, one that does not has lost the item since (deleted elsewhere): the swap is no
    // reason to wait then, and words typed into the item are kept as for any deleted scene.
    [[nodiscard]] bool predatesSwap(const Project &project)
    {
        const DocumentEditor *shown = editor();
        const auto holds = [&project](const QString &id) { return findScene(project, id) || findChapter(project, id); };
        for (const auto &[temporary, server] : m_container.read(swappedIdsProvider)) {
            if (holds(server) && !holds(temporary)) {
                m_swapsSeen.insert(server);
                continue;
            }
            const bool ours = server == m_tab.targetId()
                              || (shown && std::ranges::any_of(shown->state().renderedScenes(),
                                                               [&](const protocol::Scene &scene) { return scene.id.toString() == server; }));
            if (ours && (holds(temporary) || !m_swapsSeen.contains(server)))
                return true;
        }
        return false;
    }

    // The scenes of the editor with unsaved words that the project no longer holds, deleted by
    // another device (not by this one, whose author chose to let them go; nor renamed to their
    // server id by a replay): each one's words are held and saved as a new scene. True when it
    // started keeping any.
    bool keepWordsOfDeletedScenes(const std::optional<Project> &project, const std::optional<protocol::Chapter> &chapter)
    {
        DocumentEditor *shown = editor();
        if (!shown || !project || project->id != m_projectId)
            return false;
        DocumentEditorState &state = shown->state();
        const std::optional<protocol::Chapter> &was = state.inputs().chapter;
        if (!was)
            return false;
        const LocalDeletes &deletedHere = *m_container.read(localDeletesProvider);
        if (chapterDeletedHere(*was))
            return false;
        if (replayPending())
            return false;
        const QueuedEntries queued = queuedEntries();
        const SwappedIds swapped = m_container.read(swappedIdsProvider);
        bool started = false;
        for (const protocol::Scene &scene : state.renderedScenes()) {
            if (m_keeping.contains(scene.id) || m_notKept.contains(scene.id) || deletedHere.contains(scene.id)
                || serverIdOf(swapped, scene.id.toString()))
                continue;
            if (chapter && chapter->id == was->id && chapter->scenes
                && std::ranges::any_of(*chapter->scenes, [&](const protocol::Scene &each) { return each.id == scene.id; }))
                continue;
            if (findScene(*project, scene.id.toString()))
                continue;   // moved to another chapter: its saves still find it
            if (names(queued, scene.id.toString()))
                continue;   // made or changed offline, not on the server yet
            // Words this device saved moments ago went with a delete made on a device that had not
            // read them yet: they are kept as unsaved ones are.
            std::optional<UnsavedSceneWords> words = state.holdUnsavedWords(scene.id, savedHereMomentsAgo(scene.id));
            if (!words)
                continue;
            const DeletedScene deleted{.id = scene.id, .title = scene.title, .chapterId = was->id, .draftId = was->draftId,
                                       .bookId = m_bookId, .deletedBy = deleterOf(scene.id, *was)};
            const SceneWords unsaved{.content = std::move(words->content), .wordCount = words->words,
                                     .wordCountDiff = words->wordsSinceSave, .characterCount = words->characters};
            m_keeping.insert(scene.id);
            started = true;
            keepDeletedSceneWords(deleted, unsaved, &state);   // runs on by itself
        }
        return started;
    }

    // A delete this device's queue sent, in this run or an earlier one, is the author's own: the
    // scene (or what held it) stood in the tree the run started with, read before the replay.
    [[nodiscard]] SceneDeletedBy deleterOf(const protocol::Uuid &sceneId, const protocol::Chapter &was) const
    {
        const LocalDeletes &deletedHere = *m_container.read(localDeletesProvider);
        const bool sent = deletedHere.sentFromQueue(sceneId) || deletedHere.sentFromQueue(was.id) || deletedHere.sentFromQueue(was.draftId)
                          || (m_bookId && deletedHere.sentFromQueue(*m_bookId));
        return sent ? SceneDeletedBy::thisDeviceOffline : SceneDeletedBy::anotherDevice;
    }

    [[nodiscard]] bool chapterDeletedHere(const protocol::Chapter &was) const
    {
        const LocalDeletes &deletedHere = *m_container.read(localDeletesProvider);
        return deletedHere.contains(was.id) || deletedHere.contains(was.draftId) || (m_bookId && deletedHere.contains(*m_bookId));
    }

    // The tab's item went with a delete made on this device, in this run or sent by its queue's
    // replay after a restart: the author's own either way.
    [[nodiscard]] bool deletedHere() const
    {
        const LocalDeletes &deletes = *m_container.read(localDeletesProvider);
        if (const DocumentEditor *shown = editor(); shown && shown->state().inputs().chapter) {
            const protocol::Chapter &was = *shown->state().inputs().chapter;
            if (deletes.byThisDevice(was.id) || deletes.byThisDevice(was.draftId) || (m_bookId && deletes.byThisDevice(*m_bookId)))
                return true;
        }
        try {
            return deletes.byThisDevice(protocol::Uuid::parse(m_tab.targetId()));
        } catch (const std::exception &) {
            return false;   // no id of the server's shape: nothing deleted it here
        }
    }

    [[nodiscard]] bool savedHereMomentsAgo(const protocol::Uuid &sceneId) const
    {
        try {
            return liveReloadProvider.notifier(m_container).isSavedBySelf(sceneId);
        } catch (const std::exception &) {
            return false;   // no live updates: no saves of this device known
        }
    }

    // The scene or chapter this tab's editor showed is gone from the project by another device's
    // delete: said by name, rather than as an item never found.
    [[nodiscard]] std::optional<QString> deletedElsewhereNotice(const std::optional<Project> &project) const
    {
        const DocumentEditor *shown = editor();
        if (!shown || !project || project->id != m_projectId)
            return std::nullopt;
        const DocumentEditorState &state = shown->state();
        const std::optional<protocol::Chapter> &was = state.inputs().chapter;
        if (m_tab.kind() == WorkspaceTabKind::chapter) {
            if (!was || was->id.toString() != m_tab.targetId() || chapterDeletedHere(*was))
                return std::nullopt;
            return chapterDeletedElsewhereNotice(was->title);
        }
        if (m_tab.kind() != WorkspaceTabKind::scene)
            return std::nullopt;
        const auto target = std::ranges::find_if(state.renderedScenes(),
                                                 [&](const protocol::Scene &scene) { return scene.id.toString() == m_tab.targetId(); });
        if (!was || target == state.renderedScenes().end() || chapterDeletedHere(*was)
            || m_container.read(localDeletesProvider)->contains(target->id))
            return std::nullopt;
        return sceneDeletedElsewhereNotice(target->title);
    }

    QCoro::Task<> keepDeletedSceneWords(DeletedScene scene, SceneWords words, QPointer<DocumentEditorState> state)
    {
        const QPointer<ManuscriptTabContent> self(this);
        ProviderContainer &container = m_container;
        const common::LifetimeToken alive = container.alive();
        const QString tabId = m_tab.id();
        const protocol::Uuid sceneId = scene.id;
        const int keptWords = int(words.wordCount);
        QString notice;
        std::optional<protocol::Scene> made;
        try {
            const RescuedWords rescued = co_await rescueDeletedSceneWords(container, scene, std::move(words));
            made = rescued.scene;
            notice = rescued.notice;
        } catch (const std::exception &) {
            notice = deletedSceneRescueFailedNotice(scene.title, protocol::noticeText(std::current_exception()), scene.deletedBy);
        }
        if (alive.expired())
            co_return;   // the window closed meanwhile: the words wait in the recovery copy
        // The author may have typed on all along: the editor goes on as the new scene in place,
        // so the view, the caret, the keyboard and every key typed stay; what came after the
        // words were taken is saved into the new scene at once.
        DocumentEditor *shown = self ? editor() : nullptr;
        const bool here = shown && state && &shown->state() == state.data();
        const bool ownTab = self && m_tab.kind() == WorkspaceTabKind::scene && m_tab.targetId() == sceneId.toString();
        if (made && here) {
            const std::optional<QString> movedTabId =
                ownTab ? std::optional(WorkspaceTab(WorkspaceTabKind::scene, made->id.toString(), made->title).id()) : std::nullopt;
            shown->continueHeldAs(sceneId, *made, keptWords, movedTabId);
            m_rescued.insert(made->id);
            if (m_keyboardScene == sceneId)
                m_keyboardScene = made->id;
        } else if (state) {
            state->releaseHeldWords(sceneId, made.has_value());
        }
        liveReloadProvider.notifier(container).tell(tabId, notice, sceneId);   // also when the tab went meanwhile
        if (!self)
            co_return;
        m_keeping.remove(sceneId);
        if (made)
            m_keptNotice = notice;   // a tab whose scene or chapter went says it where the editor was
        else
            m_notKept.insert(sceneId);   // its words stay in the editor, which stays
        // A scene's own tab follows its words into the new scene, its editor with it.
        if (made && here && ownTab && m_controller)
            m_controller->followToItem(m_tab.id(), made->id.toString());
        if (!self || !m_keeping.empty())
            co_return;
        const AsyncValue<std::optional<Project>> tree = m_container.read(initialLoadProvider);
        if (const std::optional<Project> *project = tree.valueOrNull())
            show(*project);
    }

    // Whether the tree was read before the new scenes that this editor's words went on in were
    // made: the fresh one is on its way (the rescue asked for it), and until it comes the editor
    // stays as it is rather than lose them. A tree that holds them, or a fresh one that does not
    // (deleted again meanwhile), ends the wait.
    [[nodiscard]] bool predatesRescue(const Project &project)
    {
        const bool reading = m_container.read(initialLoadProvider).isLoading();
        bool predates = false;
        for (auto it = m_rescued.begin(); it != m_rescued.end();) {
            if (reading && !findScene(project, it->toString())) {
                predates = true;
                ++it;
            } else {
                it = m_rescued.erase(it);
            }
        }
        return predates;
    }

    // While the offline queue replays, or holds what made or changed the tab's item, an item made
    // offline is missing from a tree read meanwhile only until its server id is learned.
    [[nodiscard]] bool replayPending() const
    {
        try {
            WriteQueueNotifier &queue = writeQueueProvider.notifier(m_container);
            return queue.state().syncing || names(queue.queuedEntries(), m_tab.targetId());
        } catch (const std::exception &) {
            return false;   // no queue: nothing waits in it
        }
    }
    // A scene deleted offline, in a run before, while words typed in it waited in the queue:
    // shown in its chapter from the newest queued save, so that the words are not hidden behind
    // "not found" until the replay sends them.
    [[nodiscard]] std::optional<std::pair<protocol::Chapter, protocol::Scene>> sceneOfQueuedWords(const Project &project) const
    {
        const std::string target = m_tab.targetId().toStdString();
        std::optional<SceneSavePayload> newest;
        for (const OperationEntry &entry : queuedEntries()) {
            if (!entry.savesScene(target))
                continue;
            try {
                newest = SceneSavePayload::fromJson(entry.payload);
            } catch (const std::exception &) {
                // A payload that does not decode fails at its replay; it shows nothing here.
            }
        }
        if (!newest || !newest->chapterId)
            return std::nullopt;
        std::optional<protocol::Chapter> chapter = findChapter(project, newest->chapterId->toString());
        if (!chapter) {
            // Its chapter went with it: the scene stands alone, as the save remembers its place.
            chapter = protocol::Chapter{};
            chapter->id = *newest->chapterId;
            if (newest->draftId)
                chapter->draftId = *newest->draftId;
        }
        protocol::Scene scene;
        scene.id = newest->sceneId;
        scene.chapterId = chapter->id;
        scene.title = newest->sceneTitle.value_or(m_tab.title());
        scene.wordCount = newest->wordCount;
        if (!chapter->scenes)
            chapter->scenes = protocol::RecordList<protocol::Scene>{};
        chapter->scenes->push_back(scene);
        return std::pair(std::move(*chapter), std::move(scene));
    }
    [[nodiscard]] QueuedEntries queuedEntries() const
    {
        try {
            return writeQueueProvider.notifier(m_container).queuedEntries();
        } catch (const std::exception &) {
            return {};
        }
    }
    [[nodiscard]] static bool names(const QueuedEntries &queued, const QString &id)
    {
        const std::string named = id.toStdString();
        return std::ranges::any_of(queued, [&](const OperationEntry &entry) { return entry.payload.dump().find(named) != std::string::npos; });
    }

    // A scene whose words could not be kept elsewhere and are still only in the editor.
    [[nodiscard]] bool holdsWordsNotKept() const
    {
        const DocumentEditor *shown = editor();
        return shown && std::ranges::any_of(m_notKept, [&](const protocol::Uuid &id) { return shown->state().isDirty(id); });
    }

    QPointer<WorkspaceController> m_controller;
    WorkspaceTab m_tab;
    std::optional<EditorPlace> m_resumed;   // until the editor is built
    std::optional<protocol::Uuid> m_keyboardScene;
    std::optional<protocol::Uuid> m_projectId;   // of the editor's scenes
    std::optional<protocol::Uuid> m_bookId;
    QSet<protocol::Uuid> m_keeping;              // deleted scenes whose words are being kept
    QSet<protocol::Uuid> m_notKept;              // and those whose words could not be
    QSet<protocol::Uuid> m_rescued;              // the new scenes the words went on in, until the tree shows them
    QSet<QString> m_swapsSeen;                   // server ids of swaps that a tree has named
    std::optional<QString> m_keptNotice;
};

// A book tab shows the book's details page, built anew only when what the page shows of the
// book changed in the refreshed project.
class BookTabContent final : public ProjectLookupContent
{
public:
    BookTabContent(ProviderContainer &container, WorkspaceTab tab, QWidget *parent)
        : ProjectLookupContent(container, parent), m_tab(std::move(tab))
    {
        setObjectName(QStringLiteral("bookTabContent"));
        start();
    }

protected:
    void show(const std::optional<Project> &project) override
    {
        const protocol::Book *found = nullptr;
        if (project && project->books)
            for (const protocol::Book &book : *project->books)
                if (!found && book.id.toString() == m_tab.targetId())
                    found = &book;
        if (!found) {
            showMissing(tr("Book not found"));
            return;
        }
        if (auto *shown = qobject_cast<BookDetailsView *>(m_current); shown && shown->showsSameAs(*found)) {
            shown->keepRecord(*found);
            return;
        }
        place(new BookDetailsView(m_container, *found, this));
    }

private:
    WorkspaceTab m_tab;
};

// A plot tab shows the plot editor once the project and the plot have loaded, and hands it each
// newer record of the plot; the editor is built once per tab content.
class PlotTabContent final : public ProjectLookupContent
{
public:
    PlotTabContent(ProviderContainer &container, WorkspaceController &controller, WorkspaceTab tab, QWidget *parent)
        : ProjectLookupContent(container, parent), m_controller(&controller), m_tab(std::move(tab))
    {
        setObjectName(QStringLiteral("plotTabContent"));
        start();
    }
    [[nodiscard]] PlottingEditor *editor() const { return qobject_cast<PlottingEditor *>(m_current); }
    // The editor takes the fresh record as it comes: made again, it would drop a card held in a
    // drag and the canvas's zoom. It holds nothing unsaved that a new view would discard.
    bool readAnewInPlace() override
    {
        if (!editor() || !protocol::Uuid::isValidText(m_tab.targetId()))
            return false;
        m_container.invalidate(plotProvider(protocol::Uuid::parse(m_tab.targetId())));
        return true;
    }

protected:
    void show(const std::optional<Project> &project) override
    {
        if (!project || !protocol::Uuid::isValidText(m_tab.targetId())) {
            if (!editor())
                showMissing(tr("Plot not found"));
            return;
        }
        m_projectId = project->id;
        if (m_watching)
            return;
        m_watching = true;
        m_plotWatch = m_container.listen(
            plotProvider(protocol::Uuid::parse(m_tab.targetId())),
            [this](const auto *, const AsyncValue<std::optional<protocol::Plot>> &plot) { showPlot(plot); }, true);
    }

private:
    void showPlot(const AsyncValue<std::optional<protocol::Plot>> &plot)
    {
        const std::optional<protocol::Plot> *value = plot.valueOrNull();
        if (!value) {
            if (plot.hasError() && !editor())
                showMissing(tr("Could not load plot: ") + protocol::noticeText(plot.errorPtr()));
            return;   // loading: what is shown stays
        }
        if (!*value) {
            if (!editor())
                showMissing(tr("Plot not found"));
            return;
        }
        if (m_controller)
            m_controller->updateTabTitle(m_tab.id(), (*value)->name);   // follows a rename, as above
        if (PlottingEditor *shown = editor()) {
            shown->setPlot(**value);
            return;
        }
        const QPointer<WorkspaceController> controller = m_controller;
        const QString tabId = m_tab.id();
        // Queued: the editor that asks is still running its command when the tab would close.
        auto onDeleted = [controller, tabId] {
            QMetaObject::invokeMethod(
                controller, [controller, tabId] { if (controller) controller->closeTab(tabId); }, Qt::QueuedConnection);
        };
        place(new PlottingEditor(m_container, m_controller, *m_projectId, **value, std::move(onDeleted), tabId, this));
    }

    QPointer<WorkspaceController> m_controller;
    WorkspaceTab m_tab;
    std::optional<protocol::Uuid> m_projectId;
    bool m_watching = false;
    Subscription m_plotWatch;
};

// A planning item's tab shows the item's editor once the project's items of its kind have loaded,
// and hands the editor each newer record of the item. Kind says which list to watch, how the
// editor is made and taken the record, and what the tab says when the item is not there.
template<typename Kind>
class PlanningItemTabContent final : public ProjectLookupContent
{
public:
    using Record = typename Kind::Record;
    using Editor = typename Kind::Editor;

    PlanningItemTabContent(ProviderContainer &container, WorkspaceController &controller, WorkspaceTab tab, QWidget *parent)
        : ProjectLookupContent(container, parent), m_controller(&controller), m_tab(std::move(tab))
    {
        setObjectName(QLatin1StringView(Kind::kObjectName));
        start();
    }
    [[nodiscard]] Editor *editor() const { return qobject_cast<Editor *>(m_current); }
    // An editor of a kind that reads in place takes the newest record of the list where it is;
    // one with unsaved work is made again, as the author's Reload asks.
    bool readAnewInPlace() override
    {
        const Editor *shown = editor();
        if (!Kind::kReadsInPlace || !shown || shown->hasUnsavedChanges() || !m_projectId)
            return false;
        showList(m_container.read(Kind::list(*m_projectId)));
        return true;
    }

protected:
    void show(const std::optional<Project> &project) override
    {
        if (!project) {
            if (!editor())
                showMissing(Kind::missingText());
            return;
        }
        if (m_projectId == project->id)
            return;
        m_projectId = project->id;
        m_watch = m_container.listen(
            Kind::list(project->id), [this](const auto *, const AsyncValue<protocol::RecordList<Record>> &list) { showList(list); }, true);
    }

private:
    void showList(const AsyncValue<protocol::RecordList<Record>> &list)
    {
        // While the list reloads it still holds the one before the change that reloads it: an
        // editor shown keeps what it has until the new list is there.
        const protocol::RecordList<Record> *records = list.isLoading() && editor() ? nullptr : list.valueOrNull();
        if (!records) {
            if (list.hasError() && !editor())
                showMissing(Kind::failedText(protocol::noticeText(list.errorPtr())));
            return;   // loading: what is shown stays
        }
        const auto found = std::ranges::find_if(*records, [&](const Record &each) { return each.id.toString() == m_tab.targetId(); });
        if (found == records->end()) {
            if (!editor() || Kind::leavesWhenGone(*editor()))
                showMissing(Kind::missingText());
            return;
        }
        // The tab's label follows a rename, made here, in the tree or on another device: the
        // stored layout would otherwise bring the old name back at every start.
        if (m_controller)
            m_controller->updateTabTitle(m_tab.id(), found->name);
        if (Editor *shown = editor()) {
            Kind::update(*shown, *found);
            return;
        }
        const QPointer<WorkspaceController> controller = m_controller;
        const QString tabId = m_tab.id();
        // Queued: the editor that asks is still running its command when the tab would close.
        auto onDeleted = [controller, tabId] {
            QMetaObject::invokeMethod(
                controller, [controller, tabId] { if (controller) controller->closeTab(tabId); }, Qt::QueuedConnection);
        };
        place(Kind::make(m_container, m_controller, *m_projectId, *found, std::move(onDeleted), tabId, this));
    }

    QPointer<WorkspaceController> m_controller;
    WorkspaceTab m_tab;
    std::optional<protocol::Uuid> m_projectId;
    Subscription m_watch;
};

using DeletedTab = std::function<void()>;

struct NoteTab
{
    using Record = protocol::Note;
    using Editor = NoteEditor;
    static constexpr const char *kObjectName = "noteTabContent";
    // Made again: it holds the author's words, not a view to keep.
    static constexpr bool kReadsInPlace = false;
    static decltype(auto) list(const protocol::Uuid &projectId) { return notesProvider(std::optional(projectId)); }
    static QString missingText() { return QObject::tr("Note not found"); }
    static QString failedText(const QString &) { return missingText(); }
    // An editor with words not yet stored stays: the list may lag behind its saves.
    static bool leavesWhenGone(const NoteEditor &editor) { return !editor.hasUnsavedChanges(); }
    static void update(NoteEditor &editor, const protocol::Note &note) { editor.setNote(note); }
    static NoteEditor *make(ProviderContainer &container, const QPointer<WorkspaceController> &controller, const protocol::Uuid &,
                            const protocol::Note &note, DeletedTab, const QString &tabId, QWidget *parent)
    {
        return new NoteEditor(container, controller, note, tabId, parent);
    }
};

struct ResearchBoardTab
{
    using Record = protocol::ResearchBoard;
    using Editor = ResearchBoardEditor;
    static constexpr const char *kObjectName = "researchBoardTabContent";
    static constexpr bool kReadsInPlace = true;
    static decltype(auto) list(const protocol::Uuid &projectId) { return researchBoardsProvider(std::optional(projectId)); }
    static QString missingText() { return QObject::tr("Research board not found"); }
    static QString failedText(const QString &) { return missingText(); }
    static bool leavesWhenGone(const ResearchBoardEditor &) { return false; }   // the editor decides
    static void update(ResearchBoardEditor &editor, const protocol::ResearchBoard &board) { editor.setBoard(board); }
    static ResearchBoardEditor *make(ProviderContainer &container, const QPointer<WorkspaceController> &controller, const protocol::Uuid &,
                                     const protocol::ResearchBoard &board, DeletedTab onDeleted, const QString &tabId, QWidget *parent)
    {
        return new ResearchBoardEditor(container, controller, board, std::move(onDeleted), tabId, parent);
    }
};

struct TimelineTab
{
    using Record = protocol::Timeline;
    using Editor = TimelineEditor;
    static constexpr const char *kObjectName = "timelineTabContent";
    static constexpr bool kReadsInPlace = true;
    static decltype(auto) list(const protocol::Uuid &projectId) { return timelinesProvider(projectId); }
    static QString missingText() { return QObject::tr("Timeline not found"); }
    static QString failedText(const QString &notice) { return QObject::tr("Could not load timeline: ") + notice; }
    static bool leavesWhenGone(const TimelineEditor &) { return false; }
    static void update(TimelineEditor &editor, const protocol::Timeline &timeline) { editor.setTimeline(timeline); }
    static TimelineEditor *make(ProviderContainer &container, const QPointer<WorkspaceController> &controller, const protocol::Uuid &projectId,
                                const protocol::Timeline &timeline, DeletedTab onDeleted, const QString &tabId, QWidget *parent)
    {
        return new TimelineEditor(container, controller, projectId, timeline, std::move(onDeleted), tabId, parent);
    }
};

struct MindMapTab
{
    using Record = protocol::MindMap;
    using Editor = MindMapEditor;
    static constexpr const char *kObjectName = "mindMapTabContent";
    static constexpr bool kReadsInPlace = true;
    static decltype(auto) list(const protocol::Uuid &projectId) { return mindMapsProvider(std::optional(projectId)); }
    static QString missingText() { return QObject::tr("Mind map not found"); }
    static QString failedText(const QString &) { return missingText(); }
    static bool leavesWhenGone(const MindMapEditor &) { return false; }   // the editor decides
    static void update(MindMapEditor &editor, const protocol::MindMap &map) { editor.setMindMap(map); }
    static MindMapEditor *make(ProviderContainer &container, const QPointer<WorkspaceController> &controller, const protocol::Uuid &,
                               const protocol::MindMap &map, DeletedTab onDeleted, const QString &tabId, QWidget *parent)
    {
        return new MindMapEditor(container, controller, map, std::move(onDeleted), tabId, parent);
    }
};

} // namespace

WorkspaceTabContent::WorkspaceTabContent(ProviderContainer &container, WorkspaceController &controller, WorkspaceTab tab, QWidget *parent,
                                         std::optional<EditorPlace> resumed)
    : QWidget(parent), m_container(container), m_controller(controller), m_tab(std::move(tab))
{
    setObjectName(QStringLiteral("workspaceTabContent"));
    setProperty("tabId", m_tab.id());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_nonce = container.read(tabReloadNonceProvider).value(m_tab.id(), 0);
    watchNonce();
    rebuild(std::move(resumed));
}

void WorkspaceTabContent::watchNonce()
{
    m_nonceWatch = m_container.listen(tabReloadNonceProvider, [this](const auto *, const TabReloadNonces &nonces) {
        const int nonce = nonces.value(m_tab.id(), 0);
        if (nonce == m_nonce)
            return;   // another tab's counter
        m_nonce = nonce;
        if (m_lookup && m_lookup->readAnewInPlace())
            return;
        const DocumentEditor *shown = m_view ? documentEditor() : nullptr;
        if (shown && (m_rebuildWaits || shown->state().hasUnsavedChanges())) {
            rebuildOnceSaved();   // runs on by itself
            return;
        }
        rebuild(shown ? std::optional(shown->place()) : std::nullopt);
    });
}

QCoro::Task<> WorkspaceTabContent::rebuildOnceSaved()
{
    if (std::exchange(m_rebuildWaits, true))
        co_return;   // the one waiting builds the view for the latest counter too
    const QPointer<WorkspaceTabContent> self(this);
    const QPointer<DocumentEditorState> state = &documentEditor()->state();
    state->flushDirtyScenes();
    const bool saved = co_await state->saveAll();
    if (!self)
        co_return;
    m_rebuildWaits = false;
    DocumentEditor *shown = documentEditor();
    if (!saved || !state || !shown || &shown->state() != state.data())
        co_return;
    rebuild(shown->place());
}

WorkspaceTabContent::~WorkspaceTabContent() = default;

void WorkspaceTabContent::stopFollowing()
{
    m_nonceWatch.close();
    if (m_lookup)
        m_lookup->stopFollowing();
}

void WorkspaceTabContent::resumeFollowing()
{
    watchNonce();
    if (m_lookup)
        m_lookup->start();
}

bool WorkspaceTabContent::takeServerId(const WorkspaceTab &moved)
{
    if (m_tab.kind() != WorkspaceTabKind::scene && m_tab.kind() != WorkspaceTabKind::chapter)
        return false;
    auto *manuscript = static_cast<ManuscriptTabContent *>(m_view);
    if (!manuscript->editor())
        return false;   // nothing typed to keep: the view under the new id reads it anew
    m_tab = moved;
    setProperty("tabId", m_tab.id());
    m_nonce = m_container.read(tabReloadNonceProvider).value(m_tab.id(), 0);
    m_view->setProperty("contentKey", contentKey());
    manuscript->takeServerId(moved);
    return true;
}

QString WorkspaceTabContent::contentKey() const
{
    return m_tab.id() + u'#' + QString::number(m_nonce);
}

DocumentEditor *WorkspaceTabContent::documentEditor() const
{
    if (m_tab.kind() != WorkspaceTabKind::scene && m_tab.kind() != WorkspaceTabKind::chapter)
        return nullptr;
    return static_cast<ManuscriptTabContent *>(m_view)->editor();
}

void WorkspaceTabContent::rebuild(std::optional<EditorPlace> resumed)
{
    ProjectLookupContent *lookup = nullptr;   // the views that follow the project
    QWidget *view = nullptr;
    switch (m_tab.kind()) {
    case WorkspaceTabKind::scene:
    case WorkspaceTabKind::chapter:
        view = lookup = new ManuscriptTabContent(m_container, m_controller, m_tab, std::move(resumed), this);
        break;
    case WorkspaceTabKind::book:
        view = lookup = new BookTabContent(m_container, m_tab, this);
        break;
    case WorkspaceTabKind::plot:
        view = lookup = new PlotTabContent(m_container, m_controller, m_tab, this);
        break;
    case WorkspaceTabKind::timeline:
        view = lookup = new PlanningItemTabContent<TimelineTab>(m_container, m_controller, m_tab, this);
        break;
    case WorkspaceTabKind::mindMap:
        view = lookup = new PlanningItemTabContent<MindMapTab>(m_container, m_controller, m_tab, this);
        break;
    case WorkspaceTabKind::researchBoard:
        view = lookup = new PlanningItemTabContent<ResearchBoardTab>(m_container, m_controller, m_tab, this);
        break;
    case WorkspaceTabKind::note:
        view = lookup = new PlanningItemTabContent<NoteTab>(m_container, m_controller, m_tab, this);
        break;
    case WorkspaceTabKind::worldNode:
        if (!protocol::Uuid::isValidText(m_tab.targetId()))
            view = new TabContentMessage(m_container, tr("World node not found"), this);
        else
            view = new WorldNodeEditor(m_container, &m_controller, protocol::Uuid::parse(m_tab.targetId()), m_tab.id(), this);
        break;
    case WorkspaceTabKind::corkboard:
    case WorkspaceTabKind::plotGrid:
        if (!protocol::Uuid::isValidText(m_tab.targetId()))
            view = new TabContentMessage(m_container, tr("Draft not found"), this);
        else if (m_tab.kind() == WorkspaceTabKind::corkboard)
            view = new CorkboardView(m_container, &m_controller, protocol::Uuid::parse(m_tab.targetId()), this);
        else
            view = new PlotGridView(m_container, protocol::Uuid::parse(m_tab.targetId()), this);
        break;
    case WorkspaceTabKind::screenplayProject:
        if (!protocol::Uuid::isValidText(m_tab.targetId()))
            view = new TabContentMessage(m_container, tr("Project not found"), this);
        else
            view = new ScreenplayProjectStart(m_container, &m_controller, protocol::Uuid::parse(m_tab.targetId()), this);
        break;
    case WorkspaceTabKind::screenplayDocument:
        if (!protocol::Uuid::isValidText(m_tab.targetId()))
            view = new TabContentMessage(m_container, tr("This screenplay document no longer exists."), this);
        else
            view = new ScreenplayWorkspace(m_container, &m_controller, m_tab.id(), protocol::Uuid::parse(m_tab.targetId()), this);
        break;
    case WorkspaceTabKind::blogPost:
        if (!protocol::Uuid::isValidText(m_tab.targetId()))
            view = new TabContentMessage(m_container, tr("Blog post not found"), this);
        else
            view = new BlogPostEditor(m_container, &m_controller, protocol::Uuid::parse(m_tab.targetId()), m_tab.id(), this);
        break;
    case WorkspaceTabKind::comicBook:
    case WorkspaceTabKind::pictureBook:
        if (!protocol::Uuid::isValidText(m_tab.targetId()))
            view = new TabContentMessage(m_container, tr("Book not found"), this);
        else if (m_tab.kind() == WorkspaceTabKind::comicBook)
            view = new ComicBookStudio(m_container, &m_controller, m_tab.id(), protocol::Uuid::parse(m_tab.targetId()), this);
        else {
            const protocol::Uuid documentId = protocol::Uuid::parse(m_tab.targetId());
            view = new PictureBookStudio(m_container, &m_controller, m_controller.pictureBookPageSelectionFor(documentId), m_tab.id(),
                                         documentId, this);
        }
        break;
    }   // every kind has its view: the compiler warns of one added without
    view->setProperty("contentKey", contentKey());
    layout()->addWidget(view);
    if (isVisible())
        view->show();   // now: its editor takes the keyboard before the old one goes with it
    m_lookup = lookup;
    delete std::exchange(m_view, view);   // the new view first: its editor registers before the old one unregisters
}

WorkspaceTabContent *buildWorkspaceTabContent(ProviderContainer &container, WorkspaceController &controller, const WorkspaceTab &tab,
                                              QWidget *parent, std::optional<EditorPlace> resumed)
{
    return new WorkspaceTabContent(container, controller, tab, parent, std::move(resumed));
}

void openWorldNodeTab(ProviderContainer &container, WorkspaceController &controller, const protocol::Uuid &nodeId)
{
    QString title = QObject::tr("World Node");
    const AsyncValue<std::optional<Project>> project = container.read(initialLoadProvider);
    const std::optional<Project> *current = project.valueOrNull();
    if (current && *current && container.holds(worldNodesProvider((*current)->id))) {   // only what is at hand
        const AsyncValue<WorldNodeList> nodes = container.read(worldNodesProvider((*current)->id));
        if (const WorldNodeList *list = nodes.valueOrNull())
            for (const protocol::WorldNode &node : *list)
                if (node.id == nodeId)
                    title = node.name;
    }
    controller.openTab(WorkspaceTab(WorkspaceTabKind::worldNode, nodeId.toString(), title));
}

std::optional<std::pair<protocol::Chapter, protocol::Scene>> findScene(const Project &project, const QString &sceneId)
{
    for (const protocol::Book &book : project.books.value_or(protocol::RecordList<protocol::Book>()))
        for (const protocol::Draft &draft : book.drafts.value_or(protocol::RecordList<protocol::Draft>()))
            for (const protocol::Chapter &chapter : draft.chapters.value_or(protocol::RecordList<protocol::Chapter>()))
                for (const protocol::Scene &scene : chapter.scenes.value_or(protocol::RecordList<protocol::Scene>()))
                    if (scene.id.toString() == sceneId)
                        return std::pair(chapter, scene);
    return std::nullopt;
}

std::optional<protocol::Chapter> findChapter(const Project &project, const QString &chapterId)
{
    for (const protocol::Book &book : project.books.value_or(protocol::RecordList<protocol::Book>()))
        for (const protocol::Draft &draft : book.drafts.value_or(protocol::RecordList<protocol::Draft>()))
            for (const protocol::Chapter &chapter : draft.chapters.value_or(protocol::RecordList<protocol::Chapter>()))
                if (chapter.id.toString() == chapterId)
                    return chapter;
    return std::nullopt;
}

} // namespace brevadine::app
