// app/workspace/tree/workspace_tree.cpp
#include "app/workspace/tree/workspace_tree.h"

#include "app/components/view_helpers.h"
#include "app/state/matter_pages.h"
#include "app/state/navigation_state.h"
#include "app/state/planning_folders.h"
#include "app/state/planning_items.h"
#include "app/state/plot_state.h"
#include "app/state/preference_store.h"
#include "app/state/project_state.h"
#include "app/state/timeline_state.h"
#include "app/state/visual_books.h"
#include "app/state/world_state.h"
#include "app/theme/appearance_state.h"
#include "app/theme/brevadine_theme.h"
#include "app/workspace/tree/section_bars.h"
#include "app/workspace/tree/section_look.h"
#include "app/workspace/tree/tree_context_menu.h"
#include "app/workspace/tree/tree_drop_rules.h"
#include "app/workspace/tree/tree_icons.h"
#include "app/workspace/tree/tree_images.h"
#include "common/icons/icon.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <numeric>

namespace brevadine::app {

namespace {

// A row's key is its item's id, or a kind's prefix and the id ("part:<id>"); ids hold no ':'.
std::set<QString> expansionKeysAfterIdSwap(const std::set<QString> &keys, const SwappedIds &swapped)
{
    std::set<QString> moved;
    for (const QString &key : keys) {
        // lastIndexOf gives -1 when there is no colon, so idStart becomes 0 and the whole key is
        // the id. For "part:abc" it is 5: the prefix "part:" is kept and "abc" is looked up.
        const qsizetype idStart = key.lastIndexOf(u':') + 1;
        const std::optional<QString> serverId = serverIdOf(swapped, key.mid(idStart));
        // A key whose id was not swapped is carried over unchanged, so the result can replace the
        // old set as a whole.
        moved.insert(serverId ? key.left(idStart) + *serverId : key);
    }
    return moved;
}

// The height of a closed section, used both for its bar and for its pane. applySectionSizes
// subtracts it once for each closed section, so bar and pane must stay equal.
constexpr int kCollapsedHeight = 34;
constexpr int kMinimumPaneHeight = 72;
// Open rows and closed sections are stored by the same service under the same project id. These
// two names keep them apart, and changing one would lose what is stored under it.
const QString kExpansionTree = QStringLiteral("workspace");
const QString kSectionsTree = QStringLiteral("workspace_sections");
const QColor kMutedText = [] { QColor c = QColor::fromRgba(0xFF9698B4); c.setAlphaF(0.6f); return c; }();

// Gives a copy of the value, or a default-constructed T while there is none. For the lists this
// means an empty list, so a failed load shows an empty group instead of stopping the tree.
template<typename T>
T valueOr(const AsyncValue<T> &value)
{
    return value.valueOrNull() ? *value.valueOrNull() : T{};
}

// Lists count as loaded once they have a value or an error: failures show as empty.
template<typename T>
bool stillLoading(const AsyncValue<T> &value)
{
    return !value.hasValue() && !value.hasError();
}

} // namespace

// The project's name, cut to the free width, the buttons the screen adds and the one that hides the sidebar.
class TreeHeader final : public QWidget
{
public:
    explicit TreeHeader(QWidget *parent) : QWidget(parent), m_collapse(new QToolButton(this))
    {
        setFixedHeight(48);
        m_collapse->setIcon(common::Icon("chevron_left", kMutedText, 18));
        m_collapse->setIconSize(QSize(18, 18));
        m_collapse->setToolTip(QStringLiteral("Collapse sidebar"));
        m_collapse->setAccessibleName(QStringLiteral("Collapse sidebar"));
        m_collapse->setAutoRaise(true);
        // A click on the button leaves the keyboard focus where it was, so the arrow keys keep
        // working in the tree.
        m_collapse->setFocusPolicy(Qt::NoFocus);
        m_collapse->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
        m_row = new QHBoxLayout(this);
        m_row->setContentsMargins(14, 0, 8, 0);
        m_row->setSpacing(2);
        // The stretch must stay the first item of the row: it pushes the buttons to the right, and
        // paintEvent counts on the leftmost button being item 1.
        m_row->addStretch(1);
        m_row->addWidget(m_collapse);
    }
    void addButton(QWidget *button)
    {
        button->setParent(this);
        // Inserts just before the collapse button, which stays last. Starting from stretch and
        // collapse, the first button goes to index 1 and the next to index 2, so they appear in
        // the order they were added.
        m_row->insertWidget(m_row->count() - 1, button);
    }
    void setTitle(const QString &title)
    {
        m_title = title;
        update();
    }
    [[nodiscard]] const QString &title() const { return m_title; }
    [[nodiscard]] QToolButton *collapseButton() const { return m_collapse; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QFont font = this->font();
        font.setPixelSize(16);
        font.setWeight(QFont::Bold);
        painter.setFont(font);
        painter.setPen(Qt::white);
        const QLayoutItem *first = m_row->itemAt(1);   // the leftmost button, after the stretch
        // The title ends 6 pixels before the leftmost button. With that button at x = 200 the text
        // gets 200 - 14 - 6 = 180 pixels, and a longer name is elided. Item 1 exists even without
        // added buttons, since the collapse button is then the leftmost.
        const QRect text(14, 0, first->geometry().x() - 14 - 6, height());
        painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                         QFontMetrics(font).elidedText(m_title, Qt::ElideRight, text.width()));
    }

private:
    QHBoxLayout *m_row;
    QToolButton *m_collapse;
    QString m_title;
};

// The widgets are built before the first watch is set, because the callbacks lead to rebuild,
// which uses them. The first rebuild is queued and so runs after the constructor has returned.
WorkspaceTree::WorkspaceTree(ProviderContainer &container, QWidget *parent) : QWidget(parent), m_container(container)
{
    // The tree itself takes the keyboard focus, not the three views. One cursor can then move
    // across all sections, and keyPressEvent handles the keys in one place.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Project tree"));
    buildLayout();
    // Each start() begins the 400 ms again, so a drag of a splitter handle leads to one save after
    // it has come to rest.
    m_resizeDebounce.setSingleShot(true);
    m_resizeDebounce.setInterval(400);
    connect(&m_resizeDebounce, &QTimer::timeout, this, [this] { saveSectionSizes(); });

    // The parameters are generic because providers of different value types share this callback.
    // The values are ignored: rebuild reads all of them afresh.
    const auto again = [this](const auto *, const auto &) { scheduleRebuild(); };
    // A changed project can have other books and documents, or another id, so the watches on its
    // lists are set up again before the rebuild.
    m_watches.push_back(container.listen(initialLoadProvider, [this](const auto *, const auto &) {
        watchProject(currentProject());
        scheduleRebuild();
    }));
    m_watches.push_back(container.listen(sceneWordCountOverridesProvider, again));
    // Items created under a temporary id get a server id later. The remembered expansion keys have
    // to follow, or those rows would close.
    m_watches.push_back(container.listen(swappedIdsProvider, [this](const auto *, const SwappedIds &swapped) {
        followSwappedIds(swapped);
    }));
    m_watches.push_back(container.listen(brevadineColorsProvider, again));
    m_watches.push_back(container.listen(accentColorProvider, again));
    // Covers a project that is already there when the tree is made. The listener above handles
    // later changes.
    watchProject(currentProject());
    scheduleRebuild();
}

WorkspaceTree::~WorkspaceTree() = default;   // the pending size save dies with its timer

void WorkspaceTree::buildLayout()
{
    m_images = new TreeImages(this);
    // The signal does not say which image arrived, so the three views repaint. No rebuild is
    // needed, because an image changes neither rows nor order.
    connect(m_images, &TreeImages::arrived, this, [this] {
        for (auto &[section, pane] : m_panes)
            pane.view->viewport()->update();
    });
    // The order of the pages matters: 0 is the "No project selected" label and 1 the project page.
    // rebuild and isReady use the index 1 directly.
    m_pages = new QStackedWidget(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 1, 0);   // the right border
    outer->addWidget(m_pages);

    m_noProject = new QLabel(QStringLiteral("No project selected"), m_pages);
    m_noProject->setAlignment(Qt::AlignCenter);
    QPalette muted = m_noProject->palette();
    muted.setColor(QPalette::WindowText, kMutedText);
    m_noProject->setPalette(muted);
    m_pages->addWidget(m_noProject);

    auto *projectPage = new QWidget(m_pages);
    auto *column = new QVBoxLayout(projectPage);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = new TreeHeader(projectPage);
    connect(m_header->collapseButton(), &QToolButton::clicked, this,
            [this] { treeCollapsedProvider.notifier(m_container).toggle(); });
    column->addWidget(m_header);
    m_divider = new QWidget(projectPage);
    m_divider->setFixedHeight(1);
    m_divider->setAutoFillBackground(true);
    column->addWidget(m_divider);

    // Index 0 is the busy page, which rebuild selects by number. The splitter is added after it
    // and is selected by pointer.
    m_body = new QStackedWidget(projectPage);
    auto *busyPage = new QWidget(m_body);
    m_busy = new BusyRing(busyPage);
    auto *busyLayout = new QVBoxLayout(busyPage);
    busyLayout->addWidget(m_busy, 0, Qt::AlignCenter);
    m_body->addWidget(busyPage);

    m_splitter = new QSplitter(Qt::Vertical, m_body);
    // Dragging cannot shrink a pane to nothing. A section closes only through toggleSection, which
    // also swaps its title and records the state.
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setHandleWidth(3);
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] { onSectionsResized(); });
    // The panes enter the splitter in this order, and applySectionSizes uses a section's enum
    // value as its splitter index and weight index. The order of kWSSections must therefore match
    // the enum values.
    for (const WSSection section : kWSSections) {
        Pane pane;
        pane.pane = new QWidget(m_splitter);
        pane.pane->setObjectName(QStringLiteral("treeSection_") + sectionName(section));
        pane.pane->setAutoFillBackground(true);
        auto *paneLayout = new QVBoxLayout(pane.pane);
        paneLayout->setContentsMargins(0, 0, 0, 0);
        paneLayout->setSpacing(0);
        // A pane holds two forms of its section: the open form with strip and view, and the bar
        // for the closed state. applySectionSizes shows one and hides the other.
        pane.open = new QWidget(pane.pane);
        auto *openRow = new QHBoxLayout(pane.open);
        openRow->setContentsMargins(0, 0, 0, 0);
        openRow->setSpacing(0);
        pane.strip = new SectionStrip(section, pane.open);
        pane.strip->setFixedWidth(26);
        openRow->addWidget(pane.strip);
        pane.model = new ProjectTreeModel(this);
        pane.view = new SectionTreeView(pane.open);
        pane.view->setObjectName(QStringLiteral("treeView_") + sectionName(section));
        pane.view->setProjectModel(pane.model);
        openRow->addWidget(pane.view, 1);
        paneLayout->addWidget(pane.open);
        pane.bar = new SectionBar(section, pane.pane);
        pane.bar->setFixedHeight(kCollapsedHeight);
        paneLayout->addWidget(pane.bar);
        pane.bar->hide();
        pane.pane->setMinimumHeight(kMinimumPaneHeight);
        m_splitter->addWidget(pane.pane);

        // These callbacks capture the section and look the pane up again when they run. The local
        // pane is copied into m_panes at the end of the loop body, so a reference to it would
        // dangle.
        connect(pane.strip, &SectionTitle::tapped, this, [this, section] { toggleSection(section); });
        connect(pane.bar, &SectionTitle::tapped, this, [this, section] { toggleSection(section); });
        connect(pane.view, &SectionTreeView::rowTapped, this, [this, section](const QModelIndex &index) { onRowTapped(section, index); });
        connect(pane.view, &SectionTreeView::rowDoubleTapped, this,
                [this, section](const QModelIndex &index) { onRowDoubleTapped(section, index); });
        // A tap on the chevron opens or closes the row without selecting it; a tap on the row goes
        // through onRowTapped, which does both.
        connect(pane.view, &SectionTreeView::chevronTapped, this, [this, section](const QModelIndex &index) {
            setFocus(Qt::MouseFocusReason);
            toggle(section, index);
        });
        connect(pane.view, &SectionTreeView::contextMenuRequested, this, [this, section](const QModelIndex &index, const QPoint &at) {
            setFocus(Qt::MouseFocusReason);
            showContextMenu(section, index, at);
        });
        // The casts give both elements the same type, which the braced list needs to be deduced.
        for (SectionTitle *title : {static_cast<SectionTitle *>(pane.strip), static_cast<SectionTitle *>(pane.bar)})
            connect(title, &SectionTitle::addTapped, this, [this, section](const QPoint &at) { showSectionMenu(section, at); });
        if (section == WSSection::planning) {
            // Captures the model pointer by value, because the local pane is gone by the time a
            // drag starts. The node is tested before use, since nodeAt can return null.
            pane.view->setDragRules([model = pane.model](const QModelIndex &index) { return model->nodeAt(index) && isPlanningDraggable(*model->nodeAt(index)); },
                                    [this](const QModelIndex &dragged, const QModelIndex &target) { return canDrop(dragged, target); });
            connect(pane.view, &SectionTreeView::dropRequested, this, &WorkspaceTree::onDrop);
        }
        m_panes.emplace(section, pane);
    }
    m_body->addWidget(m_splitter);
    column->addWidget(m_body, 1);
    m_pages->addWidget(projectPage);
}

std::optional<protocol::Project> WorkspaceTree::currentProject() const
{
    // Two kinds of absence collapse into one here: the load has no value yet or failed, or it
    // succeeded without a project. Callers see none in both cases.
    const AsyncValue<std::optional<protocol::Project>> value = m_container.read(initialLoadProvider);
    return value.valueOrNull() ? *value.valueOrNull() : std::nullopt;
}

// Listening starts the lists' loads and rebuilds the tree whenever one of them changes.
void WorkspaceTree::watchProject(const std::optional<protocol::Project> &project)
{
    // Cleared before the project is tested, so closing a project also drops the watches on its
    // lists.
    m_projectWatches.clear();
    if (!project)
        return;
    const auto again = [this](const auto *, const auto &) { scheduleRebuild(); };
    const protocol::Uuid id = project->id;
    m_projectWatches.push_back(m_container.listen(worldNodesProvider(id), again));
    m_projectWatches.push_back(m_container.listen(mindMapsProvider(id), again));
    m_projectWatches.push_back(m_container.listen(researchBoardsProvider(id), again));
    m_projectWatches.push_back(m_container.listen(timelinesProvider(id), again));
    m_projectWatches.push_back(m_container.listen(plotsProvider(id), again));
    m_projectWatches.push_back(m_container.listen(notesProvider(id), again));
    m_projectWatches.push_back(m_container.listen(planningFoldersProvider(id), again));
    // Matter pages and spreads have a provider for each book or document, so the watches cover
    // those the project holds at this moment. One added later is watched when the project value
    // changes and this method runs again.
    for (const protocol::Book &book : project->books.value_or(protocol::RecordList<protocol::Book>{}))
        m_projectWatches.push_back(m_container.listen(bookMatterSectionsProvider(book.id), again));
    for (const auto &document : project->pictureBookDocuments.value_or(protocol::RecordList<protocol::PictureBookDocument>{}))
        m_projectWatches.push_back(m_container.listen(pictureBookSpreadsProvider(document.id), again));
}

// Many lists answer in one turn of the event loop: they make one rebuild.
void WorkspaceTree::scheduleRebuild()
{
    if (m_rebuildPending)
        return;
    // The flag stays set until rebuild starts. If seven lists answer before then, the first one
    // queues the call and the other six return at once.
    m_rebuildPending = true;
    // The queued call runs after the current callback, so a provider's notification is never
    // answered by a rebuild in the middle of it. With the tree as its context object, the call is
    // dropped if the tree is destroyed first.
    QMetaObject::invokeMethod(this, [this] { rebuild(); }, Qt::QueuedConnection);
}

void WorkspaceTree::addHeaderButton(QWidget *button)
{
    m_header->addButton(button);
}

// True only when the sections are really on screen: stored state loaded, project page shown and
// the busy page replaced. It turns false again while another project loads.
bool WorkspaceTree::isReady() const
{
    return m_loadedProjectId && m_pages->currentIndex() == 1 && m_body->currentWidget() == m_splitter;
}

// Covers the seven lists whose absence would leave whole groups out. Matter pages and picture book
// spreads are not waited for; their rows appear in a later rebuild once they arrive.
bool WorkspaceTree::listsLoading(const protocol::Uuid &id) const
{
    return stillLoading(m_container.read(worldNodesProvider(id))) || stillLoading(m_container.read(mindMapsProvider(id)))
           || stillLoading(m_container.read(researchBoardsProvider(id))) || stillLoading(m_container.read(timelinesProvider(id)))
           || stillLoading(m_container.read(plotsProvider(id))) || stillLoading(m_container.read(notesProvider(id)))
           || stillLoading(m_container.read(planningFoldersProvider(id)));
}

// Passes through stages and stops at the first that is not met: a project, its stored section
// state, its lists. Whatever completes a stage leads to another rebuild, so returning early loses
// nothing.
void WorkspaceTree::rebuild()
{
    // Cleared first, so a change reported while this rebuild runs can queue another one.
    m_rebuildPending = false;
    const std::optional<protocol::Project> project = currentProject();
    // Done before the project is tested so that the title and colours are also right when there is
    // no project.
    refreshLook(project);
    if (!project) {
        m_pages->setCurrentWidget(m_noProject);
        return;
    }
    m_pages->setCurrentIndex(1);
    // Expansion and closed sections must be known before the rows are shown. Otherwise the tree
    // would appear closed, and the next toggle would save that incomplete set over the stored one.
    if (m_loadedProjectId != project->id) {
        m_body->setCurrentIndex(0);
        // Rebuilds can come while the state is loading. Without this test each of them would start
        // the same load again.
        if (m_loadingProjectId != project->id)
            loadSectionState(project->id);   // may finish at once, and rebuild before it returns
        return;
    }
    if (listsLoading(project->id)) {
        m_body->setCurrentIndex(0);
        return;
    }
    showSections(*project);
}

void WorkspaceTree::showSections(const protocol::Project &project)
{
    const protocol::Uuid id = project.id;
    // The inputs keep a pointer to the project parameter, so they are good only within this call.
    BooksInputs books{.project = &project, .wordCountOverrides = m_container.read(sceneWordCountOverridesProvider)};
    for (const protocol::Book &book : project.books.value_or(protocol::RecordList<protocol::Book>{})) {
        try {
            books.matter.insert(book.id, m_container.read(bookMatterSectionsProvider(book.id)));
        } catch (const std::exception &) {
            // Matter pages that cannot be read (offline, never loaded) leave the book's sections empty.
        }
    }
    for (const auto &document : project.pictureBookDocuments.value_or(protocol::RecordList<protocol::PictureBookDocument>{})) {
        // Spreads that have not arrived leave the document without an entry in the map. The watch
        // set in watchProject brings a rebuild when they do.
        const auto spreads = m_container.read(pictureBookSpreadsProvider(document.id));
        if (spreads.valueOrNull())
            books.pictureBookSpreads.insert(document.id, *spreads.valueOrNull());
    }
    PlanningInputs planning{.mindMaps = valueOr(m_container.read(mindMapsProvider(id))),
                            .researchBoards = valueOr(m_container.read(researchBoardsProvider(id))),
                            .timelines = valueOr(m_container.read(timelinesProvider(id))),
                            .plots = valueOr(m_container.read(plotsProvider(id))),
                            .notes = valueOr(m_container.read(notesProvider(id))),
                            .folders = valueOr(m_container.read(planningFoldersProvider(id)))};
    m_roots[WSSection::books] = buildBooksRoot(books);
    m_roots[WSSection::world] = buildWorldRoot(valueOr(m_container.read(worldNodesProvider(id))));
    m_roots[WSSection::planning] = buildPlanningRoot(planning);

    for (const WSSection section : kWSSections) {
        Pane &pane = m_panes.at(section);
        // Uses the set of open rows as it is before the new tree is applied, because an append in
        // place is possible only under a row that is shown open.
        const quint64 signature = m_signatures.update(section, m_roots[section], m_expanded);
        // The project is compared as well as the signature. Going from a filled section to a
        // project where it is empty looks like a pure removal and keeps the signature, yet the
        // view must start afresh.
        const bool fresh = pane.shownSignature != signature || pane.shownProject != id;
        const bool replaced = pane.model->setRoot(m_roots[section], !fresh);
        pane.shownSignature = signature;
        pane.shownProject = id;
        // A view that started afresh has lost its open rows, so they are restored from m_expanded.
        // A tree taken in place keeps them and is left alone.
        if (replaced)
            applyExpansionFor(section);
    }
    // Shown last, so the busy page stays until all three sections are filled and expanded.
    m_body->setCurrentWidget(m_splitter);
}

// Can be repeated at any time: it sets the colours, titles and row looks from current state and
// touches no rows. rebuild calls it, and so does event after a restyle.
void WorkspaceTree::refreshLook(const std::optional<protocol::Project> &project)
{
    const BrevadineColors colors = m_container.read(brevadineColorsProvider);
    const QColor primary = BrevadineTheme::lightEditorial(m_container.read(accentColorProvider), colors).primary;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(colors.interfaceBlue));
    setPalette(palette);
    QPalette line = m_divider->palette();
    line.setColor(QPalette::Window, QColor::fromRgba(colors.surface3));
    m_divider->setPalette(line);
    const QString handles = QStringLiteral("QSplitter::handle { background-color: %1; }")
                                .arg(QColor::fromRgba(colors.surface2).name(QColor::HexArgb));
    if (m_splitter->styleSheet() != handles)   // a new style sheet polishes the whole column again
        m_splitter->setStyleSheet(handles);
    m_header->setTitle(project ? project->name : QString());
    const std::optional<protocol::ProjectType> type = project ? std::optional(project->type) : std::nullopt;
    for (auto &[section, pane] : m_panes) {
        const QString title = sectionTitle(section, type);
        const QColor color = sectionColor(section, colors);
        pane.strip->setLook(title, color);
        pane.bar->setLook(title, color);
        // Asks for the section's menu just to learn whether there is one, so the button and the
        // menu that showSectionMenu opens cannot disagree.
        const bool hasMenu = sectionCreateEntries(section, type).has_value();
        pane.strip->setAddButtonShown(hasMenu);
        pane.bar->setAddButtonShown(hasMenu);
        QPalette background = pane.pane->palette();
        background.setColor(QPalette::Window, sectionBackground(section, colors));
        pane.pane->setPalette(background);
        // Replaces the view's whole look, so the selected id has to be passed along or the
        // highlight would vanish with each rebuild.
        pane.view->setRowLook(RowLook{.colors = colors, .primary = primary, .selectedId = m_selectedId, .images = m_images,
                                      .coverSources = m_container.read(coverImageSourcesProvider)});
    }
}

// Moved into another parent (the narrow screen's sheet) or restyled, the tree loses the colours it
// set on itself and its panes: they are set again.
bool WorkspaceTree::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    // The base class handles the event first, then the colours go on top. Setting a palette sends
    // a PaletteChange, which is not among these types, so refreshLook does not trigger itself.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::StyleChange)
        refreshLook(currentProject());
    return handled;
}

void WorkspaceTree::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    QColor border(Qt::white);
    border.setAlphaF(0.08f);
    // A line one pixel wide in the column that the outer layout's right margin of 1 leaves free.
    // Without that margin the pages would cover it.
    painter.fillRect(QRect(width() - 1, 0, 1, height()), border);
}

// ---- selection, opening and expansion

void WorkspaceTree::select(WSSection section, const QModelIndex &index)
{
    Pane &pane = m_panes.at(section);
    const WSNode *node = pane.model->nodeAt(index);
    if (!node)
        return;
    // Selecting a page row announces the page but opens no tab; opening is left to openTab.
    if (node->kind == WSKind::pictureBookPage && node->pictureBookId && node->id)
        emit pictureBookPageSelected(*node->pictureBookId, *node->id);
    m_selectedId = node->id;   // none for group rows, which so never show as selected
    // The cursor is kept apart from the selected id because group rows have no id but the keyboard
    // must still be able to stand on them. It holds a key instead of an index, since an index does
    // not survive a new tree.
    m_cursor = std::pair(section, pane.model->keyAt(index));
    // The three views get the new id, not just the tapped one, so a highlight in another section
    // goes out.
    for (auto &[each, other] : m_panes) {
        RowLook look = other.view->rowLook();
        look.selectedId = m_selectedId;
        other.view->setRowLook(look);
    }
    pane.view->scrollTo(index);
}

// The counterpart of a tap, for a page chosen outside the tree. It emits no signal, so it cannot
// send the page back to where the choice came from.
void WorkspaceTree::showPictureBookPage(const protocol::Uuid &pageId)
{
    Pane &pane = m_panes.at(WSSection::books);
    // The row is found by its key, so this prefix must equal the one the books tree gives its page
    // rows.
    const QString key = QStringLiteral("picture-book-page:") + pageId.toString();
    m_selectedId = pageId;
    for (auto &[each, other] : m_panes) {
        RowLook look = other.view->rowLook();
        look.selectedId = m_selectedId;
        other.view->setRowLook(look);
    }
    // The page may have no row, for example while its spreads are still loading. The id is
    // highlighted once the row exists, but the cursor stays where it was.
    if (const QModelIndex index = pane.model->indexOfKey(key); index.isValid()) {
        m_cursor = std::pair(WSSection::books, key);
        pane.view->scrollTo(index);
    }
}

void WorkspaceTree::toggle(WSSection section, const QModelIndex &index)
{
    SectionTreeView *view = m_panes.at(section).view;
    // The view changes first, because onItemTap reads the new state back from it. In the other
    // order the old state would be recorded.
    view->setExpanded(index, !view->isExpanded(index));
    onItemTap(section, index);
}

void WorkspaceTree::onItemTap(WSSection section, const QModelIndex &index)
{
    const Pane &pane = m_panes.at(section);
    const QString key = pane.model->keyAt(index);
    // Only this row's key changes. Keys of open rows below a closed one stay in the set, so they
    // can be restored when a fresh view is built.
    if (pane.view->isExpanded(index))
        m_expanded.insert(key);
    else
        m_expanded.erase(key);
    // The save is started and not waited for; it handles its own failures.
    saveExpansion();
}

void WorkspaceTree::openTab(const WSNode &node)
{
    // A page has no tab of its own. The tab of its book is requested, and the page is announced
    // afterwards through a queued call.
    if (node.kind == WSKind::pictureBookPage && node.pictureBookId && node.id) {
        // Both ids are copied because the queued call runs after this method has returned, when
        // the node may be gone.
        const protocol::Uuid document = *node.pictureBookId;
        const protocol::Uuid page = *node.id;
        // A missing title and an empty one are treated alike, so the tab is never left without a
        // name.
        const QString title = node.pictureBookTitle && !node.pictureBookTitle->isEmpty() ? *node.pictureBookTitle : QStringLiteral("Storybook");
        emit openRequested(TreeTabRequest{.kind = TreeTabKind::pictureBook, .targetId = document, .title = title});
        // The book's tab shows its pages once it is there.
        QMetaObject::invokeMethod(this, [this, document, page] { emit pictureBookPageSelected(document, page); }, Qt::QueuedConnection);
        return;
    }
    // A node without a tab, such as a group row, asks for nothing.
    if (const std::optional<TreeTabRequest> tab = node.tab())
        emit openRequested(*tab);
}

void WorkspaceTree::onRowTapped(WSSection section, const QModelIndex &index)
{
    // Brings the keyboard to the tree after a click in one of its views, so the arrow keys
    // continue from the tapped row.
    setFocus(Qt::MouseFocusReason);
    const Pane &pane = m_panes.at(section);
    const WSNode *node = pane.model->nodeAt(index);
    if (!node)
        return;
    select(section, index);
    const bool hasChildren = pane.model->hasChildren(index);
    // Group rows toggle on a tap, and so do chapters and books although they can be opened.
    // Another openable row with children is only selected; its chevron or the Left and Right keys
    // toggle it.
    if (hasChildren && (!node->isOpenable() || node->kind == WSKind::chapter || node->kind == WSKind::book))
        toggle(section, index);
}

// A double click comes after the presses of both its clicks, each a tap: their toggles cancel
// out, and the double tap's own action is what remains.
void WorkspaceTree::onRowDoubleTapped(WSSection section, const QModelIndex &index)
{
    const Pane &pane = m_panes.at(section);
    const WSNode *node = pane.model->nodeAt(index);
    if (!node)
        return;
    if (node->kind == WSKind::customPage) {   // a matter page has no tab: it opens its editing dialog
        emit actionRequested(TreeActionRequest{.action = TreeAction::editMatterPage, .node = *node});
    } else if (node->isOpenable()) {
        // Copied because openTab emits signals, and a receiver may change the tree and with it the
        // node this pointer refers to.
        const WSNode opened = *node;
        openTab(opened);
    } else if (pane.model->hasChildren(index)) {
        toggle(section, index);
    }
}

// Lists the rows from top to bottom as the user sees them: sections in order without the closed
// ones, then each row followed by its children if it is open. The keyboard moves along this list.
std::vector<WorkspaceTree::VisibleNode> WorkspaceTree::visibleNodes() const
{
    std::vector<VisibleNode> visible;
    for (const WSSection section : kWSSections) {
        if (m_collapsedSections.contains(section))
            continue;
        const Pane &pane = m_panes.at(section);
        const std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
            for (int row = 0; row < pane.model->rowCount(parent); ++row) {
                const QModelIndex index = pane.model->index(row, 0, parent);
                visible.push_back({section, index});
                if (pane.view->isExpanded(index))
                    walk(index);
            }
        };
        // An invalid index stands for the root, so the walk starts with the top-level rows.
        walk({});
    }
    return visible;
}

// None when the cursor's row is hidden in a closed section or under a closed parent. The Delete,
// F2 and menu keys then do nothing.
std::optional<WorkspaceTree::VisibleNode> WorkspaceTree::selectedVisible() const
{
    const std::vector<VisibleNode> visible = visibleNodes();
    const auto at = std::find_if(visible.begin(), visible.end(), [this](const VisibleNode &each) { return isCursor(each); });
    if (at != visible.end())
        return *at;
    return std::nullopt;
}

// The cursor's row while it is shown, else the first row showing the selected id.
bool WorkspaceTree::isCursor(const VisibleNode &visible) const
{
    const ProjectTreeModel &model = *m_panes.at(visible.section).model;
    // The key alone could not tell two sections apart for certain, so the section is compared too.
    if (m_cursor && m_cursor->first == visible.section && m_cursor->second == model.keyAt(visible.index))
        return true;
    // While the cursor's key still exists in its model, no other row may stand in for it, even if
    // its own row is hidden. Only when the key is gone does the selected id decide.
    if (m_cursor && m_panes.at(m_cursor->first).model->indexOfKey(m_cursor->second).isValid())
        return false;
    const WSNode *node = model.nodeAt(visible.index);
    return m_selectedId && node && node->id == m_selectedId;
}

void WorkspaceTree::navigateBy(int delta)
{
    const std::vector<VisibleNode> visible = visibleNodes();
    if (visible.empty())
        return;
    // Minus one means that no visible row holds the cursor. Down then gives 0, the first row, and
    // Up gives -2, which is clamped to 0 as well.
    qsizetype position = -1;
    for (qsizetype at = 0; at < static_cast<qsizetype>(visible.size()); ++at)
        if (isCursor(visible[at])) {
            position = at;
            break;
        }
    // Clamping stops the cursor at both ends instead of wrapping. With ten rows and the cursor at
    // 9, Down stays at 9.
    const qsizetype target = std::clamp<qsizetype>(position + delta, 0, static_cast<qsizetype>(visible.size()) - 1);
    select(visible[target].section, visible[target].index);
    setFocus(Qt::OtherFocusReason);
}

void WorkspaceTree::activateSelected()
{
    std::optional<VisibleNode> target = selectedVisible();
    if (!target) {
        const std::vector<VisibleNode> visible = visibleNodes();
        if (visible.empty())
            return;
        // Without a visible cursor the key acts on the first visible row but does not select it.
        target = visible.front();
    }
    const Pane &pane = m_panes.at(target->section);
    const WSNode *node = pane.model->nodeAt(target->index);
    // Opening comes before toggling here, so Enter on a chapter opens its tab, while a tap on the
    // same row toggles it.
    if (node && node->isOpenable()) {
        const WSNode opened = *node;
        openTab(opened);
    } else if (pane.model->hasChildren(target->index)) {
        toggle(target->section, target->index);
    }
}

// Delete and F2 differ only in the table they ask, so the table is passed as a function. None from
// it means that the key does nothing on this kind.
void WorkspaceTree::runKeyAction(std::optional<TreeAction> (*actionOf)(const WSNode &))
{
    const std::optional<VisibleNode> selected = selectedVisible();
    if (!selected)
        return;
    const ProjectTreeModel &model = *m_panes.at(selected->section).model;
    const WSNode *node = model.nodeAt(selected->index);
    if (!node || !node->id || node->id != m_selectedId)
        return;   // a group row under the cursor is never the selected node
    // Carries the number of direct children shown in the tree, so the receiver need not look the
    // row up again.
    if (const std::optional<TreeAction> action = actionOf(*node))
        emit actionRequested(TreeActionRequest{.action = *action, .node = *node, .childCount = model.rowCount(selected->index)});
}

// The menu key opens the menu of the row under the keyboard's cursor, at that row.
void WorkspaceTree::showSelectedMenu()
{
    const std::optional<VisibleNode> selected = selectedVisible();
    if (!selected)
        return;
    SectionTreeView *view = m_panes.at(selected->section).view;
    const QRect row = view->visualRect(selected->index);
    // visualRect gives viewport coordinates, so the point is mapped through the viewport and not
    // the view. It lies at the row's lower edge, 40 pixels in from its left.
    showContextMenu(selected->section, selected->index, view->viewport()->mapToGlobal(QPoint(row.left() + 40, row.bottom())));
}

void WorkspaceTree::keyPressEvent(QKeyEvent *event)
{
    // Tested before the modifier check below, which would otherwise hand Shift+F10 to the base
    // class.
    if ((event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) || event->key() == Qt::Key_Menu) {
        showSelectedMenu();
        event->accept();
        return;
    }
    // Keys on the numeric pad carry KeypadModifier and still have to work. With any other modifier
    // the key is left to shortcuts and parent widgets.
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    const std::optional<VisibleNode> selected = selectedVisible();
    // Toggles only when the state differs from the one wanted, so Right on an open row and Left on
    // a closed one change nothing. They are still accepted and do not reach the parent.
    const auto openOrClose = [&](bool open) {
        if (selected && m_panes.at(selected->section).model->hasChildren(selected->index)
            && m_panes.at(selected->section).view->isExpanded(selected->index) != open)
            toggle(selected->section, selected->index);
    };
    switch (event->key()) {
    case Qt::Key_Up: navigateBy(-1); break;
    case Qt::Key_Down: navigateBy(1); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: activateSelected(); break;
    case Qt::Key_Right: openOrClose(true); break;
    case Qt::Key_Left: openOrClose(false); break;
    case Qt::Key_Delete: runKeyAction(&deleteKeyAction); break;
    case Qt::Key_F2: runKeyAction(&renameKeyAction); break;
    // Returns without reaching the accept below, so an unknown key can travel on to the parent
    // widget.
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

// Restores one level, then the levels below the rows it opened; a level where nothing needed
// opening ends the descent.
void WorkspaceTree::expandLevel(WSSection section, const QModelIndex &parent)
{
    const Pane &pane = m_panes.at(section);
    std::vector<QModelIndex> saved;
    bool opened = false;
    for (int row = 0; row < pane.model->rowCount(parent); ++row) {
        const QModelIndex index = pane.model->index(row, 0, parent);
        if (!m_expanded.contains(pane.model->keyAt(index)))
            continue;
        // Remembers rows that are already open as well. If A was open and B had to be opened, the
        // descent goes into both.
        saved.push_back(index);
        if (!pane.view->isExpanded(index)) {
            pane.view->setExpanded(index, true);
            opened = true;
        }
    }
    if (opened)
        for (const QModelIndex &index : saved)
            expandLevel(section, index);
}

void WorkspaceTree::applyExpansionFor(WSSection section)
{
    // With nothing saved there is nothing to restore, so the walk over the rows is skipped.
    if (!m_expanded.empty())
        expandLevel(section, {});
}

QCoro::Task<> WorkspaceTree::saveExpansion()
{
    const std::optional<protocol::Project> project = currentProject();
    if (!project)
        co_return;
    // The shared pointer is kept in the coroutine, so the store stays alive while the write is
    // waiting even if the container lets go of it.
    const std::shared_ptr<PreferenceStore> store = m_container.read(preferenceStoreProvider);
    try {
        co_await TreeExpansionService::save(*store, kExpansionTree, project->id.toString(), m_expanded);
    } catch (const std::exception &) {
        // not reported: the next change saves the whole set again
    }
}

void WorkspaceTree::followSwappedIds(const SwappedIds &swapped)
{
    std::set<QString> moved = expansionKeysAfterIdSwap(m_expanded, swapped);
    // Swaps that touch none of the open rows cause neither a save nor a rebuild here.
    if (moved == m_expanded)
        return;
    m_expanded = std::move(moved);
    // Before the stored state is loaded the set is incomplete, and saving it would overwrite the
    // stored one. loadSectionState applies the swaps to what it reads.
    if (m_loadedProjectId)
        saveExpansion();   // runs on by itself
    scheduleRebuild();
}

QCoro::Task<> WorkspaceTree::saveCollapsed()
{
    const std::optional<protocol::Project> project = currentProject();
    if (!project)
        co_return;
    // Sections are stored by name, so the stored set does not depend on the numbers of the enum.
    std::set<QString> names;
    for (const WSSection section : m_collapsedSections)
        names.insert(sectionName(section));
    const std::shared_ptr<PreferenceStore> store = m_container.read(preferenceStoreProvider);
    try {
        co_await TreeExpansionService::save(*store, kSectionsTree, project->id.toString(), names);
    } catch (const std::exception &) {
    }
}

// Ends in a rebuild, which passes the stage where this load was started because m_loadedProjectId
// is set by then.
QCoro::Task<> WorkspaceTree::loadSectionState(protocol::Uuid projectId)
{
    // The tree can be destroyed while the loads wait. The guarded pointer then turns null, whereas
    // this would still look valid.
    QPointer self(this);
    // Set before the first wait, so a rebuild in the meantime sees that the load is running. It
    // also marks which load is the latest.
    m_loadingProjectId = projectId;
    const std::shared_ptr<PreferenceStore> store = m_container.read(preferenceStoreProvider);
    const QString id = projectId.toString();
    // Stored text that cannot be read counts as nothing stored.
    std::set<QString> expanded;
    std::set<QString> collapsedNames;
    std::optional<std::vector<double>> shares;
    // Three separate attempts, so one unreadable entry does not cost the other two.
    try {
        expanded = co_await TreeExpansionService::load(*store, kExpansionTree, id);
    } catch (const std::exception &) {
    }
    try {
        collapsedNames = co_await TreeExpansionService::load(*store, kSectionsTree, id);
    } catch (const std::exception &) {
    }
    try {
        shares = co_await WorkspaceSectionSizes::load(*store, id);
    } catch (const std::exception &) {
    }
    // The pointer has to be tested first, because reading the member of a destroyed tree is not
    // allowed. The second test drops a late answer for a project that has since been replaced.
    if (!self || self->m_loadingProjectId != projectId)
        co_return;   // closed, or another project's load began meanwhile
    // Stored before a replay, perhaps in an earlier run, that gave items their server ids.
    m_expanded = expansionKeysAfterIdSwap(expanded, m_container.read(swappedIdsProvider));
    // Only keys that really changed are written back, so an ordinary load causes no save.
    const bool keysMoved = m_expanded != expanded;
    m_collapsedSections.clear();
    for (const WSSection section : kWSSections)
        if (collapsedNames.contains(sectionName(section)))
            m_collapsedSections.insert(section);
    if (const std::optional<SectionWeights> weights = shares ? weightsFromShares(*shares) : std::nullopt)
        m_sectionFlex = *weights;
    m_loadingProjectId.reset();
    // Must be set before rebuild is called, or rebuild would find the state missing and start this
    // load again.
    m_loadedProjectId = projectId;
    if (keysMoved)
        saveExpansion();   // runs on by itself
    // Closes the stored sections and sizes the panes while the busy page still covers them.
    applySectionSizes();
    rebuild();
}

// ---- menus and drops

QMenu *WorkspaceTree::shownMenu() const { return m_menu; }

SectionTitle *WorkspaceTree::sectionStrip(WSSection section) const { return m_panes.at(section).strip; }
SectionTitle *WorkspaceTree::sectionBar(WSSection section) const { return m_panes.at(section).bar; }

MenuFacts WorkspaceTree::menuFacts(const WSNode &node) const
{
    MenuFacts facts;
    const std::optional<protocol::Project> project = currentProject();
    // The defaults are a count of 0 and no episode count, with which the season and episode menus
    // offer no Move Later.
    if (!project || !project->screenplaySeasons)
        return facts;
    facts.seasonCount = static_cast<qint64>(project->screenplaySeasons->size());
    // A season that is found but holds no episode list counts as 0 episodes. A season that is not
    // found leaves the count empty.
    if (node.episode)
        for (const protocol::ScreenplaySeason &season : *project->screenplaySeasons)
            if (season.id == node.episode->seasonId)
                facts.episodeCount = season.episodes ? static_cast<qint64>(season.episodes->size()) : 0;
    return facts;
}

void WorkspaceTree::showContextMenu(WSSection section, const QModelIndex &index, const QPoint &globalPosition)
{
    const Pane &pane = m_panes.at(section);
    const WSNode *shown = pane.model->nodeAt(index);
    if (!shown)
        return;
    // The menu stays open while the tree may be rebuilt, so the callback keeps its own copy of the
    // node instead of a pointer into the model.
    const WSNode node = *shown;
    const std::vector<MenuEntry> entries = menuEntriesFor(node, menuFacts(node));
    if (entries.empty())
        return;
    // Counted when the menu opens, so the request describes the same moment as the copied node.
    const qint64 children = pane.model->rowCount(index);
    // Closes the earlier menu first, so the tree shows one menu at a time.
    if (m_menu)
        m_menu->close();
    // The callback dereferences the action without a test. This holds for item entries, which in
    // the menu tables have one; dividers and submenus do not.
    m_menu = showTreeMenu(this, node.label, entries, m_container.read(brevadineColorsProvider), globalPosition,
                          [this, node, children](const MenuEntry &entry) {
                              emit actionRequested(TreeActionRequest{.action = *entry.action, .node = node, .worldType = entry.worldType,
                                                                     .childCount = children});
                          });
}

void WorkspaceTree::showSectionMenu(WSSection section, const QPoint &globalPosition)
{
    const std::optional<protocol::Project> project = currentProject();
    const std::optional<protocol::ProjectType> type = project ? std::optional(project->type) : std::nullopt;
    const std::optional<std::vector<MenuEntry>> entries = sectionCreateEntries(section, type);
    if (!entries || entries->empty())
        return;
    if (m_menu)
        m_menu->close();
    // No node is set in the request: the choice concerns the section as a whole.
    m_menu = showTreeMenu(this, sectionTitle(section, type), *entries, m_container.read(brevadineColorsProvider), globalPosition,
                          [this](const MenuEntry &entry) {
                              emit actionRequested(TreeActionRequest{.action = *entry.action, .worldType = entry.worldType});
                          });
}

bool WorkspaceTree::canDrop(const QModelIndex &dragged, const QModelIndex &target) const
{
    const ProjectTreeModel &model = *m_panes.at(WSSection::planning).model;
    const WSNode *from = model.nodeAt(dragged);
    const WSNode *onto = model.nodeAt(target);
    const std::optional<protocol::Project> project = currentProject();
    if (!from || !onto || !project)
        return false;
    // The folders are read at the moment of the question. If they could not be loaded the rule
    // gets an empty list.
    return canDropOn(*from, *onto, valueOr(m_container.read(planningFoldersProvider(project->id))));
}

void WorkspaceTree::onDrop(const QModelIndex &dragged, const QModelIndex &target)
{
    const ProjectTreeModel &model = *m_panes.at(WSSection::planning).model;
    // Checked again on the drop, because the tree may have changed since the row was last hovered.
    // A true result also means that both nodes exist, so they can be dereferenced below.
    if (!canDrop(dragged, target))
        return;
    emit actionRequested(TreeActionRequest{.action = TreeAction::dropOnPlanningTarget, .node = *model.nodeAt(dragged),
                                           .target = *model.nodeAt(target)});
}

// ---- the three panes

void WorkspaceTree::toggleSection(WSSection section)
{
    // erase returns the number of elements removed: 1 means the section was closed and is now
    // open, 0 means it was open and is added as closed.
    if (!m_collapsedSections.erase(section))
        m_collapsedSections.insert(section);
    applySectionSizes();
    saveCollapsed();
    // Comes after the new sizes are set. It returns at once while any section is closed, so sizes
    // are recorded only when this opened the last one.
    onSectionsResized();
}

// Closed panes take the height of their bar, and the open ones divide the rest by weight. With 600
// pixels available and one pane closed, 566 remain, and two open panes of weight 100 get 283 each.
void WorkspaceTree::applySectionSizes()
{
    // The room the splitter may fill: while every pane is closed the splitter itself shrinks to
    // their bars, so its own height would undersize the panes that open again.
    const int available = std::max(m_body->height() - 2 * m_splitter->handleWidth(), 3 * kMinimumPaneHeight);
    // Sums the open panes only, so they fill the whole remaining height whatever weight the closed
    // ones hold.
    int flexTotal = 0;
    for (const WSSection section : kWSSections) {
        Pane &pane = m_panes.at(section);
        const bool collapsed = m_collapsedSections.contains(section);
        pane.open->setVisible(!collapsed);
        pane.bar->setVisible(collapsed);
        if (collapsed) {
            // Fixes both the minimum and the maximum height. The other branch must therefore raise
            // the maximum again, or a reopened pane would stay at 34 pixels.
            pane.pane->setFixedHeight(kCollapsedHeight);
        } else {
            pane.pane->setMinimumHeight(kMinimumPaneHeight);
            pane.pane->setMaximumHeight(QWIDGETSIZE_MAX);
            flexTotal += m_sectionFlex[static_cast<size_t>(section)];
        }
    }
    const int shared = available - kCollapsedHeight * static_cast<int>(m_collapsedSections.size());
    QList<int> sizes;
    for (const WSSection section : kWSSections) {
        const int flex = m_sectionFlex[static_cast<size_t>(section)];
        const bool collapsed = m_collapsedSections.contains(section);
        // The lower limit of 1 prevents a division by zero when every section is closed and the
        // total is 0.
        sizes.append(collapsed ? kCollapsedHeight : static_cast<int>(std::lround(double(std::max(shared, 0)) * flex / std::max(flexTotal, 1))));
        // A factor of 0 keeps a closed pane from growing when the sidebar does; the open ones grow
        // in proportion to their weights.
        m_splitter->setStretchFactor(static_cast<int>(section), collapsed ? 0 : flex);
    }
    m_splitter->refresh();   // takes the panes' new limits now, or the sizes below would be cut to the old ones
    m_splitter->setSizes(sizes);
}

std::vector<double> WorkspaceTree::sectionShares() const
{
    const QList<int> sizes = m_splitter->sizes();
    // The handles are not in these sizes, so the shares add up to 1. Sizes of 300, 150 and 150
    // give 0.5, 0.25 and 0.25. Before the splitter has any height the shares are 0.
    const double total = std::accumulate(sizes.begin(), sizes.end(), 0.0);
    std::vector<double> shares;
    for (const int size : sizes)
        shares.push_back(total > 0 ? size / total : 0);
    return shares;
}

void WorkspaceTree::onSectionsResized()
{
    if (!m_collapsedSections.empty())
        return;   // a save already scheduled stays scheduled; it checks again when it fires
    const std::vector<double> shares = sectionShares();
    // Both tests are needed: weightsFromShares checks only the count and would turn shares of 0
    // into weights of 1, while areStorableShares refuses them.
    if (const std::optional<SectionWeights> weights = weightsFromShares(shares); weights && areStorableShares(shares))
        m_sectionFlex = *weights;   // a later collapse and expand gives the panes back these sizes
    m_resizeDebounce.start();
}

QCoro::Task<> WorkspaceTree::saveSectionSizes()
{
    // A section collapsed since the save was scheduled would store its bar's share.
    if (!m_collapsedSections.empty())
        co_return;
    const std::optional<protocol::Project> project = currentProject();
    if (!project)
        co_return;
    // Measured when the timer fires and not when the save was scheduled, so the last position of
    // the handle is what gets stored.
    const std::vector<double> shares = sectionShares();
    // Sizes that cannot be stored, such as zeros from a splitter without height, leave the earlier
    // entry as it is.
    if (!areStorableShares(shares))
        co_return;
    const std::shared_ptr<PreferenceStore> store = m_container.read(preferenceStoreProvider);
    try {
        co_await WorkspaceSectionSizes::save(*store, project->id.toString(), shares);
    } catch (const std::exception &) {
    }
}

} // namespace brevadine::app
