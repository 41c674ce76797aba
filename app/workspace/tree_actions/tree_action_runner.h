// app/workspace/tree_actions/tree_action_runner.h: runs what the project tree asks for from its
// menus, keys and drops: opens the dialogs, calls the domain actions (which queue their writes
// while offline) and opens or closes tabs. The tree never changes itself: it shows the change when
// the refreshed lists rebuild it. A flow that waited on a dialog or a call goes on only while the
// tree is still there, and every failed write is told in a notice.
#pragma once

#include "app/providers/providers.h"
#include "app/workspace/tree/tree_menu.h"
#include "app/state/workspace_tab.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>

namespace brevadine::app {

class WorkspaceController;
class WorkspaceTree;
struct NewTimelineResult;

// The timeline a result of the new-timeline dialog makes, stored by `create` in one write, folder
// included; gives back what `create` stored.
QCoro::Task<protocol::Timeline> createWorkspaceTimeline(std::function<QCoro::Task<protocol::Timeline>(protocol::Timeline)> create,
                                                        std::optional<protocol::Uuid> folderId, protocol::Uuid projectId,
                                                        NewTimelineResult result);

class TreeActionRunner final : public QObject
{
    Q_OBJECT
public:
    TreeActionRunner(ProviderContainer &container, WorkspaceController &controller, WorkspaceTree *tree, QObject *parent = nullptr);

    void run(const TreeActionRequest &request);

signals:
    // A picture book's open tab should show this page, or no page when none is left.
    void pictureBookPageSelected(const brevadine::protocol::Uuid &documentId, const std::optional<brevadine::protocol::Uuid> &pageId);

private:
    using Write = std::function<QCoro::Task<>()>;

    [[nodiscard]] bool treeShown() const { return !m_tree.isNull(); }
    [[nodiscard]] QWidget *host() const;   // the window the dialogs dim
    [[nodiscard]] std::optional<protocol::Project> currentProject() const;
    void notice(const QString &text, std::chrono::milliseconds duration = std::chrono::milliseconds(4'000));
    void openTab(WorkspaceTabKind kind, const protocol::Uuid &id, const QString &title);
    void closeTab(WorkspaceTabKind kind, const protocol::Uuid &id, const QString &title);
    // Asks, and only on yes runs the write; a failed write shows "Error: " and its text.
    QCoro::Task<> confirmDelete(QString title, QString message, Write write);
    // Runs a write nobody waits for; a failure is told the same way.
    QCoro::Task<> attempt(Write write, QString prefix = QStringLiteral("Error: "));

    // manuscript items
    void runManuscript(const TreeActionRequest &request);
    void movePart(const WSNode &node, bool up);
    QCoro::Task<> renamePart(WSNode node);
    // planning items, folders and drops
    void runPlanning(const TreeActionRequest &request);
    struct CreatedItem
    {
        protocol::Uuid id;
        QString name;
    };
    // A dialog's answer while the tree that asked is still there; none once it has gone.
    template<typename T>
    QCoro::Task<std::optional<T>> answerInTree(QCoro::Task<std::optional<T>> shown);
    QCoro::Task<> createPlanningItem(WSPlanningCat category, std::optional<protocol::Uuid> folderId);
    // The kind's dialog, and for the kinds whose dialog only asks, the create write; none when
    // the author cancelled.
    QCoro::Task<std::optional<CreatedItem>> createdPlanningItem(WSPlanningCat category, protocol::Uuid projectId,
                                                                std::optional<protocol::Uuid> folderId);
    QCoro::Task<> addPlanningFolder(WSPlanningCat category, std::optional<protocol::Uuid> parentId);
    // The node's folder once loaded, while the tree is still there.
    QCoro::Task<std::optional<protocol::PlanningFolder>> loadedFolder(WSNode node);
    QCoro::Task<> renamePlanningFolder(WSNode node);
    QCoro::Task<> deletePlanningFolder(WSNode node);
    QCoro::Task<> renamePlanningItem(WSNode node);
    QCoro::Task<> deletePlanningItem(WSNode node);
    QCoro::Task<> moveItemToFolder(WSKind kind, protocol::Uuid itemId, std::optional<protocol::Uuid> folderId);
    QCoro::Task<> dropOn(WSNode dragged, WSNode target);
    [[nodiscard]] bool planningFolderHasContents(const protocol::PlanningFolder &folder) const;
    // world entries
    QCoro::Task<> promptAddWorldNode(std::optional<WSNode> parent, qint64 childCount, protocol::WorldNodeType type);
    QCoro::Task<> addWorldFolder(std::optional<WSNode> parent, qint64 childCount);
    QCoro::Task<> addWorldNode(std::optional<WSNode> parent, qint64 childCount, protocol::WorldNodeType type, QString name);
    QCoro::Task<> renameWorldFolder(WSNode node);
    QCoro::Task<> deleteWorldNode(WSNode node);
    [[nodiscard]] std::optional<protocol::WorldNode> loadedWorldNode(const WSNode &node) const;   // none without an id
    // books, matter pages, screenplays, picture books
    void runBooks(const TreeActionRequest &request);
    QCoro::Task<> createVisualBook(TreeAction action);
    QCoro::Task<> createScreenplay();
    void previewBook(const protocol::Uuid &bookId);
    [[nodiscard]] std::optional<protocol::Book> bookOf(const protocol::Uuid &bookId) const;
    [[nodiscard]] QString bookTitleFor(const protocol::Uuid &bookId) const;
    QCoro::Task<> editMatterPage(WSNode node, bool adding);
    QCoro::Task<> deleteMatterPage(WSNode node);
    [[nodiscard]] std::optional<protocol::ScreenplaySeason> seasonFor(const protocol::Uuid &seasonId) const;
    QCoro::Task<> newEpisode(WSNode node);
    QCoro::Task<> deleteSeason(WSNode node);
    QCoro::Task<> deleteEpisode(WSNode node);
    QCoro::Task<> addPictureBookPage(WSNode node);
    QCoro::Task<> deletePictureBookPage(WSNode node);

    ProviderContainer &m_container;
    WorkspaceController &m_controller;
    QPointer<WorkspaceTree> m_tree;
};

} // namespace brevadine::app
