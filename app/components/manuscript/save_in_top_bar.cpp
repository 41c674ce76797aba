// app/components/manuscript/save_in_top_bar.cpp
#include "app/components/manuscript/save_in_top_bar.h"

#include "app/local/connectivity.h"
#include "app/local/write_queue.h"
#include "app/state/project_state.h"
#include "app/state/top_window_bar_state.h"

#include <QDebug>

namespace brevadine::app {

QCoro::Task<> showSaveInTopBar(ProviderContainer &container, protocol::Uuid sceneId, std::optional<protocol::Timestamp> savedAt)
{
    const std::shared_ptr<TopWindowBarState> bar = container.read(topWindowBarStateProvider);
    if (!queuedSaveTime(container, sceneId))
        showSaveOnServer(container, savedAt);
    if (!readIsOnline(container))
        co_return;   // the daily goal could only fail to load
    try {
        // The saved count, which already holds this save: the server's answer to a count asked
        // for now could lag behind saves still on their way.
        const WordCountPair words = co_await futureOf(container, projectWordCountProvider);
        bar->setWordCount(int(words.current));
        container.invalidate(authorDailyWordGoalProvider);
    } catch (const std::exception &error) {
        qDebug().noquote() << QStringLiteral("Project word count after a save: ") + QString::fromUtf8(error.what());
    }
}

} // namespace brevadine::app
