// app/workspace/workspace_page.cpp
#include "app/workspace/workspace_page.h"

#include "app/theme/brevadine_colors.h"
#include "app/workspace/docking_area.h"
#include "app/workspace/tree/workspace_tree.h"
#include "app/workspace/tree_actions/tree_action_runner.h"
#include "app/workspace/workspace_controller.h"

#include <QHBoxLayout>
#include <QSplitter>
#include <QVBoxLayout>

namespace brevadine::app {
namespace {

// Shows the project tree and the docking area side by side in a splitter, both working on the one
// controller read from the container. A request from the tree becomes a tab through tabFor and is
// opened on that controller. The constructor does all the building and wiring.
constexpr int kTreeWidth = 320;
constexpr int kTreeMinWidth = 220;
constexpr int kTreeMaxWidth = 520;

// The tree asks for a tab by its kind, in the order of the tree's kinds: every kind of tab
// but the corkboard, the plot grid and blog posts, which open from elsewhere.
WorkspaceTab tabFor(const TreeTabRequest &request)
{
    constexpr std::array kKinds{WorkspaceTabKind::book, WorkspaceTabKind::pictureBook, WorkspaceTabKind::comicBook,
                                WorkspaceTabKind::screenplayProject, WorkspaceTabKind::screenplayDocument, WorkspaceTabKind::scene,
                                WorkspaceTabKind::chapter, WorkspaceTabKind::worldNode, WorkspaceTabKind::mindMap,
                                WorkspaceTabKind::timeline, WorkspaceTabKind::researchBoard, WorkspaceTabKind::plot,
                                WorkspaceTabKind::note};
    // Checks the count only: a kind inserted before note without an entry here stops the build,
    // but two swapped entries would compile and open the wrong kind of tab.
    static_assert(kKinds.size() == size_t(TreeTabKind::note) + 1);
    // The kind's value is the index, so note, the last of the 13 entries, must be 12.
    return WorkspaceTab(kKinds[size_t(request.kind)], request.targetId.toString(), request.title, request.worldNodeType);
}

} // namespace

WorkspacePage::WorkspacePage(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_controller(container.read(workspaceControllerProvider)),
      m_split(new QSplitter(Qt::Horizontal, this))
{
    setObjectName(QStringLiteral("workspacePage"));
    const BrevadineColors colors = container.read(brevadineColorsProvider);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_split);
    auto *tree = new WorkspaceTree(container, m_split);
    connect(tree, &WorkspaceTree::openRequested, this, [this](const TreeTabRequest &request) { m_controller->openTab(tabFor(request)); });
    m_tree = tree;
    new TreeActionRunner(container, *m_controller, tree, this);
    m_tree->setMinimumWidth(kTreeMinWidth);
    m_tree->setMaximumWidth(kTreeMaxWidth);
    m_docking = new DockingArea(container, *m_controller, m_split);
    // The order fixes the splitter's indexes, tree 0 and docking area 1, which the stretch factor
    // and the sizes below rely on.
    m_split->addWidget(m_tree);
    m_split->addWidget(m_docking);
    // Otherwise a drag past the tree's minimum width could fold it away to nothing.
    m_split->setChildrenCollapsible(false);
    m_split->setHandleWidth(3);
    // The mask drops the alpha byte and the padding keeps six digits: 0xFF0A0B0C becomes #0a0b0c.
    m_split->setStyleSheet(QStringLiteral("QSplitter::handle { background: #%1; }").arg(colors.surface2 & 0xFFFFFF, 6, 16, QLatin1Char('0')));
    m_split->setStretchFactor(1, 1);
    // QSplitter fits these to the width it really has, so 1000 is a weight against the tree's 320.
    m_split->setSizes({kTreeWidth, 1000});
}

WorkspacePage::~WorkspacePage() = default;

} // namespace brevadine::app
