// app/workspace/workspace_controller.cpp
#include "app/workspace/workspace_controller.h"

#include "app/picture_studio/picture_book_page_selection.h"
#include "app/state/local_deletes.h"
#include "app/state/preference_store.h"
#include "app/state/project_state.h"
#include "app/local/write_queue.h"
#include "app/workspace/tabs_of_deleted_items.h"
#include "app/workspace/workspace_content_factory.h"
#include "app/workspace/workspace_layout_store.h"
#include "app/writing_panels/toolbar_preferences.h"

#include <QTimer>

#include <algorithm>

namespace brevadine::app {
namespace {

using protocol::Project;
using protocol::Uuid;

// Write-behind: the layout write is started and not waited for, and a failure is not the
// author's to hear about.
QCoro::Task<> writeDetached(QCoro::Task<> write)
{
    try {
        co_await std::move(write);
    } catch (const std::exception &error) {
        qWarning().noquote() << QStringLiteral("Could not store the workspace: ") + QString::fromUtf8(error.what());
    }
}

} // namespace

// The registry's view of a manuscript editor, whose state is no WorkspaceDirtyAware itself.
class WorkspaceController::ManuscriptDirtyAware final : public WorkspaceDirtyAware
{
public:
    explicit ManuscriptDirtyAware(DocumentEditorState *state) : m_state(state) {}
    bool hasUnsavedChanges() const override { return m_state && m_state->hasUnsavedChanges(); }
    void flushPendingSaves() override
    {
        if (m_state)
            m_state->flushDirtyScenes();
    }
    bool hasUnsavedChangesIn(const Uuid &sceneId) const override { return m_state && m_state->isDirty(sceneId); }
    bool reloadsScenes() const override { return true; }
    bool holdsNewestTextOf(const Uuid &sceneId) const override { return m_state && m_state->holdsNewestText(sceneId); }
    QCoro::Task<bool> reloadScene(Uuid sceneId, bool discardEdits) override
    {
        const QPointer<DocumentEditorState> state = m_state;   // the adapter may go while the scene reads
        if (!state)
            co_return false;
        const bool reloaded = co_await state->reloadScene(sceneId, discardEdits);
        co_return reloaded;
    }
    [[nodiscard]] const DocumentEditorState *state() const { return m_state.data(); }

private:
    QPointer<DocumentEditorState> m_state;
};

DocumentEditorState *WorkspaceEditorRef::currentState() const
{
    return m_controller ? m_controller->editorStateFor(m_tabId) : nullptr;
}

namespace {

// A stored tab id with its item's server id, when a replay gave the item one.
std::optional<QString> tabIdAfterSwaps(const std::optional<QString> &tabId, const SwappedIds &swapped)
{
    if (!tabId)
        return std::nullopt;
    const auto parsed = WorkspaceTab::parseId(*tabId);
    if (!parsed)
        return tabId;
    const std::optional<QString> serverId = serverIdOf(swapped, parsed->second);
    return serverId ? WorkspaceTab(parsed->first, *serverId, QString()).id() : *tabId;
}

} // namespace

WorkspaceController::WorkspaceController(ProviderContainer &container, QObject *parent)
    : TabHost(parent), m_container(container), m_registry(container.read(workspaceTabRegistryProvider))
{
    m_projectWatch = container.listen(initialLoadProvider, [this](const auto *, const AsyncValue<std::optional<Project>> &project) {
        if (!project.hasData())
            return;
        onProject(project.value());
        lookForTabsDeletedHere();
    });
    m_swapWatch = container.listen(swappedIdsProvider, [this](const auto *, const SwappedIds &swapped) {
        if (!m_restoring && followSwappedIds(swapped)) {
            persist();
            emit layoutChanged();
        }
    });
    // A project already at hand is taken up right after the task that built the controller.
    QTimer::singleShot(0, this, [this] {
        const AsyncValue<std::optional<Project>> project = m_container.read(initialLoadProvider);
        if (project.hasData())
            onProject(project.value());
    });
}

WorkspaceController::~WorkspaceController() = default;

void WorkspaceController::stopFollowing()
{
    m_projectWatch.close();
    m_swapWatch.close();
}

std::vector<WorkspaceTab> WorkspaceController::tabs() const
{
    return m_tabs;
}

std::optional<WorkspaceTab> WorkspaceController::tab(const QString &tabId) const
{
    const auto it = std::ranges::find(m_tabs, tabId, &WorkspaceTab::id);
    return it == m_tabs.end() ? std::nullopt : std::optional(*it);
}

QString WorkspaceController::titleFor(const QString &itemId) const
{
    const std::optional<WorkspaceTab> found = tab(itemId);
    return found ? found->title() : tr("Unknown");
}

void WorkspaceController::onProject(const std::optional<Project> &project)
{
    if (!project || (m_projectId && *m_projectId == project->id.toString()))
        return;
    changeProject(project->id.toString());   // runs on by itself
}

QCoro::Task<> WorkspaceController::changeProject(QString projectId)
{
    QPointer self(this);
    const quint64 generation = ++m_restoreGeneration;
    m_projectId = projectId;
    m_restoring = true;
    m_tabs.clear();
    m_places.clear();
    m_editors.clear();
    m_editorAdapters.clear();
    m_dirtyAware.clear();
    m_registry->clear();

    std::optional<WorkspaceLayoutSnapshot> snapshot;
    try {
        WorkspaceLayoutStore store(m_container.read(preferenceStoreProvider));
        snapshot = co_await store.load(projectId);
    } catch (const std::exception &) {
    }
    if (!self || generation != m_restoreGeneration)
        co_return;   // gone, or another project came meanwhile and restores instead
    if (snapshot && !snapshot->tabs.empty()) {
        // The writing toolbar a restored tab makes starts as it was left.
        co_await recallToolbarLayout(m_container.read(preferenceStoreProvider), m_container.read(toolbarMemoryProvider));
        if (!self || generation != m_restoreGeneration)
            co_return;
    }

    std::optional<DockLayout> layout;
    if (snapshot && !snapshot->tabs.empty()) {
        for (const WorkspaceTab &tab : snapshot->tabs)
            registerTab(tab);
        layout = DockLayout::fromText(snapshot->layout);
        if (layout) {
            // An item whose tab was not stored comes back as a tab of its kind, titled with it.
            for (const QString &id : layout->itemIds())
                if (!tab(id))
                    if (const auto parsed = WorkspaceTab::parseId(id))
                        registerTab(WorkspaceTab(parsed->first, parsed->second, workspaceTabKindName(parsed->first)));
        } else {
            m_tabs.clear();
            m_registry->clear();
        }
    }
    m_layout = layout.value_or(DockLayout());
    // A layout stored before the replay that gave its offline items their server ids.
    const bool swapped = followSwappedIds(m_container.read(swappedIdsProvider));
    const bool dropped = dropTabsOfDeletedItems();
    emit layoutChanged();
    m_restoring = false;
    if (swapped || dropped)
        persist();
    // The tab the author had in front comes back in front, under the server's id if a replay gave
    // its item one; otherwise the first.
    std::optional<QString> front = snapshot ? tabIdAfterSwaps(snapshot->active, m_container.read(swappedIdsProvider)) : std::nullopt;
    const QStringList ids = m_layout.itemIds();
    if (!front || !m_layout.contains(*front))
        front = ids.isEmpty() ? std::nullopt : std::optional(ids.front());
    else if (m_layout.focus(*front))
        emit layoutChanged();
    showActive(front);   // as stored: nothing to write
}

void WorkspaceController::lookForTabsDeletedHere()
{
    if (std::exchange(m_deletedHereLookDue, true))
        return;
    QTimer::singleShot(0, this, [this] {
        m_deletedHereLookDue = false;
        closeTabsDeletedHere();
    });
}

void WorkspaceController::closeTabsDeletedHere()
{
    m_wordsHoldTabs = false;
    if (m_restoring)
        return;   // the restore leaves them out itself
    const AsyncValue<std::optional<Project>> tree = m_container.read(initialLoadProvider);
    const std::optional<Project> *project = tree.valueOrNull();
    if (!project || !*project || (*project)->id.toString() != m_projectId)
        return;
    QueuedEntries queued;
    if (m_container.holds(writeQueueProvider)) {
        const WriteQueueNotifier &queue = writeQueueProvider.notifier(m_container);
        if (queue.state().syncing)
            return;   // the tree read after the replay decides
        queued = queue.queuedEntries();
    }
    const QStringList gone = tabsOfItemsDeletedHere(m_tabs, **project, *m_container.read(localDeletesProvider), m_places);
    notePlaces(**project);
    for (const QString &tabId : gone) {
        if (holdsWordsKeptNowhereElse(tabId, queued)) {
            m_wordsHoldTabs = true;
            continue;
        }
        closeTab(tabId, TabClose::discardEdits);   // runs on by itself; nothing is left to save
    }
}

void WorkspaceController::notePlaces(const Project &project)
{
    for (const WorkspaceTab &open : m_tabs)
        if (std::vector<Uuid> place = placeOfTab(open, project); !place.empty())
            m_places.insert(open.id(), std::move(place));
}

void WorkspaceController::onEditorChanged()
{
    if (m_wordsHoldTabs)
        lookForTabsDeletedHere();
}

bool WorkspaceController::holdsWordsKeptNowhereElse(const QString &tabId, const QueuedEntries &queued) const
{
    if (m_registry->hasUnsavedChanges(tabId))
        return true;
    const std::optional<WorkspaceTab> open = tab(tabId);
    QStringList scenes;
    if (open)
        scenes << open->targetId();
    if (const DocumentEditorState *editor = m_editors.value(tabId))
        for (const protocol::Scene &scene : editor->renderedScenes()) {
            if (editor->isSaving(scene.id) || editor->isHeld(scene.id))
                return true;
            scenes << scene.id.toString();
        }
    // A save queued offline has not reached the scene yet: the tab stays until the queue sent it.
    return queuesWordsFor(queued, scenes);
}

bool WorkspaceController::dropTabsOfDeletedItems()
{
    const AsyncValue<std::optional<Project>> tree = m_container.read(initialLoadProvider);
    const std::optional<Project> *project = tree.valueOrNull();
    if (!project || !*project || (*project)->id.toString() != m_projectId)
        return false;
    QueuedEntries queued;
    if (m_container.holds(writeQueueProvider)) {   // none is built here: without one nothing made offline waits for its id
        const WriteQueueNotifier &queue = writeQueueProvider.notifier(m_container);
        if (queue.state().syncing)
            return false;   // a replay may be giving an item of a tab its server id right now
        queued = queue.queuedEntries();
    }
    const QStringList gone = tabsOfDeletedItems(m_tabs, **project, queued);
    for (const QString &tabId : gone) {
        m_layout.remove(tabId);
        std::erase_if(m_tabs, [&](const WorkspaceTab &tab) { return tab.id() == tabId; });
        m_registry->closeTab(tabId);
    }
    return !gone.isEmpty();
}

void WorkspaceController::registerTab(const WorkspaceTab &tab)
{
    const auto it = std::ranges::find(m_tabs, tab.id(), &WorkspaceTab::id);
    if (it != m_tabs.end())
        *it = tab;
    else
        m_tabs.push_back(tab);
    m_registry->openTab(tab.id());
    // Where the item stands, while the tree still tells: a delete of its chapter closes it too.
    const AsyncValue<std::optional<Project>> tree = m_container.read(initialLoadProvider);
    if (const std::optional<Project> *project = tree.valueOrNull(); project && *project)
        if (std::vector<Uuid> place = placeOfTab(tab, **project); !place.empty())
            m_places.insert(tab.id(), std::move(place));
}

void WorkspaceController::forget(const QString &tabId)
{
    std::erase_if(m_tabs, [&](const WorkspaceTab &tab) { return tab.id() == tabId; });
    m_places.remove(tabId);
    m_editors.remove(tabId);
    m_editorAdapters.remove(tabId);
    m_dirtyAware.remove(tabId);
    m_registry->closeTab(tabId);
    if (m_state.activeTabId == tabId) {
        const QStringList ids = m_layout.itemIds();
        setActive(ids.isEmpty() ? std::nullopt : std::optional(ids.back()));
    }
}

void WorkspaceController::setActive(std::optional<QString> tabId)
{
    if (showActive(std::move(tabId)))
        persist();   // the next start brings this tab to the front
}

bool WorkspaceController::showActive(std::optional<QString> tabId)
{
    if (m_state.activeTabId == tabId)
        return false;
    m_state.activeTabId = std::move(tabId);
    emit stateChanged();
    return true;
}

void WorkspaceController::openTab(const WorkspaceTab &tab)
{
    const QString id = tab.id();
    if (!m_layout.contains(id)) {
        registerTab(tab);
        m_layout.add(DockArea::item(id), m_state.activeTabId.value_or(QString()));
        persist();
    }
    m_layout.focus(id);
    emit layoutChanged();
    setActive(id);
}

void WorkspaceController::openTabInSplit(const WorkspaceTab &tab, DockSide side)
{
    const QString id = tab.id();
    if (m_layout.contains(id) || m_layout.isEmpty()) {
        openTab(tab);
        return;
    }
    registerTab(tab);
    const QStringList ids = m_layout.itemIds();
    const QString anchor = m_state.activeTabId && m_layout.contains(*m_state.activeTabId) ? *m_state.activeTabId : ids.front();
    m_layout.split(DockArea::item(id), anchor, side);
    persist();
    emit layoutChanged();
    setActive(id);
}

QCoro::Task<bool> WorkspaceController::settleUnsavedEdits(QString tabId, QString title, TabClose how)
{
    QPointer self(this);
    UnsavedCloseAnswer answer = how == TabClose::discardEdits ? UnsavedCloseAnswer::discard : UnsavedCloseAnswer::save;
    if (how == TabClose::askFirst && m_unsavedCloseQuestion) {
        const UnsavedCloseQuestion question = m_unsavedCloseQuestion;
        answer = co_await question(title);
        if (!self || !m_layout.contains(tabId))
            co_return false;   // closed meanwhile by another way
    }
    if (answer == UnsavedCloseAnswer::cancel)
        co_return false;
    WorkspaceDirtyAware *editor = m_dirtyAware.value(tabId);   // it may have gone while the author chose
    if (!editor)
        co_return true;
    if (answer == UnsavedCloseAnswer::discard) {
        editor->discardUnsavedChanges();
        co_return true;
    }
    editor->flushPendingSaves();
    co_await editor->savesLanded();
    if (!self)
        co_return false;
    editor = m_dirtyAware.value(tabId);
    co_return !editor || !editor->hasUnsavedChanges();   // a failed save was told; the words stay in the tab
}

QCoro::Task<> WorkspaceController::closeTab(QString tabId, TabClose how)
{
    QPointer self(this);
    const std::optional<WorkspaceTab> closing = tab(tabId);
    if (WorkspaceDirtyAware *settling = m_dirtyAware.value(tabId); settling && how == TabClose::askFirst) {
        QCoro::Task<bool> settled = settling->settleBeforeClose();
        const bool close = co_await std::move(settled);
        if (!self || !close || !m_layout.contains(tabId))
            co_return;
    }
    if (const WorkspaceDirtyAware *asking = m_dirtyAware.value(tabId); asking && asking->savesOnRequestOnly() && asking->hasUnsavedChanges()) {
        const QString title = closing ? closing->title() : QString();   // named: no temporary may span the co_await
        const bool close = co_await settleUnsavedEdits(tabId, title, how);
        if (!self || !close)
            co_return;
    }
    const QPointer<DocumentEditorState> editor = m_editors.value(tabId);
    if (editor && editor->hasRefusedSave()) {
        // The author has seen the refusal: closing now sends the words the offline way.
        const RefusedCloseQuestion question = m_refusedCloseQuestion;
        bool close = true;
        if (question) {
            const QString title = closing ? closing->title() : QString();
            QString reason;
            for (const protocol::Scene &scene : editor->renderedScenes())
                if (const std::optional<QString> refusal = editor->saveError(scene.id); refusal && reason.isEmpty())
                    reason = *refusal;
            close = co_await question(title, reason);
        }
        if (!self || !close || !editor || !m_editors.contains(tabId))
            co_return;
        co_await editor->queueUnsaved();
        if (!self || !editor || !m_editors.contains(tabId))
            co_return;
    }
    if (editor)
        editor->flushDirtyScenes();
    std::optional<QCoro::Task<>> otherSaves;
    if (WorkspaceDirtyAware *other = m_dirtyAware.value(tabId)) {
        other->flushPendingSaves();
        if (other->hasUnsavedChanges())
            otherSaves.emplace(other->savesLanded());
    }
    if (editor || otherSaves)
        ++m_flushing[tabId];   // the view keeps the editor alive while it saves
    const bool removed = m_layout.remove(tabId);
    forget(tabId);
    persist();
    if (removed)
        emit layoutChanged();
    if (otherSaves) {
        co_await std::move(*otherSaves);
        if (!self)
            co_return;
        if (!editor) {
            if (--m_flushing[tabId] <= 0)
                m_flushing.remove(tabId);
            emit tabFlushed(tabId);
            co_return;
        }
    }
    if (!editor) {
        if (closing)
            invalidateScenesOf(*closing);
        co_return;
    }
    // The scenes' cached text is dropped only once their saves have landed: dropped earlier, a
    // tab opened on them meanwhile would read the text from before the save.
    const std::optional<QString> project = m_projectId;
    co_await editor->saveAll();
    if (!self)
        co_return;
    if (--m_flushing[tabId] <= 0)
        m_flushing.remove(tabId);
    if (editor && editor->hasRefusedSave() && closing && m_projectId == project && !m_layout.contains(tabId)) {
        reinstate(*closing, editor);   // the words stay before the author, with the server's reason
        co_return;
    }
    if (editor && editor->hasUnsavedChanges()) {
        co_await editor->queueUnsaved();   // the view goes: nothing typed in it may go with it
        if (!self)
            co_return;
    }
    if (closing)
        invalidateScenesOf(*closing);
    emit tabFlushed(tabId);
}

PictureBookPageSelection *WorkspaceController::pictureBookPageSelectionFor(const Uuid &documentId)
{
    PictureBookPageSelection *&selection = m_pageSelections[documentId];
    if (!selection) {
        selection = new PictureBookPageSelection(documentId, this);
        connect(selection, &PictureBookPageSelection::pageChanged, this,
                [this, documentId](const std::optional<Uuid> &page) { emit pictureBookPageChanged(documentId, page); });
    }
    return selection;
}

void WorkspaceController::selectPictureBookPage(const Uuid &documentId, const std::optional<Uuid> &pageId)
{
    pictureBookPageSelectionFor(documentId)->setPage(pageId);
}

void WorkspaceController::reinstate(const WorkspaceTab &tab, DocumentEditorState *editor)
{
    const QString id = tab.id();
    registerTab(tab);
    registerEditor(id, editor);
    emit tabReinstated(id);
    m_layout.add(DockArea::item(id), m_state.activeTabId.value_or(QString()));
    m_layout.focus(id);
    persist();
    emit layoutChanged();
    setActive(id);
}

void WorkspaceController::followToItem(const QString &tabId, const QString &itemId)
{
    const std::optional<WorkspaceTab> open = tab(tabId);
    if (!open || open->targetId() == itemId)
        return;
    SwappedIds moved;
    moved.emplace_back(open->targetId(), itemId);
    if (followSwappedIds(moved)) {
        persist();
        emit layoutChanged();
    }
}

bool WorkspaceController::followSwappedIds(const SwappedIds &swapped)
{
    bool changed = false;
    for (size_t n = 0; n < m_tabs.size();) {
        const std::optional<QString> serverId = serverIdOf(swapped, m_tabs[n].targetId());
        if (!serverId) {
            ++n;
            continue;
        }
        const WorkspaceTab moved(m_tabs[n].kind(), *serverId, m_tabs[n].title(), m_tabs[n].worldNodeType());
        const QString from = m_tabs[n].id();
        const QString to = moved.id();
        changed = true;
        // The old tab's view goes with its editors, which unregister under the old id; the new
        // one reads the item under the server's id and registers under it. Words the old editor
        // has not saved yet are saved first (to the server's id), its view kept meanwhile.
        if (DocumentEditorState *editor = m_editors.value(from); editor && editor->hasUnsavedChanges())
            retireSaving(from, editor);   // runs on by itself
        m_editors.remove(from);
        m_editorAdapters.remove(from);
        m_dirtyAware.remove(from);
        m_registry->closeTab(from);
        if (tab(to)) {
            // The item is open under its server id already: the stale tab goes.
            emit tabMoved(from, to);
            m_layout.remove(from);
            m_tabs.erase(m_tabs.begin() + qsizetype(n));
        } else {
            if (!m_layout.rename(from, to) && m_layout.contains(from))
                m_layout.remove(from);
            m_tabs[n] = moved;
            m_registry->openTab(to);
            ++n;
            emit tabMoved(from, to);   // now: a view that keeps its editor registers it under the new id
        }
        if (m_state.activeTabId == from)
            setActive(to);
    }
    return changed;
}

QCoro::Task<> WorkspaceController::retireSaving(QString tabId, QPointer<DocumentEditorState> editor)
{
    QPointer self(this);
    ++m_flushing[tabId];
    editor->flushDirtyScenes();
    co_await editor->saveAll();
    if (!self)
        co_return;
    if (--m_flushing[tabId] <= 0)
        m_flushing.remove(tabId);
    emit tabFlushed(tabId);
}

void WorkspaceController::invalidateScenesOf(const WorkspaceTab &tab)
{
    std::vector<Uuid> scenes;
    if (tab.kind() == WorkspaceTabKind::scene) {
        if (const std::optional<Uuid> id = targetUuidOf(tab))
            scenes.push_back(*id);
    } else if (tab.kind() == WorkspaceTabKind::chapter) {
        const AsyncValue<std::optional<Project>> project = m_container.read(initialLoadProvider);
        const std::optional<Project> *current = project.valueOrNull();
        const std::optional<protocol::Chapter> chapter = current && *current ? findChapter(**current, tab.targetId()) : std::nullopt;
        if (chapter)
            for (const protocol::Scene &scene : chapter->scenes.value_or(protocol::RecordList<protocol::Scene>()))
                scenes.push_back(scene.id);
    }
    for (const Uuid &scene : scenes)
        m_container.invalidate(sceneContentProvider(OptionalId(scene)));
}

void WorkspaceController::requestKeyboard(const QString &tabId)
{
    m_keyboardFor = tabId;
    emit keyboardRequested(tabId);
}

bool WorkspaceController::takeKeyboardRequest(const QString &tabId)
{
    if (m_keyboardFor != tabId)
        return false;
    m_keyboardFor.reset();
    return true;
}

void WorkspaceController::updateTabTitle(const QString &tabId, const QString &title)
{
    const auto it = std::ranges::find(m_tabs, tabId, &WorkspaceTab::id);
    if (it == m_tabs.end() || it->title() == title)
        return;
    *it = it->copyWith(title);
    emit tabTitleChanged(tabId);
    persist();
}

void WorkspaceController::activate(const QString &tabId)
{
    if (!m_layout.focus(tabId))
        return;
    emit layoutChanged();
    setActive(tabId);
}

void WorkspaceController::cycle(int step)
{
    const QStringList ids = m_layout.itemIds();
    if (ids.isEmpty())
        return;
    const qsizetype found = m_state.activeTabId ? ids.indexOf(*m_state.activeTabId) : -1;
    const qsizetype current = std::max<qsizetype>(found, 0);
    activate(ids[(current + step + ids.size()) % ids.size()]);
}

void WorkspaceController::jumpTo(int index)
{
    const QStringList ids = m_layout.itemIds();
    if (index >= 0 && index < ids.size())
        activate(ids[index]);
}

void WorkspaceController::setWeights(const DockPath &parent, const std::vector<double> &weights)
{
    for (size_t i = 0; i < weights.size(); ++i) {
        DockPath child = parent;
        child.push_back(int(i));
        m_layout.setWeight(child, weights[i]);
    }
    persist();
}

void WorkspaceController::toggleMaximised(const DockPath &path)
{
    m_layout.toggleMaximised(path);
    emit layoutChanged();
    persist();
}

void WorkspaceController::splitTab(const QString &tabId, DockSide side)
{
    if (!m_layout.splitOff(tabId, side))
        return;
    // Written at once: a split made last would otherwise be gone after a restart.
    persist();
    emit layoutChanged();
    setActive(tabId);
}

void WorkspaceController::moveTab(const QString &tabId, const QString &anchorTabId, std::optional<DockSide> side)
{
    if (!m_layout.move(tabId, anchorTabId, side))
        return;
    persist();
    emit layoutChanged();
    setActive(tabId);
}

void WorkspaceController::registerEditor(const QString &tabId, DocumentEditorState *state)
{
    m_editors.insert(tabId, state);
    // Words that held a deleted item's tab open may have been kept since.
    connect(state, &DocumentEditorState::changed, this, &WorkspaceController::onEditorChanged, Qt::UniqueConnection);
    auto adapter = std::make_shared<ManuscriptDirtyAware>(state);
    m_registry->registerEditorState(tabId, adapter.get());
    m_editorAdapters.insert(tabId, std::move(adapter));
}

void WorkspaceController::unregisterEditor(const QString &tabId, const DocumentEditorState *state)
{
    const auto it = m_editors.find(tabId);
    if (it == m_editors.end() || it->data() != state)
        return;   // a newer editor of the tab registered meanwhile: it stays
    m_editors.erase(it);
    if (const std::shared_ptr<ManuscriptDirtyAware> adapter = m_editorAdapters.take(tabId))
        m_registry->unregisterEditorState(tabId, adapter.get());
}

DocumentEditorState *WorkspaceController::editorStateFor(const QString &tabId) const
{
    return m_editors.value(tabId).data();
}

void WorkspaceController::registerDirtyAware(const QString &tabId, WorkspaceDirtyAware *editor)
{
    m_dirtyAware.insert(tabId, editor);
    m_registry->registerDirtyAware(tabId, editor);
}

void WorkspaceController::unregisterDirtyAware(const QString &tabId, const WorkspaceDirtyAware *editor)
{
    const auto it = m_dirtyAware.find(tabId);
    if (it == m_dirtyAware.end() || *it != editor)
        return;
    m_dirtyAware.erase(it);
    m_registry->unregisterDirtyAware(tabId, editor);
}

bool WorkspaceController::hasUnsavedChanges(const QString &tabId) const
{
    return m_registry->hasUnsavedChanges(tabId);
}

void WorkspaceController::persist()
{
    if (m_restoring || !m_projectId)
        return;
    WorkspaceLayoutStore store(m_container.read(preferenceStoreProvider));
    if (m_layout.isEmpty()) {
        writeDetached(store.clear(*m_projectId));
        return;
    }
    WorkspaceLayoutSnapshot snapshot{.layout = m_layout.toText(), .tabs = m_tabs, .active = m_state.activeTabId};
    writeDetached(store.save(*m_projectId, std::move(snapshot)));
}

const Provider<std::shared_ptr<WorkspaceController>> workspaceControllerProvider(
    QStringLiteral("workspaceControllerProvider"),
    [](Ref &ref) {
        auto controller = std::make_shared<WorkspaceController>(ref.container());
        // The container goes before the controller: the watch must end while it still can.
        ref.onDispose([watched = std::weak_ptr(controller)] {
            if (const std::shared_ptr<WorkspaceController> alive = watched.lock())
                alive->stopFollowing();
        });
        return controller;
    });

const Provider<std::shared_ptr<TabHost>> tabHostProvider(QStringLiteral("tabHostProvider"), [](Ref &ref) -> std::shared_ptr<TabHost> {
    return ref.watch(workspaceControllerProvider);
});

} // namespace brevadine::app
