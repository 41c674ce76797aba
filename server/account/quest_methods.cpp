// server/account/quest_methods.cpp: the author's quest progress, completions and celebrations,
// the board of the quests offered now, and the leaderboard.
#include "server/account/account_methods.h"

#include "protocol/methods.h"
#include "server/account/quest_catalogue.h"
#include "server/account/quest_progress.h"
#include "server/dispatch/dispatcher.h"
#include "server/storage/record_store.h"

#include <algorithm>

namespace brevadine::server {

using namespace protocol;
namespace quest = protocol::methods::quest;

namespace {

// Registers the quest calls. Counting is left to recordQuestProgress; the other handlers read or
// adjust the profile and completion records it writes. A completion is stored unacknowledged, is
// returned by getPendingCelebrations, and stays pending until acknowledgeCompletions names its id.
// Apart from the leaderboard, which ranks many authors, the handlers work on the session author's
// own records, so no author id is taken from the arguments.
constexpr qint64 kMaxLeaderboard = 100;

// Fails the call when the session's author has no stored profile, so callers use the result
// without a check of their own.
AuthorProfile requireProfile(const RecordStore &records, const CallContext &call)
{
    std::optional<AuthorProfile> profile = records.find<AuthorProfile>(call.identity().profileId);
    if (!profile)
        throw CallFailure::notFound();
    return std::move(*profile);
}

} // namespace

void addQuestMethods(Dispatcher &dispatcher, RecordStore &records)
{
    // The amount is passed on as sent; zero or less is turned away in recordQuestProgress and
    // yields an empty list.
    dispatcher.on<quest::recordAction>([&](CallContext &call, const quest::recordAction::Args &args) {
        const AuthorProfile profile = requireProfile(records, call);
        return recordQuestProgress(records, profile.id, args.goalType, args.amount, call.now());
    });

    dispatcher.on<quest::getQuestBoard>([&](CallContext &call, const quest::getQuestBoard::Args &) {
        const AuthorProfile profile = requireProfile(records, call);
        // nextLevelAt is a points total, not a remainder: an author at level 2 with 150 points
        // gets 300 and has 150 still to earn.
        QuestBoard board{.questLevel = profile.questLevel, .questPoints = profile.questPoints,
                         .nextLevelAt = levelStart(profile.questLevel + 1)};
        for (const Quest &offered : questCatalogue()) {
            // The same level and activity tests as in recordQuestProgress. If they drifted apart,
            // the board could show quests that never advance.
            if (!offered.active || offered.requiredLevel > profile.questLevel)
                continue;
            // Reading the board stores nothing: a quest not begun in this period is shown from a
            // fresh, unsaved progress. The key depends on the cadence, so it is worked out for
            // each quest.
            const QuestProgress progress = questProgressOf(records, profile.id, offered, periodKey(offered.cadence, call.now()));
            board.entries.push_back(QuestBoardEntry{.quest = offered, .currentAmount = progress.currentAmount,
                                                    .completionsThisPeriod = progress.completionsThisPeriod});
        }
        return board;
    });

    dispatcher.on<quest::getLeaderboard>([&](CallContext &call, const quest::getLeaderboard::Args &args) {
        std::vector<AuthorProfile> ranked;
        // Authors with quests switched off are left out before ranking, so they leave no gaps in
        // the ranks.
        for (AuthorProfile &profile : records.ofClass<AuthorProfile>())
            if (profile.questsEnabled)
                ranked.push_back(std::move(profile));
        // Authors with equal points keep the store's order and still get different ranks.
        std::ranges::stable_sort(ranked, std::greater<>(), &AuthorProfile::questPoints);
        // The clamp must come before the cast: -1 turned straight into size_t would be a huge
        // limit.
        const size_t limit = size_t(std::clamp<qint64>(args.limit, 0, kMaxLeaderboard));
        RecordList<LeaderboardEntry> board;
        for (size_t i = 0; i < ranked.size() && i < limit; ++i) {
            const AuthorProfile &each = ranked[i];
            // Only a public profile shows its name and picture to everyone.
            const bool me = each.id == call.identity().profileId;
            // A private profile keeps its row, rank and points and loses only its name and
            // picture, so the ranks of the others stay true.
            board.push_back(LeaderboardEntry{.rank = qint64(i + 1),
                                             .penName = each.isPublic || me ? each.penName : std::nullopt,
                                             .avatarUrl = each.isPublic || me ? each.avatarUrl : std::nullopt,
                                             .questPoints = each.questPoints, .questLevel = each.questLevel,
                                             .isCurrentUser = me});
        }
        return board;
    });

    dispatcher.on<quest::getHistory>([&](CallContext &call, const quest::getHistory::Args &) {
        std::vector<QuestCompletion> history = records.ofOwner<QuestCompletion>(call.identity().profileId);
        std::ranges::stable_sort(history, std::greater<>(), &QuestCompletion::completedAt);
        return RecordList<QuestCompletion>(std::move(history));
    });

    dispatcher.on<quest::getPendingCelebrations>([&](CallContext &call, const quest::getPendingCelebrations::Args &) {
        RecordList<QuestCompletion> pending;
        for (QuestCompletion &done : records.ofOwner<QuestCompletion>(call.identity().profileId))
            if (!done.acknowledged)
                pending.push_back(std::move(done));
        return pending;
    });

    dispatcher.on<quest::acknowledgeCompletions>([&](CallContext &call, const quest::acknowledgeCompletions::Args &args) {
        for (QuestCompletion done : records.ofOwner<QuestCompletion>(call.identity().profileId)) {
            // The loop covers only the caller's completions, so ids of other authors or unknown
            // ids simply match nothing. Repeating the call writes nothing more.
            if (done.acknowledged || std::ranges::find(args.ids, done.id) == args.ids.end())
                continue;
            done.acknowledged = true;
            // Repeats the completion time that recordQuestProgress used as sort order, so
            // acknowledging a completion does not move it.
            records.put(done, RecordPlace{.ownerId = done.authorId, .sortOrder = done.completedAt.millisecondsSinceEpoch()});
        }
    });

    dispatcher.on<quest::setQuestsEnabled>([&](CallContext &call, const quest::setQuestsEnabled::Args &args) {
        AuthorProfile profile = requireProfile(records, call);
        // Points, level and stored progress stay as they are. The flag only stops further earning
        // and hides the author from the leaderboard.
        profile.questsEnabled = args.enabled;
        records.put(profile, RecordPlace{.ownerId = profile.id});
    });
}

} // namespace brevadine::server
