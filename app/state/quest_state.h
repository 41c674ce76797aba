// app/state/quest_state.h: whether quests are on for the author, the quest board, the
// leaderboard and the quest history, and the refresh of the quests section. Online only.
#pragma once

#include "app/providers/providers.h"
#include "protocol/records.h"

namespace brevadine::app {

// True while no profile is at hand: the quest features show until a profile says otherwise.
extern const Provider<bool> questsEnabledProvider;
extern const FutureProvider<protocol::QuestBoard> questBoardProvider;
extern const FutureProvider<protocol::RecordList<protocol::LeaderboardEntry>> questLeaderboardProvider;
extern const FutureProvider<protocol::RecordList<protocol::QuestCompletion>> questHistoryProvider;

class QuestActions
{
public:
    // Each reloads when next watched.
    static void refreshAll(ProviderContainer &container);
};

} // namespace brevadine::app
