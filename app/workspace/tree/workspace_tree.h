// app/workspace/tree/workspace_tree.h: the workspace's sidebar. It shows the current project in
// three sections (books, world building, planning) stacked as panes that can be resized and
// closed to a bar, lets the author select with the pointer or the arrow keys, asks the
// workspace to open what is chosen, and remembers per project which rows are open, which
// sections are closed and how the panes share the height.
#pragma once

#include "app/local/swapped_ids.h"
#include "app/providers/providers.h"
#include "app/workspace/tree/section_tree_view.h"
#include "app/workspace/tree/tree_builders.h"
#include "app/workspace/tree/tree_menu.h"
#include "app/workspace/tree/tree_rebuild_rule.h"
#include "app/workspace/tree/workspace_section_sizes.h"

#include <QCoroTask>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <map>
#include <set>

class QLabel;
class QMenu;
class QSplitter;
class QStackedWidget;

namespace brevadine::app {

class BusyRing;
class SectionBar;
class SectionStrip;
class SectionTitle;
class TreeHeader;
class TreeImages;

class WorkspaceTree final : public QWidget
{
    Q_OBJECT
public:
    explicit WorkspaceTree(ProviderContainer &container, QWidget *parent = nullptr);
    ~WorkspaceTree() override;

    // A visible row: its section and its place in that section's model.
    struct VisibleNode
    {
        WSSection section;
        QModelIndex index;
    };
    // Every row shown now, section by section, skipping closed sections and closed rows' children.
    [[nodiscard]] std::vector<VisibleNode> visibleNodes() const;
    [[nodiscard]] const std::optional<protocol::Uuid> &selectedId() const { return m_selectedId; }
    [[nodiscard]] const std::set<QString> &expandedKeys() const { return m_expanded; }
    [[nodiscard]] const std::set<WSSection> &collapsedSections() const { return m_collapsedSections; }
    [[nodiscard]] SectionWeights sectionWeights() const { return m_sectionFlex; }
    [[nodiscard]] SectionTreeView *sectionView(WSSection section) const { return m_panes.at(section).view; }
    [[nodiscard]] QSplitter *sectionsSplitter() const { return m_splitter; }
    // Whether the project's stored tree state has been read and the sections shown.
    [[nodiscard]] bool isReady() const;

    // A button of the header, before the one that hides the sidebar (the screen's help).
    void addHeaderButton(QWidget *button);
    void toggleSection(WSSection section);
    // Shows a picture-book page as the selected row, as its studio chose it; tells nobody, so
    // that the choice does not come back to the studio.
    void showPictureBookPage(const protocol::Uuid &pageId);

    // Opens the node's tab; a picture-book page opens its book and then shows the page.
    void openTab(const WSNode &node);
    // The node's context menu at a global position; the section's "+" menu likewise.
    void showContextMenu(WSSection section, const QModelIndex &index, const QPoint &globalPosition);
    void showSectionMenu(WSSection section, const QPoint &globalPosition);
    // The menu shown now, if any.
    [[nodiscard]] QMenu *shownMenu() const;
    [[nodiscard]] SectionTitle *sectionStrip(WSSection section) const;
    [[nodiscard]] SectionTitle *sectionBar(WSSection section) const;

signals:
    // A flow chosen from a menu, a key or a drop; the tree itself changes nothing.
    void actionRequested(const brevadine::app::TreeActionRequest &request);
    void openRequested(const brevadine::app::TreeTabRequest &request);
    // The picture book's open tab should show this page.
    void pictureBookPageSelected(const brevadine::protocol::Uuid &documentId, const brevadine::protocol::Uuid &pageId);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    struct Pane
    {
        QWidget *pane = nullptr;
        QWidget *open = nullptr;
        SectionStrip *strip = nullptr;
        SectionBar *bar = nullptr;
        SectionTreeView *view = nullptr;
        ProjectTreeModel *model = nullptr;
        std::optional<quint64> shownSignature;
        std::optional<protocol::Uuid> shownProject;
    };

    void buildLayout();
    void watchProject(const std::optional<protocol::Project> &project);
    void scheduleRebuild();
    void rebuild();
    [[nodiscard]] std::optional<protocol::Project> currentProject() const;
    [[nodiscard]] bool listsLoading(const protocol::Uuid &projectId) const;
    void showSections(const protocol::Project &project);
    void refreshLook(const std::optional<protocol::Project> &project);

    void select(WSSection section, const QModelIndex &index);
    void toggle(WSSection section, const QModelIndex &index);
    void onItemTap(WSSection section, const QModelIndex &index);
    void activateSelected();
    void runKeyAction(std::optional<TreeAction> (*actionOf)(const WSNode &));
    void showSelectedMenu();
    [[nodiscard]] MenuFacts menuFacts(const WSNode &node) const;
    [[nodiscard]] bool canDrop(const QModelIndex &dragged, const QModelIndex &target) const;
    void onDrop(const QModelIndex &dragged, const QModelIndex &target);
    void navigateBy(int delta);
    void onRowTapped(WSSection section, const QModelIndex &index);
    void onRowDoubleTapped(WSSection section, const QModelIndex &index);
    [[nodiscard]] std::optional<VisibleNode> selectedVisible() const;
    [[nodiscard]] bool isCursor(const VisibleNode &visible) const;

    void applyExpansionFor(WSSection section);
    void expandLevel(WSSection section, const QModelIndex &parent);
    QCoro::Task<> saveExpansion();
    // Rows opened on items made offline stay open once the replay gives them the server's ids.
    void followSwappedIds(const SwappedIds &swapped);
    QCoro::Task<> saveCollapsed();
    QCoro::Task<> loadSectionState(protocol::Uuid projectId);

    void applySectionSizes();
    void onSectionsResized();
    QCoro::Task<> saveSectionSizes();
    [[nodiscard]] std::vector<double> sectionShares() const;

    ProviderContainer &m_container;
    std::vector<Subscription> m_watches;          // the app-wide providers
    std::vector<Subscription> m_projectWatches;   // the current project's lists
    bool m_rebuildPending = false;

    QStackedWidget *m_pages = nullptr;
    QLabel *m_noProject = nullptr;
    TreeHeader *m_header = nullptr;
    QWidget *m_divider = nullptr;
    QStackedWidget *m_body = nullptr;
    BusyRing *m_busy = nullptr;
    QSplitter *m_splitter = nullptr;
    std::map<WSSection, Pane> m_panes;
    TreeImages *m_images = nullptr;

    std::map<WSSection, TreeNode> m_roots;
    SectionSignatures m_signatures;
    std::optional<protocol::Uuid> m_selectedId;
    // The row last selected, group rows included: the arrows and Enter go on from it, so that
    // a group row, which never shows as selected, does not send the keyboard back to the top.
    std::optional<std::pair<WSSection, QString>> m_cursor;
    std::optional<protocol::Uuid> m_loadedProjectId;
    std::optional<protocol::Uuid> m_loadingProjectId;
    std::set<QString> m_expanded;
    std::set<WSSection> m_collapsedSections;
    SectionWeights m_sectionFlex = kDefaultSectionWeights;
    QTimer m_resizeDebounce;
    QPointer<QMenu> m_menu;
};

} // namespace brevadine::app
