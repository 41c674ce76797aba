// app/components/manuscript/save_in_top_bar.cpp
#include "app/components/manuscript/save_in_top_bar.h"

#include "app/local/connectivity.h"
#include "app/state/action_support.h"
#include "app/state/app_context.h"
#include "app/state/project_actions.h"
#include "app/state/project_state.h"
#include "app/state/top_window_bar_state.h"

#include <QDebug>

namespace brevadine::app {

QCoro::Task<> showSaveInTopBar(ProviderContainer &container, std::optional<protocol::Timestamp> savedAt)
{
    const std::shared_ptr<TopWindowBarState> bar = container.read(topWindowBarStateProvider);
    bar->setLastSaved(savedAt.value_or(actionTime(container)).toDateTime());
    const std::optional<protocol::AuthorProfile> &profile = appContext(container).authorProfile;
    const std::optional<protocol::Uuid> projectId = profile ? profile->currentProjectId : std::nullopt;
    if (!projectId || !readIsOnline(container))
        co_return;   // offline the request could only fail
    try {
        const protocol::IntPair count = co_await ProjectActions::getProjectWordCount(serverClient(container), *projectId);
        bar->setWordCount(int(count.first));
        container.invalidate(authorDailyWordGoalProvider);
    } catch (const std::exception &error) {
        qDebug().noquote() << QStringLiteral("Project word count after a save: ") + QString::fromUtf8(error.what());
    }
}

} // namespace brevadine::app
