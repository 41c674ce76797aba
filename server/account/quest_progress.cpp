// server/account/quest_progress.cpp
#include "server/account/quest_progress.h"

#include "server/account/quest_catalogue.h"

namespace brevadine::server {

using namespace protocol;

// Counts an author's actions towards the matching quests and turns reached goals into completions,
// points and levels. recordQuestProgress walks the catalogue, gets each quest's count for the
// current period from questProgressOf, and writes the progress and completions as it goes and the
// profile last. questProgressOf itself stores nothing.
QuestProgress questProgressOf(const RecordStore &records, const Uuid &authorId, const Quest &offered, const QString &period)
{
    for (QuestProgress &progress : records.ofOwner<QuestProgress>(authorId))
        if (progress.questId == offered.id && progress.periodKey == period)
            return std::move(progress);
    return QuestProgress{.authorId = authorId, .questId = offered.id, .periodKey = period};
}

RecordList<QuestCompletion> recordQuestProgress(RecordStore &records, const Uuid &authorId, QuestGoalType goalType, qint64 amount,
                                                Timestamp now)
{
    RecordList<QuestCompletion> completed;
    std::optional<AuthorProfile> found = records.find<AuthorProfile>(authorId);
    // Refusing amounts of zero or less means progress never goes down.
    if (!found || !found->questsEnabled || amount <= 0)
        return completed;
    // One working copy runs through the whole loop, so a level gained on one row counts for the
    // next. At 90 points, 500 words finish "Daily words", the 110 points make level 2, and
    // "Marathon" then counts the same 500 words.
    AuthorProfile profile = std::move(*found);
    for (const Quest &offered : questCatalogue()) {
        if (offered.goalType != goalType || !offered.active || offered.requiredLevel > profile.questLevel)
            continue;
        QuestProgress progress = questProgressOf(records, profile.id, offered, periodKey(offered.cadence, now));
        progress.currentAmount += amount;
        progress.updatedAt = now;
        // Each completion needs another full goal: with a goal of 3 and two repeats, they fall at
        // 3 and 6. A single large amount can earn both, hence a loop.
        while (progress.completionsThisPeriod < offered.repeatable
               && progress.currentAmount >= offered.goalAmount * (progress.completionsThisPeriod + 1)) {
            ++progress.completionsThisPeriod;
            const qint64 levelBefore = profile.questLevel;
            profile.questPoints += offered.pointsReward;
            profile.questLevel = levelFor(profile.questPoints);
            const QuestCompletion done{.authorId = profile.id, .questId = offered.id, .questName = offered.name,
                                       .pointsAwarded = offered.pointsReward, .levelAfter = profile.questLevel,
                                       .leveledUp = profile.questLevel > levelBefore, .completedAt = now};
            records.put(done, RecordPlace{.ownerId = profile.id, .sortOrder = now.millisecondsSinceEpoch()});
            completed.push_back(done);
        }
        records.put(progress, RecordPlace{.ownerId = profile.id});
    }
    // Points and level change only with a completion, so otherwise the profile needs no write.
    if (!completed.empty())
        records.put(profile, RecordPlace{.ownerId = profile.id});
    return completed;
}

} // namespace brevadine::server
