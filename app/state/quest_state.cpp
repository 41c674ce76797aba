// app/state/quest_state.cpp
#include "app/state/quest_state.h"

#include "app/state/action_support.h"
#include "app/state/session_state.h"
#include "protocol/client/client.h"

namespace brevadine::app {

using namespace protocol;

const Provider<bool> questsEnabledProvider(QStringLiteral("questsEnabledProvider"), [](Ref &ref) {
    const AsyncValue<std::optional<AuthorProfile>> profile = ref.watch(authorProfileProvider);
    const std::optional<AuthorProfile> loaded = currentProfile(profile);
    return loaded ? loaded->questsEnabled : true;
});

const FutureProvider<QuestBoard> questBoardProvider(QStringLiteral("questBoardProvider"), [](Ref ref) -> QCoro::Task<QuestBoard> {
    co_return co_await ref.read(clientProvider)->quest.getQuestBoard();
});

const FutureProvider<RecordList<LeaderboardEntry>> questLeaderboardProvider(
    QStringLiteral("questLeaderboardProvider"), [](Ref ref) -> QCoro::Task<RecordList<LeaderboardEntry>> {
        co_return co_await ref.read(clientProvider)->quest.getLeaderboard();   // the endpoint asks for 100
    });

const FutureProvider<RecordList<QuestCompletion>> questHistoryProvider(
    QStringLiteral("questHistoryProvider"), [](Ref ref) -> QCoro::Task<RecordList<QuestCompletion>> {
        co_return co_await ref.read(clientProvider)->quest.getHistory();
    });

void QuestActions::refreshAll(ProviderContainer &container)
{
    invalidateAll(container, questBoardProvider, questLeaderboardProvider, questHistoryProvider);
}

} // namespace brevadine::app
