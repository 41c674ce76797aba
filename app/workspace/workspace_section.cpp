// app/workspace/workspace_section.cpp
#include "app/workspace/workspace_section.h"

#include "app/components/manuscript/document_editor_state.h"
#include "app/components/view_helpers.h"
#include "app/manuscript/shared_book_view.h"
#include "app/components/help_icon_button.h"
#include "app/local/swapped_ids.h"
#include "app/local/write_queue.h"
#include "app/state/live_reload.h"
#include "app/state/navigation_state.h"
#include "app/state/project_state.h"
#include "app/state/workspace_tabs.h"
#include "app/theme/brevadine_colors.h"
#include "app/workspace/context_toolbar.h"
#include "app/workspace/docking_area.h"
#include "app/workspace/deleted_scene_copy_notice.h"
#include "app/workspace/live_reload_notices.h"
#include "app/workspace/tree/workspace_tree.h"
#include "app/workspace/tree_actions/tree_action_runner.h"
#include "app/writing_panels/toolbar_look.h"
#include "app/workspace/workspace_content_factory.h"
#include "app/workspace/workspace_controller.h"
#include "app/workspace/workspace_requests.h"
#include "app/workspace/workspace_shortcuts.h"
#include "common/icons/icon.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevadine::app {
namespace {

constexpr int kTreeWidth = 320;
constexpr int kTreeMinWidth = 220;
constexpr int kTreeMaxWidth = 520;
constexpr int kCollapsedBarWidth = 28;
constexpr int kCollapsedBarIcon = 18;
// What the tabs keep beside the tree before the tree moves into a sheet: an editor to write in.
constexpr int kMinimumDockingWidth = 340;
// The tree header's muted ink, which its help button shares.
const QColor kTreeHeaderInk = [] { QColor c = QColor::fromRgba(0xFF9698B4); c.setAlphaF(0.6f); return c; }();

// The tree asks for a tab by its kind, in the order of the tree's kinds: every kind of tab
// but the corkboard, the plot grid and blog posts, which open from elsewhere.
WorkspaceTab tabFor(const TreeTabRequest &request)
{
    constexpr std::array kKinds{WorkspaceTabKind::book, WorkspaceTabKind::pictureBook, WorkspaceTabKind::comicBook,
                                WorkspaceTabKind::screenplayProject, WorkspaceTabKind::screenplayDocument, WorkspaceTabKind::scene,
                                WorkspaceTabKind::chapter, WorkspaceTabKind::worldNode, WorkspaceTabKind::mindMap,
                                WorkspaceTabKind::timeline, WorkspaceTabKind::researchBoard, WorkspaceTabKind::plot,
                                WorkspaceTabKind::note};
    static_assert(kKinds.size() == size_t(TreeTabKind::note) + 1);
    return WorkspaceTab(kKinds[size_t(request.kind)], request.targetId.toString(), request.title, request.worldNodeType);
}

// The bar in the tree's place: interface blue with a thin light border on its right.
class CollapsedTreeBar : public QWidget
{
public:
    CollapsedTreeBar(QColor background, QWidget *parent) : QWidget(parent), m_background(background)
    {
        setObjectName(QStringLiteral("collapsedTreeBar"));
        setFixedWidth(kCollapsedBarWidth);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_background);
        painter.fillRect(QRect(width() - 1, 0, 1, height()), QColor(255, 255, 255, 20));
    }

private:
    QColor m_background;
};

} // namespace

WorkspaceSection::WorkspaceSection(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_controller(container.read(workspaceControllerProvider)),
      m_requests(new WorkspaceRequests(this)), m_row(new QHBoxLayout(this)), m_split(new QSplitter(Qt::Horizontal, this))
{
    setObjectName(QStringLiteral("workspaceSection"));
    setFocusPolicy(Qt::StrongFocus);   // takes the keyboard when shown, so the shortcuts work before any tab
    const BrevadineColors colors = container.read(brevadineColorsProvider);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    connect(m_split, &QSplitter::splitterMoved, this, &WorkspaceSection::placeWritingPanel);   // a wider tree leaves the text less room

    m_collapsedBar = new CollapsedTreeBar(QColor::fromRgba(colors.interfaceBlue), this);
    m_collapsedButton = new QToolButton(m_collapsedBar);
    m_collapsedButton->setObjectName(QStringLiteral("collapsedTreeButton"));
    m_collapsedButton->setAutoRaise(true);
    m_collapsedButton->setIconSize(QSize(kCollapsedBarIcon, kCollapsedBarIcon));
    m_collapsedButton->setStyleSheet(QStringLiteral("QToolButton { background: transparent; border: none; padding: 3px; }"));
    auto *barColumn = new QVBoxLayout(m_collapsedBar);
    barColumn->setContentsMargins(0, 8, 0, 0);
    barColumn->addWidget(m_collapsedButton, 0, Qt::AlignHCenter | Qt::AlignTop);
    barColumn->addStretch(1);
    connect(m_collapsedButton, &QToolButton::clicked, this, [this] {
        if (m_treeInSheet)
            openTreeSheet();
        else
            treeCollapsedProvider.notifier(m_container).toggle();
    });
    m_row->addWidget(m_collapsedBar);

    auto *tree = new WorkspaceTree(container, m_split);
    tree->addHeaderButton(new HelpIconButton(container, QStringLiteral("workspace"), tree, kTreeHeaderInk));
    auto *runner = new TreeActionRunner(container, *m_controller, tree, this);
    // The tree and the picture books' studios share each book's page through the controller.
    connect(tree, &WorkspaceTree::pictureBookPageSelected, this,
            [this](const protocol::Uuid &document, const protocol::Uuid &page) { m_controller->selectPictureBookPage(document, page); });
    connect(runner, &TreeActionRunner::pictureBookPageSelected, this,
            [this](const protocol::Uuid &document, const std::optional<protocol::Uuid> &page) { m_controller->selectPictureBookPage(document, page); });
    connect(m_controller.get(), &WorkspaceController::pictureBookPageChanged, tree,
            [tree](const protocol::Uuid &, const std::optional<protocol::Uuid> &page) {
                if (page)
                    tree->showPictureBookPage(*page);
            });
    connect(tree, &WorkspaceTree::openRequested, this, [this](const TreeTabRequest &request) {
        const WorkspaceTab tab = tabFor(request);
        m_controller->openTab(tab);
        if (tab.kind() == WorkspaceTabKind::scene || tab.kind() == WorkspaceTabKind::chapter)
            m_controller->requestKeyboard(tab.id());   // opened to write in: the keys go to the text
    });
    m_tree = tree;
    m_tree->setMinimumWidth(kTreeMinWidth);
    m_tree->setMaximumWidth(kTreeMaxWidth);
    m_docking = new DockingArea(container, *m_controller, m_split);
    m_split->addWidget(m_tree);
    m_split->addWidget(m_docking);
    m_split->setChildrenCollapsible(false);
    m_split->setHandleWidth(3);
    m_split->setStyleSheet(QStringLiteral("QSplitter::handle { background: #%1; }").arg(colors.surface2 & 0xFFFFFF, 6, 16, QLatin1Char('0')));
    m_split->setStretchFactor(1, 1);
    m_split->setSizes({kTreeWidth, 1000});
    m_row->addWidget(m_split, 1);

    connect(m_controller.get(), &WorkspaceController::stateChanged, this, &WorkspaceSection::placeContextToolbar);
    connect(m_controller.get(), &WorkspaceController::layoutChanged, this, &WorkspaceSection::placeContextToolbar);
    m_notices = new LiveReloadNotices(this);
    connect(m_controller.get(), &WorkspaceController::tabMoved, m_notices, &LiveReloadNotices::followTab);
    // A notice tells of a tab open when it came: once the author closes that tab, its matter is settled.
    connect(m_controller.get(), &WorkspaceController::layoutChanged, m_notices, [this] {
        for (const QString &tabId : m_notices->tabs())
            if (!m_controller->tab(tabId))
                m_notices->tabClosed(tabId);
    });
    m_copyNotice = new DeletedSceneCopyNotice(container, this);
    m_shortcuts = new WorkspaceShortcuts(container, *m_controller, *m_requests, this);
    // Another part of the application (the top bar's search) asks for a world node's tab.
    m_worldNodeWatch = container.listen(requestedWorldNodeProvider, [this](const auto *, const std::optional<protocol::Uuid> &node) {
        if (!node || m_sharedBook)
            return;
        const protocol::Uuid nodeId = *node;
        requestedWorldNodeProvider.notifier(m_container).clear();
        openWorldNodeTab(m_container, *m_controller, nodeId);
    });
    m_collapsedWatch = container.listen(treeCollapsedProvider, [this](const bool *, const bool &) {
        // The tree's own arrow hides the sidebar; in a sheet, that is closing the sheet. Queued: the
        // press that asked is still running in the tree the sheet lends back.
        if (m_sheet)
            QMetaObject::invokeMethod(m_sheet, &BottomSheet::dismiss, Qt::QueuedConnection);
        layOut();
    });
    m_distractionWatch = container.listen(distractionFreeModeProvider, [this](const bool *, const bool &) { layOut(); });
    m_sharedBookWatch = container.listen(activeSharedCollaborationProvider,
                                         [this](const auto *, const std::optional<protocol::BookCollaborator> &) { followSharedBook(); });
    m_narrow = isNarrow();
    m_treeInSheet = m_narrow || !treeHasRoom();
    followSharedBook();
}

// One view per chosen collaboration; the old one goes later, as the change may come from its own
// "Back to my books" button.
void WorkspaceSection::followSharedBook()
{
    const std::optional<protocol::BookCollaborator> chosen = m_container.read(activeSharedCollaborationProvider);
    const std::optional<protocol::Uuid> chosenId = chosen ? std::optional(chosen->id) : std::nullopt;
    if (m_sharedBook && chosenId != m_sharedCollaborationId) {
        m_row->removeWidget(m_sharedBook);
        m_sharedBook->hide();
        m_sharedBook->deleteLater();
        m_sharedBook = nullptr;
    }
    m_sharedCollaborationId = chosenId;
    if (chosen && !m_sharedBook) {
        m_sharedBook = new SharedBookView(m_container, *chosen, this);
        m_row->addWidget(m_sharedBook, 1);
        m_sharedBook->show();
    }
    layOut();
}

WorkspaceSection::~WorkspaceSection() = default;

SharedBookView *WorkspaceSection::sharedBookView() const
{
    return m_sharedBook;
}

bool WorkspaceSection::isNarrow() const
{
    return isMobileScreen(window()->width());
}

bool WorkspaceSection::treeHasRoom() const
{
    const ToolbarLook look = ToolbarLook::read(m_container);
    return width() >= kTreeMinWidth + m_split->handleWidth() + kMinimumDockingWidth + look.px(kRailWidth + kPanelWidth);
}

bool WorkspaceSection::activeIsManuscript() const
{
    const std::optional<QString> &activeId = m_controller->state().activeTabId;
    const std::optional<WorkspaceTab> active = activeId ? m_controller->tab(*activeId) : std::nullopt;
    return active && (active->kind() == WorkspaceTabKind::scene || active->kind() == WorkspaceTabKind::chapter);
}

// Beside the text while the tabs keep an editor to write in next to it; laid over the text otherwise.
void WorkspaceSection::placeWritingPanel()
{
    if (!m_context)
        return;
    const ToolbarLook look = ToolbarLook::read(m_container);
    const int left = m_tree->isVisible() && !m_sheet ? m_tree->width() + m_split->handleWidth() : kCollapsedBarWidth;
    const bool room = width() >= left + kMinimumDockingWidth + look.px(kRailWidth + kPanelWidth);
    m_context->setPanelOverlay(room ? nullptr : this);
}

void WorkspaceSection::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeWritingPanel();
    const bool narrow = isNarrow();
    const bool inSheet = narrow || !treeHasRoom();
    if (narrow == m_narrow && inSheet == m_treeInSheet)
        return;
    if (m_sheet && !inSheet)
        m_sheet->dismiss();   // the tree goes back beside the tabs
    if (narrow != m_narrow)
        dropContextToolbar();   // the writing toolbar takes its default rail from the screen's size
    m_narrow = narrow;
    m_treeInSheet = inSheet;
    layOut();
}

void WorkspaceSection::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    setFocus();   // the shortcuts work from the first key, before any tab has the focus
    if (std::exchange(m_followsLiveReload, true))
        return;
    // From the first time the author sees the workspace: the shell starts live reload then too.
    m_liveReloadWatch = m_container.listen(liveReloadProvider, [this](const auto *, const LiveReloadState &state) {
        if (state.lastEvent)
            present(*state.lastEvent);
    });
    m_treeWatch = m_container.listen(initialLoadProvider, [this](const auto *, const auto &tree) {
        if (!tree.hasData())
            return;
        const LiveReloadNotifier &live = liveReloadProvider.notifier(m_container);
        const SwappedIds swapped = m_container.read(swappedIdsProvider);
        m_notices->sceneGone([&](const protocol::Uuid &sceneId) {
            return live.sceneIsGone(sceneId) && live.sceneIsGone(serverIdOf(swapped, sceneId));
        });
    });
    // Where words the server would not take were kept, told before the workspace was first shown.
    for (const LiveReloadEvent &told : liveReloadProvider.notifier(m_container).toldOfScenes())
        present(told);
    // A tab read anew shows the server's latest, and its edits are gone or were saved: a question
    // about it has nothing left to reload for. Only an editor of scenes tells it by itself.
    m_tabReloadWatch = m_container.listen(tabReloadNonceProvider, [this](const TabReloadNonces *before, const TabReloadNonces &now) {
        for (const QString &tabId : m_notices->questionTabs())
            if (!before || before->value(tabId) != now.value(tabId))
                m_notices->withdrawConflict(tabId, std::nullopt);
    });
    // Only a queue that is there: the section builds none (a container without one has no cache).
    if (m_container.holds(writeQueueProvider))
        m_queueWatch = m_container.listen(writeQueueProvider, [this](const WriteQueueState *, const WriteQueueState &queue) {
            if (!queue.pendingConflict || !protocol::Uuid::isValidText(queue.pendingConflict->sceneId))
                return;
            const protocol::Uuid sceneId = protocol::Uuid::parse(queue.pendingConflict->sceneId);
            for (const QString &tabId : m_notices->questionTabs())
                m_notices->withdrawConflict(tabId, sceneId);
        });
}

bool WorkspaceSection::dialogAsksAbout(const QString &tabId, const std::optional<protocol::Uuid> &sceneId) const
{
    if (const DocumentEditorState *editor = m_controller->editorStateFor(tabId)) {
        if (sceneId ? editor->hasConflict(*sceneId)
                    : std::ranges::any_of(editor->renderedScenes(), [&](const protocol::Scene &scene) { return editor->hasConflict(scene.id); }))
            return true;
    }
    if (!sceneId || !m_container.holds(writeQueueProvider))
        return false;
    const std::optional<ConflictEntry> queued = m_container.read(writeQueueProvider).pendingConflict;
    return queued && queued->sceneId == sceneId->toString();
}

void WorkspaceSection::present(LiveReloadEvent event)
{
    if (m_sharedBook)
        return;
    const QString tabId = event.tabId;
    const std::optional<protocol::Uuid> sceneId = event.sceneId;
    QStringList toldOf;
    if (!event.text.isEmpty() && tabId.isEmpty() && sceneId) {
        // Told of a scene: its open tabs, which may show the scene its words went on in already.
        LiveReloadNotifier &live = liveReloadProvider.notifier(m_container);
        toldOf = live.openTabsForScene(*sceneId);
        if (const protocol::Uuid keptIn = serverIdOf(m_container.read(swappedIdsProvider), *sceneId); keptIn != *sceneId)
            toldOf << live.openTabsForScene(keptIn);
        toldOf.removeDuplicates();
        event.tabId = toldOf.value(0);
    } else if (!event.text.isEmpty() && !m_controller->tab(tabId)) {
        event.tabId.clear();   // told after its tab went: the author has not seen it yet, and it waits to be dismissed
    } else if (event.conflict && event.text.isEmpty() && dialogAsksAbout(tabId, sceneId)) {
        return;   // one question at a time: the dialog's answer settles this one too
    }
    LiveReloadNotice *shown =
        m_notices->present(event, [this, tabId, sceneId] { liveReloadProvider.notifier(m_container).reloadTab(tabId, sceneId); });
    for (const QString &each : toldOf)
        shown->alsoTells(each);
    if (shown->kind() == LiveReloadNotice::Kind::Question)
        followConflict(*shown);
}

// A question stays while its scene holds edits the other device's text would discard, and goes
// once it is answered and the scene saved: then there is nothing to reload for.
void WorkspaceSection::followConflict(LiveReloadNotice &question)
{
    const QString tabId = question.tabs().value(0);
    DocumentEditorState *editor = tabId.isEmpty() ? nullptr : m_controller->editorStateFor(tabId);
    if (!editor)
        return;
    const std::optional<protocol::Uuid> sceneId = question.sceneId();
    const QPointer<DocumentEditorState> watched = editor;
    question.watch(connect(editor, &DocumentEditorState::changed, this, [this, watched, tabId, sceneId] {
        if (!watched)
            return;
        const bool open = sceneId ? watched->isDirty(*sceneId) || watched->hasConflict(*sceneId) : watched->hasUnsavedChanges();
        if (!open || dialogAsksAbout(tabId, sceneId))
            m_notices->withdrawConflict(tabId, sceneId);
    }));
}

// Later, not now: the change may come from inside the toolbar or from a layout pass.
void WorkspaceSection::dropContextToolbar()
{
    if (!m_context)
        return;
    m_row->removeWidget(m_context);
    m_context->hide();
    m_context->deleteLater();
    m_context = nullptr;
}

void WorkspaceSection::openTreeSheet()
{
    if (m_sheet || !m_treeInSheet)
        return;
    m_tree->setMaximumWidth(QWIDGETSIZE_MAX);   // the sheet spans the window
    BottomSheetLook look{.background = QColor::fromRgba(m_container.read(brevadineColorsProvider).interfaceBlue),
                         .handle = QColor(255, 255, 255, 60),
                         .cornerRadius = 16,
                         .lent = true};
    m_sheet = BottomSheet::open(this, m_tree, kTreeSheetShares, look);
    m_sheet->setObjectName(QStringLiteral("treeSheet"));
    connect(m_sheet, &BottomSheet::closed, this, &WorkspaceSection::takeTreeBack);
}

void WorkspaceSection::takeTreeBack()
{
    m_sheet = nullptr;   // it goes by itself
    if (!m_tree)
        return;
    m_tree->setMaximumWidth(kTreeMaxWidth);
    m_split->insertWidget(0, m_tree);
    m_split->setSizes({kTreeWidth, std::max(1, m_split->width() - kTreeWidth)});
    layOut();
}

void WorkspaceSection::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), QColor::fromRgba(m_container.read(brevadineColorsProvider).interfaceBlue));
}

void WorkspaceSection::layOut()
{
    const bool distractionFree = m_container.read(distractionFreeModeProvider);
    const bool collapsed = m_container.read(treeCollapsedProvider);
    const QColor icon = QColor::fromRgba(0xFFF2EBDD);
    const bool workspace = !m_sharedBook;
    m_split->setVisible(workspace);
    m_collapsedBar->setVisible(workspace && !distractionFree && (collapsed || m_treeInSheet));
    if (!m_sheet)
        m_tree->setVisible(workspace && !distractionFree && !collapsed && !m_treeInSheet);
    if (m_treeInSheet) {
        m_collapsedButton->setIcon(common::Icon("menu", icon, kCollapsedBarIcon));
        m_collapsedButton->setToolTip(tr("Open file tree"));
    } else {
        m_collapsedButton->setIcon(common::Icon("chevron_right", icon, kCollapsedBarIcon));
        m_collapsedButton->setToolTip(tr("Expand sidebar"));
    }
    placeContextToolbar();
}

// Wide: always there, hidden (keeping its state) unless a scene or chapter tab is active.
// Narrow: there only while one is.
void WorkspaceSection::placeContextToolbar()
{
    const bool distractionFree = m_container.read(distractionFreeModeProvider);
    const bool manuscript = activeIsManuscript();
    if (m_narrow && !manuscript)
        dropContextToolbar();
    else if (!m_context) {
        m_context = new ContextToolbar(m_container, *m_controller, *m_requests, m_narrow, this);
        m_row->addWidget(m_context);
    }
    if (m_context)
        m_context->setVisible(manuscript && !distractionFree && !m_sharedBook);
    placeWritingPanel();
}

} // namespace brevadine::app
