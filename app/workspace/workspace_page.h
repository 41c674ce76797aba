// app/workspace/workspace_page.h: the Workspace section: the project tree on the left, resizable
// between 220 and 520 pixels, and the docking area of the current project's tabs beside it.
#pragma once

#include "app/providers/providers.h"

#include <QWidget>

#include <memory>

class QSplitter;

namespace brevadine::app {

class DockingArea;
class WorkspaceController;

class WorkspacePage : public QWidget
{
    Q_OBJECT
public:
    explicit WorkspacePage(ProviderContainer &container, QWidget *parent = nullptr);
    ~WorkspacePage() override;

    [[nodiscard]] WorkspaceController &controller() const { return *m_controller; }
    [[nodiscard]] DockingArea *dockingArea() const { return m_docking; }
    [[nodiscard]] QWidget *treeArea() const { return m_tree; }

private:
    ProviderContainer &m_container;
    std::shared_ptr<WorkspaceController> m_controller;
    QSplitter *m_split;
    QWidget *m_tree;
    DockingArea *m_docking;
};

} // namespace brevadine::app
