// app/workspace/workspace_page.cpp
#include "app/workspace/workspace_page.h"

#include "app/theme/brevadine_colors.h"
#include "app/workspace/docking_area.h"
#include "app/workspace/workspace_controller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

namespace brevadine::app {
namespace {

constexpr int kTreeWidth = 320;
constexpr int kTreeMinWidth = 220;
constexpr int kTreeMaxWidth = 520;

// Where the project tree stands until it is built.
QWidget *treePlaceholder(ProviderContainer &container, QWidget *parent)
{
    const BrevadineColors colors = container.read(brevadineColorsProvider);
    auto *tree = new QWidget(parent);
    tree->setObjectName(QStringLiteral("projectTreePlaceholder"));
    tree->setAutoFillBackground(true);
    QPalette palette = tree->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(colors.interfaceBlue));
    tree->setPalette(palette);
    auto *column = new QVBoxLayout(tree);
    auto *label = new QLabel(QObject::tr("Project tree"), tree);
    label->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 140);"));
    column->addWidget(label, 0, Qt::AlignTop);
    return tree;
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
    m_tree = treePlaceholder(container, m_split);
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
}

WorkspacePage::~WorkspacePage() = default;

} // namespace brevadine::app
