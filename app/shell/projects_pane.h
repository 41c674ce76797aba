// app/shell/projects_pane.h: the Projects section until its full screen is built: the author's
// projects by name; choosing one makes it the current project and opens it in the Workspace.
#pragma once

#include "app/providers/providers.h"

#include <QCoroTask>
#include <QWidget>

class QVBoxLayout;

namespace brevadine::protocol { class Project; }

namespace brevadine::app {

class ProjectsPane : public QWidget
{
    Q_OBJECT
public:
    explicit ProjectsPane(ProviderContainer &container, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showProjects();
    QCoro::Task<> open(protocol::Project project);

    ProviderContainer &m_container;
    QVBoxLayout *m_list;
    Subscription m_watch;
    bool m_watching = false;
};

} // namespace brevadine::app
