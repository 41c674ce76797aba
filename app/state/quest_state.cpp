// app/state/quest_state.cpp
#include "app/state/quest_state.h"

#include "app/state/action_support.h"
#include "app/state/quest_answers.h"
#include "app/state/session_state.h"
#include "protocol/client/client.h"

namespace brevadine::app {

using namespace protocol;

// Supplies the quest screens: an on/off flag taken from the author's profile and three lists
// fetched from the server. The flag watches the profile and so follows it, while the lists are
// reloaded through refreshAll. Board and history are fetched as raw JSON so that the tolerant
// readers can work on them; the leaderboard uses the typed call, where one unreadable entry is not
// set aside here.
const Provider<bool> questsEnabledProvider(QStringLiteral("questsEnabledProvider"), [](Ref &ref) {
    const AsyncValue<std::optional<AuthorProfile>> profile = ref.watch(authorProfileProvider);
    const std::optional<AuthorProfile> loaded = currentProfile(profile);
    return loaded ? loaded->questsEnabled : true;
});

// Read entry by entry: a quest of a kind this client does not know leaves the rest on screen.
const FutureProvider<QuestBoard> questBoardProvider(QStringLiteral("questBoardProvider"), [](Ref ref) -> QCoro::Task<QuestBoard> {
    // The pointer is used again after the await, for its protocol, so the client must outlive the
    // call.
    Client *client = ref.read(clientProvider);
    const Json answer = co_await client->callForJson(QStringLiteral("quest"), QStringLiteral("getQuestBoard"), {});
    co_return readQuestBoard(client->protocol(), answer);
});

const FutureProvider<RecordList<LeaderboardEntry>> questLeaderboardProvider(
    QStringLiteral("questLeaderboardProvider"), [](Ref ref) -> QCoro::Task<RecordList<LeaderboardEntry>> {
        co_return co_await ref.read(clientProvider)->quest.getLeaderboard();   // the endpoint asks for 100
    });

const FutureProvider<RecordList<QuestCompletion>> questHistoryProvider(
    QStringLiteral("questHistoryProvider"), [](Ref ref) -> QCoro::Task<RecordList<QuestCompletion>> {
        Client *client = ref.read(clientProvider);
        // Raw for the same reason as the board: a typed call would give readQuestHistory no single
        // items to retry.
        const Json answer = co_await client->callForJson(QStringLiteral("quest"), QStringLiteral("getHistory"), {});
        co_return readQuestHistory(client->protocol(), answer);
    });

void QuestActions::refreshAll(ProviderContainer &container)
{
    // The on/off flag is not among them, as it comes from the profile and not from a quest call.
    invalidateAll(container, questBoardProvider, questLeaderboardProvider, questHistoryProvider);
}

} // namespace brevadine::app
