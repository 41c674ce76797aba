// app/workspace/tabs_of_deleted_items.cpp
#include "app/workspace/tabs_of_deleted_items.h"

#include "app/workspace/workspace_content_factory.h"

#include <algorithm>
#include <string>

namespace brevadine::app {

QStringList tabsOfDeletedItems(const std::vector<WorkspaceTab> &tabs, const protocol::Project &project, const QueuedEntries &queued)
{
    QStringList gone;
    for (const WorkspaceTab &tab : tabs) {
        const QString &id = tab.targetId();
        if (tab.kind() == WorkspaceTabKind::scene ? findScene(project, id).has_value()
            : tab.kind() == WorkspaceTabKind::chapter ? findChapter(project, id).has_value()
                                                       : true)
            continue;
        const std::string named = id.toStdString();
        if (std::ranges::any_of(queued, [&](const OperationEntry &entry) { return entry.payload.dump().find(named) != std::string::npos; }))
            continue;
        gone << tab.id();
    }
    return gone;
}

} // namespace brevadine::app
